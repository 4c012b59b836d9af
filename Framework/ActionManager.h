#pragma once

// The table of the application's commands: every Qt action (menu entry,
// toolbar button, shortcut) with the callback that runs it and the callback
// that refreshes its state. The application refreshes all of them on each
// idle tick, so menus and toolbars follow the model and the selection.
//
// Main thread only.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QAction;
class QKeySequence;

namespace kvon {

class ActionManager : public QObject {
    Q_OBJECT

public:
    using ActionCallback = std::function<void(QAction*)>;

    struct Callbacks {
        ActionCallback execute; // runs the command; may be empty
        ActionCallback update;  // refreshes enabled/checked/text; may be empty
    };

    // Ordered by pointer value; an action appears at most once.
    using ActionMap = std::map<QAction*, Callbacks>;

    ActionManager();
    ~ActionManager() override;

    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Registering an action again replaces both callbacks (with a warning).
    // The registry does not own the action; its entry goes when the action
    // is destroyed.
    virtual void RegisterAction(QAction* action, ActionCallback execute, ActionCallback update);
    virtual void UnregisterAction(QAction* action);
    virtual void UnregisterAllActions();
    virtual bool IsRegistered(QAction* action) const;

    // Calls the update callback of every registered action that has one.
    virtual void UpdateAllActions() const;
    virtual void UpdateAction(QAction* action) const;
    // Depth-first: an action, then the actions of its menu.
    virtual void UpdateActions(const QList<QAction*>& actions) const;

    // Reports the command to the usage analytics and runs its execute
    // callback. Exceptions of the callback reach the caller; emits neither
    // ActionStarted nor ActionEnded (only a trigger does).
    virtual void ExecuteAction(QAction* action) const;

    QAction* FindActionByShortcut(const QKeySequence& sequence) const;
    QAction* FindActionByObjectName(const QString& name) const;

    const ActionMap& getAllRegisteredActions() const;

Q_SIGNALS:
    // Around every triggered execution; both carry the same new id.
    // ActionEnded's action is null when the command destroyed its own action.
    void ActionStarted(QAction* action, const QString& executionId);
    void ActionEnded(QAction* action, const QString& executionId);

private Q_SLOTS:
    void ActionTriggered();
    void ActionDestroyed(QObject* pObj);

private:
    ActionMap m_actions;
};

} // namespace kvon
