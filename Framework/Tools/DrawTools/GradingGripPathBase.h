#pragma once

// What the paths of the grading grips share: the grip's frame at a
// location, the closest-point locate on a line, the station bounds of a
// line, and no part in selection, dragging, lengths or drop-down lists.

#include <Framework/Tools/DrawTools/DesignGeometry/IComponentRangeGrip.h>

#include <Oriv_ModelEvaluationEngine/SightAnalysisRoadLine.h>

namespace kvon {

class GradingGripPathBase : public IComponentRangeGrip {
public:
    bool applyLocation(void* item, const PathLocationData& location) override;
    // The grip is always placed at the location.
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
    // Point and distance of the line's own point at the station, which the
    // location takes; the direction is left. False off the line's stations.
    static bool locateAtStation(const SightAnalysisRoadLine& line, double station, PathLocationData& location);
    // The smaller of two end stations truncated to whole metres, and the
    // larger.
    static std::pair<double, double> stationBounds(double first, double last);
};

} // namespace kvon
