#include <UIPlatform/API/HelpTipImpl.h>

#include "TipTestSupport.h"
#include "UiTestWidgets.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using kvon::HelpTipImpl;
using oriv::test::TestInput;
using oriv::test::tips::findTip;
using oriv::test::tips::tipScreenBounds;

namespace {

class HelpTipImplTest : public oriv::test::tips::TipTest {
protected:
    HelpTipImpl* helpTip() const { return findTip<HelpTipImpl>("HelpTip"); }

    // The point the arrow points at: the tip's right edge and the arrow's centre.
    static QPoint arrowPoint(HelpTipImpl* tip)
    {
        auto* arrow = tip->findChild<QPushButton*>(QStringLiteral("m_rightAnchor"));
        auto* positioner = tip->findChild<QPushButton*>(QStringLiteral("m_rightPositioner"));
        return QPoint(tip->x() + tip->width(), tip->y() + positioner->height() + arrow->height() / 2);
    }
};

TEST_F(HelpTipImplTest, HostsTheWidgetLeftOfThePoint)
{
    auto content = std::make_unique<TestInput>("help", "Lane width");
    QPointer<QWidget> hosted = content->getQWidget();
    // Taller than the arrow column, so that the content sets the height.
    hosted->setFixedHeight(150);
    const QPoint point(500, 300);
    manager().showHelpTip(point, QRect(500, 290, 40, 20), std::move(content));

    HelpTipImpl* tip = helpTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    auto* frame = tip->findChild<QFrame*>(QStringLiteral("m_contentFrame"));
    ASSERT_FALSE(hosted.isNull());
    EXPECT_EQ(hosted->parentWidget(), frame);
    EXPECT_EQ(tip->getAnchor(), QRect(500, 290, 40, 20));
    EXPECT_EQ(tip->findChild<QPushButton*>(QStringLiteral("m_rightPositioner"))->height(),
              150 / 3);
    EXPECT_EQ(arrowPoint(tip), point);

    // Growing keeps the arrow at the point.
    tip->resize(tip->width() + 30, tip->height() + 10);
    EXPECT_EQ(arrowPoint(tip), point);

    // Hiding destroys the hosted widget.
    manager().hideHelpTip();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(hosted.isNull());
    EXPECT_EQ(tip->getContent(), nullptr);
}

TEST_F(HelpTipImplTest, NewContentReplacesTheOldAndNullKeepsIt)
{
    auto first = std::make_unique<TestInput>("first");
    QPointer<QWidget> firstWidget = first->getQWidget();
    manager().showHelpTip(QPoint(400, 300), QRect(), std::move(first));
    auto second = std::make_unique<TestInput>("second");
    const kvon::uiplatform::widget::Widget* secondObject = second.get();
    manager().showHelpTip(QPoint(400, 300), QRect(), std::move(second));
    EXPECT_TRUE(firstWidget.isNull());
    EXPECT_EQ(helpTip()->getContent(), secondObject);

    manager().showHelpTip(QPoint(420, 310), QRect(), nullptr);
    EXPECT_EQ(helpTip()->getContent(), secondObject);
    EXPECT_EQ(arrowPoint(helpTip()), QPoint(420, 310));
}

TEST_F(HelpTipImplTest, APointOffTheScreenIsBroughtOnIt)
{
    const kvon::BBox<2, int> bounds = tipScreenBounds();
    manager().showHelpTip(QPoint(bounds.max.x + 500, bounds.min.y - 500), QRect(),
                          std::make_unique<TestInput>("help"));
    EXPECT_EQ(arrowPoint(helpTip()), QPoint(bounds.max.x, bounds.min.y));
}

TEST_F(HelpTipImplTest, ShutdownWhileShownDestroysTheContentFirst)
{
    auto content = std::make_unique<TestInput>("help");
    QPointer<QWidget> hosted = content->getQWidget();
    manager().showHelpTip(QPoint(400, 300), QRect(), std::move(content));
    kvon::uiplatform::service::UITooltipManager::Shutdown();
    EXPECT_TRUE(hosted.isNull());
    EXPECT_EQ(helpTip(), nullptr);
}

} // namespace
