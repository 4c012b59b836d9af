#pragma once

// What a canvas offers the camera navigation: the camera to move, the size
// of its viewport, what is drawn under a pixel and the ground under a point.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class ICamera;

class INavigationSupport {
public:
    virtual ~INavigationSupport();

    // Null while the canvas has no camera.
    virtual ICamera* getCamera() const = 0;
    // Pixels; 0 before the canvas is laid out.
    virtual int viewportWidth() const = 0;
    virtual int viewportHeight() const = 0;
    // The world point drawn at the pixel; false when nothing is drawn there.
    virtual bool hitTest(int x, int y, Vec3d& world) const = 0;
    // Moves the point onto the ground drawn on its vertical; false (point
    // unchanged) where there is none.
    virtual bool findElevation(Vec3d& point) const = 0;
    // Whether the scene is earth-centred (up points away from the earth's
    // centre); otherwise up is the scene's z axis.
    virtual bool isGeocentric() const = 0;
};

} // namespace kvon
