/*
 * Plan geometry on contours, computed in x and y, with z interpolated, carried along or set to 0.
 * Crossing a line with a 3-D outline first drops small and nested contours through
 * filterInnerBoundaries, then solves the segments pair by pair and sorts the hits along the line.
 * The other functions stand alone: a buffer polygon, a point test and a lengthened line. No state
 * is kept between calls, and result points are appended to what the caller passes in.
 */
#include "CulvertGeometryUtils.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils {

int filterInnerBoundaries(const GeometryBuffer& geometry, std::vector<bool>& skip, int minPoints)
{
    const int contours = geometry.cntr_count();
    if (skip.empty())
        skip.assign(static_cast<size_t>(contours), false);
    if (static_cast<int>(skip.size()) < contours)
        skip.resize(static_cast<size_t>(contours), false);
    // Every contour's mark is set afresh here, so marks passed in by the caller do not influence
    // the result.
    for (int c = 0; c < contours; ++c)
        skip[c] = static_cast<int>(geometry.cntr_size(c)) < minPoints;
    // An island or hole: its first point inside another contour that is not
    // marked at that moment (a contour marked earlier contains nothing).
    if (contours > 1)
        for (int c = 0; c < contours; ++c) {
            if (skip[c] || geometry.cntr_size(c) == 0)
                continue;
            const Vec3d p = geometry.GetPoint(geometry.cntr_start(c));
            // Passing over marked contours keeps two outlines whose first points lie in each other
            // from both vanishing: the first is marked, and then no longer counts as a container
            // for the second. Of three nested rings the outermost stays, in whichever order they
            // come.
            for (int other = 0; other < contours; ++other)
                if (other != c && !skip[other] && geometry.cntr_size(other) >= 3
                    && geometry.PointInPolygon(p.x, p.y, other)) {
                    skip[c] = true;
                    break;
                }
        }
    // A longer vector may hold entries beyond the contours; these are neither changed nor counted.
    return static_cast<int>(std::count(skip.begin(), skip.begin() + contours, true));
}

bool intersect3DGeomBuffWith2DGeomBuff(const GeometryBuffer& buff3D, const GeometryBuffer& buff2D, int minPointCount,
                                       std::vector<Vec3d>& points)
{
    if (buff3D.point_count() < 2 || buff2D.point_count() < 2)
        return false;
    std::vector<bool> skip;
    filterInnerBoundaries(buff3D, skip, minPointCount);
    std::vector<int> contours;
    for (int c = 0; c < buff3D.cntr_count(); ++c)
        if (buff3D.cntr_size(c) >= 2 && !skip[c])
            contours.push_back(c);
    for (int lc = 0; lc < buff2D.cntr_count(); ++lc) {
        const size_t lStart = buff2D.cntr_start(lc), lSize = buff2D.cntr_size(lc);
        for (size_t i = 0; i + 1 < lSize; ++i) {
            const Vec3d a = buff2D.GetPoint(lStart + i), b = buff2D.GetPoint(lStart + i + 1);
            // Crossings along this segment, ordered by their parameter on it.
            std::vector<std::pair<double, Vec3d>> hits;
            for (const int c : contours) {
                const size_t start = buff3D.cntr_start(c), size = buff3D.cntr_size(c);
                for (size_t k = 0; k + 1 < size; ++k) {
                    const Vec3d p = buff3D.GetPoint(start + k), q = buff3D.GetPoint(start + k + 1);
                    const double rx = b.x - a.x, ry = b.y - a.y, sx = q.x - p.x, sy = q.y - p.y;
                    // Cross product of the two directions; t is the place on a-b, u the place on
                    // p-q. For (0,0)-(10,0) against (4,-2,100)-(4,2,104): denom = 40, t = 16/40 =
                    // 0.4, u = 20/40 = 0.5, which gives the point (4,0,102).
                    const double denom = rx * sy - ry * sx;
                    // Parallel segments, overlapping ones included, and segments without plan
                    // length have no single crossing to divide for.
                    if (std::abs(denom) < 1e-12)
                        continue;
                    const double t = ((p.x - a.x) * sy - (p.y - a.y) * sx) / denom;
                    const double u = ((p.x - a.x) * ry - (p.y - a.y) * rx) / denom;
                    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
                        continue;
                    // A crossing at a shared vertex of two segments counts once.
                    if (u == 1.0 && k + 2 < size)
                        continue;
                    hits.emplace_back(t, Vec3d{p.x + u * sx, p.y + u * sy, p.z + u * (q.z - p.z)});
                }
            }
            // Hits were gathered contour by contour; the stable sort keeps that order where two
            // have the same t.
            std::stable_sort(hits.begin(), hits.end(),
                             [](const auto& l, const auto& r) { return l.first < r.first; });
            for (const auto& hit : hits)
                points.push_back(hit.second);
        }
    }
    return true;
}

bool getPolygonFromGeometryBufferWithBufferDistance(const GeometryBuffer& geometry, double distance,
                                                    std::vector<Vec3d>& points)
{
    if (!(distance >= 0.1) || geometry.point_count() == 0)
        return false;
    GeometryBuffer polygon(8, GeometryBuffer::Dim_XYZ, false);
    polygon.SetGeometryType(GeometryBuffer::GT_Polygon);
    if (!GeometryBuffer::BufferGeometry(polygon, geometry, distance))
        return false;
    for (size_t k = 0; k < polygon.point_count(); ++k)
        points.push_back(polygon.GetPoint(k));
    return !points.empty();
}

bool isPointInPolygon(const Vec3d& point, const std::vector<Vec3d>& polygon)
{
    if (polygon.size() < 3)
        return false;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec3d &a = polygon[i], &b = polygon[j];
        // An end level with the point counts as not above it, so horizontal edges never reach the
        // division. In the square (0,0), (4,0), (4,4), (0,4) the point (1,2) has just the edge at
        // x = 4 to its right: one flip, inside.
        if ((a.y > point.y) != (b.y > point.y)
            && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void extendPolylineEnds(const GeometryBuffer& line, GeometryBuffer& output)
{
    const size_t n = line.point_count();
    if (n < 2)
        return;
    const auto moved = [](const Vec3d& end, const Vec3d& inner) {
        // Half the segment's plan length beyond `end`, away from `inner`.
        return Vec3d(end.x + 0.5 * (end.x - inner.x), end.y + 0.5 * (end.y - inner.y), 0.0);
    };
    // With two points both ends use the same segment and the inner loop does not run: (0,0)-(10,0)
    // becomes (-5,0)-(15,0).
    output.AddPoint(true, moved(line.GetPoint(0), line.GetPoint(1)));
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vec3d p = line.GetPoint(i);
        output.AddPoint(false, p.x, p.y, 0.0);
    }
    output.AddPoint(false, moved(line.GetPoint(n - 1), line.GetPoint(n - 2)));
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils
