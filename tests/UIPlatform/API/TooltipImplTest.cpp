#include <UIPlatform/API/TooltipImpl.h>

#include "TipTestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

using kvon::TooltipImpl;
using oriv::test::tips::tipScreenBounds;

namespace {

class TooltipImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        tip = std::make_unique<TooltipImpl>(true);
        tip->setFadeInDuration(0);
        bounds = tipScreenBounds();
        ASSERT_GT(bounds.max.x - bounds.min.x, 300);
    }

    std::unique_ptr<TooltipImpl> tip;
    kvon::BBox<2, int> bounds;
};

TEST_F(TooltipImplTest, FormHasTheNamesTheSheetsSelect)
{
    EXPECT_EQ(tip->objectName(), QStringLiteral("Tooltip"));
    EXPECT_NE(tip->findChild<QWidget*>(QStringLiteral("m_Frame")), nullptr);
    EXPECT_EQ(tip->findChild<QLabel*>(QStringLiteral("m_Contents")), tip->getContents());
    EXPECT_TRUE(tip->windowFlags() & Qt::ToolTip);
    EXPECT_TRUE(tip->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(tip->testAttribute(Qt::WA_TranslucentBackground));
}

TEST_F(TooltipImplTest, ShowsJustBelowTheAnchorRightOfItsCentre)
{
    const QRect anchor(bounds.min.x + 100, bounds.min.y + 100, 40, 20);
    tip->showTooltip(anchor, QStringLiteral("Offset"));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getAnchor(), anchor);
    EXPECT_FALSE(tip->getContents()->wordWrap());
    EXPECT_EQ(tip->size(), tip->sizeHint());
    // Centre (119, 109): 2 right of it, half the height plus 2 below it.
    EXPECT_EQ(tip->pos(), QPoint(anchor.x() + 21, anchor.y() + 21));

    // Rich text wraps.
    tip->showTooltip(anchor, QStringLiteral("<b>Offset</b> of the line"));
    EXPECT_TRUE(tip->getContents()->wordWrap());
}

TEST_F(TooltipImplTest, NearTheBottomItGoesAboveTheAnchor)
{
    const QRect anchor(bounds.min.x + 100, bounds.max.y - 30, 40, 20);
    tip->showTooltip(anchor, QStringLiteral("Elevation"));
    const int h = tip->height();
    const int originY = anchor.center().y() + anchor.height() / 2 + 2;
    EXPECT_EQ(tip->pos(), QPoint(anchor.x() + 21, originY + 2 - h - anchor.height()));
    EXPECT_LT(tip->geometry().bottom(), anchor.center().y());
}

TEST_F(TooltipImplTest, NearTheRightEdgeItStaysOnTheScreen)
{
    const QRect anchor(bounds.max.x - 20, bounds.min.y + 100, 16, 16);
    tip->showTooltip(anchor, QStringLiteral("A tip near the edge"));
    // The box is one pixel wider than the window.
    EXPECT_EQ(tip->x() + tip->width() + 1, bounds.max.x);
    EXPECT_EQ(tip->y(), anchor.center().y() + 8 + 2);
}

TEST_F(TooltipImplTest, TooWideTextIsWrappedToAThirdOfTheScreen)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("station ");
    const QRect anchor(bounds.min.x + 10, bounds.min.y + 10, 20, 20);
    tip->showTooltip(anchor, text.trimmed());

    const int third = (bounds.max.x - bounds.min.x) / 3;
    QLabel* label = tip->getContents();
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(tip->width(), third);
    EXPECT_LE(tip->height(), 2 * (bounds.max.y - bounds.min.y) / 3);
    // All the lines fit at that width.
    ASSERT_TRUE(oriv::test::waitFor([&] { return label->width() > 0 && label->width() <= third; }));
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height());
}

TEST_F(TooltipImplTest, ClicksCloseItAndMovesOutsideTheAnchorFadeIt)
{
    tip->setFadeOutDuration(0);
    const QRect anchor(bounds.min.x + 100, bounds.min.y + 100, 40, 20);
    tip->showTooltip(anchor, QStringLiteral("Grade"));
    QWidget other;

    QMouseEvent inside(QEvent::MouseMove, QPointF(1, 1), QPointF(anchor.center()), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &inside);
    EXPECT_TRUE(tip->isVisible());

    QMouseEvent outside(QEvent::MouseMove, QPointF(1, 1), QPointF(anchor.bottomRight() + QPoint(5, 5)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &outside);
    EXPECT_FALSE(tip->isVisible());

    tip->showTooltip(anchor, QStringLiteral("Grade"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(anchor.center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &press);
    EXPECT_FALSE(tip->isVisible());
}

} // namespace
