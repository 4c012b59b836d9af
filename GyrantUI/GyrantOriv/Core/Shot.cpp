/*
 * Shared timing and easing for shots. BeginStep turns the elapsed time into an eased progress from
 * 0 to 1, and the static helpers turn such a value into a share of an amount or scale the
 * orthographic extents. BeginStep does not advance elapsedTime, so a shot's Step has to do that
 * itself.
 */
#include <GyrantUI/GyrantOriv/Core/Shot.h>

#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>

namespace Gyrant {

double Shot::Ease(double t)
{
    if (t <= 0.0)
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    return (std::sin((t - 0.5) * Pi) + 1.0) * 0.5;
}

double Shot::EaseWithFraction(double t, double fraction)
{
    if (t <= 0.0)
        return 0.0;
    // Returning here also keeps a fraction of 0 away from the division below. With fraction 0.5, t
    // = 0.25 lands on the middle of the curve and gives 0.5.
    if (t >= fraction)
        return 1.0;
    return (std::sin((t / fraction - 0.5) * Pi) + 1.0) * 0.5;
}

// For w = 0.25 the three anchors give 0.25, -0.25 and -0.75. An unknown anchor leaves fraction
// unwritten, so callers must test the result first.
bool Shot::AnchoredFraction(int32_t anchor, double w, double& fraction)
{
    switch (anchor) {
    case AnchorStart:
        fraction = w;
        return true;
    case AnchorCentre:
        fraction = w - 0.5;
        return true;
    case AnchorEnd:
        fraction = w - 1.0;
        return true;
    default:
        return false;
    }
}

void Shot::FollowDistance(CameraParameters& camera, const CameraParameters& start)
{
    const double startDistance = (start.target - start.eye).Length();
    if (startDistance <= 0.0)
        return;
    const double k = (camera.target - camera.eye).Length() / startDistance;
    camera.orthoWidth = k * start.orthoWidth;
    camera.orthoHeight = k * start.orthoHeight;
}

bool Shot::BeginStep(double duration, bool withFraction, double fraction)
{
    progress = 0.0;
    // A duration of 0 finishes here on the first step, before the division.
    if (elapsedTime >= duration) {
        progress = 1.0;
        return false;
    }
    const double t = elapsedTime / duration;
    progress = withFraction ? EaseWithFraction(t, fraction) : Ease(t);
    return true;
}

} // namespace Gyrant
