#pragma once

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class DynamicIcon2D;
class Tillora;

// Moves toward the surface under the pointer: a drag zooms to it, a click
// flies a third of the way there.
class ForwardRegionListener : public RegionListener {
public:
    ForwardRegionListener(TrackMenu* menu, Tillora* wheel);

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void Render() override;
    void LoadResources(bool load) override;

    Tillora* wheel;
    DynamicIcon2D* hudIcon = nullptr;
    bool hit = false;
    bool shotRunning = false;
    ApplicationParameters savedParameters;
};

} // namespace Gyrant
