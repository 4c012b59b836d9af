#include "CylinderGripShape.h"

#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

bool CylinderGripShape::buildGeometry(Gizmo3D& gizmo, SceneGraph& graph)
{
    Vec3d t;
    double grade = 0.0, station = 0.0;
    if (!roadDirection(gizmo, t, grade, station))
        return false;
    const float s = GripSize;
    if (orientation() == 1) {
        const Vec3f u = Vec3f(float(t.x), float(t.y), float(grade)).normalized();
        graph.addShape(SimpleShapes::CreateCylinder(u * -0.4f, u * 0.4f, 0.4f * s, color(), 10));
    } else if (orientation() == 2) {
        const Vec3f w = Vec3f(float(t.y), float(-t.x), float(grade)).normalized();
        graph.addShape(SimpleShapes::CreateCylinder(w * -0.2f, w * 0.2f, 0.5f * s, color(), 10));
    } else {
        graph.addShape(SimpleShapes::CreateCylinder(Vec3f(0, 0, -0.5f * s), Vec3f(0, 0, 0.5f * s), 0.5f * s, color(), 10));
    }
    return true;
}

} // namespace kvon
