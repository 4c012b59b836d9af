#include <Framework/ActionManager.h>

#include <common/TestSupport.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Log.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using kvon::ActionManager;
using kvon::Log;

namespace {

// Log entries of one level and above written while it lives.
class ActionManagerLog : public oriv::test::LogCapture {
public:
    using oriv::test::LogCapture::LogCapture;

    std::vector<std::pair<Log::Level, std::wstring>> entries() const
    {
        std::vector<std::pair<Log::Level, std::wstring>> out;
        for (const auto& e : oriv::test::LogCapture::entries())
            out.emplace_back(e.level, e.message);
        return out;
    }
};

struct Execution {
    QAction* action;
    QString id;
};

// Records ActionStarted and ActionEnded.
struct ActionManagerSignals {
    explicit ActionManagerSignals(ActionManager& manager)
    {
        QObject::connect(&manager, &ActionManager::ActionStarted, &receiver,
                         [this](QAction* a, const QString& id) { started.push_back({a, id}); });
        QObject::connect(&manager, &ActionManager::ActionEnded, &receiver,
                         [this](QAction* a, const QString& id) { ended.push_back({a, id}); });
    }
    QObject receiver; // ends the connections with the recorder
    std::vector<Execution> started;
    std::vector<Execution> ended;
};

class ActionManagerTest : public testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    std::unique_ptr<QAction> makeAction(const QString& name, const QString& text = QString())
    {
        auto action = std::make_unique<QAction>(text);
        action->setObjectName(name);
        return action;
    }

    ActionManager manager;
};

TEST_F(ActionManagerTest, ReRegistrationWarnsAndOneTriggerRunsTheNewCallbackBetweenOneStartAndEnd)
{
    auto action = makeAction("action_File_Open");
    int first = 0;
    int second = 0;
    manager.RegisterAction(action.get(), [&](QAction*) { ++first; }, nullptr);

    ActionManagerLog log(Log::Warning);
    manager.RegisterAction(
        action.get(),
        [&](QAction* a) {
            EXPECT_EQ(a, action.get());
            ++second;
        },
        nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].first, Log::Warning);
    EXPECT_EQ(log.entries()[0].second,
              L"Action 'action_File_Open' has already been registered -- will replace.");

    ActionManagerSignals sig(manager);
    action->trigger();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1); // one connection, however often registered
    ASSERT_EQ(sig.started.size(), 1u);
    ASSERT_EQ(sig.ended.size(), 1u);
    EXPECT_EQ(sig.started[0].action, action.get());
    EXPECT_EQ(sig.ended[0].action, action.get());
    EXPECT_EQ(sig.started[0].id, sig.ended[0].id);
    EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f-]{36}\\}$").match(sig.started[0].id).hasMatch())
        << sig.started[0].id.toStdString();

    action->trigger();
    ASSERT_EQ(sig.started.size(), 2u);
    EXPECT_NE(sig.started[1].id, sig.started[0].id);
    EXPECT_EQ(sig.ended[1].id, sig.started[1].id);
    EXPECT_EQ(manager.getAllRegisteredActions().size(), 1u);
}

TEST_F(ActionManagerTest, ExecuteCallbackRunsBetweenStartAndEnd)
{
    auto action = makeAction("cmd");
    ActionManagerSignals sig(manager);
    size_t startedWhenRun = 0;
    size_t endedWhenRun = 0;
    manager.RegisterAction(
        action.get(),
        [&](QAction*) {
            startedWhenRun = sig.started.size();
            endedWhenRun = sig.ended.size();
        },
        nullptr);
    action->trigger();
    EXPECT_EQ(startedWhenRun, 1u);
    EXPECT_EQ(endedWhenRun, 0u);
    EXPECT_EQ(sig.ended.size(), 1u);
}

TEST_F(ActionManagerTest, FailingTriggeredCommandLogsLevel6AndStillEnds)
{
    const std::vector<std::pair<const char*, ActionManager::ActionCallback>> cases = {
        {"standard exception", [](QAction*) { throw std::runtime_error("boom"); }},
        {"other exception", [](QAction*) { throw 42; }},
        {"empty execute callback", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto action = makeAction("cmd_fails");
        manager.RegisterAction(action.get(), c.second, nullptr);
        ActionManagerSignals sig(manager);
        ActionManagerLog log(Log::Fatal);

        action->trigger();

        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].first, Log::Fatal);
        EXPECT_EQ(log.entries()[0].second, L"exception in Action Manager");
        ASSERT_EQ(sig.started.size(), 1u);
        ASSERT_EQ(sig.ended.size(), 1u);
        EXPECT_EQ(sig.ended[0].id, sig.started[0].id);
        EXPECT_EQ(sig.ended[0].action, action.get());
        manager.UnregisterAction(action.get());
    }
}

TEST_F(ActionManagerTest, DirectExecutionPassesTheExceptionOnAndEmitsNothing)
{
    auto action = makeAction("cmd");
    int runs = 0;
    manager.RegisterAction(action.get(), [&](QAction*) { ++runs; }, nullptr);
    ActionManagerSignals sig(manager);
    manager.ExecuteAction(action.get());
    EXPECT_EQ(runs, 1);

    manager.RegisterAction(action.get(), [](QAction*) { throw std::runtime_error("boom"); }, nullptr);
    EXPECT_THROW(manager.ExecuteAction(action.get()), std::runtime_error);
    EXPECT_TRUE(sig.started.empty());
    EXPECT_TRUE(sig.ended.empty());
}

TEST_F(ActionManagerTest, ExecutionReportsTheObjectNameToTheAnalytics)
{
    kvon::Analytics::ClearRecorded();
    auto named = makeAction("action_File_Save", "Save");
    auto unnamed = makeAction("", "Nameless");
    auto loose = makeAction("action_Loose");
    manager.RegisterAction(named.get(), [](QAction*) {}, nullptr);
    manager.RegisterAction(unnamed.get(), [](QAction*) {}, nullptr);

    named->trigger();
    manager.ExecuteAction(unnamed.get());
    manager.ExecuteAction(loose.get()); // not registered: not reported

    const auto commands = kvon::Analytics::RecordedCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].command, L"action_File_Save");
    EXPECT_EQ(commands[1].command, L""); // the empty name, not the text
    for (const auto& c : commands) {
        EXPECT_TRUE(c.waypoint.name().empty());
        EXPECT_TRUE(c.waypoint.state().empty());
        EXPECT_TRUE(c.waypoint.attributes().empty());
        EXPECT_EQ(c.value, 0);
    }
}

TEST_F(ActionManagerTest, ExecutingAnUnregisteredActionWarnsWithItsLabelAndRunsNothing)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"action_Edit_Undo", "Undo"}, // the object name wins
        {"", "Redo"},                 // the text stands in for a missing name
    };
    for (const auto& c : cases) {
        auto action = makeAction(c.first, c.second);
        ActionManagerLog log(Log::Warning);
        manager.ExecuteAction(action.get());
        const std::wstring label = (c.first.isEmpty() ? c.second : c.first).toStdWString();
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].second,
                  L"Action '" + label + L"' has not been registered at the ActionManager");
    }
}

TEST_F(ActionManagerTest, UnregisteringForgetsTheActionAndIgnoresUnknownOnes)
{
    auto action = makeAction("cmd");
    auto other = makeAction("other");
    int runs = 0;
    manager.RegisterAction(action.get(), [&](QAction*) { ++runs; }, nullptr);

    ActionManagerLog log(Log::Trace);
    manager.UnregisterAction(other.get()); // never registered
    manager.UnregisterAction(nullptr);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(manager.IsRegistered(action.get()));

    manager.UnregisterAction(action.get());
    EXPECT_FALSE(manager.IsRegistered(action.get()));
    ActionManagerSignals sig(manager);
    action->trigger(); // disconnected: the registry no longer hears it
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(sig.started.empty());

    manager.RegisterAction(action.get(), [&](QAction*) { ++runs; }, nullptr);
    action->trigger(); // registering again connects again, once
    EXPECT_EQ(runs, 1);
}

TEST_F(ActionManagerTest, DestroyedActionLeavesTheRegistryAndTheRefresh)
{
    auto kept = makeAction("kept");
    auto doomed = makeAction("doomed");
    QAction* doomedPtr = doomed.get();
    std::vector<QString> updated;
    auto update = [&](QAction* a) { updated.push_back(a->objectName()); };
    manager.RegisterAction(kept.get(), nullptr, update);
    manager.RegisterAction(doomed.get(), nullptr, update);

    doomed.reset();
    EXPECT_FALSE(manager.IsRegistered(doomedPtr));
    EXPECT_EQ(manager.getAllRegisteredActions().size(), 1u);
    manager.UpdateAllActions();
    EXPECT_EQ(updated, std::vector<QString>{"kept"});
}

TEST_F(ActionManagerTest, UpdateAllActionsCallsEveryUpdateCallbackInRegistryOrder)
{
    std::vector<std::unique_ptr<QAction>> actions;
    for (int i = 0; i < 5; ++i)
        actions.push_back(makeAction(QString("a%1").arg(i)));
    std::vector<QAction*> updated;
    for (size_t i = 0; i < actions.size(); ++i) {
        // a2 has no update callback and is skipped
        manager.RegisterAction(actions[i].get(), nullptr,
                               i == 2 ? ActionManager::ActionCallback()
                                      : [&](QAction* a) { updated.push_back(a); });
    }

    manager.UpdateAllActions();

    std::vector<QAction*> expected;
    for (const auto& entry : manager.getAllRegisteredActions())
        if (entry.first != actions[2].get())
            expected.push_back(entry.first);
    EXPECT_EQ(updated, expected);
    EXPECT_EQ(updated.size(), 4u);
}

TEST_F(ActionManagerTest, UpdateCallbacksMayChangeTheRegistryDuringTheRefresh)
{
    std::vector<std::unique_ptr<QAction>> actions;
    for (int i = 0; i < 4; ++i)
        actions.push_back(makeAction(QString("a%1").arg(i)));
    int calls = 0;
    // Every callback deletes the other actions and re-registers itself.
    for (auto& action : actions) {
        manager.RegisterAction(action.get(), nullptr, [&](QAction* self) {
            for (auto& other : actions)
                if (other.get() != self)
                    other.reset();
            manager.RegisterAction(self, nullptr, nullptr);
            ++calls; // the running callback outlives its replacement
        });
    }
    manager.UpdateAllActions();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager.getAllRegisteredActions().size(), 1u);
}

TEST_F(ActionManagerTest, UpdateActionsWalksSubMenusDepthFirst)
{
    QMenu top;
    QMenu sub;
    auto before = makeAction("before");
    auto after = makeAction("after");
    QAction* opener = top.addMenu(&sub);
    opener->setObjectName("opener");
    QAction* inner = sub.addAction("inner");
    inner->setObjectName("inner");
    QAction* skipped = sub.addAction("skipped"); // not registered
    skipped->setObjectName("skipped");

    QStringList order;
    auto update = [&](QAction* a) { order << a->objectName(); };
    for (QAction* a : {before.get(), opener, inner, after.get()})
        manager.RegisterAction(a, nullptr, update);

    manager.UpdateActions({before.get(), opener, nullptr, after.get()});
    EXPECT_EQ(order, QStringList({"before", "opener", "inner", "after"}));

    order.clear();
    manager.UpdateAction(skipped);
    manager.UpdateAction(inner);
    EXPECT_EQ(order, QStringList({"inner"}));
}

TEST_F(ActionManagerTest, FindsActionsByExactShortcutAndObjectName)
{
    auto single = makeAction("single");
    single->setShortcut(QKeySequence("Ctrl+O"));
    auto chord = makeAction("chord");
    chord->setShortcut(QKeySequence("Ctrl+K, Ctrl+C"));
    auto none = makeAction("");
    for (QAction* a : {single.get(), chord.get(), none.get()})
        manager.RegisterAction(a, nullptr, nullptr);

    EXPECT_EQ(manager.FindActionByShortcut(QKeySequence()), nullptr);
    EXPECT_EQ(manager.FindActionByShortcut(QKeySequence("Ctrl+O")), single.get());
    EXPECT_EQ(manager.FindActionByShortcut(QKeySequence("Ctrl+K, Ctrl+C")), chord.get());
    EXPECT_EQ(manager.FindActionByShortcut(QKeySequence("Ctrl+K")), nullptr); // only begins it
    EXPECT_EQ(manager.FindActionByShortcut(QKeySequence("Ctrl+P")), nullptr);

    EXPECT_EQ(manager.FindActionByObjectName("chord"), chord.get());
    EXPECT_EQ(manager.FindActionByObjectName("Chord"), nullptr);
    EXPECT_EQ(manager.FindActionByObjectName(""), none.get());

    auto unregistered = makeAction("loose");
    unregistered->setShortcut(QKeySequence("Ctrl+L"));
    EXPECT_EQ(manager.FindActionByShortcut(QKeySequence("Ctrl+L")), nullptr);
    EXPECT_EQ(manager.FindActionByObjectName("loose"), nullptr);
}

TEST_F(ActionManagerTest, CommandThatTearsDownItsOwnActionStillEnds)
{
    // A command that closes its window: every action is unregistered and its
    // own action deleted while its callback runs.
    auto action = makeAction("action_File_Exit");
    int runs = 0;
    manager.RegisterAction(
        action.get(),
        [&](QAction*) {
            ++runs;
            manager.UnregisterAllActions();
            action.reset();
        },
        nullptr);
    ActionManagerSignals sig(manager);

    action->trigger();

    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(manager.getAllRegisteredActions().empty());
    ASSERT_EQ(sig.ended.size(), 1u);
    EXPECT_EQ(sig.ended[0].action, nullptr);
    EXPECT_EQ(sig.ended[0].id, sig.started[0].id);
}

TEST_F(ActionManagerTest, UnregisterAllAndDestructionDisconnectEveryAction)
{
    auto a = makeAction("a");
    auto b = makeAction("b");
    int runs = 0;
    {
        ActionManager local;
        local.RegisterAction(a.get(), [&](QAction*) { ++runs; }, nullptr);
        manager.RegisterAction(b.get(), [&](QAction*) { ++runs; }, nullptr);
        manager.UnregisterAllActions();
        EXPECT_FALSE(manager.IsRegistered(b.get()));
    }
    a->trigger(); // its registry is gone
    b->trigger();
    EXPECT_EQ(runs, 0);
}

} // namespace
