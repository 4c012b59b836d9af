#include <UIPlatform/API/Qt/UIPlatformFadingQWindow.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

using kvon::uiplatform::qt::UIPlatformFadingQWindow;

namespace {

constexpr Qt::WindowFlags kFadingQWindowTestFlags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;

// Counts the ends of its fades, and still does what the base does.
class CountingFadingQWindow : public UIPlatformFadingQWindow {
public:
    CountingFadingQWindow()
        : UIPlatformFadingQWindow(nullptr, kFadingQWindowTestFlags, false, false, false)
    {
    }

    int fadedIn = 0;
    int fadedOut = 0;

protected:
    void onFadedIn() override
    {
        ++fadedIn;
        UIPlatformFadingQWindow::onFadedIn();
    }
    void onFadedOut() override
    {
        ++fadedOut;
        UIPlatformFadingQWindow::onFadedOut();
    }
};

class UIPlatformFadingQWindowTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    static QPropertyAnimation* fadeAnimation(QWidget& window)
    {
        return window.findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(UIPlatformFadingQWindowTest, StartsTransparentWithDefaultDurations)
{
    UIPlatformFadingQWindow window(nullptr, kFadingQWindowTestFlags, false, false, false);
    EXPECT_EQ(window.windowOpacity(), 0.0);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.fadeInDuration(), 300);
    EXPECT_EQ(window.fadeOutDuration(), 300);
    EXPECT_EQ(window.timeOutDuration(), -1);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));

    // Style sheets reach the durations through the Qt properties.
    window.setProperty("fadeDuration", 120);
    EXPECT_EQ(window.fadeInDuration(), 120);
    EXPECT_EQ(window.property("fadeInDuration").toInt(), 120);
    EXPECT_EQ(window.fadeOutDuration(), 300);
    window.setProperty("timeOutDuration", 50);
    EXPECT_EQ(window.timeOutDuration(), 50);

    // A negative fade-out duration follows the fade-in duration.
    window.setFadeOutDuration(-1);
    window.setFadeInDuration(80);
    EXPECT_EQ(window.property("fadeOutDuration").toInt(), 80);
    window.setFadeInDuration(90);
    EXPECT_EQ(window.fadeOutDuration(), 80);
}

TEST_F(UIPlatformFadingQWindowTest, ClickThroughWindowIsTransparentForInput)
{
    UIPlatformFadingQWindow window(nullptr, kFadingQWindowTestFlags, false, false, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    window.hide();
}

TEST_F(UIPlatformFadingQWindowTest, FadesInWaitsAndFadesOutToClosed)
{
    CountingFadingQWindow window;
    window.setFadeInDuration(40);
    window.setFadeOutDuration(40);
    window.setTimeOutDuration(30);
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_LT(window.windowOpacity(), 1.0);
    ASSERT_TRUE(oriv::test::waitFor([&] { return window.fadedIn == 1; }));
    EXPECT_EQ(window.windowOpacity(), 1.0);
    ASSERT_TRUE(oriv::test::waitFor([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.fadedOut, 1);
    EXPECT_EQ(window.windowOpacity(), 0.0);
}

TEST_F(UIPlatformFadingQWindowTest, ZeroDurationsFinishAtOnce)
{
    CountingFadingQWindow window;
    window.setFadeInDuration(0);
    window.setFadeOutDuration(0);
    window.show();
    EXPECT_EQ(window.fadedIn, 1);
    EXPECT_EQ(window.windowOpacity(), 1.0);

    // Without a time-out the window stays.
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.fadedOut, 0);

    window.fadeOut();
    EXPECT_EQ(window.fadedOut, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowOpacity(), 0.0);
}

TEST_F(UIPlatformFadingQWindowTest, TimeOutStartsAfterAnInstantFadeIn)
{
    CountingFadingQWindow window;
    window.setFadeInDuration(0);
    window.setFadeOutDuration(0);
    window.setTimeOutDuration(20);
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(oriv::test::waitFor([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.fadedOut, 1);
}

TEST_F(UIPlatformFadingQWindowTest, RepeatedFadesInTheSameDirectionChangeNothing)
{
    UIPlatformFadingQWindow window(nullptr, kFadingQWindowTestFlags, false, false, false);
    window.setFadeInDuration(2000);
    window.setFadeOutDuration(2000);
    window.show();
    QPropertyAnimation* animation = fadeAnimation(window);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(oriv::test::waitFor([&] { return animation->currentTime() > 20; }));
    const int elapsed = animation->currentTime();
    window.fadeIn();
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_GE(animation->currentTime(), elapsed);
    EXPECT_EQ(animation->endValue().toDouble(), 1.0);

    // Reversing starts from where the fade-in got to, for the matching share.
    window.fadeOut();
    EXPECT_EQ(animation->endValue().toDouble(), 0.0);
    const double reached = animation->startValue().toDouble();
    EXPECT_GT(reached, 0.0);
    EXPECT_NEAR(animation->duration(), reached * 2000, 1.0);
    ASSERT_TRUE(oriv::test::waitFor([&] { return animation->currentTime() > 20; }));
    const int outElapsed = animation->currentTime();
    window.fadeOut();
    EXPECT_GE(animation->currentTime(), outElapsed);
    EXPECT_EQ(animation->endValue().toDouble(), 0.0);
    window.hide();
    EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(window.windowOpacity(), 0.0);
}

TEST_F(UIPlatformFadingQWindowTest, CancelCloseStopsAFadeOutAndRestartsTheTimeOut)
{
    CountingFadingQWindow window;
    window.setFadeInDuration(0);
    window.setFadeOutDuration(5000);
    window.setTimeOutDuration(10);
    window.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return window.windowOpacity() < 0.98; })); // fading out
    window.cancelClose();
    QPropertyAnimation* animation = fadeAnimation(window);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
    const double stoppedAt = window.windowOpacity();
    EXPECT_GT(stoppedAt, 0.0);
    EXPECT_TRUE(window.isVisible());

    // The restarted time-out fades out again; with no fade-out left it closes.
    window.setFadeOutDuration(0);
    EXPECT_EQ(window.windowOpacity(), stoppedAt);
    EXPECT_TRUE(oriv::test::waitFor([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.fadedOut, 1);
}

TEST_F(UIPlatformFadingQWindowTest, CancelCloseLeavesAFadeInRunning)
{
    CountingFadingQWindow window;
    window.setFadeInDuration(60);
    window.setFadeOutDuration(0);
    window.setTimeOutDuration(5000);
    window.show();
    window.cancelClose(); // starts the timer early; the fade-in goes on
    QPropertyAnimation* animation = fadeAnimation(window);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(oriv::test::waitFor([&] { return window.fadedIn == 1; }));
    EXPECT_EQ(window.windowOpacity(), 1.0);
    EXPECT_TRUE(window.isVisible());
    window.hide();
}

TEST_F(UIPlatformFadingQWindowTest, ShowingAShownWindowOnlyRestartsTheTimeOut)
{
    CountingFadingQWindow window;
    window.setFadeInDuration(100);
    window.setTimeOutDuration(-1);
    int requests = 0;
    signals::connection c = window.visibilityChanging.connect([&](bool, bool*) { ++requests; });
    window.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return window.fadedIn == 1; }));
    window.show();
    EXPECT_EQ(requests, 1);
    // Nothing left to fade: the fade-in takes no time.
    QPropertyAnimation* animation = fadeAnimation(window);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 0);
    EXPECT_TRUE(oriv::test::waitFor([&] { return window.fadedIn == 2; }));
    EXPECT_EQ(window.windowOpacity(), 1.0);
    c.disconnect();
    window.hide();
    EXPECT_EQ(window.windowOpacity(), 0.0);
}

} // namespace
