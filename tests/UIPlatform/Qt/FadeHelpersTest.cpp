/*
 * These tests check the fade helpers, which animate a graphics effect on child widgets but the
 * window's own opacity on top-level ones, and the scroll bar fading built on the same effect.
 * Animations are inspected for their target, values and duration or state, without waiting for
 * them to run.
 */
#include <UIPlatform/Qt/FadeHelpers.h>
#include <UIPlatform/Qt/ScrollbarHelper.h>

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>


class FadeHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
};

TEST_F(FadeHelpersTest, SetOpacityReplacesOtherEffectOnChild)
{
    QWidget window;
    auto* child = new QWidget(&window);
    // The widget owns its effect and deletes it when another is set, so the shadow is gone after
    // the next call and must not be kept in a pointer.
    child->setGraphicsEffect(new QGraphicsDropShadowEffect);
    kvon::setOpacity(*child, 0.5);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    EXPECT_EQ(&kvon::getOpacityEffect(*child), effect); // reused, not replaced

    kvon::setOpacity(window, 0.75);
    EXPECT_EQ(window.graphicsEffect(), nullptr);
    EXPECT_NEAR(window.windowOpacity(), 0.75, 0.01);
}

TEST_F(FadeHelpersTest, FadeDurationsArePartOfTheFullDuration)
{
    QWidget window;
    auto* child = new QWidget(&window);
    kvon::setOpacity(*child, 0.25);

    QPropertyAnimation animation;
    // Fading in from 0.25 has 0.75 of the way left, so it takes 0.75 * 300 = 225 ms. With -1 as
    // the last argument the 300 applies.
    kvon::animateFadeInOut(*child, animation, true, 300, QEasingCurve::OutQuad, -1);
    EXPECT_EQ(animation.targetObject(), child->graphicsEffect());
    EXPECT_EQ(animation.propertyName(), QByteArray("opacity"));
    EXPECT_EQ(animation.duration(), 225);
    EXPECT_DOUBLE_EQ(animation.startValue().toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(animation.endValue().toDouble(), 1.0);
    EXPECT_EQ(animation.easingCurve().type(), QEasingCurve::OutQuad);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);

    // Fading out from 0.25 covers a quarter of the range: 0.25 * 300 = 75 ms.
    kvon::animateFadeInOut(*child, animation, false, 300, QEasingCurve::Linear, -1);
    EXPECT_EQ(animation.duration(), 75);
    EXPECT_DOUBLE_EQ(animation.endValue().toDouble(), 0.0);
    // A last argument other than -1 replaces the 300 when fading out: 0.25 * 1000 = 250 ms.
    kvon::animateFadeInOut(*child, animation, false, 300, QEasingCurve::Linear, 1000);
    EXPECT_EQ(animation.duration(), 250);

    window.setWindowOpacity(0.5);
    kvon::animateFadeInOut(window, animation, true, 300, QEasingCurve::OutQuad);
    EXPECT_EQ(animation.targetObject(), &window);
    EXPECT_EQ(animation.propertyName(), QByteArray("windowOpacity"));
    EXPECT_NEAR(animation.duration(), 150, 2); // window opacity is stored with 8-bit precision
}

TEST_F(FadeHelpersTest, ScrollbarsFadeOnEnterAndLeave)
{
    QScrollArea area;
    kvon::animateScrollbars(&area, nullptr);
    // The helper is a direct child of the scroll area, which therefore owns it, and exactly one is
    // expected per call.
    const auto helpers = area.findChildren<kvon::ScrollbarHelper*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(helpers.size(), 1);
    auto* group = helpers.front()->findChild<QParallelAnimationGroup*>();
    ASSERT_NE(group, nullptr);

    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(area.verticalScrollBar()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // The bars start out fully transparent, before the pointer has entered.
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.0);
    ASSERT_NE(qobject_cast<QGraphicsOpacityEffect*>(area.horizontalScrollBar()->graphicsEffect()), nullptr);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&area, &enter);
    EXPECT_EQ(group->state(), QAbstractAnimation::Running);
    EXPECT_EQ(group->direction(), QAbstractAnimation::Forward);

    // The leave event arrives while the fade-in is still running, so the same group is turned
    // round in mid-course instead of a second one being started.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&area, &leave);
    EXPECT_EQ(group->state(), QAbstractAnimation::Running);
    EXPECT_EQ(group->direction(), QAbstractAnimation::Backward);
}
