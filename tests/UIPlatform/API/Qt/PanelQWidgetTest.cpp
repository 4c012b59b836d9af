#include <UIPlatform/API/Qt/PanelQWidget.h>

#include "UIPlatform/API/PanelTestSupport.h"
#include "UIPlatform/API/UiTestWidgets.h"

#include <UIPlatform/API/CoordUtils.h>
#include <UIPlatform/API/Qt/SectionQWidget.h>
#include <UIPlatform/API/Qt/UIPlatformQWindow.h>
#include <UIPlatform/API/Screen.h>
#include <UIPlatform/API/VirtualDesktop.h>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kvon::PanelQWidget;
using oriv::test::panels::sendMouse;

namespace {

class PanelQWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        kvon::MainThreadImpl::Initialize();
    }

    static QPushButton* button(const PanelQWidget& widget, const char* name)
    {
        return widget.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QFrame* frame(const PanelQWidget& widget, const char* name)
    {
        return widget.findChild<QFrame*>(QString::fromLatin1(name));
    }
    // A dynamic property as the style sheets see it: invalid when removed.
    static QVariant prop(const PanelQWidget& widget, const char* frameName, const char* property)
    {
        return frame(widget, frameName)->property(property);
    }
};

TEST_F(PanelQWidgetTest, TitleBarButtonsAreExclusive)
{
    PanelQWidget widget;
    EXPECT_EQ(widget.findChild<QLabel*>(QStringLiteral("m_PanelTitle"))->text(), QStringLiteral("m_PanelTitle"));
    // Nothing is on screen before the panel shows.
    widget.enableCloseButton(true);
    EXPECT_FALSE(widget.isCloseButtonEnabled());

    widget.setVisible(true);
    ASSERT_TRUE(widget.panelWindow()->isVisible());
    EXPECT_TRUE(widget.isCloseButtonEnabled());
    EXPECT_FALSE(widget.isCollapseButtonEnabled());
    EXPECT_FALSE(widget.isEnableButtonEnabled());

    widget.enableEnableButton(true);
    EXPECT_TRUE(widget.isEnableButtonEnabled());
    EXPECT_FALSE(widget.isCloseButtonEnabled());
    EXPECT_FALSE(widget.isCollapseButtonEnabled());
    widget.enableEnableButton(false);
    EXPECT_FALSE(widget.isEnableButtonEnabled());
    EXPECT_FALSE(widget.isCloseButtonEnabled());
    EXPECT_FALSE(widget.isCollapseButtonEnabled());

    // Only user clicks on the enable button are reported.
    widget.enableEnableButton(true);
    std::vector<bool> clicks;
    widget.enableButtonClicked.connect([&](bool checked) { clicks.push_back(checked); });
    widget.setEnableButtonChecked(true);
    EXPECT_TRUE(widget.isEnableButtonChecked());
    button(widget, "m_PanelEnableButton")->click();
    EXPECT_EQ(clicks, std::vector<bool>{false});
}

TEST_F(PanelQWidgetTest, CollapsingIsRequestedThenApplied)
{
    PanelQWidget widget;
    auto* content = new QWidget;
    widget.getChildrenVerticalLayout()->addWidget(content);
    widget.setBottomCapVisible(true);
    widget.enableCollapseButton(true);
    std::vector<bool> requests;
    widget.collapseRequested.connect([&](bool collapsed) { requests.push_back(collapsed); });

    button(widget, "m_PanelCollapseButton")->click();
    EXPECT_EQ(requests, std::vector<bool>{true});
    EXPECT_FALSE(widget.isCollapsed());
    EXPECT_FALSE(content->isHidden());

    widget.setCollapsed(true);
    EXPECT_TRUE(content->isHidden());
    EXPECT_FALSE(widget.getBottomCapVisible());
    EXPECT_FALSE(frame(widget, "m_topCap")->isHidden());
    EXPECT_TRUE(prop(widget, "m_topCap", "isCollapsed").toBool());

    widget.setCollapsed(false);
    EXPECT_FALSE(content->isHidden());
    EXPECT_TRUE(widget.getBottomCapVisible());
    widget.setBottomCapVisible(false);
    widget.setCollapsed(true);
    widget.setCollapsed(false);
    EXPECT_FALSE(widget.getBottomCapVisible());
}

TEST_F(PanelQWidgetTest, StackStateLook)
{
    struct Case {
        bool inStack, inMiniStack, first, last, hosted;
        QVariant topFlatTop, topFlatBottom, bottomFlatBottom;
        bool lastSectionCounts;
    };
    const QVariant removed;
    const Case cases[] = {
        {false, false, false, false, false, removed, true, removed, true},
        {true, false, true, true, true, true, false, true, false},
        {true, true, true, false, false, removed, false, true, false},
    };
    for (const Case& c : cases) {
        PanelQWidget widget;
        QWidget host;
        auto* section = new kvon::SectionQWidget(nullptr);
        widget.getChildrenVerticalLayout()->addWidget(section);
        if (c.hosted)
            widget.setParent(&host);
        std::vector<bool> told;
        widget.stackStateChanged.connect(
            [&](bool s, bool g, bool f, bool l) { told = {s, g, f, l}; });
        widget.notifyStackStateChanged(c.inStack, c.inMiniStack, c.first, c.last);
        const int row = static_cast<int>(&c - cases);
        EXPECT_EQ(prop(widget, "m_topCap", "flatTop"), c.topFlatTop) << row;
        EXPECT_EQ(prop(widget, "m_topCap", "flatBottom").toBool(), c.topFlatBottom.toBool()) << row;
        EXPECT_EQ(prop(widget, "m_bottomCap", "flatBottom"), c.bottomFlatBottom) << row;
        EXPECT_EQ(widget.isLastSection(section), c.lastSectionCounts)
            << row;
        ASSERT_EQ(told.size(), 4u) << row;
        EXPECT_EQ(told[0], c.inStack) << row;
        if (!c.inStack) {
            EXPECT_EQ(widget.minimumWidth(), widget.maximumWidth()) << "a floating panel keeps its width";
        }
        widget.setParent(nullptr);
    }
}

TEST_F(PanelQWidgetTest, HoldingTheTitleBarStillStartsADragAndMovingFirstOnlyWhereMovingIsAllowed)
{
    // A short hold time keeps the waits below short; the widget reads it when made.
    const int defaultHoldTime = QApplication::startDragTime();
    QApplication::setStartDragTime(100);
    struct RestoreHoldTime {
        int time;
        ~RestoreHoldTime() { QApplication::setStartDragTime(time); }
    } restoreHoldTime{defaultHoldTime};
    PanelQWidget widget;
    widget.panelWindow()->move(300, 200);
    widget.setVisible(true);
    int drags = 0;
    widget.dragStarted.connect([&] { ++drags; });
    const int holdTime = QApplication::startDragTime();

    // Holding still starts a drag whether or not moving is enabled.
    for (const bool moving : {true, false}) {
        SCOPED_TRACE(moving ? "moving enabled" : "moving disabled");
        widget.enableMoving(moving);
        const int before = drags;
        sendMouse(&widget, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
        ASSERT_TRUE(oriv::test::waitFor([&] { return widget.isBeingDragged(); }));
        EXPECT_EQ(drags, before + 1);
        EXPECT_EQ(widget.getOffset(), QPoint(20, 5)) << "a floating panel of no group is not nudged";
        sendMouse(&widget, QEvent::MouseButtonRelease, QPoint(20, 5), Qt::NoButton);
        EXPECT_FALSE(widget.isBeingDragged());
    }

    // A move first stops the timer; with moving disabled no drag starts then.
    widget.enableMoving(false);
    const int before = drags;
    sendMouse(&widget, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    sendMouse(&widget, QEvent::MouseMove, QPoint(30, 5), Qt::LeftButton);
    QTest::qWait(holdTime + 200);
    EXPECT_FALSE(widget.isBeingDragged());
    EXPECT_EQ(drags, before);
    sendMouse(&widget, QEvent::MouseButtonRelease, QPoint(30, 5), Qt::NoButton);
}

TEST_F(PanelQWidgetTest, ADragMovesTheWindowWithTheGrip)
{
    PanelQWidget widget;
    widget.panelWindow()->move(300, 200);
    widget.setVisible(true);
    std::vector<QPoint> ends;
    widget.dragEnded.connect([&](const QPoint& at) { ends.push_back(at); });
    oriv::test::panels::dragPanelWindowTo(&widget, QPoint(350, 260));
    EXPECT_EQ(widget.panelWindow()->pos(), QPoint(350, 260));
    EXPECT_EQ(ends, std::vector<QPoint>{QPoint(370, 265)});
    EXPECT_FALSE(widget.isBeingDragged());
}

TEST_F(PanelQWidgetTest, KeysAndClosing)
{
    PanelQWidget widget;
    int enter = 0, escape = 0, closing = 0;
    widget.enterPressed.connect([&] { ++enter; });
    widget.escapePressed.connect([&] { ++escape; });
    widget.closing.connect([&] { ++closing; });
    for (int key : {Qt::Key_Enter, Qt::Key_Return, Qt::Key_Escape, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
    }
    EXPECT_EQ(enter, 2);
    EXPECT_EQ(escape, 1);

    // A floating panel closes its window.
    widget.setVisible(true);
    button(widget, "m_PanelCloseButton")->click();
    EXPECT_EQ(closing, 1);
    EXPECT_FALSE(widget.panelWindow()->isVisible());

    // A hosted one closes itself.
    QWidget host;
    widget.setParent(&host);
    host.show();
    widget.show();
    button(widget, "m_PanelCloseButton")->click();
    EXPECT_EQ(closing, 2);
    EXPECT_FALSE(widget.isVisible());
    widget.setParent(nullptr);
}

TEST_F(PanelQWidgetTest, AHostedRefusalKeepsTheWidgetAsItIs)
{
    PanelQWidget widget;
    QWidget host;
    widget.setParent(&host);
    host.show();
    widget.QWidget::setVisible(true);
    widget.visibilityRequested.connect([](bool visible, bool* refused) {
        if (!visible)
            *refused = true;
    });
    widget.setVisible(false);
    EXPECT_TRUE(widget.isVisible());
    widget.setParent(nullptr);
}

// A view with fixed screen bounds, over a real window.
class PanelQWidgetTestView : public oriv::test::TestInput {
public:
    kvon::BBox<2, int> getBounds() const override
    {
        return kvon::BBox<2, int>(kvon::Vec<2, int>(100, 50), kvon::Vec<2, int>(1100, 850));
    }
    kvon::Vec<2, int> getPosition() const override { return kvon::Vec<2, int>(100, 50); }
};

TEST_F(PanelQWidgetTest, DockGeometry)
{
    PanelQWidget widget;
    kvon::Vec<2, int> position;
    EXPECT_FALSE(widget.getDockedPosition(position));
    widget.setDockable(nullptr);
    EXPECT_FALSE(widget.getDockedPosition(position));

    auto view = std::make_shared<PanelQWidgetTestView>();
    widget.setDockable(view);
    QWidget sized;
    sized.resize(300, 10);
    EXPECT_EQ(widget.dockGeometry(&sized), QRect(800, 50, 300, 800));
    ASSERT_TRUE(widget.getDockedPosition(position));
    EXPECT_EQ(position, (kvon::Vec<2, int>(1100 - widget.width(), 50)));
    EXPECT_TRUE(prop(widget, "m_bottomCap", "flatTop").toBool());
    EXPECT_EQ(widget.getParentBounds(),
              kvon::uiplatform::coordinates::CoordUtils::ToBBox2i32(view->getQWidget()->window()->geometry()));

    // Moves of the view's window are reported.
    int moves = 0;
    widget.dockTargetGeometryChanged.connect([&] { ++moves; });
    view->getQWidget()->window()->move(40, 40);
    view->getQWidget()->window()->show();
    view->getQWidget()->window()->move(60, 60);
    EXPECT_GT(moves, 0);
}

} // namespace
