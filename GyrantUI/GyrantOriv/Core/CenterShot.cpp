/*
 * Begin works out the end pose once, and Step blends from the start pose to it by the eased
 * progress. Up and lens values come from the start camera on every step, so nothing accumulates.
 */
#include <GyrantUI/GyrantOriv/Core/CenterShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

namespace Gyrant {

void CenterShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    start = end = operations->GetCurrentCamera();
    const Vector3 v = Unit(start.target - start.eye);
    const Vector3 r = Unit(v.Cross(start.up));
    const Vector3 u = Unit(r.Cross(v));
    const Vector3 d = parameters.centre - start.eye;
    // With projection 1 the eye shifts exactly as the target does. Otherwise it moves only across
    // the view plane, which leaves centre - end.eye along v and so ends on the original view
    // direction.
    end.eye = end.projection == 1 ? start.eye + (parameters.centre - start.target)
                                  : start.eye + r * d.Dot(r) + u * d.Dot(u);
    end.target = parameters.centre;
    end.pivot = parameters.centre;
}

bool CenterShot::Step(double timeStep, CameraParameters& camera)
{
    const bool running = BeginStep(parameters.duration, true, parameters.easeFraction);
    const double w = progress;
    camera = start;
    camera.eye = Lerp(start.eye, end.eye, w);
    camera.target = Lerp(start.target, end.target, w);
    camera.pivot = Lerp(start.pivot, end.pivot, w);
    FollowDistance(camera, start);
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
