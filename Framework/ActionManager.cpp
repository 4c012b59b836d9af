#include "ActionManager.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ThreadCheck.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace kvon {

namespace {

QString actionManagerLabel(const QAction* action)
{
    if (!action)
        return QString();
    const QString name = action->objectName();
    return name.isEmpty() ? action->text() : name;
}

} // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager()
{
    UnregisterAllActions();
}

void ActionManager::RegisterAction(QAction* action, ActionCallback execute, ActionCallback update)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!action)
        return;

    const auto it = m_actions.find(action);
    if (it != m_actions.end()) {
        KVON_LOG(Log::Warning, "Action '" << actionManagerLabel(action) << "' "
                                          << "has already been registered -- will replace.");
        it->second = Callbacks{std::move(execute), std::move(update)};
        return; // already connected
    }

    m_actions.emplace(action, Callbacks{std::move(execute), std::move(update)});
    connect(action, &QAction::triggered, this, &ActionManager::ActionTriggered);
    connect(action, &QObject::destroyed, this, &ActionManager::ActionDestroyed);
}

void ActionManager::UnregisterAction(QAction* action)
{
    ORIV_ASSERT_MAIN_THREAD();
    if (!action)
        return;
    const auto it = m_actions.find(action);
    if (it == m_actions.end())
        return;
    disconnect(action, nullptr, this, nullptr);
    m_actions.erase(it);
}

void ActionManager::UnregisterAllActions()
{
    ORIV_ASSERT_MAIN_THREAD();
    for (const auto& entry : m_actions)
        disconnect(entry.first, nullptr, this, nullptr);
    m_actions.clear();
}

bool ActionManager::IsRegistered(QAction* action) const
{
    return m_actions.find(action) != m_actions.end();
}

void ActionManager::UpdateAllActions() const
{
    ORIV_ASSERT_MAIN_THREAD();
    // A callback may register, unregister or delete actions (a menu that
    // rebuilds itself, a window that closes): walk a snapshot and look each
    // action up again before calling it.
    std::vector<QAction*> actions;
    actions.reserve(m_actions.size());
    for (const auto& entry : m_actions)
        actions.push_back(entry.first);

    for (QAction* action : actions) {
        const auto it = m_actions.find(action);
        if (it == m_actions.end() || !it->second.update)
            continue;
        const ActionCallback update = it->second.update; // survives a re-registration
        update(action);
    }
}

void ActionManager::UpdateAction(QAction* action) const
{
    ORIV_ASSERT_MAIN_THREAD();
    const auto it = m_actions.find(action);
    if (it == m_actions.end() || !it->second.update)
        return;
    const ActionCallback update = it->second.update;
    update(action);
}

void ActionManager::UpdateActions(const QList<QAction*>& actions) const
{
    ORIV_ASSERT_MAIN_THREAD();
    for (QAction* action : actions) {
        if (!action)
            continue;
        UpdateAction(action);
        if (QMenu* menu = action->menu())
            UpdateActions(menu->actions());
    }
}

void ActionManager::ExecuteAction(QAction* action) const
{
    ORIV_ASSERT_MAIN_THREAD();
    const auto it = m_actions.find(action);
    if (it == m_actions.end()) {
        KVON_LOG(Log::Warning, "Action '" << actionManagerLabel(action) << "' "
                                          << "has not been registered at the ActionManager");
        return;
    }

    Analytics::CommonCommandInvoked(action->objectName().toStdWString(),
                                    Analytics::Waypoint(nullptr, nullptr), 0);

    // The command may unregister its own action (a window that closes
    // unregisters all of its commands): run a copy, not the registry's entry.
    const ActionCallback execute = it->second.execute;
    execute(action); // an empty callback throws std::bad_function_call
}

QAction* ActionManager::FindActionByShortcut(const QKeySequence& sequence) const
{
    ORIV_ASSERT_MAIN_THREAD();
    if (sequence.isEmpty())
        return nullptr;
    for (const auto& entry : m_actions) {
        const QKeySequence shortcut = entry.first->shortcut();
        if (!shortcut.isEmpty() && sequence.matches(shortcut) == QKeySequence::ExactMatch)
            return entry.first;
    }
    return nullptr;
}

QAction* ActionManager::FindActionByObjectName(const QString& name) const
{
    ORIV_ASSERT_MAIN_THREAD();
    for (const auto& entry : m_actions) {
        if (entry.first->objectName() == name)
            return entry.first;
    }
    return nullptr;
}

const ActionManager::ActionMap& ActionManager::getAllRegisteredActions() const
{
    return m_actions;
}

void ActionManager::ActionTriggered()
{
    QAction* action = qobject_cast<QAction*>(sender());
    // The command may delete its own action; ActionEnded then carries null
    // rather than a dangling pointer.
    const QPointer<QAction> guard(action);
    const QString executionId = QUuid::createUuid().toString();

    Q_EMIT ActionStarted(action, executionId);
    try {
        ExecuteAction(action);
    } catch (...) {
        KVON_LOG(Log::Fatal, "exception in Action Manager");
    }
    Q_EMIT ActionEnded(guard.data(), executionId);
}

void ActionManager::ActionDestroyed(QObject* pObj)
{
    // The action is already down to its QObject part here, so it cannot be
    // cast back to QAction: compare addresses (QObject is QAction's only base).
    const auto it = std::find_if(m_actions.begin(), m_actions.end(), [pObj](const auto& entry) {
        return static_cast<const void*>(entry.first) == static_cast<const void*>(pObj);
    });
    if (it != m_actions.end())
        m_actions.erase(it);
}

} // namespace kvon
