/*
 * Hands toolbar events to the bar's own handlers and returns their answer where the event has one,
 * so the toolbar stops asking at the first true. Dock side changes and moves share one handler,
 * told apart only by its flag.
 */
#include <GyrantUI/GyrantOriv/Widgets/NavigationBarToolbarObserver.h>

#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>

namespace Gyrant {

void NavigationBarToolbarObserver::OnItemClicked(ToolbarItem& item)
{
    m_bar->HandleItemClicked(item);
}

bool NavigationBarToolbarObserver::OnItemPressed(ToolbarItem& item)
{
    return m_bar->HandleItemPressed(item);
}

bool NavigationBarToolbarObserver::OnFlyoutPressed(ToolbarItem& item)
{
    return m_bar->HandleFlyoutPressed(item);
}

bool NavigationBarToolbarObserver::OnItemContextMenu(ToolbarItem& item)
{
    return m_bar->HandleItemContextMenu(item);
}

void NavigationBarToolbarObserver::OnItemOverflowChanged(ToolbarItem& item)
{
    m_bar->HandleItemOverflowChanged(item);
}

void NavigationBarToolbarObserver::OnDockSideChanged()
{
    m_bar->NotifyLayoutChanged(false);
}

void NavigationBarToolbarObserver::OnMoved()
{
    m_bar->NotifyLayoutChanged(true);
}

} // namespace Gyrant
