#include <UIPlatform/API/PanelMonitor.h>

#include <UIPlatform/API/Widget.h>

namespace kvon::uiplatform {

PanelMonitor* PanelMonitor::Instance()
{
    // Lives until the process ends: panels and the application may report
    // to it from any destructor.
    static PanelMonitor* s_instance = new PanelMonitor();
    return s_instance;
}

PanelMonitor::PanelMonitor() = default;

PanelMonitor::~PanelMonitor()
{
    dockedPanelBoundsChanged.disconnect_all(false);
    m_currentView.reset();
}

void PanelMonitor::setView(std::shared_ptr<widget::Widget> view)
{
    m_currentView = std::move(view);
}

std::shared_ptr<widget::Widget> PanelMonitor::getCurrentView() const
{
    return m_currentView;
}

} // namespace kvon::uiplatform
