#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class CenterTool;
class DynamicIcon2D;
class Tillora;

// Centres the view on the surface picked; the wheel returns only after the
// centring shot.
class CenterRegionListener : public RegionListener {
public:
    CenterRegionListener(TrackMenu* menu, Tillora* wheel, int pivotLabel);
    ~CenterRegionListener() override;

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void Render() override;
    void LoadResources(bool load) override;

    Tillora* wheel;
    CenterTool* tool;
    int hudId = 32;
    DynamicIcon2D* hudIcon = nullptr;
};

} // namespace Gyrant
