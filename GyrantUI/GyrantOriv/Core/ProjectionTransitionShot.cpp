/*
 * Moves projectionBlend from the start camera's value to the end camera's as progress runs. Begin
 * chooses both ends and marks the shot prepared; without that Step finishes at once.
 */
#include <GyrantUI/GyrantOriv/Core/ProjectionTransitionShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>

#include <algorithm>

namespace Gyrant {

void ProjectionTransitionShot::Begin(CameraOperations* operations)
{
    if (!operations || !operations->GetApplicationParameters().animateProjection)
        return;
    prepared = true;
    start = end = operations->GetCurrentCamera();
    if (start.projection != parameters.targetProjection && start.projection == 0) {
        start.projectionBlend = LengthTolerance;
        end.projectionBlend = 1.0;
        end.projection = 1;
    } else if (start.projection != parameters.targetProjection && start.projection == 1) {
        end.projection = 0;
        end.projectionBlend = 0.0;
        start.projectionBlend = 0.99999988079071044921875;
    } else {
        // The camera already has the wanted projection, so start and end stay equal and the shot
        // needs no time.
        parameters.duration = 0.0;
    }
}

bool ProjectionTransitionShot::Step(double timeStep, CameraParameters& camera)
{
    if (!prepared) {
        // Nothing to blend between: finish at once, camera untouched.
        progress = 1.0;
        return false;
    }
    const bool running = BeginStep(parameters.duration, true, parameters.easeFraction);
    const double w = progress;
    camera = start;
    const double b0 = start.projectionBlend;
    const double b1 = end.projectionBlend;
    // Downward, a start near 1 at progress 0.25 gives about 0.75; the bounds keep the blend from
    // passing its end value.
    if (b0 > b1)
        camera.projectionBlend = std::min(1.0, std::max(b1, b0 - w));
    else {
        camera.projectionBlend = std::min(b1, b0 + w);
        // Written as "not greater" so that NaN becomes 0 too.
        if (!(camera.projectionBlend > 0.0))
            camera.projectionBlend = 0.0;
    }
    // The projection switches on the first step; the blend alone changes gradually.
    camera.projection = end.projection;
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
