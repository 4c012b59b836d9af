#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class Tillora;

// Asks the renderer for the wheel's menu on release.
class MenuRegionListener : public RegionListener {
public:
    MenuRegionListener(TrackMenu* menu, Tillora* wheel) : RegionListener(menu), wheel(wheel) {}
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;

    Tillora* wheel;
};

} // namespace Gyrant
