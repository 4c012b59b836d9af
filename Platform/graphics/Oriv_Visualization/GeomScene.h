#pragma once

// A triangle mesh kept for queries, not drawn: the grading mesh beside a
// road, in the coordinates of whoever filled it.

#include <Oriv_Platform/Math/Vec.h>

#include <array>
#include <vector>

namespace kvon {

class GeomScene {
public:
    void addTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c);
    size_t triangleCount() const { return m_triangles.size(); }

    // Where the vertical plane through a plan ray from `origin` along
    // `direction` (z is not read) cuts the mesh's edges ahead of the
    // origin, on the mesh's surface, nearest first; false when it cuts
    // nothing.
    bool getIntersectPointsWithRayLine(const Vec3d& origin, const Vec3d& direction, std::vector<Vec3d>& points) const;

private:
    std::vector<std::array<Vec3d, 3>> m_triangles;
};

} // namespace kvon
