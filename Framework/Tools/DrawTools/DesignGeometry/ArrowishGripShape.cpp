#include "ArrowishGripShape.h"

#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

ArrowishGripShape::ArrowishGripShape(std::string name, const Color& color, int reversed, bool visibleByDefault)
    : ConstraintGripShape(std::move(name), color, 1, true, visibleByDefault)
    , m_reversed(reversed)
{
}

bool ArrowishGripShape::buildGeometry(Gizmo3D& gizmo, SceneGraph& graph)
{
    Vec3d t;
    double grade = 0.0, station = 0.0;
    if (!roadDirection(gizmo, t, grade, station))
        return false;
    const Vec3f u = Vec3f(float(t.x), float(t.y), float(grade)).normalized();
    if (m_reversed)
        graph.addShape(SimpleShapes::CreateCone(u * -0.5f, u * 0.5f, 0.25f, color(), 10));
    else
        graph.addShape(SimpleShapes::CreateCone(u * 0.5f, u * -0.5f, 0.25f, color(), 10));
    return true;
}

} // namespace kvon
