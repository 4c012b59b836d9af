/*
 * Turns a drag into an orthographic zoom along one axis. Begin records the starting extents and
 * Step scales those, so repeated steps do not compound.
 */
#include <GyrantUI/GyrantOriv/Core/Zoom2DOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>

#include <cmath>
#include <cstdlib>

namespace Gyrant {

void Zoom2DOperation::Begin(int x, int y, CameraOperations* operations_)
{
    Operation::Begin(x, y, operations_);
    if (!operations_)
        return;
    const CameraParameters& c = operations_->GetCurrentCamera();
    startOrthoWidth = c.orthoWidth;
    startOrthoHeight = c.orthoHeight;
    zoomAxis = 0;
}

void Zoom2DOperation::Step(double, CameraParameters& camera)
{
    if (zoomAxis == 0) {
        const int ax = std::abs(currentX - startX);
        const int ay = std::abs(currentY - startY);
        // Moving 8 across and 3 up makes 11 and picks horizontal; a tie picks vertical.
        if (ax + ay > 10) {
            zoomAxis = ay < ax ? 1 : 2;
            zoomReference = zoomAxis == 1 ? currentX : currentY;
        }
    }
    if (zoomAxis == 0)
        return;
    const int c = zoomAxis == 1 ? currentX : currentY;
    // Measured from where the axis was chosen, so scaling starts at 1; 100 further gives about
    // 1.65.
    const double s = std::pow(double(1.005f), double(c - zoomReference));
    camera.orthoWidth = s * startOrthoWidth;
    camera.orthoHeight = s * startOrthoHeight;
}

} // namespace Gyrant
