#pragma once

#include <Oriv_Json/Dom.h>
#include <signals.h>

#include <cstdint>
#include <vector>

namespace kvon::Platform::Properties {
class Property;
}

namespace kvon {
namespace uiplatform {
namespace service {

// Scoped lock of one UI action, and the process-wide registry of actions.
// Locks count: an action is locked while at least one lock holds it; the
// first lock and the last unlock announce the change on the action's signal,
// on the thread that made it. Lock objects are not shared between threads,
// but different lock objects may lock and unlock on any thread.
//
// Operations given an action without a slot throw std::out_of_range;
// ActionExists answers without throwing.
class UILock {
public:
    enum Action : int32_t {
        SwitchToHome = 0,
        InteractiveOperation = 1,
        Navigation = 2,
        UndoRedo = 3,
    };

    using StateChangedSignal = signals::signal<void(bool)>;

    static bool ActionExists(Action action);
    // A new action value (4 and up).
    static Action CreateCustomAction();
    static bool IsActionLocked(Action action);
    // Emitted with true when the action becomes locked, false when it
    // becomes free. The signal lives as long as the process.
    static StateChangedSignal& GetStateChangedSignal(Action action);

    // While the action is locked the property holds `value`: locking sets
    // it, other values are held back (the last one is restored at unlock),
    // unlocking restores the value it had. Begun while the action is locked,
    // the override keeps the property's current value for the restore.
    static void BeginOverrideProperty(Action action, kvon::Platform::Properties::Property& property,
                                      const kvon::Dom& value);
    // Ends every override of the property for that action.
    static void EndOverrideProperty(Action action, kvon::Platform::Properties::Property& property);

    explicit UILock(Action action);
    UILock(UILock&& other) noexcept;
    ~UILock();
    UILock(const UILock&) = delete;
    UILock& operator=(const UILock&) = delete;
    UILock& operator=(UILock&&) = delete;

    // lock, unlock and try_lock let std::lock_guard and friends drive it.
    void lock();
    void unlock();
    bool try_lock();

    Action action() const { return m_action; }
    bool isCurrentlyLocking() const { return m_locking; }

private:
    Action m_action;
    bool m_locking = false;
};

// Locks several actions at once: every count is raised before the first
// announcement. An action listed twice counts twice and is announced once.
class CombinedUILock {
public:
    using Action = UILock::Action;

    CombinedUILock(Action first, Action second);
    CombinedUILock(Action first, Action second, Action third);
    CombinedUILock(Action first, Action second, Action third, Action fourth);
    explicit CombinedUILock(std::vector<Action> actions);
    CombinedUILock(CombinedUILock&& other) noexcept;
    ~CombinedUILock();
    CombinedUILock(const CombinedUILock&) = delete;
    CombinedUILock& operator=(const CombinedUILock&) = delete;
    CombinedUILock& operator=(CombinedUILock&&) = delete;

    void lock();
    void unlock();
    bool try_lock();

    const std::vector<Action>& actions() const { return m_actions; }
    bool isCurrentlyLocking() const { return m_locking; }

private:
    std::vector<Action> m_actions;
    bool m_locking = false;
};

} // namespace service
} // namespace uiplatform
} // namespace kvon
