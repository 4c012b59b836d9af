#include <UIPlatform/API/Qt/UIPlatformFadingEffect.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::qt::UIPlatformFadingEffect;

namespace {

class UIPlatformFadingEffectTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    static double childOpacity(QWidget& child)
    {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child.graphicsEffect());
        return effect ? effect->opacity() : -1.0;
    }
};

TEST_F(UIPlatformFadingEffectTest, ChildWidgetFadesThroughAnOpacityEffect)
{
    QWidget window;
    auto* child = new QWidget(&window);
    window.show();
    UIPlatformFadingEffect fading(child);
    EXPECT_EQ(childOpacity(*child), 0.0);
    EXPECT_EQ(window.windowOpacity(), 1.0);
    fading.setFadeInDuration(30);
    fading.setFadeOutDuration(30);
    fading.setTimeOutDuration(20);

    child->hide();
    fading.setVisible(true);
    EXPECT_TRUE(child->isVisible());
    ASSERT_TRUE(oriv::test::waitFor([&] { return childOpacity(*child) == 1.0; }));
    // Time-out, fade-out, and the effect closes the child.
    ASSERT_TRUE(oriv::test::waitFor([&] { return !child->isVisible(); }));
    EXPECT_EQ(childOpacity(*child), 0.0);
}

TEST_F(UIPlatformFadingEffectTest, WindowFadesThroughItsWindowOpacity)
{
    QWidget window;
    UIPlatformFadingEffect fading(&window);
    EXPECT_EQ(window.windowOpacity(), 0.0);
    EXPECT_EQ(window.graphicsEffect(), nullptr);
    fading.setFadeInDuration(0);
    fading.setVisible(true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowOpacity(), 1.0);

    fading.setVisible(false);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowOpacity(), 0.0);
}

TEST_F(UIPlatformFadingEffectTest, HidingStopsFadeAndTimeOut)
{
    QWidget window;
    UIPlatformFadingEffect fading(&window);
    fading.setFadeInDuration(5000);
    fading.setVisible(true);
    auto* animation = window.findChild<QPropertyAnimation*>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    fading.setVisible(false);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(window.windowOpacity(), 0.0);

    // A time-out stopped by hiding never closes the widget shown again later.
    fading.setFadeInDuration(0);
    fading.setTimeOutDuration(10);
    fading.setVisible(true);
    fading.setVisible(false);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(oriv::test::waitFor([&] { return !window.isVisible(); }, std::chrono::milliseconds(60)));
}

TEST_F(UIPlatformFadingEffectTest, FadeOutTakesTheShareOfItsDurationStillToGo)
{
    QWidget window;
    UIPlatformFadingEffect fading(&window);
    fading.setFadeInDuration(0);
    fading.setVisible(true);
    auto* animation = window.findChild<QPropertyAnimation*>();
    ASSERT_NE(animation, nullptr);

    fading.setFadeOutDuration(400);
    fading.fadeOut();
    EXPECT_EQ(animation->duration(), 400);
    fading.cancelClose(); // stopped at full opacity
    window.setWindowOpacity(0.5);
    fading.setFadeOutDuration(1000);
    fading.fadeOut();
    EXPECT_NEAR(animation->duration(), 500, 3);
    fading.setFadeInDuration(400);
    fading.fadeIn();
    EXPECT_NEAR(animation->duration(), 200, 3);
    EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::OutQuad);
    fading.setVisible(false);
}

TEST_F(UIPlatformFadingEffectTest, EffectAndWidgetMayGoInEitherOrder)
{
    {
        QWidget window;
        auto fading = std::make_unique<UIPlatformFadingEffect>(&window);
        fading->setTimeOutDuration(10);
        fading->setFadeInDuration(0);
        fading->setVisible(true);
        fading.reset(); // takes its animation and timer along
        EXPECT_EQ(window.findChild<QPropertyAnimation*>(), nullptr);
        EXPECT_FALSE(oriv::test::waitFor([&] { return !window.isVisible(); }, std::chrono::milliseconds(50)));
    }
    {
        auto window = std::make_unique<QWidget>();
        UIPlatformFadingEffect fading(window.get());
        fading.setFadeInDuration(1000);
        fading.setVisible(true);
        window.reset();
        // Nothing left to fade: every operation does nothing.
        fading.fadeIn();
        fading.fadeOut();
        fading.cancelClose();
        fading.setVisible(true);
        fading.setVisible(false);
    }
}

} // namespace
