#pragma once

// A camera position: eye, target and up direction, in world (geocentric)
// coordinates.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

struct ViewPoint {
    Vec3d eye;
    Vec3d target;
    Vec3d up{0.0, 0.0, 1.0};

    ViewPoint() = default;
    ViewPoint(const Vec3d& e, const Vec3d& t, const Vec3d& u) : eye(e), target(t), up(u) {}

    // A perspective view looking down at the centre of the box from outside
    // it, far enough back to see the whole box. `upFromCentre` takes the up
    // direction from the box centre (geocentric boxes); otherwise +z is up.
    // `tiltDegrees` is the angle from straight down (0 = nadir). An empty box
    // gives the default view point.
    static ViewPoint CreateOverviewPerspective(const BBox3d& box, bool upFromCentre, double tiltDegrees);
    // A view from above at 45 degrees that keeps the whole box (its
    // bounding sphere) inside a view of `fieldOfView` radians, the smaller
    // of the camera's two opening angles. Default view point for an empty box.
    static ViewPoint CreateBirdsEyeView(const BBox3d& box, bool upFromCentre, double fieldOfView);

    // A default view point (eye on the target) is not valid.
    bool isValid() const;
    // The camera's right direction: the viewing direction crossed with up
    // (of unit length when `normalized`); zero for an invalid view point.
    Vec3d right(bool normalized) const;

    // {"eye": [x, y, z], "target": [...], "up": [...]}
    Dom toDom() const;
    // False, with `out` unchanged, unless all three points read.
    static bool fromDom(const Dom& dom, ViewPoint& out);

    bool operator==(const ViewPoint& o) const { return eye == o.eye && target == o.target && up == o.up; }
    bool operator!=(const ViewPoint& o) const { return !(*this == o); }
};

} // namespace kvon
