#pragma once

// Where a plan ray meets a segment, in x and y alone.

#include <cmath>

namespace kvon {

// The ray origin + t * dir against the segment a + s * (b - a): false when
// they run parallel; otherwise t along the ray (in lengths of dir) and s
// along the segment (0 to 1 on it). Any types with x and y serve.
template <class P, class D, class Q>
inline bool planRaySegmentCrossing(const P& origin, const D& dir, const Q& a, const Q& b, double& t, double& s)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double cross = dir.x * ey - dir.y * ex;
    if (std::fabs(cross) < 1e-12)
        return false;
    const double ax = a.x - origin.x, ay = a.y - origin.y;
    t = (ax * ey - ay * ex) / cross;
    s = (ax * dir.y - ay * dir.x) / cross;
    return true;
}

} // namespace kvon
