/*
 * Exercises the counted locks that block UI actions, together with the signals and property
 * overrides tied to them. Each action has a count across the process; a lock object adds to it
 * once per action it lists, and handlers hear only the change from zero and the change back to
 * zero. The fixture hands out new actions and writes each notification to one list, so tests can
 * compare both content and order. Later tests cover unknown actions, properties whose value is
 * held while an action is locked, and use from several threads.
 */
#include <UIPlatform/API/service/UILock.h>

#include <Oriv_Platform/Properties/Property.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::uiplatform::service::CombinedUILock;
using kvon::uiplatform::service::UILock;

namespace {

// Every test takes fresh actions, so the process-wide registry never
// carries one test's locks or handlers into another.
class UILockTest : public ::testing::Test {
protected:
    // Creates an action and subscribes to it before any lock can exist, so the list holds its
    // notifications from the start.
    UILock::Action freshAction()
    {
        const UILock::Action action = UILock::CreateCustomAction();
        // The handler captures this and writes to notifications. The connections member is
        // declared after that list and is therefore destroyed before it.
        m_connections += UILock::GetStateChangedSignal(action).connect(
            [this, action](bool locked) { notifications.push_back({action, locked}); });
        return action;
    }

    std::vector<std::pair<UILock::Action, bool>> notifications;

private:
    signals::connections m_connections;
};

TEST_F(UILockTest, OnlyTheFirstLockAndTheLastUnlockNotify)
{
    const UILock::Action action = freshAction();
    UILock first(action);
    UILock second(action);
    EXPECT_FALSE(UILock::IsActionLocked(action));

    first.lock();
    // The count goes 1, 2, 1, 0 over the four calls. Only the steps 0 to 1 and 1 to 0 notify,
    // which gives the two entries expected below.
    second.lock();
    EXPECT_TRUE(UILock::IsActionLocked(action));
    first.unlock();
    EXPECT_TRUE(UILock::IsActionLocked(action));
    second.unlock();
    EXPECT_FALSE(UILock::IsActionLocked(action));
    EXPECT_EQ(notifications, (decltype(notifications){{action, true}, {action, false}}));
}

TEST_F(UILockTest, EachLockObjectCountsOnce)
{
    const UILock::Action action = freshAction();
    {
        UILock lock(action);
        lock.unlock(); // not locking: nothing
        lock.lock();
        lock.lock();
        EXPECT_TRUE(lock.isCurrentlyLocking());
        // try_lock reports false because this object already holds the action; it does not add a
        // second count.
        EXPECT_FALSE(lock.try_lock());
        // Moving hands the hold over without touching the count, so no handler runs here.
        UILock moved(std::move(lock));
        EXPECT_FALSE(lock.isCurrentlyLocking());
        EXPECT_TRUE(moved.isCurrentlyLocking());
        EXPECT_EQ(moved.action(), action);
        // The moved-from lock no longer holds the action.
    }
    EXPECT_FALSE(UILock::IsActionLocked(action));
    {
        UILock lock(action);
        std::lock_guard<UILock> guard(lock);
        EXPECT_TRUE(UILock::IsActionLocked(action));
    }
    EXPECT_FALSE(UILock::IsActionLocked(action));
    // Each of the two blocks adds one true and one false, 2 + 2 = 4; the repeated lock calls and
    // the move add none.
    EXPECT_EQ(notifications.size(), 4u);
}

TEST_F(UILockTest, CombinedLockRaisesEveryCountBeforeNotifying)
{
    const UILock::Action a = freshAction();
    const UILock::Action b = freshAction();
    const UILock::Action held = freshAction();
    UILock other(held);
    other.lock();
    // Drops the entry made by locking "held", so the comparisons below see only what the combined
    // lock causes.
    notifications.clear();

    bool bLockedWhenANotified = false;
    auto c = UILock::GetStateChangedSignal(a).connect([&](bool locked) {
        if (locked)
            bLockedWhenANotified = UILock::IsActionLocked(b);
    });

    CombinedUILock combined(a, held, b, a); // "a" twice: counted twice, told once
    // The counts become a = 2, held = 2 and b = 1 before any handler runs, so the handler of "a"
    // already sees "b" locked. "held" was at 1, so it is not announced.
    combined.lock();
    EXPECT_TRUE(bLockedWhenANotified);
    EXPECT_EQ(notifications, (decltype(notifications){{a, true}, {b, true}}));
    EXPECT_EQ(combined.actions(), (std::vector<UILock::Action>{a, held, b, a}));

    notifications.clear();
    CombinedUILock moved(std::move(combined));
    EXPECT_FALSE(combined.isCurrentlyLocking());
    // Released in list order: a goes 2 to 1, held 2 to 1, b 1 to 0, then a 1 to 0. Only the last
    // two steps notify.
    moved.unlock();
    // The second "a" is the one that frees it, after "b".
    EXPECT_EQ(notifications, (decltype(notifications){{b, false}, {a, false}}));
    EXPECT_TRUE(UILock::IsActionLocked(held));
    c.disconnect();
}

TEST_F(UILockTest, RegistryOfActions)
{
    const UILock::Action custom = UILock::CreateCustomAction();
    EXPECT_GE(custom, 4);
    EXPECT_TRUE(UILock::ActionExists(custom));
    // Holds because "custom" is the newest action: the next number has not been handed out yet.
    EXPECT_FALSE(UILock::ActionExists(static_cast<UILock::Action>(custom + 1)));
    EXPECT_FALSE(UILock::ActionExists(static_cast<UILock::Action>(-1)));
    for (UILock::Action predefined : {UILock::SwitchToHome, UILock::InteractiveOperation, UILock::Navigation, UILock::UndoRedo})
        EXPECT_TRUE(UILock::ActionExists(predefined));

    const auto unknown = static_cast<UILock::Action>(custom + 1000);
    EXPECT_THROW(UILock::IsActionLocked(unknown), std::out_of_range);
    EXPECT_THROW(UILock::GetStateChangedSignal(unknown), std::out_of_range);
    // Building a lock on an unknown action does not throw; locking it does, and leaves the object
    // not holding anything.
    UILock lock(unknown);
    EXPECT_THROW(lock.lock(), std::out_of_range);
    EXPECT_FALSE(lock.isCurrentlyLocking());

    // An unknown action in a combined lock changes no count.
    CombinedUILock combined(custom, unknown);
    // The known action comes first in the list, so this would leave its count raised if the
    // unknown one were only found midway.
    EXPECT_THROW(combined.lock(), std::out_of_range);
    EXPECT_FALSE(UILock::IsActionLocked(custom));
    EXPECT_FALSE(combined.isCurrentlyLocking());
}

TEST_F(UILockTest, OverrideHoldsThePropertyWhileLocked)
{
    const UILock::Action action = freshAction();
    Property enabled(nullptr, "enabled", Dom(true));
    UILock::BeginOverrideProperty(action, enabled, Dom(false));
    UILock lock(action);

    lock.lock();
    EXPECT_EQ(enabled.getValue(), Dom(false));
    // False means that the value was not applied now, not that it was lost: the override keeps it
    // for the unlock.
    EXPECT_FALSE(enabled.setValue(Dom(true))); // held back ...
    EXPECT_EQ(enabled.getValue(), Dom(false));
    lock.unlock();
    EXPECT_EQ(enabled.getValue(), Dom(true)); // ... and given at unlock

    // Without a change in between, unlocking restores the value from before.
    ASSERT_TRUE(enabled.setValue(Dom(true)));
    lock.lock();
    lock.unlock();
    EXPECT_EQ(enabled.getValue(), Dom(true));

    UILock::EndOverrideProperty(action, enabled);
    lock.lock();
    EXPECT_EQ(enabled.getValue(), Dom(true));
    // With the override ended, a value set under the lock is applied at once, and the unlock
    // leaves it alone.
    EXPECT_TRUE(enabled.setValue(Dom(false)));
    lock.unlock();
    EXPECT_EQ(enabled.getValue(), Dom(false));
}

TEST_F(UILockTest, OverrideBegunWhileLockedRestoresTheCurrentValue)
{
    const UILock::Action action = freshAction();
    Property enabled(nullptr, "enabled", Dom(true));
    UILock lock(action);
    lock.lock();

    UILock::BeginOverrideProperty(action, enabled, Dom(false));
    EXPECT_EQ(enabled.getValue(), Dom(true)); // nothing changes at once
    // The lock came before the override, so there is no value saved at lock time; unlocking has to
    // leave the current one, true.
    lock.unlock();
    EXPECT_EQ(enabled.getValue(), Dom(true)); // not an empty value

    lock.lock();
    EXPECT_EQ(enabled.getValue(), Dom(false));
    lock.unlock();
    EXPECT_EQ(enabled.getValue(), Dom(true));
    UILock::EndOverrideProperty(action, enabled);
}

TEST_F(UILockTest, OverrideEndsWithItsProperty)
{
    const UILock::Action action = freshAction();
    {
        Property enabled(nullptr, "enabled", Dom(true));
        // The property goes out of scope without EndOverrideProperty, so its destruction alone has
        // to end the override.
        UILock::BeginOverrideProperty(action, enabled, Dom(false));
    }
    UILock lock(action);
    lock.lock(); // must not touch the destroyed property
    lock.unlock();
    // Locking still works as usual for the handlers: one true and one false.
    EXPECT_EQ(notifications.size(), 2u);
}

TEST_F(UILockTest, LocksFromManyThreadsBalance)
{
    // Does not use freshAction, whose handler appends to an unguarded vector; here handlers can
    // run on several threads at once.
    const UILock::Action action = UILock::CreateCustomAction();
    std::mutex mutex;
    int trues = 0, falses = 0;
    auto c = UILock::GetStateChangedSignal(action).connect([&](bool locked) {
        std::lock_guard<std::mutex> guard(mutex);
        // The conditional yields the counter itself, not a copy, so the increment reaches the
        // chosen variable.
        ++(locked ? trues : falses);
    });

    // Lockers on four threads, and the registry growing meanwhile.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([action] {
            for (int i = 0; i < 2000; ++i) {
                // Each pass adds 3 to the count: 2 from the action listed twice, 1 from the single
                // lock. Both are released by their destructors at the end of the pass, the single
                // lock first.
                CombinedUILock combined(action, action);
                combined.lock();
                UILock single(action);
                single.lock();
            }
        });
    threads.emplace_back([] {
        for (int i = 0; i < 200; ++i)
            UILock::IsActionLocked(UILock::CreateCustomAction());
    });
    // Everything the threads touch is read only after they have all been joined.
    for (std::thread& t : threads)
        t.join();

    EXPECT_FALSE(UILock::IsActionLocked(action));
    // How often the count returns to zero depends on how the threads interleave, so only a minimum
    // and the balance of both kinds can be checked.
    EXPECT_GE(trues, 1);
    EXPECT_EQ(trues, falses);
    c.disconnect();
}

} // namespace
