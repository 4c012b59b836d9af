#pragma once

// A triangulated surface: triangles in plan with an elevation at each
// corner, linear between. Volumes between two surfaces are exact for such
// surfaces: the triangles of both are overlaid in plan (box pre-tests, then
// the convex intersection of each pair) and the height difference, linear
// on each overlap, is integrated above and below zero.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <array>
#include <memory>
#include <vector>

namespace kvon {

class GeometryBuffer;

class TinSurface {
public:
    // Corners three a triangle; triangles without plan area are left out.
    static std::shared_ptr<TinSurface> FromTriangles(const std::vector<Vec3d>& corners);
    // The polygon's triangulation at one elevation; null when it has none.
    // `unused` and `status` are kept for callers that pass them.
    static std::shared_ptr<TinSurface> CreateFromFlatPlane(double elevation, const GeometryBuffer& outline,
                                                           bool unused = false, void* status = nullptr);

    // False where the surface has no triangle.
    bool GetPointElevation(double x, double y, double& elevation) const;
    // Over the plan area the two share: the volume where `other` lies above
    // this, where this lies above `other`, and their difference (the first
    // less the second). False when they share no area.
    bool Volume(const TinSurface& other, double& otherAbove, double& thisAbove, double& net) const;

    size_t triangleCount() const { return m_triangles.size(); }
    BBox2d extent() const { return m_extent; }

private:
    struct Triangle {
        std::array<Vec3d, 3> corner;
        BBox2d box;
    };
    std::vector<Triangle> m_triangles;
    BBox2d m_extent;
};

} // namespace kvon
