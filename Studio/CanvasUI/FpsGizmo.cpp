/*
 * The text starts at "0" to match m_lastValue, and every update truncates the view's frame rate,
 * so 59.9 shows as 59; a null view leaves the text alone.
 */
#include "FpsGizmo.h"

#include <Framework/Widgets/BrivoView.h>

#include <string>

namespace kvon {

FpsGizmo::FpsGizmo(BrivoView* view)
    : TextGizmo(view ? view->canvas() : nullptr, "0", 0, HAlignment(0), VAlignment(2), false)
    , m_view(view)
{
    SetDock(10);
}

FpsGizmo::~FpsGizmo() = default;

bool FpsGizmo::onGizmoUpdate(float, float, double)
{
    if (!m_view)
        return true;
    const int value = static_cast<int>(m_view->Fps());
    if (value != m_lastValue) {
        m_lastValue = value;
        SetText(std::to_string(value));
    }
    return true;
}

} // namespace kvon
