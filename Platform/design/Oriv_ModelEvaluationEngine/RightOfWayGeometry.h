#pragma once

// The plan footprint of a right of way (its rings, in model coordinates)
// and what the station pickers ask of it: the stretch of a line across the
// corridor that lies inside it.

#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class GeometryBuffer;

class RightOfWayGeometry {
public:
    // Every contour of the buffer is a ring (closed or not); z is not read.
    explicit RightOfWayGeometry(const GeometryBuffer& footprint);

    bool isEmpty() const { return m_rings.empty(); }

    // The piece of the line through `point` along `direction` (plan; need
    // not be unit) that lies inside the footprint (even-odd over the
    // rings) and holds the point: `from` its end behind the point, `to` its
    // end ahead. False when the point lies outside or the direction is 0.
    bool cutLine(const Vec2d& point, const Vec2d& direction, Vec2d& from, Vec2d& to) const;

private:
    std::vector<std::vector<Vec2d>> m_rings;
};

} // namespace kvon
