/*
 * Moves the eye up or down along the up direction while a drag runs, keeping the view direction of
 * the start. Begin takes a snapshot of the camera and sets the height limits from the target
 * sphere; each Step adds a limited amount to heightOffset, and ApplyOffset rebuilds eye and target
 * from the snapshot. A positive offset lowers the eye.
 */
#include <GyrantUI/GyrantOriv/Core/HeightOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>

#include <algorithm>

namespace Gyrant {

void HeightOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    heightOffset = 0.0;
    if (!operations_)
        return;
    startCamera = operations_->GetCurrentCamera();
    operations_->UpdateTarget();
    const Vector3 n = GetUpDirection();
    const ApplicationParameters& p = operations_->GetApplicationParameters();
    const double c = n.Dot(p.targetCentre);
    maxHeight = c + p.targetRadius;
    minHeight = c - p.targetRadius;
    // The range always holds the eye's height at the start.
    const double h = n.Dot(startCamera.eye);
    minHeight = std::min(minHeight, h);
    maxHeight = std::max(maxHeight, h);
    stoppedAtTop = stoppedAtBottom = false;
}

double HeightOperation::HeightStep(int pixels) const
{
    // Squaring makes a quick drag count for more, and the sign is put back afterwards. With a
    // viewport 500 high, a range of 100 and a factor of 1, 10 pixels give 0.2 and 20 give 0.8.
    const double s = double(pixels) * double(pixels) * (pixels < 0 ? -1.0 : 1.0);
    const int viewportHeight = operations ? operations->GetApplicationParameters().viewportHeight : 1;
    const double factor = operations ? operations->GetApplicationParameters().heightFactor : 0.0;
    return s / double(viewportHeight) * (maxHeight - minHeight) * 0.01 * factor;
}

double HeightOperation::LimitStep(double x, int pixels)
{
    const Vector3 n = GetUpDirection();
    double e1 = (startCamera.eye - n * (heightOffset + x)).Dot(n);
    const double e0 = (startCamera.eye - n * heightOffset).Dot(n);
    const double d = (maxHeight - minHeight) * 0.001;
    // Turning back from a limit clears its flag and puts e1 just inside the range, so that both
    // checks below let the step through.
    if (stoppedAtTop && pixels > 0) {
        stoppedAtTop = false;
        e1 = maxHeight - d;
    } else if (stoppedAtBottom && pixels < 0) {
        stoppedAtBottom = false;
        e1 = minHeight + d;
    }
    if (e1 < minHeight) {
        // The step that first crosses a limit is passed whole, since ApplyOffset clamps the eye; a
        // further push returns 0, so the offset stops growing.
        if (e0 >= minHeight)
            return x;
        stoppedAtBottom = true;
        return 0.0;
    }
    if (e1 > maxHeight && e0 > maxHeight) {
        stoppedAtTop = true;
        return 0.0;
    }
    return x;
}

void HeightOperation::ApplyOffset(CameraParameters& camera)
{
    const Vector3 n = GetUpDirection();
    Vector3 e = startCamera.eye - n * heightOffset;
    const double h = e.Dot(n);
    if (h < minHeight)
        e = e + n * (minHeight - h);
    if (h > maxHeight)
        e = e + n * (maxHeight - h);
    camera.eye = e;
    camera.target = e + (startCamera.target - startCamera.eye);
}

void HeightOperation::Step(double, CameraParameters& camera)
{
    if (!operations)
        return;
    const int p = currentY - lastY;
    heightOffset += LimitStep(HeightStep(p), p);
    ApplyOffset(camera);
}

double HeightOperation::HeightFraction()
{
    if (!operations)
        return 0.0;
    const double h = GetUpDirection().Dot(operations->GetCurrentCamera().eye);
    if (h <= minHeight)
        return 0.0;
    if (h >= maxHeight)
        return 1.0;
    return (h - minHeight) / (maxHeight - minHeight);
}

} // namespace Gyrant
