// The navigation bar of the active view as a user meets it, for the
// end-to-end plug-ins: its toolbar, the box of an item in view pixels, a
// click on an item through the window system and the navigation tool the
// bar started. Inline, as E2eFlow.h.

#pragma once

#include "E2eNadrix.h"

#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <QRect>

namespace oriv::e2e {

inline Gyrant::Toolbar* navigationBarToolbar()
{
    kvon::KvonGyrantManager* manager = activeGyrantManager();
    Gyrant::NavigationBar* bar = manager ? manager->navigationBarWidget() : nullptr;
    return bar ? bar->GetToolbar() : nullptr;
}

// A box of the bar (y up from the bottom) in view pixels from the top left.
inline QRect navigationBarRect(const Gyrant::Box2& box, int viewHeight)
{
    const Gyrant::Vector2 lo = box.Min(), hi = box.Max();
    return QRect(QPoint(int(lo.x), int(viewHeight - hi.y)), QPoint(int(hi.x) - 1, int(viewHeight - lo.y) - 1));
}

// The box of the bar's item `id` (of a flyout button its main part when
// `mainPart`); empty when the bar has no such item.
inline QRect navigationBarItemRect(int id, bool mainPart, int viewHeight)
{
    Gyrant::Toolbar* toolbar = navigationBarToolbar();
    if (!toolbar)
        return QRect();
    for (const Gyrant::ToolbarItem& item : toolbar->Items())
        if (item.id == id)
            return navigationBarRect(mainPart && item.kind == Gyrant::ToolbarItem::FlyoutButton ? item.mainPart
                                                                                               : item.rectangle,
                                     viewHeight);
    return QRect();
}

// A click at the middle of `box`, as the window system delivers it.
inline void clickInView(kvon::KvonView& view, const QRect& box)
{
    const QPoint at = box.center();
    windowMouse(view, "move", Qt::NoButton, at);
    windowMouse(view, "press", Qt::LeftButton, at);
    windowMouse(view, "release", Qt::LeftButton, at);
}

// The navigation tool the bar started (its item id); 0 for none, -1
// without camera navigation.
inline int navigationBarActiveTool()
{
    kvon::KvonGyrantManager* manager = activeGyrantManager();
    return manager && manager->viewManager() ? manager->viewManager()->GetActiveToolId() : -1;
}

} // namespace oriv::e2e
