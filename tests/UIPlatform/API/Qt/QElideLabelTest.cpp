#include <UIPlatform/API/Qt/QElideLabel.h>

#include "common/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using kvon::uiplatform::qt::QElideLabel;

namespace {

// Paints the label at its current size.
void elideLabelTestPaint(QElideLabel& label)
{
    label.grab();
}

TEST(QElideLabelTest, ElidesToItsWidthAndOffersTheFullTextAsTooltip)
{
    oriv::test::app();
    const QString text = QStringLiteral("A rather long title for a small label");
    QElideLabel label(text, QStringLiteral("m_Title"));
    EXPECT_EQ(label.objectName(), QStringLiteral("m_Title"));
    label.resize(label.fontMetrics().horizontalAdvance(text) + 20, 20);
    label.show();
    elideLabelTestPaint(label);
    EXPECT_FALSE(label.isTextElided());
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.resize(40, 20);
    elideLabelTestPaint(label);
    EXPECT_TRUE(label.isTextElided());
    EXPECT_EQ(label.toolTip(), text);
    EXPECT_EQ(label.text(), text);

    // Wide again: the automatic tooltip goes away.
    label.resize(label.fontMetrics().horizontalAdvance(text) + 20, 20);
    elideLabelTestPaint(label);
    EXPECT_FALSE(label.isTextElided());
    EXPECT_TRUE(label.toolTip().isEmpty());

    // Eliding switched off: never elided.
    label.setElideMode(false);
    label.resize(40, 20);
    elideLabelTestPaint(label);
    EXPECT_FALSE(label.isTextElided());
}

TEST(QElideLabelTest, AnExplicitTooltipIsNeverReplaced)
{
    oriv::test::app();
    const QString text = QStringLiteral("Another rather long title");
    QElideLabel label(text, QString(), QStringLiteral("Mine"));
    EXPECT_EQ(label.getTooltip(), QStringLiteral("Mine"));
    label.resize(30, 20);
    label.show();
    elideLabelTestPaint(label);
    EXPECT_TRUE(label.isTextElided());
    EXPECT_EQ(label.toolTip(), QStringLiteral("Mine"));

    // Switching the automatic tooltip off and on takes over what is there.
    label.setUseAutoTooltip(false);
    label.setUseAutoTooltip(true);
    EXPECT_EQ(label.toolTip(), text);
}

TEST(QElideLabelTest, ALeftPressIsAClick)
{
    oriv::test::app();
    QElideLabel label(QStringLiteral("x"));
    QSignalSpy clicks(&label, &QElideLabel::clicked);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &left);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &right);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
