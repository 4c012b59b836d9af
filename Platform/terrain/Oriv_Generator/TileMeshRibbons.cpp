// A line's stretches between distances along it.

#include "TileMeshRibbons.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace tilemeshgen {

// The stretches of [from, to] that no cut (sorted, apart) covers.
std::vector<std::pair<double, double>> meshUncut(double from, double to,
                                                 const std::vector<std::pair<double, double>>& cuts)
{
    std::vector<std::pair<double, double>> kept;
    double at = from;
    for (const auto& [a, b] : cuts) {
        if (b <= at || a >= to)
            continue;
        if (a > at)
            kept.emplace_back(at, a);
        at = std::max(at, b);
    }
    if (at < to)
        kept.emplace_back(at, to);
    return kept;
}

GeometryBuffer meshLineStretch(const GeometryBuffer& line, double from, double to)
{
    GeometryBuffer piece(16, GeometryBuffer::Dim_XYZ, false);
    piece.SetGeometryType(GeometryBuffer::GT_LineString);
    if (line.cntr_count() < 1 || !(to > from))
        return piece;
    const size_t s = line.cntr_start(0), n = line.cntr_size(0);
    double along = 0.0;
    bool started = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3d a = line.GetPoint(s + i), b = line.GetPoint(s + i + 1);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double start = along, end = along + len;
        along = end;
        if (end < from || !(len > 0.0))
            continue;
        if (!started) {
            piece.AddPoint(true, a + (b - a) * std::clamp((from - start) / len, 0.0, 1.0));
            started = true;
        }
        if (end >= to) {
            piece.AddPoint(false, a + (b - a) * std::clamp((to - start) / len, 0.0, 1.0));
            return piece;
        }
        piece.AddPoint(false, b);
    }
    return piece;
}

} // namespace tilemeshgen

} // namespace kvon
