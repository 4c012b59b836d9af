/*
 * Turns pointer travel into a camera distance from the pivot. Begin keeps the starting camera, and
 * Step rebuilds eye and target from it, so the result depends on total travel and not on the
 * number of steps. Positive travel backs away, the rest approaches, and the orthographic size
 * follows the new eye-to-target distance.
 */
#include <GyrantUI/GyrantOriv/Core/ZoomOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>
#include <limits>

namespace Gyrant {

void ZoomOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    progress = 0.0;
    if (!operations_)
        return;
    startCamera = operations_->GetCurrentCamera();
    const Vector3 f = Unit(startCamera.target - startCamera.eye);
    // How far the target lies beyond the pivot's depth: a target 10 away with the pivot 8 deep
    // gives 2.
    pivotOffset = (startCamera.target - startCamera.eye).Length() - f.Dot(startCamera.pivot - startCamera.eye);
    if (std::fabs(pivotOffset) < 1e-5)
        pivotOffset = 0.0;
}

void ZoomOperation::Step(double, CameraParameters& c)
{
    if (!operations)
        return;
    const ApplicationParameters& p = operations->GetApplicationParameters();
    const double huge = std::numeric_limits<double>::max();
    const double kz = p.zoomBase;
    const double cmin = p.zoomMinimumFraction;
    const Vector3 Se = startCamera.eye, St = startCamera.target, Sp = startCamera.pivot;
    const Vector3 f = Unit(St - Se);

    // Moving y by 10 and x by 4 gives 6.
    double P = double(currentY - startY) - double(currentX - startX);
    if (p.invertZoom)
        P = -P;
    const double d = std::pow(kz, P);
    // Written this way round so that NaN is rejected along with overflow, leaving the camera
    // untouched.
    if (!(d < huge))
        return;
    const Vector3 keptEye = c.eye, keptTarget = c.target;
    const bool ortho = c.projection == 1;

    if (P > 0.0) {
        const double M = p.zoomPixelThreshold;
        const double G = p.zoomMaxAdvance;
        // Counting from the threshold makes b start at 1, so the eye does not jump when backing
        // begins.
        const double b = std::pow(kz, P - M);
        const double l = G > 0.0 ? -1.0 : 0.0;
        if (P < M) {
            progress = 0.0;
            return;
        }
        c.eye = Sp - (Sp - Se) * b;
        const Vector3 n = Unit(Sp - Se);
        const double K = n.Negated().Dot(c.eye - Se);
        // K is the distance backed. From 10 away with b 1.5 it is 5: a limit of 8 gives progress
        // -0.625, a limit of 4 holds the eye at 4.
        if (G < K) {
            c.eye = Se - n * G;
            progress = l;
        } else {
            // No limit and no backing yet (G = K = 0) reads as no progress.
            progress = G > 0.0 ? -K / G : 0.0;
        }
        c.target = c.eye + f * f.Dot(Sp - c.eye);
        if (ortho)
            c.target = c.target + f * (b * pivotOffset);
    } else if (ortho) {
        if ((c.target - c.eye).Length() < cmin || d < cmin) {
            progress = 1.0;
            return;
        }
        c.eye = Sp - (Sp - Se) * d;
        c.target = c.eye + f * f.Dot(Sp - c.eye) + f * (d * pivotOffset);
        progress = 1.0 - (d >= 1.0 ? 1.0 : (d - cmin) / (1.0 - cmin));
    } else if (d < cmin) {
        // Travel beyond the point where the closest fraction was reached.
        const double x = std::fabs(P) - std::fabs(std::log(cmin) / std::log(kz));
        if (!(p.zoomPushesPivot && p.zoomPushPixelThreshold < x)) {
            progress = 1.0;
            return;
        }
        // With x 150, a push threshold of 50 and a viewport height of 400, g is 0.25 and progress
        // 1.25.
        const double m = std::trunc(x - p.zoomPushPixelThreshold);
        const double g = m / double(p.viewportHeight);
        c.eye = (Sp - (Sp - Se) * cmin) + (Sp - Se) * (g * p.zoomPushFactor);
        c.target = c.eye + f * cmin;
        progress = g + 1.0;
    } else {
        c.eye = Sp - (Sp - Se) * d;
        c.target = c.eye + f * f.Dot(Sp - c.eye);
        progress = 1.0 - (d >= 1.0 ? 1.0 : (d - cmin) / (1.0 - cmin));
    }

    const double distance = (c.target - c.eye).Length();
    // A collapsed or overflowing view would have no usable direction, so the previous eye and
    // target return.
    if (distance <= LengthTolerance || !(distance < huge)) {
        c.eye = keptEye;
        c.target = keptTarget;
    }
    const double startDistance = (St - Se).Length();
    if (startDistance > 0.0) {
        const double s = (c.target - c.eye).Length() / startDistance;
        c.orthoWidth = s * startCamera.orthoWidth;
        c.orthoHeight = s * startCamera.orthoHeight;
    }
}

} // namespace Gyrant
