#include "SessionDoubles.h"

#include <Oriv_Application/IApplication.h>
#include <Oriv_Application/RunLevel.h>
#include <Oriv_Application/UserSession.h>

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using kvon::IApplication;
using kvon::ISession;
using kvon::RunLevel;
using kvon::RunLevelType;
using kvon::UserSession;
using oriv::test::EventLog;
using oriv::test::RecordingModule;
using oriv::test::TestApplication;
using oriv::test::TestSession;
using oriv::test::recordingFactory;

namespace {

constexpr const char* kEditType = "ApplicationTest.Edit";

// Records every run-level notification while it lives.
class RunLevelRecorder {
public:
    RunLevelRecorder()
    {
        m_changed = RunLevel::Changed.connect(
            [this](RunLevelType from, RunLevelType to) { changes.emplace_back(from, to); });
        m_entered = RunLevel::Entered.connect([this](RunLevelType level) { entered.push_back(level); });
    }
    ~RunLevelRecorder()
    {
        m_changed.disconnect();
        m_entered.disconnect();
    }
    std::vector<std::pair<int, int>> changes;
    std::vector<int> entered;

private:
    signals::connection m_changed;
    signals::connection m_entered;
};

// Module factories of the three session kinds, filed for one test.
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* app = IApplication::RegisterModuleFactory(recordingFactory("app", log), "AppModule", nullptr);
        const char* user = UserSession::RegisterModuleFactory(recordingFactory("user", log), nullptr, nullptr);
        const char* edit =
            ISession::RegisterModuleFactory(kEditType, recordingFactory("edit", log), "EditModule", nullptr);
        ASSERT_TRUE(app && user && edit);
        appName = app;
        userName = user;
        editName = edit;
    }
    void TearDown() override
    {
        IApplication::UnregisterModuleFactory(appName.c_str());
        UserSession::UnregisterModuleFactory(userName.c_str());
        ISession::UnregisterModuleFactory(kEditType, editName.c_str());
    }

    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::string appName, userName, editName;
};

TEST_F(ApplicationTest, RunLevelFollowsTheSessions)
{
    RunLevelRecorder recorder;
    EXPECT_EQ(RunLevel::Current(), kvon::RunLevelNone);
    {
        TestApplication app;
        EXPECT_EQ(RunLevel::Current(), kvon::RunLevelApplication);
        EXPECT_TRUE(log->empty());

        ASSERT_TRUE(app.initialize());
        EXPECT_EQ(RunLevel::Current(), kvon::RunLevelSession);
        EXPECT_EQ(*log, (EventLog{"load app", "load user"}));
        EXPECT_EQ(app.userSessionHookCalls, 1); // the derived hook runs
        EXPECT_TRUE(app.getUserSession()->sessionActive());
        EXPECT_EQ(ISession::GetSession(IApplication::SessionType), &app);
        EXPECT_NE(app.getModule("AppModule"), nullptr);

        auto document = std::make_shared<TestSession>(kEditType);
        log->clear();
        ASSERT_TRUE(app.beginEditSession(document));
        EXPECT_EQ(RunLevel::Current(), kvon::RunLevelEditSession);
        EXPECT_EQ(*log, (EventLog{"load edit"}));
        EXPECT_EQ(ISession::GetSession(kEditType), document.get());
        auto* edit = dynamic_cast<RecordingModule*>(document->getModule("EditModule"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->runLevelAtLoad, kvon::RunLevelSession); // the level moves once its modules are up

        log->clear();
        app.endEditSession(document);
        EXPECT_EQ(RunLevel::Current(), kvon::RunLevelSession);
        EXPECT_EQ(*log, (EventLog{"unload edit", "delete edit"}));
        EXPECT_EQ(ISession::GetSession(kEditType), nullptr);
        EXPECT_FALSE(document->sessionActive());

        log->clear();
        app.uninitialize();
        EXPECT_EQ(RunLevel::Current(), kvon::RunLevelApplication);
        EXPECT_EQ(*log, (EventLog{"unload user", "delete user", "unload app", "delete app"}));
        EXPECT_FALSE(app.getUserSession()->sessionActive());
        EXPECT_EQ(ISession::GetSession(IApplication::SessionType), nullptr);
    }
    EXPECT_EQ(RunLevel::Current(), kvon::RunLevelNone);
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {2, 1}, {1, 0}};
    EXPECT_EQ(recorder.changes, expected);
    EXPECT_EQ(recorder.entered, (std::vector<int>{1, 2, 3, 2, 1, 0}));
}

TEST_F(ApplicationTest, OneEditSessionAtATime)
{
    TestApplication app;
    ASSERT_TRUE(app.initialize());
    auto first = std::make_shared<TestSession>(kEditType);
    auto second = std::make_shared<TestSession>(kEditType);
    ASSERT_TRUE(app.beginEditSession(first));
    EXPECT_TRUE(app.beginEditSession(first)); // again: nothing changes
    EXPECT_EQ(first->getModules().size(), 1u);

    ASSERT_TRUE(app.beginEditSession(second));
    EXPECT_FALSE(first->sessionActive());
    EXPECT_EQ(ISession::GetSession(kEditType), second.get());
    EXPECT_EQ(RunLevel::Current(), kvon::RunLevelEditSession);

    app.endEditSession(first); // not the active one
    EXPECT_TRUE(second->sessionActive());
    EXPECT_FALSE(app.beginEditSession(nullptr));
    EXPECT_EQ(RunLevel::Current(), kvon::RunLevelEditSession);
}

TEST_F(ApplicationTest, DestroyingARunningApplicationEndsEverySession)
{
    RunLevelRecorder recorder;
    auto document = std::make_shared<TestSession>(kEditType);
    {
        TestApplication app;
        ASSERT_TRUE(app.initialize());
        ASSERT_TRUE(app.beginEditSession(document));
        log->clear();
    }
    EXPECT_EQ(*log, (EventLog{"unload edit", "delete edit", "unload user", "delete user", "unload app",
                              "delete app"}));
    EXPECT_FALSE(document->sessionActive());
    EXPECT_EQ(ISession::GetSession(kEditType), nullptr);
    EXPECT_EQ(RunLevel::Current(), kvon::RunLevelNone);
    EXPECT_EQ(recorder.changes.back(), std::make_pair(1, 0));
}

TEST_F(ApplicationTest, RegistrationsReachTheRunningSessions)
{
    TestApplication app;
    ASSERT_TRUE(app.initialize());
    log->clear();
    // A plug-in registers its user-session module after start-up.
    const char* name = app.getUserSession()->registerModuleFactory(
        [this]() -> kvon::ISessionModule* { return new oriv::test::RecordingUserModule(log); });
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*log, (EventLog{"load user"}));
    auto* module = dynamic_cast<kvon::IUserSessionModule*>(app.getUserSession()->getModule(name));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->userSession(), app.getUserSession());
    EXPECT_TRUE(app.getUserSession()->unregisterModuleFactory(name));
    EXPECT_EQ(app.getUserSession()->getModule(name), nullptr);
}

class QtApplicationDouble : public QObject, public kvon::IApplication {
    Q_OBJECT
    Q_INTERFACES(kvon::IApplication)
};

TEST(IApplication, QtCastFindsTheInterface)
{
    QtApplicationDouble app;
    QObject* object = &app;
    EXPECT_EQ(qobject_cast<kvon::IApplication*>(object), static_cast<kvon::IApplication*>(&app));
    EXPECT_TRUE(object->inherits("IApplication"));
    QObject plain;
    EXPECT_EQ(qobject_cast<kvon::IApplication*>(&plain), nullptr);
}

} // namespace

#include "IApplicationTest.moc"
