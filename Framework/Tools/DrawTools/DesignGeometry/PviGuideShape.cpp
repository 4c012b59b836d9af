/*
 * Builds the static marker drawn for a selected PVI grip: a short thick disc on the road axis plus
 * eight thin struts around it. The geometry is laid out round the origin from the road direction
 * at the grip, while the grip's own position is kept separately in m_fixedPosition.
 */
#include "PviGuideShape.h"

#include "ConstraintGripGizmo.h"

#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

namespace kvon {

PviGuideShape::PviGuideShape(std::string name, const Color& color, bool visibleByDefault)
    : ConstraintGripShape(std::move(name), color, 1, false, visibleByDefault)
{
}

bool PviGuideShape::buildGeometry(Gizmo3D& gizmo, SceneGraph& graph)
{
    const auto* grip = dynamic_cast<const ConstraintGripGizmo*>(&gizmo);
    Vec3d t;
    double grade = 0.0, station = 0.0;
    Vec3d local;
    if (!grip || !grip->getProfileManip() || !roadDirection(gizmo, t, grade, station) || !grip->getControlPoint(local))
        return false;
    const float bx = float(t.x), by = float(t.y);
    const Vec3f w = Vec3f(float(t.y), float(-t.x), float(grade)).normalized();
    graph.addShape(SimpleShapes::CreateCylinder(w * -0.1f, w * 0.1f, 0.3f, color(), 10));
    // Each pair is a start point and an offset, not two end points: the first strut runs from
    // height 1 to height 3.
    const Vec3f struts[8][2] = {
        {{-bx, -by, 1}, {0, 0, 2}},   {{-bx, -by, 1}, {-2 * bx, -2 * by, 0}}, {{bx, by, 1}, {0, 0, 2}},
        {{bx, by, 1}, {2 * bx, 2 * by, 0}}, {{-bx, -by, -3}, {0, 0, -2}},    {{-bx, -by, -1}, {-2 * bx, -2 * by, 0}},
        {{bx, by, -3}, {0, 0, -2}},   {{bx, by, -1}, {2 * bx, 2 * by, 0}},
    };
    for (const auto& strut : struts)
        graph.addShape(SimpleShapes::CreateCylinder(strut[0], strut[0] + strut[1], 0.105f, color(), 10));
    // Set on the first successful build and kept afterwards, so a rebuild during a drag leaves the
    // guide in place.
    if (!m_fixedPosition)
        m_fixedPosition = std::make_unique<Vec3f>(
            float(local.x), float(local.y), float(local.z + PlaygroundGenerator::markupHeighOffset()));
    return true;
}

} // namespace kvon
