// The eliding push button: padding worth the bold text's extra width,
// recomputed once at the style change after a text setting, the elided
// text and its automatic tooltip (a caller's tooltip left alone), and the
// hover state for the style sheets.

#include <UIPlatform/API/Qt/QElidePushButton.h>

#include "common/TestSupport.h"

#include <QFontMetrics>
#include <QHoverEvent>
#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

using kvon::uiplatform::qt::QElidePushButton;

namespace {

// The spaces on each side of `padded` around `plain`, or -1 when they differ.
int paddingOf(const QString& padded, const QString& plain)
{
    const int at = padded.indexOf(plain);
    if (at < 0 || padded.size() - plain.size() - at != at || padded.left(at).trimmed().size() != 0)
        return -1;
    return at;
}

int boldGain(const QFont& font, const QString& text)
{
    QFont bold = font;
    bold.setWeight(75);
    return QFontMetrics(bold).horizontalAdvance(text) - QFontMetrics(font).horizontalAdvance(text);
}

TEST(QElidePushButtonTest, PaddingHoldsTheBoldTextAndIsRedoneOncePerTextSetting)
{
    oriv::test::app();
    const QString plain = QStringLiteral("Open Model Wide");
    QElidePushButton button(plain);
    ASSERT_GT(boldGain(button.font(), plain), 0) << "this font has no wider bold face";
    EXPECT_EQ(button.plainText(), plain);
    const int spaces = paddingOf(button.text(), plain);
    ASSERT_GT(spaces, 0) << button.text().toStdString();
    // Half the gain on each side, rounded up to whole spaces.
    const int space = QFontMetrics(button.font()).horizontalAdvance(QLatin1Char(' '));
    EXPECT_GE(2 * spaces * space, boldGain(button.font(), plain));
    EXPECT_LT(2 * (spaces - 1) * space, boldGain(button.font(), plain));

    // Off and on again: padded once, not twice.
    button.setElideMode(false);
    button.setElideMode(true);
    EXPECT_EQ(paddingOf(button.text(), plain), spaces);

    // Qt applies a sheet's font before the style change only to a polished widget.
    button.ensurePolished();
    // The first style change after the text was set measures with the font then in force (bold: no gain) ...
    button.setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    EXPECT_EQ(button.text(), plain);
    // ... a later one leaves the text alone ...
    button.setStyleSheet(QString());
    EXPECT_EQ(button.text(), plain);
    // ... until the text is set again.
    button.setText(plain);
    EXPECT_EQ(paddingOf(button.text(), plain), spaces);

    button.setText(QString());
    EXPECT_EQ(button.text(), QString());
}

TEST(QElidePushButtonTest, ElidedTextOffersItsFullTextUnlessTheCallerSetATooltip)
{
    oriv::test::app();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    QElidePushButton button(QIcon(pixmap), QStringLiteral("A long caption that cannot fit"));
    button.setIconSize(QSize(16, 16));
    const int textWidth = button.fontMetrics().horizontalAdvance(button.text());

    // Room for the text but not for the text beside the icon.
    button.resize(textWidth + 14, 30);
    button.grab();
    EXPECT_TRUE(button.isTextElided());
    EXPECT_EQ(button.toolTip(), button.text());

    button.resize(textWidth + 200, 30);
    button.grab();
    EXPECT_FALSE(button.isTextElided());
    EXPECT_EQ(button.toolTip(), QString());

    button.setToolTip(QStringLiteral("mine"));
    button.resize(40, 30);
    button.grab();
    EXPECT_TRUE(button.isTextElided());
    EXPECT_EQ(button.toolTip(), QStringLiteral("mine")) << "a caller's tooltip is never replaced";

    // Off and on again takes the tooltip present over.
    button.setUseAutoTooltip(false);
    button.setUseAutoTooltip(true);
    EXPECT_EQ(button.toolTip(), button.text());
}

TEST(QElidePushButtonTest, HoverIsAStyleSheetState)
{
    oriv::test::app();
    QElidePushButton button(QStringLiteral("Hover"));
    button.show();
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.property("isHovered").toBool());
    button.hide();
    EXPECT_FALSE(button.property("isHovered").toBool()) << "hidden while hovered";
    button.show();
    QCoreApplication::sendEvent(&button, &enter);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.property("isHovered").toBool());
}

// The hover state reaches the look, not only the property; a hide that
// changes nothing leaves the look alone.
TEST(QElidePushButtonTest, HoverStateRestylesTheButton)
{
    oriv::test::app();
    QElidePushButton button(QStringLiteral("Hover"));
    button.setStyleSheet(QStringLiteral(
        "QPushButton { color: #0000ff; } QPushButton[isHovered=\"true\"] { color: #ff0000; }"));
    button.show();
    const QColor red(255, 0, 0), blue(0, 0, 255);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), blue);
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), red);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), blue);
    button.hide();
    EXPECT_FALSE(button.property("isHovered").toBool());
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), blue);
}

} // namespace
