#pragma once

// A line along a road measured from its first point: the station of each
// point is the plan distance walked from the first one. Points are in
// whatever frame the caller keeps them; heights are interpolated along.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class SightAnalysisRoadLine {
public:
    SightAnalysisRoadLine() = default;
    explicit SightAnalysisRoadLine(std::vector<Vec3d> points);

    const std::vector<Vec3d>& rawPoints() const { return m_points; }
    double length() const { return m_stations.empty() ? 0.0 : m_stations.back(); }

    // The part between two stations (either order, clamped to the line),
    // with the line's own points between its interpolated ends; false for
    // an empty line or a range wholly off it.
    bool GetSubLineByStationRange(double from, double to, SightAnalysisRoadLine& part) const;

private:
    Vec3d pointAt(double station) const;

    std::vector<Vec3d> m_points;
    std::vector<double> m_stations;
};

} // namespace kvon
