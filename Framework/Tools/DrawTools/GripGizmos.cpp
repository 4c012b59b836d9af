/*
 * Holds an edit gizmo's grips, sizes them together and finds the one under a pick. On an update,
 * updateScaling computes one scale from the points of the whole set, then updates and places each
 * grip with it. The list shares ownership of the grips, while the parent gizmo is handed raw
 * pointers.
 */
#include "GripGizmos.h"

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/GizmoScreenScale.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_Visualization/ICanvas.h>

namespace kvon {

GripGizmos::GripGizmos(DrawToolBase* tool) : m_tool(tool) {}

GripGizmos::~GripGizmos() = default;

void GripGizmos::clear()
{
    m_items.clear();
}

void GripGizmos::add(std::shared_ptr<CFGripGizmoBase> grip, Gizmo3D* parent)
{
    if (!grip)
        return;
    if (parent)
        parent->addChildGizmoShape(grip.get());
    // The move empties grip, so the code below reaches it through m_items.back(). Storing it
    // before screenScale runs also makes the scale count the new grip.
    m_items.push_back(std::move(grip));
    // Placed at once: a press before the next frame must find the grip where it is drawn.
    if (parent)
        place(*m_items.back(), parent, screenScale());
}

void GripGizmos::place(CFGripGizmoBase& grip, Gizmo3D* parent, float scale) const
{
    Vec3d p;
    // A grip that is not a child of parent, or has no point now, keeps its last placement.
    if (!parent || parent->getChildGizmoShape(&grip) == -1 || !grip.GetPoint(p))
        return;
    // A child shape is drawn in its own gizmo's frame: the grip's shape
    // takes the placement.
    const Vec3f at(float(p.x), float(p.y), float(p.z + PlaygroundGenerator::markupHeighOffset()));
    grip.setShapeMatrix(grip.shapeId(), Mat4f::translation(at) * Mat4f::scaling(Vec3f(scale, scale, scale)));
}

float GripGizmos::screenScale() const
{
    ICanvas* canvas = m_tool ? m_tool->canvas() : nullptr;
    if (!canvas || m_items.empty())
        return 0.0f;
    std::vector<Vec3d> points;
    for (const auto& grip : m_items) {
        Vec3d p;
        if (!grip->GetPoint(p))
            continue;
        p.z = grip->elevation();
        points.push_back(m_tool->localEdit2World_D(p));
    }
    return GizmoScreenScale(*canvas, m_items.front()->viewPoint(), points);
}

float GripGizmos::updateScaling(float mouseX, float mouseY, double time, Gizmo3D* parent)
{
    const float s = screenScale();
    for (const auto& grip : m_items) {
        // The grip updates first so that place reads the point it has after the update.
        grip->onGizmoUpdate(mouseX, mouseY, time);
        place(*grip, parent, s);
    }
    return s;
}

std::shared_ptr<CFGripGizmoBase> GripGizmos::findHitGrip(const ObjectInfo& object) const
{
    // Where several grips match, the one added first wins.
    for (const auto& grip : m_items)
        if (grip->hit(object))
            return grip;
    return nullptr;
}

} // namespace kvon
