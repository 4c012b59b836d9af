#include <UIPlatform/API/Qt/UIPlatformShadedQWidget.h>

#include <UIPlatform/Qt/QtGraphicsGlowEffect.h>

#include "common/TestSupport.h"

#include <QGraphicsOpacityEffect>
#include <QVariant>

#include <gtest/gtest.h>

using kvon::uiplatform::qt::UIPlatformShadedQWidget;

namespace {

class UIPlatformShadedQWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    static QMargins shadedGlowMargins(const QWidget& w)
    {
        return QMargins(w.property("glowMarginLeft").toInt(), w.property("glowMarginTop").toInt(),
                        w.property("glowMarginRight").toInt(), w.property("glowMarginBottom").toInt());
    }
};

TEST_F(UIPlatformShadedQWidgetTest, WithoutGlowWritesThereIsNoEffectAndReadsAreEmpty)
{
    UIPlatformShadedQWidget widget;
    widget.setProperty("glowInside", false); // only the flag
    EXPECT_EQ(widget.graphicsEffect(), nullptr);
    EXPECT_EQ(shadedGlowMargins(widget), QMargins());
    EXPECT_EQ(widget.property("glowMargin").toInt(), 0);
    EXPECT_EQ(widget.property("blurRadius").toDouble(), 0.0);
    EXPECT_FALSE(widget.property("glowColor").value<QColor>().isValid());
    EXPECT_FALSE(widget.property("glowInside").toBool());
}

TEST_F(UIPlatformShadedQWidgetTest, MarginWritesMakeTheEffectAndKeepChildrenInsideTheGlow)
{
    UIPlatformShadedQWidget widget;
    ASSERT_TRUE(widget.setProperty("glowMargin", 10));
    auto* effect = dynamic_cast<kvon::QtGraphicsGlowEffect*>(widget.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), &widget);
    EXPECT_EQ(shadedGlowMargins(widget), QMargins(10, 10, 10, 10));
    EXPECT_EQ(widget.property("glowMargin").toInt(), 10);
    EXPECT_EQ(widget.contentsMargins(), QMargins(10, 10, 10, 10));
    // A fresh effect has its default colour.
    EXPECT_EQ(widget.property("glowColor").value<QColor>(), QColor(160, 160, 160, 255));

    widget.setProperty("glowMarginTop", 4);
    EXPECT_EQ(shadedGlowMargins(widget), QMargins(10, 4, 10, 10));
    EXPECT_EQ(widget.contentsMargins(), QMargins(10, 4, 10, 10));

    // A negative margin is kept but leaves no room.
    widget.setProperty("glowMarginLeft", -5);
    EXPECT_EQ(widget.property("glowMarginLeft").toInt(), -5);
    EXPECT_EQ(widget.property("glowMargin").toInt(), -5);
    EXPECT_EQ(widget.contentsMargins(), QMargins(0, 4, 10, 10));
    EXPECT_EQ(effect->contentsMargins(), QMargins(0, 4, 10, 10));
    EXPECT_EQ(widget.graphicsEffect(), effect);
}

TEST_F(UIPlatformShadedQWidgetTest, BlurAndColourAreStoredWithoutTouchingMargins)
{
    UIPlatformShadedQWidget widget;
    widget.setProperty("blurRadius", 7.5);
    widget.setProperty("glowColor", QColor(10, 20, 30, 40));
    ASSERT_NE(widget.graphicsEffect(), nullptr);
    EXPECT_DOUBLE_EQ(widget.property("blurRadius").toDouble(), 7.5);
    EXPECT_EQ(widget.property("glowColor").value<QColor>(), QColor(10, 20, 30, 40));
    EXPECT_EQ(widget.contentsMargins(), QMargins());
}

TEST_F(UIPlatformShadedQWidgetTest, InsideFlagCountsOnlyBeforeTheEffectExists)
{
    const QRectF source(0, 0, 20, 10);

    UIPlatformShadedQWidget inside; // true by default: the glow stays in the widget
    inside.setProperty("glowMargin", 3);
    auto* insideEffect = dynamic_cast<kvon::QtGraphicsGlowEffect*>(inside.graphicsEffect());
    ASSERT_NE(insideEffect, nullptr);
    EXPECT_EQ(insideEffect->boundingRectFor(source), source);
    inside.setProperty("glowInside", false);
    EXPECT_EQ(inside.graphicsEffect(), insideEffect);
    EXPECT_EQ(insideEffect->boundingRectFor(source), source);

    UIPlatformShadedQWidget outside;
    outside.setProperty("glowInside", false);
    outside.setProperty("glowMargin", 3);
    auto* outsideEffect = dynamic_cast<kvon::QtGraphicsGlowEffect*>(outside.graphicsEffect());
    ASSERT_NE(outsideEffect, nullptr);
    EXPECT_EQ(outsideEffect->boundingRectFor(source), QRectF(-3, -3, 26, 16));
}

TEST_F(UIPlatformShadedQWidgetTest, StyleSheetPropertiesReachTheGlow)
{
    UIPlatformShadedQWidget widget;
    widget.setStyleSheet(QStringLiteral(
        "QWidget { qproperty-glowMargin: 6; qproperty-glowMarginBottom: 9; "
        "qproperty-blurRadius: 4.5; }"));
    widget.ensurePolished();
    EXPECT_EQ(shadedGlowMargins(widget), QMargins(6, 6, 6, 9));
    EXPECT_DOUBLE_EQ(widget.blurRadius(), 4.5);
    EXPECT_EQ(widget.contentsMargins(), QMargins(6, 6, 6, 9));
}

TEST_F(UIPlatformShadedQWidgetTest, AnEffectReplacedByAnotherReadsAsNoGlow)
{
    UIPlatformShadedQWidget widget;
    widget.setProperty("glowMargin", 5);
    widget.setProperty("blurRadius", 2.0);
    widget.setGraphicsEffect(new QGraphicsOpacityEffect); // deletes the glow
    EXPECT_EQ(widget.glowMarginLeft(), 0);
    EXPECT_EQ(widget.blurRadius(), 0.0);

    // The next write makes a fresh glow with default values.
    widget.setProperty("glowMarginTop", 2);
    ASSERT_NE(dynamic_cast<kvon::QtGraphicsGlowEffect*>(widget.graphicsEffect()), nullptr);
    EXPECT_EQ(shadedGlowMargins(widget), QMargins(0, 2, 0, 0));
    EXPECT_EQ(widget.blurRadius(), 0.0);
}

} // namespace
