#pragma once

#include <GyrantUI/GyrantOriv/Tillora/Regions/ToolRegionListener.h>

namespace Gyrant {

class DynamicIcon2D;
class OrbitTool;

// Orbits about the pivot while the wedge is dragged; hints that the orbit
// may roll when it is not kept upright.
class OrbitRegionListener : public ToolRegionListener {
public:
    OrbitRegionListener(TrackMenu* menu, Tillora* wheel, int pivotLabel, int hudId, bool upright);
    void LoadResources(bool load) override;
    OrbitTool* GetOrbitTool() const;

    int pivotLabel;
    int hudId;
    bool upright;
    DynamicIcon2D* hudIcon = nullptr;

protected:
    void PrepareTool() override;
    void ToolReleased() override;
};

} // namespace Gyrant
