#pragma once

// A line along a road. Each point has a distance (the plan distance walked
// from the first point) and a station: the distance itself, or the road's
// station there when the line was made beside a road. Points are in
// whatever frame the caller keeps them; heights are interpolated along.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class SightAnalysisRoadLine {
public:
    SightAnalysisRoadLine() = default;
    explicit SightAnalysisRoadLine(std::vector<Vec3d> points);
    // `stations` runs along the points (one each, not decreasing).
    SightAnalysisRoadLine(std::vector<Vec3d> points, std::vector<double> stations);

    // The closest point of the line to a plan point.
    struct ClosestPoint {
        Vec3d point;
        double distance = 0.0;
        double station = 0.0;
    };

    const std::vector<Vec3d>& rawPoints() const { return m_points; }
    const std::vector<double>& stations() const { return m_stations; }
    bool empty() const { return m_points.empty(); }
    double length() const { return m_distances.empty() ? 0.0 : m_distances.back(); }
    double frontStation() const { return m_stations.empty() ? 0.0 : m_stations.front(); }
    double backStation() const { return m_stations.empty() ? 0.0 : m_stations.back(); }

    // Stations become the distances from the first point.
    void ComputeSamplePointsStation();
    // False for an empty line.
    bool getClosestPointTo(const Vec3d& point, ClosestPoint& closest) const;
    // The point and plan direction (unit; zero for a single point) at a
    // distance along, clamped to the line; false for an empty line.
    bool GetPointByDistance(double distance, Vec3d& point, Vec2d& direction) const;
    // The point at a station and its distance along: the index of the
    // segment it lies on, or -1 off the line's stations.
    int GetPointByStation(double station, Vec3d& point, double& distance) const;
    // The line with its points in reverse order (stations kept with them).
    SightAnalysisRoadLine reversed() const;

    // The part between two distances along (either order, clamped to the line),
    // with the line's own points between its interpolated ends; false for
    // an empty line or a range wholly off it.
    bool GetSubLineByStationRange(double from, double to, SightAnalysisRoadLine& part) const;

private:
    Vec3d pointAt(double distance) const;

    void computeDistances();

    std::vector<Vec3d> m_points;
    std::vector<double> m_stations;
    std::vector<double> m_distances;
};

} // namespace kvon
