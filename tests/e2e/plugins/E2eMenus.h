// What the end-to-end test plug-ins that work the canvas toolbar's menus
// with the mouse share: the pointer moved, the button pressed and released
// through the window system's entry, and an entry chosen along a menu path.
// Inline, as E2eFlow.h.

#pragma once

#include "E2eFlow.h"
#include "E2eToolbar.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace oriv::e2e {

// The pointer itself moves, as the user's does: the X server tells the
// windows it leaves and enters.
inline void menuPointTo(QWidget* widget, const QPoint& at)
{
    QCursor::setPos(widget->mapToGlobal(at));
}

// The left button pressed or released at a point of the widget, through
// the window system's entry, as the X server's events come: Qt routes it to
// an open popup, grabs and ends the grab as for the user's hand. From the
// event loop: a press that opens a menu runs the menu's own loop, inside
// which the next steps run.
inline void menuButton(QWidget* widget, const QPoint& at, bool press)
{
    QWidget* top = widget->window();
    const QPointer<QWindow> window(top->windowHandle());
    const QPoint inWindow = widget->mapTo(top, at);
    QTimer::singleShot(0, [window, inWindow, press] {
        if (!window)
            return;
        if (press)
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        else
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    });
}

// Chooses `path` (bar button id, then the entries' ids) with the mouse.
struct MenuChoose {
    QStringList path;
    int depth = 0;

    bool step()
    {
        if (depth == 0) {
            QToolButton* button = canvasToolbarButton(canvasToolbar(mainWindow()), path.front());
            if (!button || !button->isEnabled() || QApplication::activePopupWidget())
                return false;
            menuPointTo(button, button->rect().center());
            menuButton(button, button->rect().center(), true);
            menuButton(button, button->rect().center(), false);
            depth = 1;
            return false;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return false;
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName() == path[depth]
                || (action->menu() && action->menu()->objectName() == path[depth] + QStringLiteral("_menu")))
                entry = action;
        if (!entry || !entry->isEnabled())
            return false;
        const QPoint at = menu->actionGeometry(entry).center();
        menuPointTo(menu, at);
        menuButton(menu, at, true);
        menuButton(menu, at, false);
        return ++depth == path.size();
    }
};

} // namespace oriv::e2e
