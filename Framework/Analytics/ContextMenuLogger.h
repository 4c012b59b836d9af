#pragma once

// Reports the entries the user chooses in one context menu as usage way
// points, for as long as the logger lives. The owner makes it just before
// showing the menu and drops it afterwards. The menu is watched, never
// changed, and not owned: a menu that goes first simply stops reporting.
// Main thread (the menu's).

#include <QMetaObject>
#include <QPointer>

#include <string>

class QAction;
class QMenu;

namespace kvon::Analytics {

class Waypoint;

class ContextMenuLogger {
public:
    explicit ContextMenuLogger(const QMenu* menu);
    // A copy watches the same menu through a connection of its own, so
    // either may go first.
    ContextMenuLogger(const ContextMenuLogger& other);
    ContextMenuLogger& operator=(const ContextMenuLogger& other);
    ~ContextMenuLogger();

private:
    void connectMenu();
    void onTriggered(QAction* action);
    Waypoint contextMenuActionWP(const std::wstring& actionId) const;
    Waypoint checkableContextMenuActionWP(const std::wstring& actionId, bool checked) const;

    QPointer<const QMenu> m_menu;
    QMetaObject::Connection m_connection;
    // "Pravo.ContextMenuAction." and the menu's object name, as last reported.
    std::wstring m_stateName;
};

} // namespace kvon::Analytics
