#pragma once

// Triangles of a simple polygon (its first contour) by ear clipping, for
// the translucent fills of junction zones. Plan triangulation; each vertex
// keeps its own z.

#include <Oriv_Platform/Math/Vec.h>

#include <array>
#include <vector>

namespace kvon {

class GeometryBuffer;

class IntersectionZoneTriangulation {
public:
    struct Mesh {
        std::vector<Vec3d> vertices;
        std::vector<std::array<int, 3>> triangles;
    };

    // Empty for fewer than three distinct vertices or a degenerate ring.
    static Mesh Triangulate(const GeometryBuffer& polygon);
};

} // namespace kvon
