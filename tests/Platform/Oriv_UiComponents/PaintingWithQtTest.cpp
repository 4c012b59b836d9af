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
    EXPECT_EQ(canvas.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(15, 10), QColor(Qt::white)) << "8 pixels wide, centred";
    EXPECT_EQ(canvas.pixelColor(20, 4), QColor(Qt::white));

    QImage untouched = canvas;
    {
        QPainter painter(&canvas);
        kvon::PaintingWithQt::DrawIcon(&painter, option, dir.filePath("missing.png"), false, false);
    }
    EXPECT_EQ(canvas, untouched);
}

} // namespace
