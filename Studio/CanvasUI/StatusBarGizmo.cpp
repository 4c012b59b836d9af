#include "StatusBarGizmo.h"

#include <Framework/KvonView.h>

namespace kvon {

StatusBarGizmo::StatusBarGizmo(KvonView* view)
    : TextGizmo(view ? view->canvas() : nullptr, "0,0,0", 3, HAlignment(0), VAlignment(2), false)
    , m_view(view)
{
    SetDock(8);
}

StatusBarGizmo::~StatusBarGizmo() = default;

bool StatusBarGizmo::onGizmoUpdate(float, float, double)
{
    if (!m_view)
        return true;
    const std::string line = m_view->StatusLine();
    if (line != m_lastText) {
        m_lastText = line;
        SetText(line);
    }
    return true;
}

} // namespace kvon
