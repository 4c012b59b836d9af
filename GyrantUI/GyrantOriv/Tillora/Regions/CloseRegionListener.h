#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class Tillora;

// Closes the wheel on release; the menu stays put while pressed.
class CloseRegionListener : public RegionListener {
public:
    CloseRegionListener(TrackMenu* menu, Tillora* wheel) : RegionListener(menu), wheel(wheel) {}
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;

    Tillora* wheel;
};

} // namespace Gyrant
