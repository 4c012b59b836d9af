#include "GizmoVerticalElevation.h"

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Visualization/ICanvas.h>

#include <cmath>

namespace kvon {

bool GizmoVerticalElevation(const ICanvas& canvas, const NavToolBase& tool, const Vec3d& local, float x, float y,
                            double& z)
{
    const Ray ray = canvas.screen2WorldRay(int(x), int(y));
    if (!ray.isValid())
        return false;
    // Both lines in local edit coordinates: the vertical and the ray.
    const Vec3d origin = tool.world2LocalEditCS_D(ray.origin);
    const Vec3d along = tool.world2LocalEditCS_D(ray.origin + ray.direction) - origin;
    const Vec3d w = Vec3d(local.x, local.y, 0.0) - origin;
    const double a = dot(along, along), b = along.z, d = dot(along, w), e = w.z;
    const double denominator = a - b * b; // the vertical has unit length
    if (!(std::abs(denominator) > 1e-12 * a))
        return false;
    z = (b * d - a * e) / denominator;
    return std::isfinite(z);
}

} // namespace kvon
