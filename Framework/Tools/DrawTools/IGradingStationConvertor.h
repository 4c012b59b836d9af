#pragma once

// Turns points beside a road into the road's stations and back, so that
// the stations shown and edited for gradings are the road's own and not
// lengths along a grading line.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class IGradingStationConvertor {
public:
    virtual ~IGradingStationConvertor() = default;
    virtual bool getStationAtPoint(const Vec3d& point, double& station) const = 0;
    virtual bool getPointAtStation(const double station, Vec3d& point) const = 0;
    // The road stations between the first and the last point.
    virtual bool getStationLength(const std::vector<Vec3d>& points, double& length) const = 0;
};

} // namespace kvon
