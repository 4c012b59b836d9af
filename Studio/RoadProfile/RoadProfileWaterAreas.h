#pragma once

// The water surface on the road profile: a broken polyline set by the view.

#include <Oriv_GraphPlot/GraphPlotCurve.h>

namespace kvon {

class RoadProfileWaterAreas : public GraphPlotCurve {
public:
    RoadProfileWaterAreas();
    ~RoadProfileWaterAreas() override;
};

} // namespace kvon
