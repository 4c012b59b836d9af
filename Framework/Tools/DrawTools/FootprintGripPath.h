#pragma once

// The path of a grading zone's start or end grip: the zone's edge line on
// its side of the road, whose points carry the road's stations, with the
// intersection and bridge ranges along it. A dragged station snaps onto a
// range end within 5 and must stay within the line's stations.

#include <Framework/Tools/DrawTools/DesignGeometry/IComponentRangeGrip.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>
#include <Oriv_ModelEvaluationEngine/StationRanges.h>

namespace kvon {

class FootprintGripPath : public IComponentRangeGrip {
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
    bool applyLocation(void* item, const PathLocationData& location) override;
    bool commitLocation(void* item, const PathLocationData& location, bool typed) override;
    bool gripMatrix(void* item, const PathLocationData& location, Mat4f& matrix) override;
    bool setSelected(void* item, bool selected) override;
    bool setDragging(void* item, bool dragging) override;
    bool stationForLength(void* item, double length, PathLocationData& location) override;
    bool lengthForStation(void* item, double station, PathLocationData& location) override;
    bool alignTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets) override;

    // The frame at a location (origin at its point, x to the right of its
    // direction, y along it, z up) after a shift by its side offset along x.
    static Mat4f locationFrame(const PathLocationData& location);
    // Fills point, direction and distance from the line's closest point to
    // `position`; the station is the line's there. False for an empty line.
    static bool locateClosest(const SightAnalysisRoadLine& line, const Vec3d& position, PathLocationData& location);
    // Min and max of a line's end stations (min truncated), as both paths
    // bound their grips.
    static std::pair<double, double> stationBounds(double first, double last);

private:
    SightAnalysisRoadLine m_edgeLine;
    StationRanges m_occupiedRanges;
};

} // namespace kvon
