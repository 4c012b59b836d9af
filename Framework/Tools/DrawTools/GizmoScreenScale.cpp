#include "GizmoScreenScale.h"

#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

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

} // namespace kvon
