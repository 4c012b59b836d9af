#pragma once

#include <GyrantUI/GyrantOriv/Tillora/Regions/ToolRegionListener.h>

namespace Gyrant {

// Pans while the wedge is dragged.
class PanRegionListener : public ToolRegionListener {
public:
    PanRegionListener(TrackMenu* menu, Tillora* wheel);
};

} // namespace Gyrant
