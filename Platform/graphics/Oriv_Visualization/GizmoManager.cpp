/*
 * Keeps one colour per gizmo pick in a map where a missing entry stands for no highlight.
 */
#include "GizmoManager.h"

namespace kvon {

GizmoManager::GizmoManager() = default;
GizmoManager::~GizmoManager() = default;

void GizmoManager::setMouseOverHighlighting(const ObjectInfo& gizmo, const Color& color)
{
    if (!IsGizmo(gizmo))
        return;
    if (color == Color())
        m_mouseOver.erase(gizmo);
    else
        m_mouseOver[gizmo] = color;
}

Color GizmoManager::mouseOverHighlighting(const ObjectInfo& gizmo) const
{
    const auto found = m_mouseOver.find(gizmo);
    return found == m_mouseOver.end() ? Color() : found->second;
}

const std::map<ObjectInfo, Color>& GizmoManager::mouseOverHighlights() const
{
    // The live map, not a copy: later calls of the setter show through the reference.
    return m_mouseOver;
}

} // namespace kvon
