/*
 * Moves the eye along the line to the pivot by a signed share of their starting distance. Begin
 * stores the camera, and Step rebuilds the result from it using the shot's progress.
 */
#include <GyrantUI/GyrantOriv/Core/ZoomShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

namespace Gyrant {

void ZoomShot::Begin(CameraOperations* operations)
{
    if (operations)
        start = operations->GetCurrentCamera();
}

bool ZoomShot::Step(double timeStep, CameraParameters& camera)
{
    // An unknown direction or anchor returns false before any time is added.
    double g;
    if (parameters.direction == ZoomIn)
        g = parameters.factor;
    else if (parameters.direction == ZoomOut)
        g = -parameters.factor;
    else
        return false;
    double l;
    // The anchor says where the start camera falls in the motion: with factor 0.5, f runs from 0
    // to 0.5, -0.25 to 0.25, or -0.5 to 0.
    switch (parameters.anchor) {
    case AnchorStart: l = 0.0; break;
    case AnchorCentre: l = g / 2.0; break;
    case AnchorEnd: l = g; break;
    default: return false;
    }
    const bool running = BeginStep(parameters.duration);
    const double w = progress;
    if (camera.projection == 1) {
        // The eye must not pass through the pivot.
        if (g - l >= 1.0) {
            if (parameters.anchor == AnchorStart) {
                g = 0.99999988079071044921875;
                l = 0.0;
            } else if (parameters.anchor == AnchorCentre) {
                g = 1.99999988079071044921875;
                l = 1.0;
            }
        } else if (l <= -1.0) {
            // Zooming out, it is the beginning of the motion that would lie at or past the pivot.
            if (parameters.anchor == AnchorCentre)
                g = -2.0;
            else if (parameters.anchor == AnchorEnd)
                g = -1.0;
            l = -0.99999988079071044921875;
        }
    }
    const double f = g * w - l;
    const Vector3 n = Unit(start.target - start.eye);
    camera = start;
    camera.eye = start.eye + (start.pivot - start.eye) * f;
    camera.target = camera.eye + n * n.Dot(start.pivot - camera.eye);
    camera.pivot = start.pivot;
    // Keeps a minimal view length so the direction stays defined.
    if ((camera.target - camera.eye).Length() <= LengthTolerance)
        camera.target = camera.eye + n * LengthTolerance;
    const double startDistance = (start.pivot - start.eye).Length();
    if (startDistance > 0.0) {
        // With f 0.25 the eye is at 0.75 of the distance, and so are the extents.
        const double k = (camera.pivot - camera.eye).Length() / startDistance;
        camera.orthoWidth = k * start.orthoWidth;
        camera.orthoHeight = k * start.orthoHeight;
    }
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
