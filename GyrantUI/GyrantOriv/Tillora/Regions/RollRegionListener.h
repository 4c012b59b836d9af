#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class Tillora;

// Rolls the camera about the view axis, with a dial around the pivot.
class RollRegionListener : public RegionListener {
public:
    RollRegionListener(TrackMenu* menu, Tillora* wheel) : RegionListener(menu), wheel(wheel) {}

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void Render() override;
    void LoadResources(bool load) override;

    Tillora* wheel;
};

} // namespace Gyrant
