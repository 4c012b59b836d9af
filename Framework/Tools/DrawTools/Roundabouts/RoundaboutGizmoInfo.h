#pragma once

// The description of one roundabout grip, filled by its zone and copied
// into the grip: its kind (0 inscribed circle, 2 apron, 4 central island,
// 5 centre point, 6 centre elevation, 7 plane slope, 8 plane bearing, 9 blend
// point), the edited value and its range, and what the grip previews.
// Points are in local edit coordinates unless said otherwise.

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>

namespace kvon {

class RoundaboutEditGizmo;

struct RoundaboutGizmoInfo {
    int type = -1;
    RoundaboutEditGizmo* owner = nullptr;
    int armIndex = -1;
    double station = -1.0;
    double value = -1.0;
    Vec3d position;
    double minValue = 0.0;
    double maxValue = 0.0;
    int armFlag = 1;
    Vec3d referencePoint;
    Vec3d roundelCentre;
    Vec3d labelAnchor;
    std::shared_ptr<GeometryBuffer> previewOutline; // model coordinates
    std::shared_ptr<GeometryBuffer> auxiliaryPreview;
    GeometryBuffer dimensionGeometry;
    Vec3d shownPoint;
    double dimensionValue = 0.0;
};

} // namespace kvon
