#include "ConstraintGripShape.h"

#include "ConstraintGripGizmo.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <cmath>
#include <utility>

namespace kvon {

ConstraintGripShape::ConstraintGripShape(std::string name, const Color& color, int orientation, bool rebuildOnUpdate,
                                         bool visibleByDefault)
    : m_name(std::move(name))
    , m_color(color)
    , m_orientation(orientation)
    , m_rebuildOnUpdate(rebuildOnUpdate)
    , m_visibleByDefault(visibleByDefault)
    , m_visible(visibleByDefault)
{
}

ConstraintGripShape::~ConstraintGripShape() = default;

void ConstraintGripShape::createShapes(Gizmo3D& gizmo, bool noAutoHighlight, bool visible)
{
    (void)noAutoHighlight;
    auto graph = std::make_shared<SceneGraph>();
    const bool built = buildGeometry(gizmo, *graph);
    const int current = m_ids.size() == 1 && gizmo.shapeValid(m_ids.front()) ? m_ids.front() : -1;
    if (built && current >= 0) {
        // A drag asks every grip again: one whose form did not change keeps
        // its mesh (the grip places it), one that did keeps its id and place.
        const std::shared_ptr<SceneGraph> drawn = gizmo.shapeGraph(current);
        if (!drawn || !drawn->drawsSameAs(*graph))
            gizmo.setShape(current, graph);
    } else {
        Mat4f matrix;
        if (!m_ids.empty())
            matrix = gizmo.shapeMatrix(m_ids.front());
        for (int id : m_ids)
            gizmo.removeShape(id);
        m_ids.clear();
        if (!built)
            return;
        const int id = gizmo.addShape(graph, 1, m_name);
        if (id < 0)
            return;
        m_ids.push_back(id);
        gizmo.setShapeMatrix(id, matrix);
    }
    gizmo.setShapeSelected(m_ids.front(), m_selected);
    setVisible(gizmo, visible);
}

bool ConstraintGripShape::buildGeometry(Gizmo3D&, SceneGraph& graph)
{
    graph.addShape(SimpleShapes::CreateBox(Vec3f(), Vec3f(GripSize, GripSize, GripSize), m_color));
    return true;
}

bool ConstraintGripShape::getFixedPosition(Vec3f& point) const
{
    if (!m_fixedPosition)
        return false;
    point = *m_fixedPosition;
    return true;
}

bool ConstraintGripShape::roadDirection(const Gizmo3D& gizmo, Vec3d& direction, double& grade, double& station)
{
    const auto* grip = dynamic_cast<const ConstraintGripGizmo*>(&gizmo);
    const auto geometry = grip ? grip->getDesignGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    DrawToolBase* tool = grip ? grip->getTool() : nullptr;
    Vec3d local;
    if (!manager || !tool || !grip->getControlPoint(local))
        return false;
    const Vec3d world = tool->localEdit2World_D(local);
    const Vec3d reference = geometry->getReferencePoint();
    GeomLocationData data;
    if (!manager->getGeomDataNearPoint(Vec3d(world.x - reference.x, world.y - reference.y, 0.0), data, true, 0.0001))
        return false;
    const double length = std::hypot(data.direction.x, data.direction.y);
    direction = length > 0.0 ? Vec3d(data.direction.x / length, data.direction.y / length, 0.0) : Vec3d(0, 0, 0);
    station = data.station;
    double elevation = 0.0;
    grade = 0.0;
    if (manager->hasProfile() && !manager->vertical().elevationAt(station, elevation, &grade))
        grade = 0.0;
    return true;
}

void ConstraintGripShape::setMatrix(Gizmo3D& gizmo, const Mat4f& matrix)
{
    for (int id : m_ids)
        gizmo.setShapeMatrix(id, matrix);
}

void ConstraintGripShape::setVisible(Gizmo3D& gizmo, bool visible)
{
    m_visible = visible;
    for (int id : m_ids)
        gizmo.setShapeVisible(id, visible);
}

void ConstraintGripShape::setSelected(Gizmo3D& gizmo, bool selected)
{
    m_selected = selected;
    for (int id : m_ids)
        gizmo.setShapeSelected(id, selected);
}

bool ConstraintGripShape::hit(const Gizmo3D& gizmo, const ObjectInfo& pick) const
{
    for (int id : m_ids)
        if (gizmo.shapeSelectionID(id) == pick)
            return true;
    return false;
}

std::string ConstraintGripShape::automationIndexName(const ConstraintGripGizmo* grip) const
{
    unsigned index = 0;
    if (!grip || !grip->controlPointIndex(index))
        return m_name + "_";
    return m_name + "_" + std::to_string(index);
}

} // namespace kvon
