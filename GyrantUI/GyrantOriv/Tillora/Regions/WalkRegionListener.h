#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class DynamicIcon2D;
class Tillora;
class WalkTool;

// Walks while the wedge is held, with the speed keys and fading hints.
class WalkRegionListener : public RegionListener {
public:
    WalkRegionListener(TrackMenu* menu, Tillora* wheel);
    ~WalkRegionListener() override;

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void Render() override;
    void LoadResources(bool load) override;

    Tillora* wheel;
    WalkTool* tool;
    bool restorePointer = false;
    int32_t savedX = 0;
    int32_t savedY = 0;
    bool walkHintArmed = true;
    bool walkHintShown = false;
    bool upDownHintArmed = true;
    double rememberedSpeed = -1.0; // -1: none

private:
    void UpdateHints();
    void Fade(DynamicIcon2D* icon, double from, double to);
    void RestoreSpeed();

    DynamicIcon2D* walkHint = nullptr;
    DynamicIcon2D* warning = nullptr;
    DynamicIcon2D* upDownHint = nullptr;
};

} // namespace Gyrant
