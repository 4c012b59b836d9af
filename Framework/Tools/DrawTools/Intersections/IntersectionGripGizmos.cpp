/*
 * Shows and hides a set of grips by attaching them to, or detaching them from, a parent gizmo that
 * the set does not own. setVisible does this work and the destructor relies on it too, while
 * updateParentScaling acts only between a show and a hide. The parent has to be set before the set
 * is shown.
 */
#include "IntersectionGripGizmos.h"

#include <Framework/Tools/DrawTools/CFGripGizmoBase.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGizmoBase.h>

#include <Oriv_VisAPI/Gizmo3D.h>

namespace kvon {

IntersectionGripGizmos::IntersectionGripGizmos(DrawToolBase* tool, const LocalCS* localCS)
    : GripGizmos(tool), m_localCS(localCS)
{
}

IntersectionGripGizmos::~IntersectionGripGizmos()
{
    // The parent has to be alive here if the set is still visible, since the grips are detached
    // through the raw pointer. In a destructor clearPreview runs as this class's version, not as a
    // derived override.
    setVisible(false);
}

void IntersectionGripGizmos::updateParentScaling(float mouseX, float mouseY, double time)
{
    if (m_parent && m_visible)
        updateScaling(mouseX, mouseY, time, m_parent);
}

std::shared_ptr<IntersectionGripGizmoBase> IntersectionGripGizmos::findGrip(int type, int regionIndex,
                                                                            bool incoming) const
{
    for (const auto& item : items()) {
        auto grip = std::dynamic_pointer_cast<IntersectionGripGizmoBase>(item);
        if (grip && grip->info().type == type && grip->info().regionIndex == regionIndex
            && grip->info().isIncoming == incoming)
            return grip;
    }
    return nullptr;
}

void IntersectionGripGizmos::clearPreview(GripGizmo* item) const
{
    if (auto* grip = dynamic_cast<IntersectionGripGizmoBase*>(item))
        grip->ClearPreviewGizmo();
}

void IntersectionGripGizmos::setVisible(bool visible)
{
    // Without a parent the flag keeps its value, so the same call still takes effect once a parent
    // is set.
    if (!m_parent || m_visible == visible)
        return;
    m_visible = visible;
    const float scale = visible ? screenScale() : 0.0f;
    for (const auto& item : items()) {
        if (visible) {
            if (m_parent->getChildGizmoShape(item.get()) == -1)
                m_parent->addChildGizmoShape(item.get());
            // Placed at once: a press before the next frame must find the grip where it is drawn.
            place(*item, m_parent, scale);
            continue;
        }
        clearPreview(item.get());
        if (item->IsSelected())
            item->SetSelected(false);
        const int shape = m_parent->getChildGizmoShape(item.get());
        if (shape != -1)
            m_parent->removeShape(shape);
        item->Hide();
    }
}

} // namespace kvon
