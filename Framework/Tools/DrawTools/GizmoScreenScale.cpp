#include "GizmoScreenScale.h"

#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

float GizmoScreenScale(const ICanvas& canvas, const ViewPoint& viewPoint, const std::vector<Vec3d>& worldPoints)
{
    const Vec3d eye = viewPoint.eye;
    const float width = float(canvas.width()), height = float(canvas.height());
    float best = std::numeric_limits<float>::max();
    const Vec3d* chosen = nullptr;
    for (const Vec3d& w : worldPoints) {
        const float d = float((w - eye).length());
        if (!(d < best))
            continue;
        const Vec3d s = canvas.world2Screen(w);
        const float sx = float(s.x), sy = float(s.y);
        if (s.z < 0.0 || sx < -20.0f || sx >= width + 20.0f || sy < -20.0f || sy >= height + 20.0f)
            continue;
        chosen = &w;
        best = d;
    }
    if (!chosen)
        return 0.0f;
    const Vec3d a = canvas.world2Screen(*chosen);
    const Vec3d b = canvas.world2Screen(*chosen + viewPoint.right(true));
    return 20.0f / std::sqrt(float((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)));
}

double GizmoScreenExtent(const Gizmo3D& gizmo, const BBox<3, float>& box)
{
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int k = 0; k < 8; ++k) {
        const Vec3f corner(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y,
                           k & 4 ? box.max.z : box.min.z);
        const Vec3d at = gizmo.local2Screen(corner);
        if (!(at.z > 0.0))
            return std::numeric_limits<double>::infinity();
        x0 = std::min(x0, at.x);
        x1 = std::max(x1, at.x);
        y0 = std::min(y0, at.y);
        y1 = std::max(y1, at.y);
    }
    return std::max(x1 - x0, y1 - y0);
}

} // namespace kvon
