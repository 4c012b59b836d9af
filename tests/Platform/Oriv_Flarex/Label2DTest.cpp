// A label over a view may carry an icon before its text: the icon is read
// from a Qt resource, widens the label and leaves the text after it.

#include "common/TestSupport.h"

#include <Oriv_Flarex/Label2D.h>

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace label2dtest {

using kvon::Label2D;

TEST(Label2D, AnIconFromAResourceStandsBeforeTheTextAndAMissingOneIsNone)
{
    oriv::test::app();
    const QPixmap icon = Label2D::IconFromQtResource(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-16.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(Label2D::IconFromQtResource(QStringLiteral(":/no/such/icon.png")).isNull());

    QWidget view;
    view.resize(400, 200);
    Label2D plain(&view, QStringLiteral("Not supported"), 14.5f, 10, 20, true);
    Label2D marked(&view, icon, QStringLiteral("Not supported"), 14.5f, 10, 20, true);
    EXPECT_EQ(marked.text(), plain.text());
    EXPECT_GE(marked.width(), plain.width() + icon.width()) << "room for the icon and the whole text";
    EXPECT_GE(marked.height(), icon.height());

    // The icon is drawn at the label's left edge, where the plain label is empty.
    Label2D onlyIcon(&view, icon, QString(), 14.5f, 0, 0, true);
    EXPECT_EQ(onlyIcon.width(), icon.width());
    QImage drawn(onlyIcon.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    onlyIcon.render(&drawn);
    const QImage expected = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0, drawnOpaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(expected.pixel(x, y)) > 200) {
                ++opaque;
                drawnOpaque += qAlpha(drawn.pixel(x, (onlyIcon.height() - icon.height()) / 2 + y)) > 200;
            }
    ASSERT_GT(opaque, 0);
    EXPECT_EQ(drawnOpaque, opaque);
}

} // namespace label2dtest
