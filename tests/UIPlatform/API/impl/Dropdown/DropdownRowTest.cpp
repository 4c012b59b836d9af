// Drop-down rows, items and sections: item alignment and spacers, the
// height quantum, commands, visibility without a parent, hover and
// selection states, and the shading a section gives its rows.

#include "DropdownTestSupport.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabel.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImage.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabeledImageQWidget.h>
#include <UIPlatform/API/impl/Dropdown/DropdownSection.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace oriv::test::dropdowns;
using kvon::uiplatform::dropdown::DropdownItemLabel;
using kvon::uiplatform::dropdown::DropdownItemLabeledImage;
using kvon::uiplatform::dropdown::DropdownSection;

// Builds rows, items and sections directly, drives them with property calls and synthetic events,
// and reads the result back from the Qt widgets behind them. The fixture starts the UI service
// first, so style sheet names can resolve. This helper fakes hover by sending a bare Enter or
// Leave straight to a widget, so nothing has to be on screen and the real pointer does not matter.
// Delivery is synchronous: the handlers have run when it returns, and expectations can follow at
// once. The labelled image is the exception, because its button waits for a timer.
void dropdownRowTestHover(QWidget* widget, bool enter)
{
    QEvent event(enter ? QEvent::Enter : QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

TEST_F(DropdownTest, RowItemsAlignAndSectionsSpanTheRow)
{
    DropdownRow single(std::make_shared<DropdownItemLabel>("a", "a"));
    EXPECT_EQ(rowWidgetOf(single)->childrenLayout()->itemAt(0)->alignment(), Qt::Alignment());

    DropdownRow pair(std::make_shared<DropdownItemLabel>("image", "image"));
    // The second item also changes the first: alone it has no alignment and fills its cell, with a
    // neighbour it moves to the left edge.
    pair.addItem(std::make_shared<DropdownItemLabel>("label", "label"));
    EXPECT_EQ(rowWidgetOf(pair)->childrenLayout()->itemAt(0)->alignment(), Qt::AlignLeft);
    EXPECT_EQ(rowWidgetOf(pair)->childrenLayout()->itemAt(1)->alignment(), Qt::AlignRight);
    EXPECT_FALSE(rowWidgetOf(pair)->leftSpacer()->isHidden());

    DropdownRow withSection;
    withSection.addSection(std::make_shared<DropdownSection>());
    // The row is not on screen, so isVisible() would be false whatever the spacers do; isHidden()
    // tells an explicit hide apart from that.
    EXPECT_TRUE(rowWidgetOf(withSection)->leftSpacer()->isHidden());
    EXPECT_TRUE(rowWidgetOf(withSection)->rightSpacer()->isHidden());
}

TEST_F(DropdownTest, HeightMultiplierRoundsTheRowUp)
{
    DropdownRow row(std::make_shared<DropdownItemLabel>("a", "a"));
    row.getChildren().front()->getQWidget()->setFixedHeight(30);
    DropdownRowQWidget* widget = rowWidgetOf(row);
    // Neither value can serve as a step to round to, so both leave the row free to take its
    // natural height.
    for (const int free : {-1, 0}) {
        widget->setProperty("heightMultiplier", free);
        EXPECT_EQ(widget->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    }
    widget->setProperty("heightMultiplier", 24);
    EXPECT_EQ(widget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The content is 30 high and the step is 24: one step is too small, so the row takes two, 2 *
    // 24 = 48.
    EXPECT_EQ(widget->sizeHint().height(), 48);
}

TEST_F(DropdownTest, BoundRowTriggersItsCommandAndFollowsItsEnablement)
{
    // Declared before the row so that it is destroyed after it, even if a failed assertion leaves
    // the test early with the two still bound.
    kvon::uiplatform::service::Command command("zoom");
    DropdownRow row(std::make_shared<DropdownItemLabel>("a", "a"));
    int triggered = 0;
    command.triggered.connect([&] { ++triggered; });
    ASSERT_TRUE(row.bind(command));
    pressOn(rowWidgetOf(row), Qt::LeftButton);
    EXPECT_EQ(triggered, 1);
    command.setEnabled(false);
    EXPECT_FALSE(row.isEnabled());
    EXPECT_FALSE(rowWidgetOf(row)->isEnabled());

    ASSERT_TRUE(row.unbind(command));
    EXPECT_FALSE(row.unbind(command));
    command.setEnabled(true);
    row.setEnabled(false);
    // The command is enabled again, but the row is now unbound and disabled, so the count stays at
    // the 1 from the first press.
    pressOn(rowWidgetOf(row), Qt::LeftButton);
    EXPECT_EQ(triggered, 1);
}

TEST_F(DropdownTest, RowVisibilityReachesTheWidgetOnlyInADropdown)
{
    QWidget host;
    auto row = std::make_shared<DropdownRow>(std::make_shared<DropdownItemLabel>("a", "a"));
    // A top-level widget that was not shown yet counts as hidden. As a child it reports hidden
    // after an explicit hide, so the check below really tells whether the row passed its state on.
    rowWidgetOf(*row)->setParent(&host);
    row->setVisible(false);
    EXPECT_FALSE(row->getVisible());
    EXPECT_FALSE(rowWidgetOf(*row)->isHidden());

    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addRow(row, "a", "a");
    // The row was set to false before it joined, so going through true makes the next call a real
    // change and not a repeat.
    row->setVisible(true);
    row->setVisible(false);
    EXPECT_TRUE(rowWidgetOf(*row)->isHidden());
}

TEST_F(DropdownTest, HoverStateReachesEveryInnerWidget)
{
    DropdownRow row(std::make_shared<DropdownItemLabel>("a", "a"));
    DropdownRowQWidget* widget = rowWidgetOf(row);
    int changes = 0;
    widget->hoveredChanged.connect([&] { ++changes; });
    dropdownRowTestHover(widget, true);
    EXPECT_TRUE(widget->property("isHovered").toBool());
    // findChildren searches recursively, so widgets nested deeper than the row's direct children
    // must carry the state too.
    for (QWidget* inner : widget->findChildren<QWidget*>())
        EXPECT_TRUE(inner->property("isHovered").toBool()) << inner->objectName().toStdString();
    dropdownRowTestHover(widget, false);
    EXPECT_FALSE(widget->property("isHovered").toBool());
    EXPECT_EQ(changes, 2);

    // Hover switched off (the caps): never hovered, still reported.
    widget->setDisableHover(true);
    dropdownRowTestHover(widget, true);
    EXPECT_FALSE(widget->property("isHovered").toBool());
    EXPECT_EQ(changes, 3);
}

TEST_F(DropdownTest, SectionShadesItsRowsAndMarksTheCapEnds)
{
    DropdownSection section;
    std::vector<std::shared_ptr<DropdownRow>> rows;
    for (const char* name : {"0", "1", "2"})
        rows.push_back(section.addAsRow(std::make_shared<DropdownItemLabel>(name, name)));
    const auto pairs = [&] {
        std::vector<bool> result;
        for (const auto& row : rows)
            result.push_back(rowState(*row, "isRowIndexPair").toBool());
        return result;
    };
    // Shading goes by index parity: rows 0 and 2 are pairs, row 1 is not.
    EXPECT_EQ(pairs(), (std::vector<bool>{true, false, true}));
    // The section's own flag is the parity of its first row, so changing it flips the whole
    // sequence. That lets a section carry on from an odd number of rows above it.
    section.setRowIndexPair(false);
    EXPECT_EQ(pairs(), (std::vector<bool>{false, true, false}));

    // The cap end follows at the next recomputation.
    section.setAddedToCap(DropdownSection::BottomCap);
    EXPECT_FALSE(rowState(*rows[2], "lastRow").toBool());
    // Hovering row 0 makes the section recompute, and the mark turns up on row 2, so one row's
    // hover refreshes its siblings as well.
    dropdownRowTestHover(rowWidgetOf(*rows[0]), true);
    EXPECT_TRUE(rowState(*rows[2], "lastRow").toBool());
    EXPECT_FALSE(rowState(*rows[0], "firstRow").toBool());
    QWidget* inner = rows[0]->getChildren().front()->getQWidget();
    EXPECT_TRUE(inner->property("isHovered").toBool());

    // A disabled row shows neither hover nor selection inside.
    rows[0]->setEnabled(false);
    rows[0]->setSelected(true);
    // Setting the parity makes the section update its rows, so the inner widget is read after the
    // disabled state was applied. No Leave was sent since the hover above; the cleared flag comes
    // from disabling the row.
    section.setRowIndexPair(true);
    EXPECT_FALSE(inner->property("isHovered").toBool());
    EXPECT_FALSE(inner->property("isSelected").toBool());

    // A row or a section is refused with a null result and not nested, and the child count below
    // stays at 3.
    EXPECT_FALSE(section.addAsRow(std::make_shared<DropdownRow>()));
    EXPECT_FALSE(section.addAsRow(std::make_shared<DropdownSection>()));
    EXPECT_EQ(section.getChildren().size(), 3u);
    EXPECT_EQ(section.getLastRow(), rows[2]);
    EXPECT_FALSE(DropdownSection().getLastRow());
}

TEST_F(DropdownTest, SingleRowSectionAtEitherCap)
{
    for (const auto cap : {DropdownSection::TopCap, DropdownSection::BottomCap}) {
        DropdownSection section;
        // The cap is set before the row is added, so here adding the row is enough to get the
        // mark, with no hover needed.
        section.setAddedToCap(cap);
        auto row = section.addAsRow(std::make_shared<DropdownItemLabel>("a", "a"));
        // The one row is both first and last in its section, yet it is marked at the outer end
        // alone: first in the top cap, last in the bottom cap.
        EXPECT_EQ(rowState(*row, "firstRow").toBool(), cap == DropdownSection::TopCap);
        EXPECT_EQ(rowState(*row, "lastRow").toBool(), cap == DropdownSection::BottomCap);
    }
}

TEST_F(DropdownTest, ItemLabelPicksItsStyleSheet)
{
    using Style = Dropdown::Style;
    const struct {
        Style style;
        std::wstring given;
        std::wstring used;
    } cases[] = {
        {Style::Default, L"", L"DropdownItemLabel.qss"},
        {Style::PanelStyle, L"", L"DropdownItemLabel_PanelStyle.qss"},
        {Style::PanelStyleWide, L"", L"DropdownItemLabel_PanelStyle.qss"},
        {Style::PanelStyle, L"Mine.qss", L"Mine.qss"},
    };
    for (const auto& c : cases) {
        // A file name that is given wins over the style; an empty one falls back to the sheet for
        // the style, which both panel styles share.
        DropdownItemLabel label("text", "name", c.style, c.given);
        EXPECT_EQ(label.getStyleSheetFileName(), c.used);
    }
    for (const Style style : {Style::PanelStyle, Style::PanelStyleWide}) {
        DropdownRow row(nullptr, style);
        EXPECT_EQ(row.getStyleSheetFileName(), L"DropdownRow_PanelStyle.qss");
    }
}

TEST_F(DropdownTest, LabeledImageShowsItsRightButtonAfterTheHoverDelay)
{
    for (const bool suppress : {false, true}) {
        DropdownItemLabeledImage item("A long entry", "item", 0, suppress);
        EXPECT_TRUE(item.getIsEnabled());
        EXPECT_EQ(item.getRightButtonTooltip(), "");
        auto* widget = item.itemWidget();
        int entered = 0;
        int left = 0;
        item.hoverEntered.connect([&](const DropdownItemLabeledImage&) { ++entered; });
        item.hoverLeft.connect([&](const DropdownItemLabeledImage&) { ++left; });
        dropdownRowTestHover(widget, true);
        // Even a delay of 0 goes through the timer, which cannot fire before the event loop runs.
        // It is therefore still active here, and the wait below lets it expire.
        EXPECT_TRUE(widget->hoverTimer()->isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !widget->hoverTimer()->isActive(); }, oriv::test::hangTimeoutMs));
        // Suppressing affects the button alone; the entered and left signals further down still
        // arrive once in both passes.
        EXPECT_EQ(!widget->rightButton()->isHidden(), !suppress);
        dropdownRowTestHover(widget, false);
        EXPECT_TRUE(widget->rightButton()->isHidden());
        EXPECT_EQ(entered, 1);
        EXPECT_EQ(left, 1);
    }
    // Leaving before the delay cancels the pending show.
    DropdownItemLabeledImage item("A", "item", 10000, false);
    // The delay of 10000 is far longer than the gap between these two calls, so the timer is sure
    // to be pending when the Leave arrives.
    dropdownRowTestHover(item.itemWidget(), true);
    dropdownRowTestHover(item.itemWidget(), false);
    EXPECT_FALSE(item.itemWidget()->hoverTimer()->isActive());
    EXPECT_TRUE(item.itemWidget()->rightButton()->isHidden());

    item.setIsEnabled(false);
    EXPECT_FALSE(item.itemWidget()->rightButton()->isEnabled());
    item.setIsEnabled(true);
    EXPECT_TRUE(item.itemWidget()->rightButton()->isEnabled());
    item.setRightButtonTooltip("Delete");
    EXPECT_EQ(item.itemWidget()->rightButton()->toolTip(), QStringLiteral("Delete"));
}

} // namespace
