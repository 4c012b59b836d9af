#pragma once

// The camera of a canvas as other code sees it: where it stands (a view
// point), how wide it sees, and the mapping between world points and pixels.
//
// Screen coordinates are continuous pixels of a viewport of the given size:
// x to the right, y downwards, (0, 0) the top-left corner of the top-left
// pixel, so the centre of pixel (i, j) is (i + 0.5, j + 0.5). The third
// screen coordinate is the depth: the distance along the viewing direction,
// below 0 behind the camera. No GL here: the renderer builds its matrices
// from this.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_Visualization/ViewPoint.h>

namespace kvon {

class ICamera {
public:
    virtual ~ICamera();

    virtual const ViewPoint& viewPoint() const = 0;
    virtual void setViewPoint(const ViewPoint& viewPoint) = 0;

    // Full opening angles in radians; the vertical one follows from the
    // camera's viewport size.
    virtual double horizontalFieldOfView() const = 0;
    virtual double verticalFieldOfView() const = 0;

    // (x, y, depth) of a world point in a viewport of width x height pixels.
    virtual Vec3d world2Screen(const Vec3d& world, int width, int height) const = 0;
    // The inverse of world2Screen for a point in front of the camera.
    virtual Vec3d screen2World(const Vec3d& screen, int width, int height) const = 0;
    // The ray from the eye through a screen point (unit direction).
    virtual Ray screen2WorldRay(double x, double y, int width, int height) const = 0;

    // Whether a point or some of a box lies in the camera's viewport
    // between its near and far planes.
    virtual bool isInView(const Vec3d& world) const = 0;
    virtual bool isInView(const BBox3d& box) const = 0;
};

} // namespace kvon
