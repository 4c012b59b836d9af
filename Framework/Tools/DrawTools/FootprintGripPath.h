#pragma once

// The path of a grading zone's start or end grip: the zone's edge line on
// its side of the road, whose points carry the road's stations, with the
// intersection and bridge ranges along it. A dragged station snaps onto a
// range end within 5 and must stay within the line's stations.

#include <Framework/Tools/DrawTools/GradingGripPathBase.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>
#include <Oriv_ModelEvaluationEngine/StationRanges.h>

namespace kvon {

class FootprintGripPath : public GradingGripPathBase {
public:
    FootprintGripPath(const SightAnalysisRoadLine& edgeLine, const std::vector<std::pair<double, double>>& occupied);
    ~FootprintGripPath() override;

    // The smaller end station, truncated to whole metres; 0 for an empty line.
    double getMinStation() const;
    // The larger end station; the largest double for an empty line.
    double getMaxStation() const;
    const SightAnalysisRoadLine& edgeLine() const { return m_edgeLine; }
    const StationRanges& occupiedRanges() const { return m_occupiedRanges; }

    bool locatePoint(void* item, const Vec3d& local, PathLocationData& location) override;
    bool locateStation(void* item, double station, double sideOffset, PathLocationData& location) override;
    bool snapLocation(void* item, PathLocationData& location) override;

private:
    SightAnalysisRoadLine m_edgeLine;
    StationRanges m_occupiedRanges;
};

} // namespace kvon
