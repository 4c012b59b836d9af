#include "StationPickerHighlight.h"

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoManager.h>

namespace kvon {

namespace {

GizmoManager* stationPickerGizmos(ICanvas* canvas)
{
    auto* context = dynamic_cast<BrivoGraphicsContext*>(canvas);
    return context ? context->getGizmoManager() : nullptr;
}

} // namespace

void StationPickerHighlight::update(ICanvas* canvas, const ObjectInfo& hit, const Vec<4, float>& colour)
{
    GizmoManager* gizmos = stationPickerGizmos(canvas);
    const ObjectInfo next = IsGizmo(hit) ? hit : ObjectInfo();
    if (!gizmos || next == m_current)
        return;
    if (IsGizmo(m_current))
        gizmos->setMouseOverHighlighting(m_current, Color());
    m_current = next;
    if (IsGizmo(m_current))
        gizmos->setMouseOverHighlighting(m_current, Color::fromFloats(colour));
}

void StationPickerHighlight::clear(ICanvas* canvas)
{
    GizmoManager* gizmos = stationPickerGizmos(canvas);
    if (gizmos && IsGizmo(m_current))
        gizmos->setMouseOverHighlighting(m_current, Color());
    m_current = ObjectInfo();
}

} // namespace kvon
