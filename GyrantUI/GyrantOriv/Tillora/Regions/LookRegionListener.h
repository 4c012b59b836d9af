#pragma once

#include <GyrantUI/GyrantOriv/Tillora/Regions/ToolRegionListener.h>

namespace Gyrant {

class LookTool;

// Looks around from the eye while the wedge is dragged.
class LookRegionListener : public ToolRegionListener {
public:
    LookRegionListener(TrackMenu* menu, Tillora* wheel);
    LookTool* GetLookTool() const;

protected:
    void PrepareTool() override;
};

} // namespace Gyrant
