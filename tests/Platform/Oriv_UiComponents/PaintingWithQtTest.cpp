/*
 * Paints through the static functions of PaintingWithQt onto small in-memory images and judges the
 * result by reading the pixels back. The style options are built by hand with a rectangle as large
 * as the canvas, so expected positions are plain arithmetic. Each canvas is read only after its
 * painter has finished with it.
 */
#include <Oriv_UiComponents/PaintingWithQt.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>

namespace {

TEST(PaintingWithQt, DrawIconCentresTheImageInTheCellWithoutEnlargingIt)
{
    oriv::test::app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString path = dir.filePath("red.png");
    ASSERT_TRUE(red.save(path));

    QImage canvas(40, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 20);
    {
        QPainter painter(&canvas);
        kvon::PaintingWithQt::DrawIcon(&painter, option, path, false, false);
    }
    // The 8 by 8 image in the 40 by 20 cell starts at x = (40 - 8) / 2 = 16 and y = (20 - 8) / 2 =
    // 6, so it covers columns 16 to 23 and rows 6 to 13. Column 15 is the first one outside it,
    // and row 4 lies above it.
    EXPECT_EQ(canvas.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(15, 10), QColor(Qt::white)) << "8 pixels wide, centred";
    EXPECT_EQ(canvas.pixelColor(20, 4), QColor(Qt::white));

    // The copy shares its pixels with canvas until a painter opens on canvas and detaches it, so
    // it keeps the state before the missing file is drawn.
    QImage untouched = canvas;
    {
        QPainter painter(&canvas);
        kvon::PaintingWithQt::DrawIcon(&painter, option, dir.filePath("missing.png"), false, false);
    }
    EXPECT_EQ(canvas, untouched);
}

TEST(PaintingWithQt, DrawColorFillsTheCheckBoxWithTheColourAndTicksItWhenChecked)
{
    oriv::test::app();
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 20);
    const auto paint = [&](const QColor& color, bool checked) {
        QImage canvas(60, 20, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        kvon::PaintingWithQt::DrawColor(&painter, option, color, checked);
        // The painter is still in scope at the return, so it has to be ended by hand before the
        // image is handed out.
        painter.end();
        return canvas;
    };
    const auto count = [](const QImage& image, QRgb rgb) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == rgb;
        // Only exact colour matches are counted, so blended edge pixels are left out.
        return n;
    };
    const QImage off = paint(Qt::red, false);
    const QImage on = paint(Qt::red, true);
    EXPECT_GT(count(off, qRgb(255, 0, 0)), 20) << "the box is filled";
    EXPECT_LT(count(on, qRgb(255, 0, 0)), count(off, qRgb(255, 0, 0))) << "the tick covers part of it";
    QImage blank(60, 20, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    // A default QColor is invalid; checked is passed as true to show that the tick is left out
    // too.
    EXPECT_EQ(paint(QColor(), true), blank) << "no colour, nothing drawn";
}

} // namespace
