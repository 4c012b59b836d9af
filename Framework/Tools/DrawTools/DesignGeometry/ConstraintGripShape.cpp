#include "ConstraintGripShape.h"

#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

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
    Mat4f matrix;
    if (!m_ids.empty())
        matrix = gizmo.shapeMatrix(m_ids.front());
    for (int id : m_ids)
        gizmo.removeShape(id);
    m_ids.clear();
    auto graph = std::make_shared<SceneGraph>();
    graph->addShape(SimpleShapes::CreateBox(Vec3f(), Vec3f(0.6f, 0.6f, 0.6f), m_color));
    const int id = gizmo.addShape(graph, 1, m_name);
    if (id < 0)
        return;
    m_ids.push_back(id);
    gizmo.setShapeMatrix(id, matrix);
    gizmo.setShapeSelected(id, m_selected);
    setVisible(gizmo, visible);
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

} // namespace kvon
