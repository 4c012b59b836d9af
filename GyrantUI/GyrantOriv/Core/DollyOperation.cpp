/*
 * Turns pointer or controller motion into a shift along the view direction. Eye and target move by
 * the same vector, so the viewing distance stays fixed.
 */
#include <GyrantUI/GyrantOriv/Core/DollyOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

double DollyOperation::StepAmount(const CameraParameters&) const
{
    if (controllerDriven)
        return -0.5 * TranslationDelta().z;
    double dx, dy;
    StepDelta(dx, dy);
    // The larger axis wins with its sign: dx = 0.1 and dy = -0.3 give -0.3.
    return std::fabs(dx) > std::fabs(dy) ? dx : dy;
}

void DollyOperation::Step(double, CameraParameters& camera)
{
    if (!operations)
        return;
    double a = StepAmount(camera);
    const Vector3 v = camera.target - camera.eye;
    const Vector3 f = Unit(v);
    // Slows the controller near the pivot. A pivot 5 ahead on a view of length 10 halves the step,
    // and the floor of 0.2 keeps it from stalling.
    if (controllerDriven && v.Length() > 0.0)
        a *= std::max(0.2, std::fabs((camera.pivot - camera.eye).Dot(f)) / v.Length());
    const ApplicationParameters& p = operations->GetApplicationParameters();
    const Vector3 m = f * (p.speedFactor * a * p.dollyFactor);
    camera.eye = camera.eye + m;
    camera.target = camera.target + m;
}

} // namespace Gyrant
