/*
 * Samples a camera path from a keyframe's time onward and writes position, view and up into the
 * camera, leaving its other settings alone.
 */
#include <GyrantUI/GyrantOriv/Core/PathKeyframeShot.h>

namespace Gyrant {

bool PathKeyframeShot::Step(double timeStep, CameraParameters& camera)
{
    const CameraPath* path = parameters.path.get();
    if (!path)
        return false;
    const double tau = path->GetKeyframeTime(parameters.keyframeIndex) + elapsedTime;
    Vector3 position, view, up;
    if (!path->Evaluate(tau, position, view, up)) {
        progress = 1.0;
        return false;
    }
    camera.eye = position;
    camera.target = position + view;
    camera.pivot = camera.target;
    camera.up = up;
    elapsedTime += timeStep;
    const double d = path->GetKeyframeDuration(parameters.keyframeIndex, true);
    // A leg without duration goes straight to 1, which also keeps the division away from zero.
    progress = d <= elapsedTime ? 1.0 : Ease(elapsedTime / d);
    return d >= elapsedTime && tau <= path->GetDuration();
}

} // namespace Gyrant
