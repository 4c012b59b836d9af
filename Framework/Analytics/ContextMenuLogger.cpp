#include "ContextMenuLogger.h"

#include <Oriv_CoreAPI/Analytics.h>

#include <QAction>
#include <QMenu>

namespace kvon::Analytics {

ContextMenuLogger::ContextMenuLogger(const QMenu* menu)
    : m_menu(menu)
{
    connectMenu();
}

ContextMenuLogger::ContextMenuLogger(const ContextMenuLogger& other)
    : m_menu(other.m_menu)
    , m_stateName(other.m_stateName)
{
    connectMenu();
}

ContextMenuLogger& ContextMenuLogger::operator=(const ContextMenuLogger& other)
{
    if (this == &other)
        return *this;
    QObject::disconnect(m_connection);
    m_menu = other.m_menu;
    m_stateName = other.m_stateName;
    connectMenu();
    return *this;
}

ContextMenuLogger::~ContextMenuLogger()
{
    QObject::disconnect(m_connection);
}

void ContextMenuLogger::connectMenu()
{
    if (!m_menu)
        return;
    // Without a context object the handler runs directly, in the menu's
    // thread, while the triggered action still has its new checked state.
    m_connection = QObject::connect(m_menu.data(), &QMenu::triggered, [this](QAction* action) { onTriggered(action); });
}

void ContextMenuLogger::onTriggered(QAction* action)
{
    if (!action || !m_menu)
        return;
    const QString actionName = action->objectName();
    const QString menuName = m_menu->objectName();
    if (actionName.isEmpty() || menuName.isEmpty())
        return;

    const std::wstring actionId = actionName.toStdWString();
    m_stateName = L"Pravo.ContextMenuAction." + menuName.toStdWString();
    WaypointReached(action->isCheckable() ? checkableContextMenuActionWP(actionId, action->isChecked())
                                          : contextMenuActionWP(actionId));
}

Waypoint ContextMenuLogger::contextMenuActionWP(const std::wstring& actionId) const
{
    Waypoint waypoint(std::wstring(L"Pravo.ContextMenuAction"), m_stateName);
    waypoint.addAttribute(L"Pravo.ContextMenuAction.ID", actionId);
    return waypoint;
}

Waypoint ContextMenuLogger::checkableContextMenuActionWP(const std::wstring& actionId, bool checked) const
{
    Waypoint waypoint = contextMenuActionWP(actionId);
    waypoint.addAttribute(L"Pravo.ContextMenuAction.Checked", checked);
    return waypoint;
}

} // namespace kvon::Analytics
