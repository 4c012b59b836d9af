#include "DSCylinderGripShape.h"

#include "ConstraintGripGizmo.h"

#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <cmath>

namespace kvon {

namespace {

constexpr float dsBarSize = 0.4f;

} // namespace

DSCylinderGripShape::DSCylinderGripShape(std::string name, const Color& color, double sideOffset, int orientation,
                                         bool rebuildOnUpdate, bool visibleByDefault)
    : CylinderGripShape(std::move(name), color, orientation, rebuildOnUpdate, visibleByDefault)
    , m_sideOffset(sideOffset)
{
}

bool DSCylinderGripShape::buildGeometry(Gizmo3D& gizmo, SceneGraph& graph)
{
    if (orientation() != 2)
        return CylinderGripShape::buildGeometry(gizmo, graph);
    const auto* grip = dynamic_cast<const ConstraintGripGizmo*>(&gizmo);
    Vec3d t, local;
    double grade = 0.0, station = 0.0;
    if (!grip || !roadDirection(gizmo, t, grade, station) || !grip->getControlPoint(local))
        return false;
    const double g = 1.0 / std::sqrt(t.x * t.x + t.y * t.y + grade * grade);
    graph.addShape(SimpleShapes::CreateCylinder(Vec3f(0, 0, 0), Vec3f(float(-1.5 * g * t.y), float(1.5 * g * t.x), 0),
                                                0.5f * dsBarSize, color(), 10));
    // To the right of the road direction by (sideOffset - 14) g.
    const double side = m_sideOffset - 14.0;
    m_fixedPosition = std::make_unique<Vec3f>(float(local.x + g * t.y * side), float(local.y - g * t.x * side),
                                              float(local.z));
    return true;
}

} // namespace kvon
