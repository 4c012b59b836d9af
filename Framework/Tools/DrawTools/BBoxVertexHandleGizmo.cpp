#include "BBoxVertexHandleGizmo.h"

#include <Framework/Tools/NavToolBase.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/ICanvas.h>

namespace kvon {

BBoxVertexHandleGizmo::BBoxVertexHandleGizmo(DrawToolBase* tool, const LocalCS* cs, int16_t classId,
                                             GeometryBuffer* geometry, bool withCone, int vertexIndex)
    : VertexHandleGizmo(tool, cs, classId, geometry, withCone, vertexIndex)
{
}

BBoxVertexHandleGizmo::~BBoxVertexHandleGizmo() = default;

bool BBoxVertexHandleGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!VertexHandleGizmo::OnMousePosition(event))
        return false;
    GeometryBuffer* g = geometry();
    NavToolBase* tool = gripTool();
    if (!g || g->point_count() < 4 || !tool)
        return true;
    const int a = vertexIndex();
    const int prevIndex = ((a + 3) % 4 + 4) % 4;
    const int nextIndex = ((a + 1) % 4 + 4) % 4;
    const int oppositeIndex = ((a + 2) % 4 + 4) % 4;
    // The local edit frame's axes are the map's (east and north on the
    // earth, the model's own axes otherwise), so the rectangle is kept
    // aligned in it.
    const Vec3d current = g->GetPoint(size_t(a));
    Vec3d prev = g->GetPoint(size_t(prevIndex));
    Vec3d next = g->GetPoint(size_t(nextIndex));
    const Vec3d opposite = g->GetPoint(size_t(oppositeIndex));
    const double dx = opposite.x - prev.x;
    if (dx * dx > 1e-7 * 1e-7) {
        prev.x = current.x;
        next.y = current.y;
    } else {
        prev.y = current.y;
        next.x = current.x;
    }
    for (Vec3d* corner : {&prev, &next}) {
        Vec3d world = tool->localEdit2World_D(*corner);
        if (canvas() && canvas()->findElevationECEF(world))
            *corner = tool->world2LocalEditCS_D(world);
    }
    g->SetPoint(size_t(prevIndex), prev);
    g->SetPoint(size_t(nextIndex), next);
    if (g->point_count() == 5) {
        if (prevIndex == 0)
            g->SetPoint(4, prev);
        else if (nextIndex == 0)
            g->SetPoint(4, next);
    }
    g->RecomputeBBox();
    return true;
}

} // namespace kvon
