#pragma once

// The point lists that design-geometry properties publish ("_annoPts",
// "_markupDataPoints"): an array whose every element is a point. An element
// that is an array of exactly three members gives (x, y, z), each 0 when it
// is not a number; any other element gives (0, 0, 0). Not an array: no points.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon::DesignGeometry {

inline std::vector<Vec3d> PointListFromDom(const Dom& list)
{
    std::vector<Vec3d> points;
    for (size_t i = 0; list.isArray() && i < list.size(); ++i) {
        const Dom& p = list[i];
        Vec3d point(0, 0, 0);
        if (p.isArray() && p.size() == 3)
            for (int c = 0; c < 3; ++c)
                point[c] = p[c].asDouble(0.0);
        points.push_back(point);
    }
    return points;
}

} // namespace kvon::DesignGeometry
