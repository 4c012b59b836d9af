/*
 * Checks that a panel's properties and its Qt window stay in step, whichever side a change starts
 * from. Each test builds its own panel, acts on it through its setters or directly on its Qt
 * widget and window, and then compares the two sides. Requests from the Qt side, such as showing
 * the window or clicking the collapse button, have to pass through the matching property, which
 * may refuse them. Steps within a test build on each other, so their order matters.
 */
#include <UIPlatform/API/impl/Panel/PanelImpl.h>

#include "UIPlatform/API/PanelTestSupport.h"
#include "UIPlatform/API/UiTestWidgets.h"

#include <UIPlatform/API/Qt/SectionQScrollArea.h>
#include <UIPlatform/API/Qt/SectionQWidget.h>

#include <QPushButton>

#include <gtest/gtest.h>

using kvon::PanelImpl;
using kvon::uiplatform::panel::Panel;
using kvon::uiplatform::panel::Row;
using oriv::test::TestInput;
using oriv::test::panels::panelWidget;

namespace {

// Makes getImpl() callable from the tests, so they can ask whether a bottom cap is needed apart
// from whether one is visible.
class PanelImplTestPanel : public Panel {
public:
    // The style sheet name is passed empty, so the panel falls back on its default sheet; only the
    // config sheet can be chosen.
    PanelImplTestPanel(kvon::uiplatform::widget::UIContext* context, const std::wstring& configStyleSheet = std::wstring())
        : Panel(context, "Exposed", "exposed", std::wstring(), configStyleSheet)
    {
    }
    using Panel::getImpl;
};

class PanelImplTest : public oriv::test::panels::PanelTest {
protected:
    std::shared_ptr<PanelImplTestPanel> makeExposed() { return std::make_shared<PanelImplTestPanel>(context.get()); }

    // A last section whose rows are taller than its scroll area allows.
    static void addScrollingSection(Panel& panel)
    {
        auto section = std::make_shared<kvon::uiplatform::panel::Section>("Rows");
        // The limit of 60 pixels is what forces scrolling: the four rows of 40 added below need at
        // least 160.
        qobject_cast<kvon::SectionQWidget*>(section->getQWidget())->getScrollArea()->setMaximumHeight(60);
        // The section joins the panel while still empty, so the panel has to notice rows that
        // arrive later.
        panel.addSection(section);
        for (int i = 0; i < 4; ++i) {
            auto row = std::make_shared<Row>(std::make_shared<TestInput>());
            row->getQWidget()->setFixedHeight(40);
            section->addRow(row);
        }
    }
};

TEST_F(PanelImplTest, TheBottomCapShowsWhenTheLastSectionScrollsOrTheCapHoldsItems)
{
    auto panel = makeExposed();
    kvon::PanelQWidget* widget = panelWidget(*panel);
    EXPECT_FALSE(widget->getBottomCapVisible());
    EXPECT_TRUE(panel->getTopCapRow()->isHidden());
    // With no section and an empty cap row there is neither reason for a bottom cap.
    EXPECT_FALSE(panel->getImpl()->getBottomCapNeeded());

    addScrollingSection(*panel);
    EXPECT_TRUE(panel->getImpl()->getBottomCapNeeded());
    EXPECT_TRUE(widget->getBottomCapVisible());

    // Collapsed, or followed by another panel of its group: no cap.
    panel->setCollapsed(true);
    EXPECT_FALSE(widget->getBottomCapVisible());
    panel->setCollapsed(false);
    EXPECT_TRUE(widget->getBottomCapVisible());
    widget->notifyStackStateChanged(true, true, true, false);
    EXPECT_FALSE(widget->getBottomCapVisible());
    // The second argument reports a mini stack, which does not count as being in a stack even
    // though the first one is true.
    EXPECT_FALSE(panel->isInStack());

    // Items of its own keep the cap, collapsed or not.
    panel->getBottomCap()->addItem(std::make_shared<TestInput>());
    // The cap comes back although the stack state reported above still holds: items of its own
    // outweigh it.
    EXPECT_TRUE(widget->getBottomCapVisible());
    panel->setCollapsed(true);
    EXPECT_TRUE(panel->getImpl()->getBottomCapNeeded());

    // The top cap row shows once it holds an item.
    panel->getTopCapRow()->addItem(std::make_shared<TestInput>());
    EXPECT_FALSE(panel->getTopCapRow()->isHidden());
}

TEST_F(PanelImplTest, TheStackStateBecomesInStack)
{
    struct Case {
        bool inStack, inMiniStack, expected;
    };
    // The expected value is true only for a stack that is not a mini stack.
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        auto panel = makeExposed();
        // Starts from the opposite value, so the notification must cause exactly one change; the
        // counter is connected afterwards so as not to count this write.
        panel->setInStack(!c.expected);
        int changes = 0;
        panel->inStack()->valueChanged.connect([&](auto, auto) { ++changes; });
        panelWidget(*panel)->notifyStackStateChanged(c.inStack, c.inMiniStack, true, true);
        EXPECT_EQ(panel->isInStack(), c.expected) << c.inStack << c.inMiniStack;
        EXPECT_EQ(changes, 1);
        // An equal value is not written again.
        panelWidget(*panel)->notifyStackStateChanged(c.inStack, c.inMiniStack, true, true);
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(PanelImplTest, AQtSideShowGoesThroughVisible)
{
    auto panel = makeExposed();
    kvon::PanelQWidget* widget = panelWidget(*panel);
    // Painting stays off until the panel is first shown.
    ASSERT_FALSE(widget->updatesEnabled());

    // Refused by a disabled panel: the window stays hidden, painting off.
    panel->setEnabled(false);
    // Goes straight to the Qt window, past the panel's own show(), as a window manager would.
    widget->panelWindow()->setVisible(true);
    EXPECT_FALSE(widget->panelWindow()->isVisible());
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(widget->updatesEnabled());

    panel->setEnabled(true);
    // Gives a known hidden state after the refused attempt, so the show that follows is due to the
    // Qt call alone.
    panel->hide();
    widget->panelWindow()->setVisible(true);
    EXPECT_TRUE(widget->panelWindow()->isVisible());
    EXPECT_TRUE(panel->getVisible());
    EXPECT_TRUE(widget->updatesEnabled());

    // The window manager hides it: "visible" follows.
    widget->panelWindow()->setVisible(false);
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(widget->updatesEnabled());
}

TEST_F(PanelImplTest, TheFirstShowPlacesTheWindowOnce)
{
    auto panel = makeExposed();
    kvon::uiplatform::qt::UIPlatformQWindow* window = panelWidget(*panel)->panelWindow();
    panel->show();
    EXPECT_EQ(window->pos(), window->getDefaultPosition());
    panel->hide();
    // Moved while hidden; a second default placement on the next show would undo this.
    window->move(10, 10);
    panel->show();
    EXPECT_EQ(window->pos(), QPoint(10, 10));

    // A position given before the first show wins.
    auto placed = makeExposed();
    placed->setPosition(30, 40);
    placed->show();
    EXPECT_EQ(panelWidget(*placed)->panelWindow()->pos(), QPoint(30, 40));
}

TEST_F(PanelImplTest, StyleSheetsOfThePanelAndItsCapRows)
{
    // Built here rather than by the helper, which gives no config sheet.
    auto panel = std::make_shared<PanelImplTestPanel>(context.get(), L"Config.qss");
    EXPECT_EQ(panel->getStyleSheetFileName(), L"panel/Panel.qss");
    EXPECT_EQ(panel->getConfigStyleSheetFileName(), L"Config.qss");
    // The cap rows use their own row sheet but share the panel's config sheet.
    for (const auto& row : {panel->getTopCapRow(), panel->getBottomCap()}) {
        EXPECT_EQ(row->getStyleSheetFileName(), L"panel/Row.qss");
        EXPECT_EQ(row->getConfigStyleSheetFileName(), L"Config.qss");
    }
    EXPECT_EQ(panel->getTopCapRow()->getName(), "topCapRow");
    EXPECT_EQ(panel->getBottomCap()->getName(), "bottomCapRow");
    // They are no children of the panel.
    EXPECT_FALSE(panel->hasChildren());
}

TEST_F(PanelImplTest, TheCollapseButtonGoesThroughCollapsed)
{
    auto panel = makeExposed();
    panel->enableCollapseButton(true);
    panel->show();
    // Found by its object name, so renaming the button breaks this lookup.
    panelWidget(*panel)->findChild<QPushButton*>(QStringLiteral("m_PanelCollapseButton"))->click();
    EXPECT_TRUE(panel->isCollapsed());
    EXPECT_TRUE(panelWidget(*panel)->isCollapsed());

    // A collapse the property refuses does not happen.
    panel->collapsed()->bindChanging(this, [](auto, auto, bool* cancel) { *cancel = true; });
    // The panel is collapsed already, so this click asks to expand it. The handler cancels the
    // change, and property and widget must both stay collapsed.
    panelWidget(*panel)->findChild<QPushButton*>(QStringLiteral("m_PanelCollapseButton"))->click();
    EXPECT_TRUE(panel->isCollapsed());
    EXPECT_TRUE(panelWidget(*panel)->isCollapsed());
    panel->collapsed()->unbind(this);
}

} // namespace
