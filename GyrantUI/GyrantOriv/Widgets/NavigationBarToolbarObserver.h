/*
 * Sits between toolbar and bar as a thin adapter that keeps no state beyond its two pointers.
 */
#pragma once

// Relays the bar's toolbar events to the bar.

#include <GyrantUI/GyrantOriv/Widgets/ToolbarObserver.h>

namespace Gyrant {

class NavigationBar;
class Toolbar;

class NavigationBarToolbarObserver : public ToolbarObserver {
public:
    NavigationBarToolbarObserver(Toolbar* toolbar, NavigationBar* bar) : m_toolbar(toolbar), m_bar(bar) {}

    void OnItemClicked(ToolbarItem& item) override;
    bool OnItemPressed(ToolbarItem& item) override;
    // Hover events stop here: the bar is not told of them.
    void OnItemHoverEnter(ToolbarItem&) override {}
    void OnItemHoverLeave(ToolbarItem&) override {}
    bool OnFlyoutPressed(ToolbarItem& item) override;
    bool OnItemContextMenu(ToolbarItem& item) override;
    void OnItemOverflowChanged(ToolbarItem& item) override;
    void OnDockSideChanged() override;
    void OnMoved() override;

private:
    Toolbar* m_toolbar; // not owned
    // Used without a null check, so the bar must outlive this observer's registration.
    NavigationBar* m_bar; // not owned
};

} // namespace Gyrant
