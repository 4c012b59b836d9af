#pragma once

// The interface of a wheel region: the menu that owns the region passes it
// the pointer and keys while the region is current and lets it draw.

#include <cstdint>

namespace Gyrant {

class TrackMenu;

class RegionListener {
public:
    explicit RegionListener(TrackMenu* menu_) : menu(menu_) {}

    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseDown(int x, int y);
    virtual void OnMouseUp(int x, int y);
    virtual void OnKeyDown(int) {}
    virtual void OnKeyUp(int) {}
    // Every frame for the current region, also while the wheel is hidden.
    virtual void Render() {}
    virtual void LoadResources(bool) {}
    // An active listener keeps the press when the region under it changes.
    virtual bool IsActive() { return false; }
    virtual ~RegionListener();

    TrackMenu* menu;
    bool pressed = false;
    bool moved = false; // the pointer moved while pressed
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    int32_t pressX = 0;
    int32_t pressY = 0;

private:
    RegionListener(const RegionListener&) = delete;
    RegionListener& operator=(const RegionListener&) = delete;
};

} // namespace Gyrant
