// The labeled drop-down (entries, the selected key as the control's value,
// opening by mouse, placement at the screen edge) and the flyout.

#include "common/TestSupport.h"
#include "DropdownTestSupport.h"

#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Dropdown/Flyout.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdown.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownImpl.h>
#include <UIPlatform/API/impl/Dropdown/LabeledDropdownQWidget.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRegion>

#include <gtest/gtest.h>

namespace {

using namespace oriv::test::dropdowns;
using kvon::LabeledDropdownQWidget;
using kvon::uiplatform::dropdown::Flyout;
using kvon::uiplatform::dropdown::LabeledDropdown;

// The control's own API shows no Qt parts, so the tests go through its implementation object to
// the line widget, which carries the title, the shown text and the button that opens the list.
LabeledDropdownQWidget* labeledDropdownTestLine(const LabeledDropdown& control)
{
    return control.getImpl()->lineWidget();
}

// Reads the label on the line, not the selected row, so it gives what the user sees even when the
// value matches no row.
QString labeledDropdownTestShown(const LabeledDropdown& control)
{
    return labeledDropdownTestLine(control)->selectedItemLabel()->text();
}

TEST_F(DropdownTest, LabeledDropdownSelectsByKeyAndShowsTheText)
{
    LabeledDropdown control("Units", "units");
    std::vector<std::string> values;
    control.value()->valueChanged.connect(
        [&](const auto*, const kvon::Dom& value) { values.push_back(value.asString("")); });
    // The first item added to an empty control is picked at once, so "A" is the key before any
    // call to select it, and the first entry in `values` comes from here.
    control.addItem("A");
    EXPECT_EQ(control.getSelectedItemKey(), "A");
    EXPECT_EQ(labeledDropdownTestShown(control), QStringLiteral("A"));
    control.addItem("B");
    // With two arguments the text comes first and the key second: "Cee" is shown, "C" is the
    // value. getItems() lists texts while hasItem() looks up keys, which is why "Cee" is listed
    // but not found.
    control.addItem("Cee", "C");
    EXPECT_EQ(control.getItems(), (std::vector<std::string>{"A", "B", "Cee"}));
    EXPECT_TRUE(control.hasItem("C"));
    EXPECT_FALSE(control.hasItem("Cee"));

    EXPECT_TRUE(control.setSelectedItemKey("C"));
    EXPECT_EQ(labeledDropdownTestShown(control), QStringLiteral("Cee"));
    // Adding "B" and "C" reported no change, as "A" was already picked; only the first pick and
    // the explicit one appear.
    EXPECT_EQ(values, (std::vector<std::string>{"A", "C"}));

    // An unknown key is kept and shown as it is; the list keeps its pick.
    EXPECT_FALSE(control.setSelectedItemKey("unknown"));
    // The false result tells that no row has this key, not that the value was left alone.
    EXPECT_EQ(control.getSelectedItemKey(), "unknown");
    EXPECT_EQ(labeledDropdownTestShown(control), QStringLiteral("unknown"));
    EXPECT_EQ(control.getDropdown()->getSelectedRow()->getKey(), "C");

    // A value bound from outside reaches the list.
    control.value()->setValue(kvon::Dom("B"));
    // Only the value property was set, with no call to select a row, yet the row moves from "C" to
    // "B" and the label follows.
    EXPECT_EQ(control.getDropdown()->getSelectedRow()->getKey(), "B");
    EXPECT_EQ(labeledDropdownTestShown(control), QStringLiteral("B"));
}

TEST_F(DropdownTest, LabeledDropdownOpensByMouseAndClosesOnAPick)
{
    LabeledDropdown control("Units", "units");
    control.addItem("A");
    // Added through the inner list because that call returns the row, which is needed to find the
    // widget to press on.
    auto b = control.getDropdown()->addItem("B");
    LabeledDropdownQWidget* line = labeledDropdownTestLine(control);
    line->resize(400, 30);
    line->show();
    DropdownQWidget* popup = popupOf(*control.getDropdown());

    pressOn(line->dropdownButton(), Qt::LeftButton);
    ASSERT_TRUE(popup->isVisible());
    // One press on a row does both jobs: it picks the row's key and closes the popup.
    pressOn(rowWidgetOf(*b), Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(control.getSelectedItemKey(), "B");

    // Sent to the line itself at the middle of the label, with the right button: opening is tied
    // neither to the arrow button nor to the left button.
    QTest::mousePress(line, Qt::RightButton, Qt::NoModifier, line->selectedItemLabel()->geometry().center());
    EXPECT_TRUE(popup->isVisible());
    // Must be closed before the read-only part, or the popup left open here would still be visible
    // at the last check.
    popup->close();

    // Turns off both ways of opening, the button and the label, and greys the title.
    control.setEditable(false);
    pressOn(line->dropdownButton(), Qt::LeftButton);
    QTest::mousePress(line, Qt::LeftButton, Qt::NoModifier, line->selectedItemLabel()->geometry().center());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(line->titleLabel()->isEnabled());
}

TEST_F(DropdownTest, LabeledDropdownHangsRightNearTheLeftScreenEdge)
{
    // Positions are counted from the screen's own minimum corner, since the usable area of a
    // primary screen need not start at (0, 0).
    const kvon::BBox<2, int> screen =
        kvon::uiplatform::coordinates::VirtualDesktop::PrimaryScreen().desktopAvailableBounds();
    // The line is 120 wide and the popup 300. If the button ends at the line's right edge, a popup
    // ending there too would start 180 pixels left of the screen in the first round, but at 500 +
    // 120 - 300 = 320 in the second, where it fits.
    for (const bool nearLeftEdge : {true, false}) {
        LabeledDropdown control("Units", "units");
        control.addItem("A");
        LabeledDropdownQWidget* line = labeledDropdownTestLine(control);
        line->resize(120, 30);
        line->move(nearLeftEdge ? screen.min[0] : screen.min[0] + 500, screen.min[1] + 100);
        line->show();
        DropdownQWidget* popup = popupOf(*control.getDropdown());
        popup->setFixedWidth(300);
        line->showDropdown();
        // The point at x = width() lies one past the button's last pixel, which matches x() +
        // width() of the popup below.
        const QPoint buttonRight = line->dropdownButton()->mapToGlobal(QPoint(line->dropdownButton()->width(), 0));
        if (nearLeftEdge) {
            EXPECT_EQ(popup->anchorPosition(), Dropdown::AnchorPosition::Left);
            // With the anchor at the popup's left end, the anchor's right edge meets the button's
            // right edge and the rest of the popup reaches out to the right.
            EXPECT_EQ(popup->x(), buttonRight.x() - popup->anchorButton()->width());
        } else {
            EXPECT_EQ(popup->anchorPosition(), Dropdown::AnchorPosition::Right);
            EXPECT_EQ(popup->x() + popup->width(), buttonRight.x());
        }
    }
}

TEST_F(DropdownTest, LabeledDropdownFillerAddsWithoutPicking)
{
    LabeledDropdown control("Units", "units");
    // A null list with an empty filler is accepted and leaves the control empty.
    control.setItems(kvon::Dom(), LabeledDropdown::Filler());
    EXPECT_TRUE(control.getItems().empty());
    EXPECT_FALSE(control.hasItem("x"));
    kvon::Dom items = kvon::Dom::Array();
    items.append(kvon::Dom("x"));
    items.append(kvon::Dom("y"));
    // The filler calls the same addItem() that picks the first item elsewhere; run from setItems()
    // it must leave the selection empty.
    control.setItems(items, [](LabeledDropdown* self, const kvon::Dom& list) {
        for (const kvon::Dom& item : list.array())
            self->addItem(item.asString(""));
    });
    EXPECT_EQ(control.getItems(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(control.getSelectedItemKey(), "");
    EXPECT_FALSE(control.getDropdown()->getSelectedRow());
    // Filling must leave this switch on, or later picks would not be shown.
    EXPECT_TRUE(control.getDropdown()->getShowSelected());

    // After clearing, a plain addItem() picks the first item again, so the filler's no-pick rule
    // does not outlast its call.
    control.clearItems();
    control.addItem("z");
    EXPECT_EQ(control.getSelectedItemKey(), "z");
}

TEST_F(DropdownTest, FlyoutHasItsSheetFlatCapAndTitle)
{
    Flyout plain(static_cast<QWidget*>(nullptr), "");
    EXPECT_EQ(plain.getType(), "Flyout");
    EXPECT_EQ(plain.getImpl()->getStyleSheetFileName(), L"Flyout.qss");
    EXPECT_TRUE(plain.getImpl()->getFlatCap());
    // An empty title leaves the top cap out of sight; the titled flyout below has it visible.
    EXPECT_FALSE(plain.getImpl()->getTopCapVisible());

    Flyout titled(static_cast<QWidget*>(nullptr), "Styles", L"Mine.qss", L"Config.qss");
    EXPECT_EQ(titled.getImpl()->getStyleSheetFileName(), L"Mine.qss");
    EXPECT_EQ(titled.getImpl()->getConfigStyleSheetFileName(), L"Config.qss");
    const auto items = titled.getTopCap()->getChildren();
    // The title is the cap's only child, a plain Qt label wrapped in a host widget; the cast below
    // gives null if the wrapping changes.
    ASSERT_EQ(items.size(), 1u);
    auto* host = dynamic_cast<kvon::uiplatform::qt::QtHostWidget*>(items.front().get());
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->getHostedQWidget()->property("titleLabel").toBool());

    // Rows added inside update are refreshed even while hidden.
    std::shared_ptr<DropdownRow> first;
    titled.update([&] { first = titled.addItem("one"); }, false);
    EXPECT_TRUE(titled.getTopCapVisible());
    // The visible title cap sits above the rows, so the only row counts as last but not as first.
    EXPECT_FALSE(rowState(*first, "firstRow").toBool());
    EXPECT_TRUE(rowState(*first, "lastRow").toBool());
}

} // namespace

// The popup is a translucent window; where no compositing manager runs,
// every pixel its style leaves unpainted (beside the anchor, outside the
// round corners) shows black unless the window's shape leaves it out.
TEST_F(DropdownTest, FlyoutWindowShowsNothingItsStyleLeavesUnpainted)
{
    // The shipped sheets, as the application paints the popup.
    QDir shipped(oriv::test::sourceRoot());
    shipped.cd(QStringLiteral("AppFolder/data/Resources/ui/styles"));
    for (const char* name : {"GlobalConfig.qss", "Dropdown.qss", "Flyout.qss", "DropdownRow.qss",
                             "DropdownItemLabel.qss"}) {
        QFile sheet(shipped.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << name;
        // Written under the same relative names and before any flyout is made, so that the popup
        // finds them when it loads its styles.
        writeResource(QStringLiteral("ui/styles/") + QString::fromLatin1(name), sheet.readAll());
    }

    using AnchorPosition = Dropdown::AnchorPosition;
    // The anchor sits at the left or the right end, so the unpainted strip beside it changes
    // sides; both shapes are checked.
    for (const AnchorPosition anchor : {AnchorPosition::Left, AnchorPosition::Right}) {
        SCOPED_TRACE(static_cast<int>(anchor));
        Flyout flyout(static_cast<QWidget*>(nullptr), "");
        flyout.setAnchor(anchor, 0);
        flyout.addItem("Base");
        flyout.addItem("Widened road");
        flyout.show(kvon::BBox<2, int>(kvon::Vec<2, int>(300, 200), kvon::Vec<2, int>(340, 220)));
        DropdownQWidget* popup = popupOf(flyout);
        ASSERT_TRUE(popup && popup->isVisible());
        // Lets pending layout and paint events run, so that the shape and the picture below belong
        // to the final size.
        QApplication::processEvents();

        // This format keeps the alpha channel, which is what tells an unpainted pixel (alpha 0)
        // from a painted one.
        const QImage image = popup->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Qt returns an empty region when no mask is set, which means the whole window shows.
        // Without this fallback no pixel would count as shown, and a popup with no shape at all
        // would pass.
        const QRegion shown = popup->mask().isEmpty() ? QRegion(popup->rect()) : popup->mask();
        int unpainted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (shown.contains(QPoint(x, y)) && qAlpha(image.pixel(x, y)) == 0)
                    ++unpainted;
        EXPECT_EQ(unpainted, 0);

        // The anchor and the rows below it stay in the shape.
        QPushButton* arrow = popup->activeAnchorButton();
        ASSERT_TRUE(arrow);
        // Counting alone would be content with a shape that cuts away nearly everything, so these
        // two points prove that the useful parts are still there.
        EXPECT_TRUE(shown.contains(arrow->geometry().center()));
        EXPECT_TRUE(shown.contains(popup->scrollArea()->geometry().center()));
        flyout.hide();
    }
}
