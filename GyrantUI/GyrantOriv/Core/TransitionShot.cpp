#include <GyrantUI/GyrantOriv/Core/TransitionShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

namespace Gyrant {

void TransitionShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    start = operations->GetCurrentCamera();
    const CameraParameters& goal = parameters.goal;
    startOrientation = FrameOrientation(start.target - start.eye, start.up);
    goalOrientation = FrameOrientation(goal.target - goal.eye, goal.up);
}

bool TransitionShot::Step(double timeStep, CameraParameters& camera)
{
    const bool running = BeginStep(parameters.duration, true, parameters.easeFraction);
    const double w = progress;
    const CameraParameters& goal = parameters.goal;
    const double blend = camera.projectionBlend;
    camera = start;
    const Matrix3 m = ToMatrix(Slerp(startOrientation, goalOrientation, w));
    const Vector3 forward = MatrixRow(m, 0);
    camera.target = Lerp(start.target, goal.target, w);
    camera.eye = camera.target
        - forward * ((start.target - start.eye).Length() * (1.0 - w) + (goal.target - goal.eye).Length() * w);
    camera.up = MatrixRow(m, 1);
    camera.pivot = Lerp(start.pivot, goal.pivot, w);
    camera.projection = goal.projection;
    camera.autoOrthographic = goal.autoOrthographic;
    camera.projectionBlend = blend;
    LerpLens(camera, start, goal, w);
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
