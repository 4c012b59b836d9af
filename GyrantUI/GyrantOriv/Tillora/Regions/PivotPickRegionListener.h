#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class Tillora;

// Sets the orbit pivot by pointing at the scene; a press that ends on
// nothing keeps the pivot it had.
class PivotPickRegionListener : public RegionListener {
public:
    PivotPickRegionListener(TrackMenu* menu, Tillora* wheel) : RegionListener(menu), wheel(wheel) {}

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void Render() override;

    Tillora* wheel;
    bool hit = false;
    Vector3 savedPivot;

private:
    void Pick(int x, int y);
};

} // namespace Gyrant
