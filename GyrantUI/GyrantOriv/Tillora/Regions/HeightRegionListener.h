#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class Tillora;

// Raises or lowers the camera while the wedge is dragged, with a slider
// whose two handles mark the start and the current height.
class HeightRegionListener : public RegionListener {
public:
    HeightRegionListener(TrackMenu* menu, Tillora* wheel) : RegionListener(menu), wheel(wheel) {}

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void Render() override;
    void LoadResources(bool load) override;

    // The height operation's normalised camera height minus 0.5, or 0.
    double CurrentHeight() const;

    Tillora* wheel;
    double startHeight = 0.0; // -0.5 .. 0.5
};

} // namespace Gyrant
