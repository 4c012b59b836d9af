/*
 * Slides the eye along a fixed offset while keeping the view direction. Begin turns the three
 * offsets into one world vector using the start camera's axes, and Step places the camera from
 * that start by the shot's progress, so errors do not build up.
 */
#include <GyrantUI/GyrantOriv/Core/ZoomRectShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {
// The smallest orthographic extent a rectangle zoom works with.
constexpr double zoomRectSmallestExtent = 0.00034526698300124393;
}

void ZoomRectShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    active = true;
    zoomScale = 1.0;
    start = operations->GetCurrentCamera();
    if ((start.target - start.eye).Length() < LengthTolerance)
        return;
    const Vector3 n = Unit(start.target - start.eye);
    const Vector3 u = Unit(start.up);
    const Vector3 r = Unit(n.Cross(u));
    offset = r * parameters.offsetRight + u * parameters.offsetUp + n * parameters.offsetForward;
    // An orthographic view already this small cannot shrink further, so the shot is marked as
    // finished and Step leaves the camera alone.
    if (start.projection == 1
        && (start.orthoWidth <= zoomRectSmallestExtent || start.orthoHeight <= zoomRectSmallestExtent)) {
        elapsedTime = parameters.duration;
        active = false;
    }
}

bool ZoomRectShot::Step(double timeStep, CameraParameters& camera)
{
    const bool running = BeginStep(parameters.duration);
    if (active) {
        const double w = progress;
        const Vector3 n = Unit(start.target - start.eye);
        camera = start;
        camera.eye = start.eye + offset * w;
        Vector3 view = n;
        // On the way the target sits one unit ahead; the last step moves it to the pivot's depth.
        if (w == 1.0) {
            view = n * std::fabs(n.Dot(camera.pivot - camera.eye));
            if (view.Length() < zoomRectSmallestExtent)
                view.Normalize();
        }
        camera.target = camera.eye + view;
        // Going from pivot depth 10 to 5 gives scale 2, so a width of 80 becomes 40. At depth 0
        // the previous scale is kept.
        const double remaining = n.Dot(start.pivot - camera.eye);
        if (remaining != 0.0)
            zoomScale = n.Dot(start.pivot - start.eye) / remaining;
        camera.orthoWidth = std::max(zoomRectSmallestExtent, start.orthoWidth / zoomScale);
        camera.orthoHeight = std::max(zoomRectSmallestExtent, start.orthoHeight / zoomScale);
    }
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
