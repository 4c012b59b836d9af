/*
 * Turns a road's cross-section and centreline into triangles: a strip of quads per outline edge
 * and a cap at both ends. Sweep is SweepBlended with the same outline twice and shares of 0.
 * SweepBlended first drops centreline points that give no direction, then finds a mitred sideways
 * vector at those that stay, and places the outline with it; bands and caps go through the same
 * placing function, so they meet. LowestTop stands apart and reads an outline alone.
 */
#include "RoadSectionSweep.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// A mitre longer than this many half widths is cut back, so a hairpin does
// not throw the road's edge far off.
constexpr double kSweepMaxMitre = 4.0;

// Unit vector to the right of travel in plan: heading (0, 1) gives (1, 0). The points must differ
// in plan, as their distance is divided by; the millimetre filter in SweepBlended sees to that.
Vec2d sweepRightOf(const Vec3d& a, const Vec3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return Vec2d(dy / len, -dx / len);
}

} // namespace

bool RoadSectionSweep::Sweep(const std::vector<Vec2d>& outline, const std::vector<Vec3d>& centreline,
                             std::vector<Vec3d>& corners, std::vector<uint32_t>& indices, const std::vector<Vec2d>* bank)
{
    return SweepBlended(outline, outline, centreline, std::vector<double>(centreline.size(), 0.0), corners, indices,
                        bank);
}

bool RoadSectionSweep::SweepBlended(const std::vector<Vec2d>& from, const std::vector<Vec2d>& to,
                                    const std::vector<Vec3d>& centreline, const std::vector<double>& along,
                                    std::vector<Vec3d>& corners, std::vector<uint32_t>& indices,
                                    const std::vector<Vec2d>* bank)
{
    if (from.size() != to.size() || along.size() != centreline.size() || (bank && bank->size() != centreline.size()))
        return false;
    // Points closer than a millimetre in plan give no direction.
    std::vector<Vec3d> line;
    // Filled in step with `line`, so a dropped centreline point takes its share and tilt with it.
    std::vector<double> share;
    std::vector<Vec2d> tilt;
    for (size_t i = 0; i < centreline.size(); ++i) {
        const Vec3d& p = centreline[i];
        if (line.empty() || std::hypot(p.x - line.back().x, p.y - line.back().y) > 1e-3) {
            line.push_back(p);
            share.push_back(along[i]);
            tilt.push_back(bank ? (*bank)[i] : Vec2d());
        }
    }
    // Tested after the filter, so a centreline of many coinciding points fails here, before
    // anything is appended.
    if (from.size() < 3 || line.size() < 2)
        return false;

    // At each point the direction to the right, scaled so that an offset
    // across it keeps its distance from both neighbouring segments.
    std::vector<Vec2d> across(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const Vec2d before = i > 0 ? sweepRightOf(line[i - 1], line[i]) : sweepRightOf(line[0], line[1]);
        const Vec2d after = i + 1 < line.size() ? sweepRightOf(line[i], line[i + 1]) : before;
        Vec2d mid(before.x + after.x, before.y + after.y);
        const double len = std::hypot(mid.x, mid.y);
        // The road doubles back on itself: the two rights cancel and have no middle, so the
        // following segment's is used.
        if (!(len > 1e-9)) {
            across[i] = after;
            continue;
        }
        mid = Vec2d(mid.x / len, mid.y / len);
        // Cosine of half the turn. A bend from heading (0, 1) to (1, 0) has the rights (1, 0) and
        // (0, -1), cosHalf 0.707 and scale 1.414, so across is (1, -1), one unit from both
        // segments. Below 0.25, a turn of more than about 151 degrees, the limit holds instead.
        const double cosHalf = mid.x * after.x + mid.y * after.y;
        const double scale = std::min(1.0 / std::max(cosHalf, 1e-9), kSweepMaxMitre);
        across[i] = Vec2d(mid.x * scale, mid.y * scale);
    }
    const size_t n = from.size();
    const auto outlineAt = [&](size_t i, size_t k) {
        const double t = share[i];
        return Vec2d(from[k].x + (to[k].x - from[k].x) * t, from[k].y + (to[k].y - from[k].y) * t);
    };
    const auto place = [&](size_t i, const Vec2d& point) {
        // The lift grows with the distance from the centreline: a point 3 to the left with a left
        // tilt of 0.02 rises by 0.06.
        const double banked = point.x < 0.0 ? -point.x * tilt[i].x : point.x * tilt[i].y;
        return Vec3d(line[i].x + across[i].x * point.x, line[i].y + across[i].y * point.x,
                     line[i].z + point.y + banked);
    };

    for (size_t i = 0; i + 1 < line.size(); ++i)
        for (size_t k = 0; k < n; ++k) {
            // The outline is a closed ring, so its last point joins back to the first.
            const size_t next = (k + 1) % n;
            // Four fresh corners for this quad, indexed from what the caller's buffer already
            // holds.
            const uint32_t base = uint32_t(corners.size());
            corners.insert(corners.end(), {place(i, outlineAt(i, k)), place(i + 1, outlineAt(i + 1, k)),
                                           place(i + 1, outlineAt(i + 1, next)), place(i, outlineAt(i, next))});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }

    // The ends: each end's outline in triangles at the first and the last point.
    for (const size_t end : {size_t(0), line.size() - 1}) {
        GeometryBuffer polygon(int(n) + 1, GeometryBuffer::Dim_XY, false);
        polygon.SetGeometryType(GeometryBuffer::GT_Polygon);
        for (size_t k = 0; k < n; ++k) {
            const Vec2d p = outlineAt(end, k);
            polygon.AddPoint(k == 0, Vec3d(p.x, p.y, 0.0));
        }
        polygon.Close();
        GeometryBuffer triangles(16, GeometryBuffer::Dim_XYZ, false);
        // An end that cannot be tessellated stays open; the bands are kept and the result is still
        // true.
        if (!polygon.Tessellate(triangles, 0.0))
            continue;
        for (int c = 0; c < triangles.cntr_count(); ++c) {
            if (triangles.cntr_size(c) < 3)
                continue;
            const uint32_t base = uint32_t(corners.size());
            for (size_t t = 0; t < 3; ++t) {
                const Vec3d p = triangles.GetPoint(triangles.cntr_start(c) + t);
                // Back through the placing function, which gives the cap the same mitre, height
                // and banking as the ends of the bands.
                corners.push_back(place(end, Vec2d(p.x, p.y)));
                indices.push_back(base + uint32_t(t));
            }
        }
    }
    return true;
}

double RoadSectionSweep::LowestTop(const std::vector<Vec2d>& outline)
{
    if (outline.size() < 3)
        return 0.0;
    // The top over x is the highest sloped edge there; it is lowest beside
    // a corner (just short of a curb's face), so both sides of each are read.
    const size_t n = outline.size();
    const auto topAt = [&](double x, double& top) {
        bool found = false;
        for (size_t k = 0; k < n; ++k) {
            const Vec2d& p = outline[k];
            const Vec2d& q = outline[(k + 1) % n];
            // Upright edges have no single height at x and would divide by zero.
            if (p.x == q.x || x < std::min(p.x, q.x) || x > std::max(p.x, q.x))
                continue;
            const double y = p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
            top = found ? std::max(top, y) : y;
            found = true;
        }
        return found;
    };
    // For a road at height 0 up to x = 3 and a curb at 0.15 beyond, x = 3 - 1e-9 reads 0 and x = 3
    // + 1e-9 reads 0.15, so the result is 0. Just outside the outline no edge is found and nothing
    // is read.
    double lowest = INFINITY;
    for (const Vec2d& corner : outline)
        for (const double side : {-1e-9, 1e-9}) {
            double top = 0.0;
            if (topAt(corner.x + side, top))
                lowest = std::min(lowest, top);
        }
    return std::isfinite(lowest) ? lowest : 0.0;
}

} // namespace kvon
