#pragma once

#include <GyrantUI/GyrantOriv/Tillora/RegionListener.h>

namespace Gyrant {

class Tillora;
class Tool;

// The forwarding shared by the look, pan and orbit regions: the wheel hides
// while its one tool drives the camera and shows again on release.
class ToolRegionListener : public RegionListener {
public:
    ToolRegionListener(TrackMenu* menu, Tillora* wheel, Tool* tool);
    ~ToolRegionListener() override;

    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void Render() override;

    Tool* GetTool() const { return tool; }

    Tillora* wheel;

protected:
    // The region's own tool options, set before the press is forwarded.
    virtual void PrepareTool() {}
    // Just before the wheel shows again.
    virtual void ToolReleased() {}

    Tool* tool;
};

} // namespace Gyrant
