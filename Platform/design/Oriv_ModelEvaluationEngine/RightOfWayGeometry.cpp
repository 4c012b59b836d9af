#include "RightOfWayGeometry.h"

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>

namespace kvon {

RightOfWayGeometry::RightOfWayGeometry(const GeometryBuffer& footprint)
{
    for (int c = 0; c < footprint.cntr_count(); ++c) {
        std::vector<Vec2d> ring;
        const size_t start = footprint.cntr_start(c), size = footprint.cntr_size(c);
        for (size_t k = 0; k < size; ++k) {
            const Vec3d p = footprint.GetPoint(start + k);
            ring.emplace_back(p.x, p.y);
        }
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
        if (ring.size() >= 3)
            m_rings.push_back(std::move(ring));
    }
}

bool RightOfWayGeometry::cutLine(const Vec2d& point, const Vec2d& direction, Vec2d& from, Vec2d& to) const
{
    const double length = std::hypot(direction.x, direction.y);
    if (!(length > 0.0))
        return false;
    const Vec2d d(direction.x / length, direction.y / length);
    // Where the ring edges cross the line, as distances along d from the
    // point. An edge counts when its ends lie on opposite sides, one end on
    // the line counting as the left side, so a vertex on the line is met
    // once where the boundary crosses and not at all where it only touches.
    std::vector<double> crossings;
    for (const auto& ring : m_rings) {
        for (size_t k = 0; k < ring.size(); ++k) {
            const Vec2d a = ring[k], b = ring[(k + 1) % ring.size()];
            const double sa = d.x * (a.y - point.y) - d.y * (a.x - point.x);
            const double sb = d.x * (b.y - point.y) - d.y * (b.x - point.x);
            if ((sa >= 0.0) == (sb >= 0.0))
                continue;
            const double t = sa / (sa - sb);
            const Vec2d hit(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            crossings.push_back((hit.x - point.x) * d.x + (hit.y - point.y) * d.y);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    // Inside runs between crossings 0-1, 2-3, ...
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        if (crossings[k] <= 0.0 && 0.0 <= crossings[k + 1]) {
            from = Vec2d(point.x + d.x * crossings[k], point.y + d.y * crossings[k]);
            to = Vec2d(point.x + d.x * crossings[k + 1], point.y + d.y * crossings[k + 1]);
            return true;
        }
    }
    return false;
}

} // namespace kvon
