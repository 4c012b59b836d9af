#pragma once

// A snapshot of one region (curb-return corner) of an intersection, in model
// coordinates: the curb arc, the region's outline and, per side (0 incoming,
// 1 outgoing), the widening and transition polylines and the corner point
// where a new widening starts.

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <array>
#include <memory>

namespace kvon::ModelCore {

struct IntersectionRegion {
    bool hasRadius = false;             // false: the corner has no curb return
    double radius = -1.0;
    Vec3d arcPoint;                     // the middle of the curb arc
    Vec3d arcCenter;
    std::shared_ptr<GeometryBuffer> outline;         // polygon
    std::shared_ptr<GeometryBuffer> edge;            // the curb from the incoming to the outgoing tangent point
    std::array<Vec3d, 2> cornerPoints;               // tangent points: parameter 0 incoming, 1 outgoing
    std::array<std::shared_ptr<GeometryBuffer>, 2> widening;    // null without a widening
    std::array<std::shared_ptr<GeometryBuffer>, 2> transition;  // null without a widening
    std::array<std::shared_ptr<GeometryBuffer>, 2> previewOutline; // the side's widening area, null without one

    // The tangent point of a parameter (0 incoming, 1 outgoing); false otherwise.
    bool pointAtParameter(double parameter, Vec3d& point) const
    {
        if (parameter != 0.0 && parameter != 1.0)
            return false;
        point = cornerPoints[parameter == 0.0 ? 0 : 1];
        return true;
    }
};

} // namespace kvon::ModelCore
