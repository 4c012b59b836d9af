/*
 * Checks that QtGraphicsGlowEffect widens an item's bounding rectangle by its margins and paints a
 * coloured halo beneath the source. The rectangles are asked for directly, while the painting is
 * judged by single pixels of a small rendered scene.
 */
#include <UIPlatform/Qt/QtGraphicsGlowEffect.h>

#include "common/TestSupport.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using kvon::QtGraphicsGlowEffect;

namespace {

// Renders a red 20 x 20 square at (20, 20) through the effect into a 60 x 60 image.
QImage glowTestRender(QtGraphicsGlowEffect* effect)
{
    QPixmap square(20, 20);
    square.fill(Qt::red);
    QGraphicsScene scene(0, 0, 60, 60);
    auto* item = scene.addPixmap(square);
    item->setPos(20, 20);
    // The item takes ownership of the effect and the scene owns the item, so the effect is deleted
    // on return and the caller must not use it again.
    item->setGraphicsEffect(effect);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 60, 60), QRectF(0, 0, 60, 60));
    painter.end();
    return image;
}

} // namespace

TEST(QtGraphicsGlowEffectTest, MarginsAndBoundingRect)
{
    oriv::test::app();
    QtGraphicsGlowEffect effect;
    const QRectF source(0, 0, 100, 50);
    EXPECT_EQ(effect.boundingRectFor(source), source);

    effect.setMargins(QMargins(8, 8, 8, 8));
    // Both sides count: 100 + 8 + 8 = 116 and 50 + 8 + 8 = 66.
    EXPECT_EQ(effect.boundingRectFor(source), QRectF(-8, -8, 116, 66));
    EXPECT_EQ(effect.contentsMargins(), QMargins(8, 8, 8, 8));

    effect.setMargins(QMargins(-4, 6, 0, -2)); // negative margins crop, they do not grow
    EXPECT_EQ(effect.contentsMargins(), QMargins(0, 6, 0, 0));
    EXPECT_EQ(effect.boundingRectFor(source), QRectF(0, -6, 100, 56));

    // With true as second argument the bounding rectangle stays that of the source, whatever the
    // margins.
    QtGraphicsGlowEffect keeping(nullptr, true);
    keeping.setMargins(QMargins(8, 8, 8, 8));
    EXPECT_EQ(keeping.boundingRectFor(source), source);
}

TEST(QtGraphicsGlowEffectTest, DrawsSourceAndGlowAroundIt)
{
    oriv::test::app();
    const QImage plain = glowTestRender(new QtGraphicsGlowEffect);
    EXPECT_EQ(plain.pixelColor(30, 30), QColor(Qt::red));
    // The square starts at x = 20, so this pixel lies 3 to its left.
    EXPECT_EQ(plain.pixelColor(17, 30).alpha(), 0); // no margins: nothing outside

    auto* glow = new QtGraphicsGlowEffect;
    glow->setMargins(QMargins(8, 8, 8, 8));
    glow->setBlurRadius(4);
    glow->setColor(QColor(0, 0, 255));
    const QImage glowing = glowTestRender(glow);
    EXPECT_EQ(glowing.pixelColor(30, 30), QColor(Qt::red)); // the source on top
    // This is 2 pixels outside the square and within the margin of 8. No red there means the halo
    // takes the glow colour, not the source's.
    const QColor halo = glowing.pixelColor(18, 30);
    EXPECT_GT(halo.alpha(), 0);
    EXPECT_GT(halo.blue(), 0);
    EXPECT_EQ(halo.red(), 0);
    // The margins end at 20 - 8 = 12.
    EXPECT_EQ(glowing.pixelColor(5, 5).alpha(), 0); // beyond the margins
}
