// Notifications posted to the dispatcher appear as the real message bar at
// the bottom of the window, in the look of their kind, timed or left on
// screen as asked, refreshed in place, and hidden again.

#include <Framework/FeaturePropertySystem/UserNotificationUiHandler.h>

#include <Oriv_CoreAPI/UserNotificationDispatcher.h>

#include <UIPlatform/API/UITooltipManager.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

namespace unhtest {

using kvon::UserNotification;
using kvon::UserNotificationDispatcher;
using kvon::uiplatform::service::UITooltipManager;

class UserNotificationBarTest : public ::testing::Test {
protected:

    void SetUp() override
    {
        UITooltipManager::Initialize();
        window.setGeometry(0, 0, 600, 400);
        window.show();
    }
    void TearDown() override
    {
        UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
        const std::vector<UserNotification> shown = dispatcher.shown();
        for (const UserNotification& n : shown)
            dispatcher.hideNotification(n);
        UITooltipManager::Shutdown();
    }

    static QWidget* bar()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("MessageBar"))
                return widget;
        return nullptr;
    }
    static QString barText() { return bar()->findChild<QLabel*>(QStringLiteral("m_Contents"))->text(); }
    static QString barLook() { return bar()->findChild<QLabel*>(QStringLiteral("m_Title"))->property("isType").toString(); }

    static UserNotification note(int type, bool timed, int duration, const char* text)
    {
        UserNotification n(type, "unhtest", text);
        n.timed = timed;
        n.duration = duration;
        return n;
    }

    // The application comes before any widget.
    bool appMade = (static_cast<void>(oriv::test::app()), true);
    QMainWindow window;
};

class UserNotificationUiHandlerTest : public UserNotificationBarTest {
protected:
    kvon::DesignGeometry::UserNotificationUiHandler handler{nullptr, nullptr, nullptr};
};

TEST_F(UserNotificationUiHandlerTest, EachKindIsShownInItsLookTimedOrLeftAsAsked)
{
    // The plain look is the one a bar has without a kind.
    UITooltipManager::ShowBottomScreenTipWithTimer(QPoint(), QRect(), L"plain", 0, 0, 0);
    ASSERT_TRUE(bar());
    const QString plain = barLook();
    UITooltipManager::HideCurrentTip();

    struct Case {
        int type;
        bool timed;
        QString look;
        bool goesByItself;
    };
    const Case cases[] = {
        {1, true, "information", true}, {1, false, "information", false}, {2, false, "tip", false},
        {3, false, "success", true}, // never left on screen
        {4, false, "error", false},      {5, true, "warning", true},       {0, false, plain, false},
        {6, true, plain, true},
    };
    UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.timed ? " timed" : " persistent"));
        const UserNotification n = note(c.type, c.timed, 30, "Press Ctrl+L to lock/unlock the value.");
        dispatcher.showNotification(n);
        ASSERT_TRUE(bar());
        QPointer<QWidget> shown = bar();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(barText(), QStringLiteral("Press Ctrl+L to lock/unlock the value."));
        EXPECT_EQ(barLook(), c.look);
        if (c.goesByItself)
            EXPECT_TRUE(oriv::test::waitFor([&] { return shown.isNull() || !shown->isVisible(); }));
        else
            EXPECT_FALSE(oriv::test::waitFor([&] { return shown.isNull() || !shown->isVisible(); },
                                             std::chrono::milliseconds(150)));
        dispatcher.hideNotification(n);
        EXPECT_TRUE(shown.isNull() || !shown->isVisible());
    }
}

TEST_F(UserNotificationUiHandlerTest, ARefreshReplacesTheTextAndLookAndClearingHidesTheBar)
{
    UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
    dispatcher.showNotification(note(2, false, UserNotification::DefaultDuration, "First"));
    ASSERT_TRUE(bar());
    QWidget* shown = bar();
    dispatcher.refreshNotification(note(5, false, UserNotification::DefaultDuration, "Second"));
    EXPECT_EQ(bar(), shown);
    EXPECT_EQ(barText(), QStringLiteral("Second"));
    EXPECT_EQ(barLook(), QStringLiteral("warning"));
    // The default time-out (5 s) holds: the bar is still there shortly after.
    EXPECT_FALSE(oriv::test::waitFor([&] { return !shown->isVisible(); }, std::chrono::milliseconds(150)));

    handler.clearAll();
    EXPECT_FALSE(shown->isVisible());
    // A command's own tip shown since is not the notification's: it stays.
    UITooltipManager::ShowBottomScreenTipWithTimer(QPoint(), QRect(), L"Another", 0, 0, 0);
    handler.removeUi({"anything"});
    ASSERT_TRUE(bar());
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(barText(), QStringLiteral("Another"));
    dispatcher.showNotification(note(2, false, UserNotification::DefaultDuration, "Third"));
    handler.removeUi({"anything"});
    EXPECT_FALSE(bar()->isVisible());
}

// A menu command refused with no tool in the view (nothing selected): the
// shell's presenter shows it, and takes a persistent one off by itself; while
// a tool's handler is alive it is shown once, by that handler.
TEST_F(UserNotificationBarTest, WithNoToolTheShellShowsANotificationAndLetsItGo)
{
    kvon::DesignGeometry::UserNotificationUiHandler::ShowWhileNoToolShows();
    UserNotificationDispatcher& dispatcher = UserNotificationDispatcher::Instance();
    const UserNotification refused = note(4, false, 40, "Select a design road first");
    dispatcher.forceShowNotification(refused);
    ASSERT_TRUE(bar());
    QPointer<QWidget> shown = bar();
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(barText(), QStringLiteral("Select a design road first"));
    EXPECT_EQ(barLook(), QStringLiteral("error"));
    EXPECT_TRUE(oriv::test::waitFor([&] { return shown.isNull() || !shown->isVisible(); }));
    dispatcher.hideNotification(refused);

    {
        kvon::DesignGeometry::UserNotificationUiHandler handler{nullptr, nullptr, nullptr};
        const UserNotification held = note(2, false, 40, "Held by the tool");
        dispatcher.showNotification(held);
        ASSERT_TRUE(bar());
        QPointer<QWidget> tip = bar();
        EXPECT_EQ(barText(), QStringLiteral("Held by the tool"));
        // The tool's persistent tip stays: the shell did not time it.
        EXPECT_FALSE(oriv::test::waitFor([&] { return tip.isNull() || !tip->isVisible(); },
                                         std::chrono::milliseconds(150)));
        dispatcher.hideNotification(held);
        EXPECT_TRUE(tip.isNull() || !tip->isVisible());
    }
}

} // namespace unhtest
