/*
 * Builds triangulated surfaces, reads elevations from them and measures the volume between two of
 * them. FromTriangles is where triangles enter a surface: it drops slivers, turns the rest
 * counter-clockwise and records their boxes. The later steps lean on this, since the plane
 * evaluation divides by the plan area and both the inside test and the clipping take the left of
 * an edge as inside. Volume clips each pair of triangles whose boxes meet, then integrates the
 * height difference over the overlap.
 */
#include "TinSurface.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cmath>

namespace kvon {

namespace {

// A point of an overlap in plan with the height difference there.
struct TinDiffPoint {
    double x, y, d;
};

double tinCross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The plane of a triangle evaluated at (x, y).
double tinPlaneZ(const std::array<Vec3d, 3>& t, double x, double y)
{
    // det is twice the triangle's plan area and must not be zero. u and v are the weights of
    // corners 1 and 2, corner 0 taking the rest: at u = v = 0.5 the point is midway between
    // corners 1 and 2, and so is its height.
    const double det = tinCross(t[1].x - t[0].x, t[1].y - t[0].y, t[2].x - t[0].x, t[2].y - t[0].y);
    const double u = tinCross(x - t[0].x, y - t[0].y, t[2].x - t[0].x, t[2].y - t[0].y) / det;
    const double v = tinCross(t[1].x - t[0].x, t[1].y - t[0].y, x - t[0].x, y - t[0].y) / det;
    return t[0].z + u * (t[1].z - t[0].z) + v * (t[2].z - t[0].z);
}

// Sutherland-Hodgman: the part of a convex polygon left of the directed
// edge a-b (the triangles run counter-clockwise).
std::vector<Vec2d> tinClipEdge(const std::vector<Vec2d>& polygon, const Vec3d& a, const Vec3d& b)
{
    std::vector<Vec2d> out;
    auto side = [&](const Vec2d& p) { return tinCross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y); };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2d& p = polygon[i];
        const Vec2d& q = polygon[(i + 1) % polygon.size()];
        const double sp = side(p), sq = side(q);
        if (sp >= 0.0)
            out.push_back(p);
        // An edge of the polygon that changes side adds its crossing point. The signs differ here,
        // so sp - sq cannot be zero: with sp = 3 and sq = -1, t is 0.75, three quarters of the way
        // from p to q.
        if ((sp >= 0.0) != (sq >= 0.0)) {
            const double t = sp / (sp - sq);
            out.emplace_back(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y));
        }
    }
    return out;
}

// The part of a polygon (with d linear on it) where d >= 0.
std::vector<TinDiffPoint> tinPositivePart(const std::vector<TinDiffPoint>& polygon)
{
    std::vector<TinDiffPoint> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const TinDiffPoint& p = polygon[i];
        const TinDiffPoint& q = polygon[(i + 1) % polygon.size()];
        if (p.d >= 0.0)
            out.push_back(p);
        if ((p.d >= 0.0) != (q.d >= 0.0)) {
            const double t = p.d / (p.d - q.d);
            // The difference at the crossing is set to exactly 0 rather than interpolated, so
            // rounding cannot leave a small negative value in the positive part.
            out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0.0});
        }
    }
    return out;
}

// The integral of d over a convex polygon, d linear: fan triangles, area × mean.
double tinIntegrate(const std::vector<TinDiffPoint>& polygon)
{
    double sum = 0.0;
    // Fewer than three points give 0. A right triangle with legs 2 and 3 has area 3; with
    // differences 0, 0 and 3 the mean is 1 and the volume 3.
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        const TinDiffPoint &a = polygon[0], &b = polygon[i], &c = polygon[i + 1];
        const double area = std::abs(tinCross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y)) / 2.0;
        sum += area * (a.d + b.d + c.d) / 3.0;
    }
    return sum;
}

} // namespace

std::shared_ptr<TinSurface> TinSurface::FromTriangles(const std::vector<Vec3d>& corners)
{
    auto surface = std::make_shared<TinSurface>();
    // One or two corners left over at the end are ignored: seven corners make two triangles.
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Triangle t{{corners[i], corners[i + 1], corners[i + 2]}, BBox2d()};
        const double twice = tinCross(t.corner[1].x - t.corner[0].x, t.corner[1].y - t.corner[0].y,
                                      t.corner[2].x - t.corner[0].x, t.corner[2].y - t.corner[0].y);
        if (std::abs(twice) < 1e-12)
            continue;
        // Swapping two corners reverses a clockwise triangle without changing its shape or
        // heights.
        if (twice < 0.0)
            std::swap(t.corner[1], t.corner[2]);
        for (const Vec3d& c : t.corner) {
            t.box.extend(Vec2d(c.x, c.y));
            surface->m_extent.extend(Vec2d(c.x, c.y));
        }
        surface->m_triangles.push_back(t);
    }
    return surface->m_triangles.empty() ? nullptr : surface;
}

std::shared_ptr<TinSurface> TinSurface::CreateFromFlatPlane(double elevation, const GeometryBuffer& outline, bool,
                                                            void*)
{
    std::vector<Vec3d> corners;
    if (!outline.TessellateTriangles(corners))
        return nullptr;
    for (Vec3d& c : corners)
        c.z = elevation;
    return FromTriangles(corners);
}

bool TinSurface::GetPointElevation(double x, double y, double& elevation) const
{
    // The first triangle in stored order that holds the point answers; the small tolerance in the
    // side test keeps points on an edge from being lost to rounding.
    for (const Triangle& t : m_triangles) {
        if (!t.box.contains(Vec2d(x, y)))
            continue;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            const Vec3d& a = t.corner[i];
            const Vec3d& b = t.corner[(i + 1) % 3];
            inside = tinCross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) >= -1e-9;
        }
        if (inside) {
            elevation = tinPlaneZ(t.corner, x, y);
            return true;
        }
    }
    return false;
}

bool TinSurface::Volume(const TinSurface& other, double& otherAbove, double& thisAbove, double& net) const
{
    otherAbove = thisAbove = net = 0.0;
    bool shared = false;
    for (const Triangle& mine : m_triangles) {
        if (!mine.box.intersects(other.m_extent))
            continue;
        for (const Triangle& theirs : other.m_triangles) {
            if (!mine.box.intersects(theirs.box))
                continue;
            std::vector<Vec2d> overlap;
            for (const Vec3d& c : theirs.corner)
                overlap.emplace_back(c.x, c.y);
            // Starting from the other triangle, each of this triangle's edges cuts away what lies
            // to its right; fewer than three points left means there is no overlap to integrate.
            for (int i = 0; i < 3 && overlap.size() >= 3; ++i)
                overlap = tinClipEdge(overlap, mine.corner[i], mine.corner[(i + 1) % 3]);
            if (overlap.size() < 3)
                continue;
            // The same overlap is kept with the difference and with its negative, so one
            // positive-part routine serves both volumes. Where the difference runs from 2 to -2,
            // each list contributes its own side of the zero line, and neither cancels the other.
            std::vector<TinDiffPoint> up, down;
            for (const Vec2d& p : overlap) {
                const double d = tinPlaneZ(theirs.corner, p.x, p.y) - tinPlaneZ(mine.corner, p.x, p.y);
                up.push_back({p.x, p.y, d});
                down.push_back({p.x, p.y, -d});
            }
            const double a = tinIntegrate(tinPositivePart(up));
            const double b = tinIntegrate(tinPositivePart(down));
            shared = true;
            otherAbove += a;
            thisAbove += b;
        }
    }
    net = otherAbove - thisAbove;
    return shared;
}

} // namespace kvon
