/*
 * Builds a basin's inside as one triangle list made of two parts: a sloping band between the
 * outline and its inset copy, and the floor within that copy. Both parts are tessellated in plan
 * first and given their heights afterwards. They take the floor heights from the same plane
 * function, so they meet without a step along the bottom's edge.
 */
#include "DrainageBasinGenerator.h"

#include "TinSurface.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>
#include <vector>

namespace kvon {

namespace {

double basinSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of zero length takes t = 0, which measures the distance to its start point and
    // avoids dividing by zero.
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

std::shared_ptr<TinSurface> DrainageBasinGenerator::CreateBasinInnerSurface(const GeometryBuffer& outline,
                                                                            double bermElevation,
                                                                            double insideSlopeRun,
                                                                            const Vec3d& lowPoint,
                                                                            const Vec3d& flowPoint,
                                                                            const GeometryBuffer*)
{
    if (outline.cntr_count() < 1 || outline.cntr_size(0) < 3 || !(insideSlopeRun > 0.0))
        return nullptr;
    // With the berm at 100 and bottom elevations of 96 and 98 the mean depth is 3, so a run of 3
    // insets the outline by 9.
    const double meanDepth = bermElevation - (lowPoint.z + flowPoint.z) / 2.0;
    if (!(meanDepth > 0.0))
        return nullptr;
    GeometryBuffer ring(static_cast<int>(outline.cntr_size(0)) + 1, GeometryBuffer::Dim_XY, false);
    ring.SetGeometryType(GeometryBuffer::GT_Polygon);
    const size_t first = outline.cntr_start(0);
    for (size_t i = 0; i < outline.cntr_size(0); ++i)
        ring.AddPoint(i == 0, outline.GetPoint(first + i).x, outline.GetPoint(first + i).y, 0.0);
    ring.Close();

    GeometryBuffer bottom;
    // An inset that vanishes or splits into several pieces cannot serve as a single floor.
    if (!GeometryBuffer::BufferGeometry(bottom, ring, -insideSlopeRun * meanDepth) || bottom.geom_count() != 1 ||
        bottom.cntr_count() != 1)
        return nullptr;

    // The bottom plane: falling from the flow point to the low point.
    const double fx = flowPoint.x - lowPoint.x, fy = flowPoint.y - lowPoint.y;
    const double flow2 = fx * fx + fy * fy;
    auto bottomZ = [&](double x, double y) {
        if (flow2 <= 1e-12)
            return lowPoint.z;
        // Here t is 0 at the low point and 1 at the flow point; it is not clamped, so the plane
        // continues beyond both.
        const double t = ((x - lowPoint.x) * fx + (y - lowPoint.y) * fy) / flow2;
        return lowPoint.z + t * (flowPoint.z - lowPoint.z);
    };

    // The slopes: the band between the outline and the bottom's outline.
    GeometryBuffer band = ring;
    // The bottom's outline joins the band as a second contour, which leaves the floor out of the
    // slopes.
    for (size_t i = 0; i < bottom.cntr_size(0); ++i)
        band.AddPoint(i == 0, bottom.GetPoint(bottom.cntr_start(0) + i));
    std::vector<Vec3d> sides, floor;
    if (!band.TessellateTriangles(sides) || !bottom.TessellateTriangles(floor))
        return nullptr;
    const size_t ringSize = ring.cntr_size(0);
    for (Vec3d& corner : sides) {
        bool onOutline = false;
        for (size_t i = 0; i + 1 < ringSize && !onOutline; ++i)
            onOutline = basinSegmentDistance(corner, ring.GetPoint(i), ring.GetPoint(i + 1)) < 1e-6;
        // Tessellation returns bare corners, so their position tells which edge they belong to:
        // within 1e-6 of the outline means berm height.
        corner.z = onOutline ? bermElevation : bottomZ(corner.x, corner.y);
    }
    for (Vec3d& corner : floor)
        corner.z = bottomZ(corner.x, corner.y);
    sides.insert(sides.end(), floor.begin(), floor.end());
    return TinSurface::FromTriangles(sides);
}

} // namespace kvon
