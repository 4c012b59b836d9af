#include <GyrantUI/GyrantOriv/Core/TrackShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

namespace Gyrant {

void TrackShot::Begin(CameraOperations* operations)
{
    if (operations)
        start = operations->GetCurrentCamera();
}

bool TrackShot::Step(double timeStep, CameraParameters& camera)
{
    const Vector3 dir = start.target - start.eye;
    Vector3 unit;
    switch (parameters.direction) {
    case TrackRight: unit = Unit(dir.Cross(start.up)); break;
    case TrackLeft: unit = Unit(dir.Cross(start.up)).Negated(); break;
    case TrackForward: unit = Unit(dir); break;
    case TrackBackward: unit = Unit(dir).Negated(); break;
    default: return false;
    }
    double f;
    if (!AnchoredFraction(parameters.anchor, 0.0, f))
        return false;
    const bool running = BeginStep(parameters.duration);
    AnchoredFraction(parameters.anchor, progress, f);
    camera = start;
    camera.eye = start.eye + unit * (f * parameters.distance);
    if (!parameters.keepTarget)
        camera.target = camera.eye + dir;
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
