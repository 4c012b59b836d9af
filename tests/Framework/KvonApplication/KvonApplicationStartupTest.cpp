// Construction and destruction, start-up, the idle tick, event delivery,
// quitting and the shut-down error box.

#include "TestKvonApp.h"

#include "common/TestSupport.h"

#include <Framework/ActionManager.h>
#include <Framework/Clipboard/KvonClipboard.h>

#include <Oriv_Application/ISession.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_DesignGeometryCore/WaypointLogger.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IQuantitiesServices.h>
#include <Oriv_ModelCore/IRoadServices.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QAction>
#include <QAbstractEventDispatcher>

#include <vector>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <stdexcept>

using namespace kapptest;

// Takes the application through its life: construction, initialize and postInitialize, the idle
// timer, events and actions that throw, quitting and shutting down. Construction registers the
// application with process-wide registries, and LoadSettings must succeed before initialize, which
// starts the session, the analytics and the timer. The application under test is held by the
// fixture, so tests that need several release one with app.reset() before making the next. Modal
// boxes are closed by a helper that is set up before the call that opens them.
class KvonAppStartupTest : public KvonAppTest {};

namespace {

// An object whose event handler throws what it is told.
class KappThrowingObject : public QObject {
public:
    int kind = 0; // 0 a standard exception, 1 anything else
    bool event(QEvent* e) override
    {
        // Only the User event throws; whatever else Qt sends to the object is handled as usual.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (kind == 0)
            throw std::runtime_error("handler failed");
        // An int is not a std::exception, so it can only be caught by a handler for any type.
        throw 42;
    }
};

// Whether the four services that need the application, and the two that
// outlive it, are registered.
bool kappServicesRegistered(bool applicationServices, bool lastingServices)
{
    using namespace kvon::ModelCore;
    auto& services = kvon::DynamicServiceManager::instance();
    const std::type_index withApplication[] = {typeid(IModelCoreServices), typeid(IRoadServices),
                                               typeid(IBridgeServices), typeid(IWaterUtilityServices)};
    const std::type_index lasting[] = {typeid(ISiteDesignFrameworkService), typeid(IQuantitiesServices)};
    // A service in the wrong state makes the result false in both directions, whether it is
    // missing when expected or still there when it should be gone.
    for (const std::type_index& type : withApplication)
        if ((services.getService(type) != nullptr) != applicationServices)
            return false;
    for (const std::type_index& type : lasting)
        if ((services.getService(type) != nullptr) != lastingServices)
            return false;
    return true;
}

// Returns the first waypoint with that state, or null. The pointer leads into the caller's vector,
// so it is good only while that vector lives and is not changed.
const kvon::Analytics::Waypoint* kappFindWaypoint(const std::vector<kvon::Analytics::Waypoint>& waypoints,
                                                  const std::wstring& state)
{
    for (const auto& waypoint : waypoints) {
        if (waypoint.state() == state)
            return &waypoint;
    }
    return nullptr;
}

} // namespace

TEST_F(KvonAppStartupTest, ConstructionRegistersWhatDestructionRemoves)
{
    LogCapture log;
    {
        TestKvonApp& a = makeApp();
        EXPECT_EQ(kvon::KvonApplication::Instance(), &a);
        EXPECT_TRUE(kappServicesRegistered(true, true));
        EXPECT_TRUE(kvon::ISession::FactoryRegistered("KvonModelSession", "ModelExplorer"));
        EXPECT_TRUE(kvon::ISession::FactoryRegistered("KvonModelSession", "DesignViewModule"));
        EXPECT_TRUE(kvon::ISession::FactoryRegistered("Application", "PreviewFeatureManager"));
        // The cast through Qt's meta-object system must arrive at the same address as the one made
        // at compile time.
        EXPECT_EQ(qobject_cast<kvon::IApplication*>(&a), static_cast<kvon::IApplication*>(&a));
        // A newly built application counts as starting up but not as initialized. It has no
        // clipboard before its session begins and no user settings before LoadSettings.
        EXPECT_EQ(a.Clipboard(), nullptr);
        EXPECT_TRUE(a.isStartingUp());
        EXPECT_FALSE(a.isInitialized());
        EXPECT_FALSE(a.isDocumentPending());
        EXPECT_EQ(a.UserSettings(), nullptr);
        // The reference a is dead from here on. The block keeps it out of reach of the checks
        // below, which ask only the process-wide registries.
        app.reset();
    }
    EXPECT_EQ(kvon::KvonApplication::Instance(), nullptr);
    // Site design and quantities stay registered after the application.
    EXPECT_TRUE(kappServicesRegistered(false, true));
    EXPECT_FALSE(kvon::ISession::FactoryRegistered("KvonModelSession", "ModelExplorer"));
    EXPECT_FALSE(kvon::ISession::FactoryRegistered("KvonModelSession", "DesignViewModule"));
    EXPECT_FALSE(kvon::ISession::FactoryRegistered("Application", "PreviewFeatureManager"));
    EXPECT_TRUE(log.texts(kvon::Log::Error).isEmpty());
}

TEST_F(KvonAppStartupTest, SimpleAccessorsAndProperties)
{
    TestKvonApp& a = makeApp();
    EXPECT_EQ(a.property("buildNumber").toString(), QStringLiteral("1234"));
    EXPECT_EQ(a.property("name").toString(), QStringLiteral("Corvane Terrovan"));
    EXPECT_EQ(a.property("version").toString(), QStringLiteral("1.0.0.1234"));
    EXPECT_TRUE(a.setProperty("useDialogsEnabled", true));
    EXPECT_TRUE(a.IsUseDialogsEnabled());
    EXPECT_TRUE(a.GetSplashImage().isNull());
    EXPECT_EQ(kvon::KvonApplication::GetDateFormatW(), QStringLiteral("dd-MMM-yyyy"));
    // Removed first in case the environment of the test run happens to set it. An unset variable
    // must read as an empty string.
    qunsetenv("KAPP_NOT_SET");
    EXPECT_EQ(kvon::KvonApplication::GetEnvironmentVariableW(QStringLiteral("KAPP_NOT_SET")), QString());
    qputenv("KAPP_SET", "value");
    EXPECT_EQ(kvon::KvonApplication::GetEnvironmentVariableW(QStringLiteral("KAPP_SET")), QStringLiteral("value"));
    EXPECT_EQ(a.LaunchState(), kvon::LaunchStateNone);
    EXPECT_FALSE(a.ActivityStreamEnabled());
    a.EnterEditMode();

    // Addresses come from translation files: only web and mail links open.
    LogCapture log;
    // One address is passed as a QUrl and one as text, so both forms of the call meet the same
    // rule. Each refusal logs one warning, which gives the two counted below.
    a.OpenUrl(QUrl(QStringLiteral("file:///etc/passwd")));
    a.OpenUrl("javascript:alert(1)");
    EXPECT_EQ(log.count(kvon::Log::Warning, QStringLiteral("only http, https and mailto links open")), 2);
}

TEST_F(KvonAppStartupTest, InitializeRunsTheStartUpAndReportsItsSettings)
{
    folder->writeIdentity();
    folder->addResourceFolders();
    presetUserSettings({{QStringLiteral("Generator/LOD"), 3},
                        {QStringLiteral("ShowActivityStream"), true},
                        {QStringLiteral("Nav/InvertArrow"), true},
                        {QStringLiteral("Nav/InvertButtons"), false}});
    TestKvonApp& a = makeApp();
    a.createWindowOnStart = true;
    ASSERT_TRUE(a.LoadSettings());
    // Analytics records are kept for the whole process, so waypoints from earlier tests are
    // dropped before the search below.
    kvon::Analytics::ClearRecorded();
    LogCapture log;

    bool out = false;
    ASSERT_TRUE(a.initialize(out));
    EXPECT_FALSE(out);
    EXPECT_TRUE(a.isInitialized());
    // The two flags change at different calls: initialize sets the first, while the starting-up
    // state lasts until postInitialize.
    EXPECT_TRUE(a.isStartingUp());
    a.postInitialize();
    EXPECT_FALSE(a.isStartingUp());

    EXPECT_NE(a.MainWindow(), nullptr);
    EXPECT_NE(a.Clipboard(), nullptr); // the application session has begun
    EXPECT_TRUE(a.ActivityStreamEnabled());
    // InvertArrow was preset to true and InvertButtons to false, so the arrow flag alone is set.
    // The start-up waypoint reports the same flags as the number 0x10.
    EXPECT_EQ(a.NavigationFlags(), kvon::KvonApplication::NavInvertArrow);
    EXPECT_EQ(log.count(kvon::Log::Info, QStringLiteral("KvonApplication: Initialized!")), 1);
    EXPECT_EQ(log.count(kvon::Log::TaskStart,
                        QStringLiteral("task 'initializing coordinate systems (KvonApplication) ...' started")),
              1);

    EXPECT_TRUE(kvon::Analytics::IsInitialized());
    EXPECT_EQ(kvon::Analytics::GetLocale(), L"en-US");
    EXPECT_EQ(kvon::Analytics::GetLocaleId(), 1033);
    // Kept in a local variable because the pointers found below lead into it.
    const auto waypoints = kvon::Analytics::RecordedWaypoints();
    const auto* startup = kappFindWaypoint(waypoints, L"Pravo.StartupSettings_State");
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->name(), L"Pravo.StartupSettings");
    // The exact count catches an attribute that was added or lost, and the check of the first one
    // also fixes where the list begins.
    ASSERT_EQ(startup->attributes().size(), 11u);
    EXPECT_EQ(startup->attributes().front().first, L"Pravo.NavFlags");
    EXPECT_EQ(std::get<int64_t>(startup->attributes().front().second), 0x10);
    // std::get throws when the stored type is another one, so these lines check the type of each
    // attribute along with its value. The preset level of detail is 3; the search radius and the
    // colour setting are not preset by this test.
    EXPECT_EQ(std::get<int64_t>(*startup->attribute(L"Pravo.GeneratorLOD")), 3);
    EXPECT_EQ(std::get<double>(*startup->attribute(L"Pravo.CoverageSearchRadius")), 500.0);
    EXPECT_EQ(std::get<bool>(*startup->attribute(L"Pravo.ColorChannel10Bit")), false);
    // Both graphics waypoints have the same name and differ only in their state, which is why the
    // search goes by state.
    for (const wchar_t* state : {L"Pravo.SpeedGraphicsSettings_State", L"Pravo.QualityGraphicsSettings_State"}) {
        const auto* graphics = kappFindWaypoint(waypoints, state);
        ASSERT_NE(graphics, nullptr);
        EXPECT_EQ(graphics->name(), L"Pravo.GraphicsSettings");
        EXPECT_EQ(graphics->attributes().size(), 7u);
        EXPECT_NE(graphics->attribute(L"Pravo.CurrentPreset"), nullptr);
    }
}

TEST_F(KvonAppStartupTest, RefusedStartingUpLeavesNothingRunning)
{
    // A working plug-in that would leave a line in the log if start-up came as far as the
    // plug-ins.
    QFile::copy(QStringLiteral(KAPP_GOOD_PLUGIN), folder->path() + QStringLiteral("/p.orivplugin.so"));
    TestKvonApp& a = loadedApp();
    a.startingUpResult = false;
    QSignalSpy idle(&a, &kvon::KvonApplication::Idle);
    LogCapture log;

    bool out = true;
    EXPECT_FALSE(a.initialize(out));
    EXPECT_TRUE(out);
    EXPECT_FALSE(a.isInitialized());
    // At one tick every 250 ms, 700 ms leaves time for two, so a timer that had been started would
    // show itself.
    EXPECT_FALSE(idle.wait(700));
    EXPECT_TRUE(log.texts(kvon::Log::Info).filter(QStringLiteral("plugin")).isEmpty());
    EXPECT_EQ(a.Clipboard(), nullptr);
}

TEST_F(KvonAppStartupTest, IdleTicksEveryQuarterSecondBeforeActionsAreRefreshed)
{
    TestKvonApp& a = loadedApp();
    bool out = false;
    ASSERT_TRUE(a.initialize(out));

    // The schedule is the timer's: one coarse quarter-second timer of the
    // application's own, whatever the load of the machine makes of it.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(a.thread());
    ASSERT_NE(dispatcher, nullptr);
    // The list covers timers registered for the application object itself, so those of other
    // objects do not count.
    const QList<QAbstractEventDispatcher::TimerInfo> timers = dispatcher->registeredTimers(&a);
    EXPECT_EQ(std::count_if(timers.begin(), timers.end(),
                            [](const QAbstractEventDispatcher::TimerInfo& timer) {
                                return timer.interval == 250 && timer.timerType == Qt::CoarseTimer;
                            }),
              1);

    QStringList sequence;
    QAction action(QStringLiteral("Refresh me"));
    action.setObjectName(QStringLiteral("action_Test_Refresh"));
    // Both callbacks append to one list, so the list shows the order in which the signal and the
    // refresh happen.
    a.GetActionManager().RegisterAction(&action, {}, [&sequence](QAction*) { sequence << QStringLiteral("update"); });
    QObject::connect(&a, &kvon::KvonApplication::Idle, [&] { sequence << QStringLiteral("idle"); });

    // Waits for a number of ticks and not for a length of time, so a busy machine makes the test
    // slower but does not fail it before the limit of 60 seconds.
    ASSERT_TRUE(oriv::test::waitFor([&] { return sequence.count(QStringLiteral("idle")) >= 4; },
                                    std::chrono::seconds(60)));
    // Four ticks with two entries each make eight. The signal and the refresh belong to the same
    // tick, so the wait does not end between them.
    ASSERT_GE(sequence.size(), 8);
    for (int i = 0; i + 1 < sequence.size(); i += 2) {
        EXPECT_EQ(sequence[i], QStringLiteral("idle"));
        EXPECT_EQ(sequence[i + 1], QStringLiteral("update"));
    }
    // The action and the list its callback writes to are local, while the application lives on in
    // the fixture. A later tick would otherwise reach objects that are gone.
    a.GetActionManager().UnregisterAction(&action);
}

TEST_F(KvonAppStartupTest, TriggeredActionsAreBracketedEvenWhenTheyThrow)
{
    TestKvonApp& a = makeApp();
    kvon::ActionManager& actions = a.GetActionManager();
    QAction action(QStringLiteral("Fail"));
    action.setObjectName(QStringLiteral("action_Test_Fail"));
    actions.RegisterAction(&action, [](QAction*) { throw std::runtime_error("command failed"); }, {});
    // QSignalSpy keeps signal arguments as QVariant values, so the pointer type has to be
    // registered before the spies are created.
    qRegisterMetaType<QAction*>();
    QSignalSpy started(&actions, &kvon::ActionManager::ActionStarted);
    QSignalSpy ended(&actions, &kvon::ActionManager::ActionEnded);
    LogCapture log;

    action.trigger();
    ASSERT_EQ(started.count(), 1);
    ASSERT_EQ(ended.count(), 1);
    // The second argument is the same in both signals, which ties the end to its start even though
    // the handler threw in between.
    EXPECT_EQ(started[0][1].toString(), ended[0][1].toString());
    EXPECT_EQ(log.texts(kvon::Log::Fatal).size(), 1);
    actions.UnregisterAction(&action);
}

TEST_F(KvonAppStartupTest, ExceptionsFromEventHandlersAreLoggedAndSwallowed)
{
    TestKvonApp& a = makeApp();
    (void)a;
    KappThrowingObject target;
    LogCapture log;
    QEvent event(QEvent::User);
    // sendEvent goes through the notify function of the application object, which lets the
    // application catch what a handler throws. The event then counts as not handled, hence false,
    // and the exception does not reach this test.
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    target.kind = 1;
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    EXPECT_EQ(log.texts(kvon::Log::Fatal),
              (QStringList{QStringLiteral("unhandled exception: handler failed"),
                           QStringLiteral("unhandled exception occured")}));
}

TEST_F(KvonAppStartupTest, MainWindowIsCreatedOnce)
{
    TestKvonApp& a = makeApp();
    EXPECT_EQ(a.MainWindow(), nullptr);
    LogCapture log;
    kvon::KvonMainWindow* window = a.CreateMainWindow();
    ASSERT_NE(window, nullptr);
    // A second call hands back the existing window and logs an error; it does not build another
    // one.
    EXPECT_EQ(a.CreateMainWindow(), window);
    EXPECT_EQ(log.texts(kvon::Log::Error), QStringList{QStringLiteral("CreateMainWindow called when main window already exists.")});

    // Deleting the window from outside must clear the application's pointer to it. Only then can
    // the next call try the factory again, which this time is told to fail.
    delete window;
    EXPECT_EQ(a.MainWindow(), nullptr);
    a.factoryFails = true;
    EXPECT_EQ(a.CreateMainWindow(), nullptr);
    EXPECT_EQ(log.count(kvon::Log::Error, QStringLiteral("MainWindowFactory() failed to create instance.")), 1);
}

TEST_F(KvonAppStartupTest, ConsentDialogTakesTheMainWindowAsParentWhileItExists)
{
    TestKvonApp& a = makeApp();
    auto withoutWindow = closeNextModal();
    a.ShowYarrelDialog();
    ASSERT_TRUE(withoutWindow->seen);
    EXPECT_EQ(withoutWindow->parent, nullptr);

    kvon::KvonMainWindow* window = a.CreateMainWindow();
    // Each helper closes one dialog, so the second call needs a helper of its own.
    auto withWindow = closeNextModal();
    a.ShowYarrelDialog();
    ASSERT_TRUE(withWindow->seen);
    EXPECT_EQ(withWindow->parent, window);
}

TEST_F(KvonAppStartupTest, AppExitEndsTheLoopOnlyWhenTheWindowAgrees)
{
    {
        TestKvonApp& a = makeApp();
        // A delay of 0 puts the call into the event queue, so it runs once exec has started the
        // loop. Called directly, AppExit would have no loop to end yet.
        QTimer::singleShot(0, &a, &kvon::KvonApplication::AppExit);
        EXPECT_EQ(a.exec(), 0);
        EXPECT_EQ(a.shuttingDownCalls, 1);
        app.reset();
    }
    {
        TestKvonApp& a = makeApp();
        QTimer::singleShot(0, &a, [&a] { a.Restart(); });
        EXPECT_EQ(a.exec(), 0);
        EXPECT_TRUE(a.restartWasRequested());
        app.reset();
    }
    {
        // Still starting up: the main window refuses to close.
        TestKvonApp& a = makeApp();
        a.CreateMainWindow();
        QTimer::singleShot(0, &a, &kvon::KvonApplication::AppExit);
        // The window refuses, so the loop would run on. This timer ends it after 400 ms with code
        // 3, and getting 3 instead of 0 proves that AppExit did not end it.
        QTimer::singleShot(400, &a, [] { QCoreApplication::exit(3); });
        EXPECT_EQ(a.exec(), 3);
    }
}

TEST_F(KvonAppStartupTest, FailingShutDownShowsOneCriticalBoxWithDetails)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString details;
    };
    // One case for each kind of thrown value. A wide string literal is thrown as a pointer to
    // wchar_t, so it needs handling apart from std::exception, and the int stands for everything
    // else.
    const Case cases[] = {
        {"standard", [] { throw std::runtime_error("disk gone"); }, QStringLiteral("Exception: disk gone")},
        {"wide text", [] { throw L"no more handles"; }, QStringLiteral("Exception: no more handles")},
        {"other", [] { throw 42; }, QStringLiteral("Unknown exception")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestKvonApp& a = makeApp();
        a.SetUseDialogsEnabled(true);
        a.onShuttingDown = c.fail;
        auto box = closeNextModal();
        // The slot is called by name through the meta-object system. In the same thread this is a
        // direct call, so the box has been shown and closed by the time it returns.
        QMetaObject::invokeMethod(&a, "AppAboutToQuit");
        ASSERT_TRUE(box->seen);
        EXPECT_EQ(box->title, QStringLiteral("Corvane Terrovan"));
        EXPECT_EQ(box->text, QStringLiteral("Corvane Terrovan cannot shutdown properly."));
        EXPECT_EQ(box->detailedText, c.details);
        // The hook that threw must not be run a second time after the error box.
        EXPECT_EQ(a.shuttingDownCalls, 1);
        app.reset();
    }
}

// The platform's shut-down ends the task pool for the whole process, so the
// complete shut-down runs in a process of its own.
TEST_F(KvonAppStartupTest, ShutDownEndsTheSessionsAndTheAnalytics)
{
    // In this style the child process runs the test program anew up to the statement below, which
    // avoids forking a process that already has threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Failed expectations in the child would not reach the parent, so each check is folded into ok
    // and comes back as the exit code, 0 when all of them held. The first block runs the real
    // shut-down through callBaseShuttingDown and looks for the usage summary it must record. The
    // second has to come after it in the same child, because it needs the task pool to be gone
    // already; initialize must still succeed there, with exactly one error about the coordinate
    // systems.
    EXPECT_EXIT(
        {
            bool ok = true;
            {
                TestKvonApp& a = loadedApp();
                a.callBaseShuttingDown = true;
                bool out = false;
                ok = a.initialize(out) && a.Clipboard() && kvon::Analytics::IsInitialized();
                kvon::Dom waypoint;
                waypoint["Waypoint"] = "Pravo.Test";
                waypoint["State"] = "Pravo.Test_State";
                kvon::WaypointLogger().logWaypoint(waypoint);
                QMetaObject::invokeMethod(&a, "AppAboutToQuit");
                ok = ok && !a.Clipboard() && !kvon::Analytics::IsInitialized() && !a.sessionActive();
                bool summary = false;
                for (const auto& reported : kvon::Analytics::RecordedWaypoints())
                    summary = summary || reported.name() == L"Pravo.UsageSummary";
                ok = ok && summary;
                app.reset();
            }
            {
                // With the task pool gone the coordinate-system task cannot
                // run: start-up waits for it, logs why, and goes on.
                folder = std::make_unique<AppFolder>();
                LogCapture log;
                TestKvonApp& a = loadedApp();
                bool out = false;
                ok = ok && a.initialize(out);
                ok = ok && log.count(kvon::Log::Error, QStringLiteral("coordinate system set-up failed")) == 1;
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
