// The drop-down model and its popup: rows, selection by mouse and by key,
// caps and the style-sheet states of the rows, the "visible" property in
// step with the window, the remembered list height, and a popup whose Qt
// parent goes first.

#include "DropdownTestSupport.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/VirtualDesktop.h>
#include <UIPlatform/API/impl/Dropdown/DropdownItemLabel.h>
#include <UIPlatform/API/impl/Dropdown/DropdownSection.h>

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace oriv::test::dropdowns;
using kvon::uiplatform::dropdown::DropdownItemLabel;
using kvon::uiplatform::dropdown::DropdownSection;

// Exercises a whole drop-down from both sides: calls on the model are checked on the popup window,
// and events sent to the popup are checked on the model. Signals are collected in local lists or
// counters, so the tests can tell how often something was reported and not just that it was.
// Placement, row states and cap visibility are read after show(), once the popup has been brought
// up to date. This helper returns the keys in child order; its static_cast relies on the list's
// children being rows, which holds because addItem wraps plain widgets and refuses other
// containers.
std::vector<std::string> dropdownTestKeys(const Dropdown& dropdown)
{
    std::vector<std::string> keys;
    for (const auto& child : dropdown.getChildren())
        keys.push_back(static_cast<DropdownRow*>(child.get())->getKey());
    return keys;
}

TEST_F(DropdownTest, FirstRowBecomesTheSelectionAndNotifiesOnce)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    std::vector<std::string> picks;
    // Connected before the first row is added, because adding that row already selects it and
    // sends the one notification expected below.
    dropdown.selectedRowChanged.connect([&](const DropdownRow& row) { picks.push_back(row.getKey()); });
    // With no key given, the text doubles as the key, so this row is found as "Metric".
    dropdown.addItem("Metric");
    dropdown.addItem("Imperial", "imp");
    dropdown.addItem("Survey", "survey");

    EXPECT_EQ(dropdownTestKeys(dropdown), (std::vector<std::string>{"Metric", "imp", "survey"}));
    EXPECT_EQ(dropdown.getRow("Metric")->getText(), "Metric");
    EXPECT_EQ(picks, std::vector<std::string>{"Metric"});
    ASSERT_TRUE(dropdown.getSelectedRow());
    EXPECT_EQ(dropdown.getSelectedRow()->getKey(), "Metric");
    EXPECT_EQ(dropdown.getLastRow()->getKey(), "survey");

    EXPECT_TRUE(dropdown.setSelectedRow("survey"));
    EXPECT_EQ(dropdown.getSelectedRow()->getKey(), "survey");
    EXPECT_FALSE(dropdown.getRow("Metric")->isSelected());
    // An unknown key is reported by the return value and leaves the current selection alone.
    EXPECT_FALSE(dropdown.setSelectedRow("nothing"));
    EXPECT_EQ(dropdown.getSelectedRow()->getKey(), "survey");
    // A programmatic selection is no pick.
    EXPECT_EQ(picks.size(), 1u);

    dropdown.clearSelection();
    EXPECT_FALSE(dropdown.getSelectedRow());
}

TEST_F(DropdownTest, DuplicateKeysActOnTheFirstRow)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    auto first = dropdown.addItem("One", "same");
    auto second = dropdown.addItem("Two", "same");
    EXPECT_EQ(dropdown.getRow("same"), first);
    // Selecting by reference reaches the second row even though its key is taken. The lookup by
    // key that follows must then move the selection to the first.
    dropdown.setSelectedRow(*second);
    EXPECT_TRUE(dropdown.setSelectedRow("same"));
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    // Removal takes the first match and no more, so the same key now leads to the second row.
    dropdown.removeRow("same");
    EXPECT_EQ(dropdown.getRow("same"), second);
    dropdown.removeRow("nothing");
    EXPECT_EQ(dropdown.getChildren().size(), 1u);
}

TEST_F(DropdownTest, RowsSectionsAndPanelRowsAreNotWrapped)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addItem("kept");
    const std::vector<std::shared_ptr<kvon::uiplatform::widget::Widget>> refused = {
        std::make_shared<DropdownRow>(), std::make_shared<DropdownSection>(),
        std::make_shared<kvon::uiplatform::panel::Row>()};
    for (const auto& widget : refused) {
        // Both ways of adding are tried on each container. A null result means refused, and the
        // key list afterwards shows that nothing was left behind.
        EXPECT_FALSE(dropdown.addAsRow(widget, "t", "k")) << widget->getType();
        EXPECT_FALSE(dropdown.addItem(widget, "t", "k")) << widget->getType();
    }
    EXPECT_EQ(dropdownTestKeys(dropdown), std::vector<std::string>{"kept"});

    // A plain widget is wrapped; empty text and key come from its name.
    auto label = std::make_shared<DropdownItemLabel>("Shown", "labelName");
    auto row = dropdown.addAsRow(label);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getKey(), "labelName");
    EXPECT_EQ(row->getText(), "labelName");
    // The widget's parent is the new row and not the drop-down, so the way up from an item leads
    // through its row.
    EXPECT_EQ(label->getParent(), row.get());
}

TEST_F(DropdownTest, MousePressesPickRowsAndKeepThePopupOpen)
{
    struct Case {
        bool showSelected;
        Qt::MouseButton button;
        bool picks;
    };
    // Left and right presses pick, the middle button does not. Without a shown selection a press
    // still notifies, but no row stays selected.
    const Case cases[] = {
        {true, Qt::LeftButton, true},
        {true, Qt::RightButton, true},
        {true, Qt::MiddleButton, false},
        {false, Qt::LeftButton, true},
    };
    for (const Case& c : cases) {
        Dropdown dropdown(static_cast<QWidget*>(nullptr));
        dropdown.setShowSelected(c.showSelected);
        // Otherwise a deactivation of the window during the test could close the popup, and the
        // check that it stays open would fail for the wrong reason.
        dropdown.setHideOnFocusLoss(false);
        dropdown.addItem("A");
        auto b = dropdown.addItem("B");
        std::vector<std::string> picks;
        // Connected after the rows were added, so the automatic selection of A is not recorded and
        // the list holds presses alone.
        dropdown.selectedRowChanged.connect([&](const DropdownRow& row) { picks.push_back(row.getKey()); });
        dropdown.show(100, 100);
        ASSERT_TRUE(popupOf(dropdown)->isVisible());

        pressOn(rowWidgetOf(*b), c.button);
        pressOn(rowWidgetOf(*b), c.button);
        // A press on the selected row notifies again.
        const std::vector<std::string> expected = c.picks ? std::vector<std::string>{"B", "B"}
                                                          : std::vector<std::string>();
        EXPECT_EQ(picks, expected) << c.button << " " << c.showSelected;
        EXPECT_EQ(b->isSelected(), c.picks && c.showSelected);
        EXPECT_EQ(rowState(*b, "isSelected").toBool(), c.picks && c.showSelected);
        if (!c.showSelected) {
            // Not even the first row is selected automatically when the selection is not shown.
            EXPECT_FALSE(dropdown.getSelectedRow());
        }
        EXPECT_TRUE(popupOf(dropdown)->isVisible());
    }
}

TEST_F(DropdownTest, VisibleFollowsThePopupBothWays)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addItem("A");
    EXPECT_FALSE(dropdown.getVisible());

    EXPECT_TRUE(dropdown.setVisible(true));
    EXPECT_TRUE(popupOf(dropdown)->isVisible());

    // Closed by the window itself (the arrow, focus loss, Escape ...).
    QTest::mouseClick(popupOf(dropdown)->anchorButton(), Qt::LeftButton);
    EXPECT_FALSE(popupOf(dropdown)->isVisible());
    // The argument is the opposite of the expected result, so the answer has to come from the
    // property itself. The check after show() does the same the other way round.
    EXPECT_FALSE(dropdown.visible()->getValue().asBool(true));

    dropdown.show();
    EXPECT_TRUE(dropdown.visible()->getValue().asBool(false));
    QTest::keyClick(popupOf(dropdown), Qt::Key_Escape);
    EXPECT_FALSE(popupOf(dropdown)->isVisible());
    EXPECT_FALSE(dropdown.getVisible());

    // A veto on the property keeps the window as it is.
    dropdown.show();
    // The fixture pointer serves as the tag of this binding, and the same tag removes it below.
    dropdown.visible()->bindChanging(this, [](const auto*, const kvon::Dom&, bool* cancel) { *cancel = true; });
    popupOf(dropdown)->close();
    EXPECT_TRUE(popupOf(dropdown)->isVisible());
    // The veto must go before hide(), which changes the same property and would be cancelled too.
    dropdown.visible()->unbind(this);
    dropdown.hide();
    EXPECT_FALSE(popupOf(dropdown)->isVisible());
}

TEST_F(DropdownTest, RowsCarryTheirPlaceForTheStyleSheets)
{
    struct Case {
        const char* name;
        bool flatCap;
        bool resizable;
    };
    for (const Case c : {Case{"plain", false, false}, Case{"flat cap", true, false}, Case{"resizable", false, true}}) {
        Dropdown dropdown(static_cast<QWidget*>(nullptr));
        dropdown.setFlatCap(c.flatCap);
        dropdown.setResizable(c.resizable);
        std::vector<std::shared_ptr<DropdownRow>> rows;
        for (const char* key : {"0", "1", "2", "3", "4"})
            rows.push_back(dropdown.addItem(key));
        dropdown.show(10, 10);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rowState(*rows[i], "isRowIndexPair").toBool(), i % 2 == 0) << c.name << i;
            if (i > 0 && i < 4) {
                // The inner rows 1 to 3 do not carry the property at all, which is stricter than
                // carrying it as false.
                EXPECT_FALSE(rowState(*rows[i], "firstRow").isValid()) << c.name << i;
                EXPECT_FALSE(rowState(*rows[i], "lastRow").isValid()) << c.name << i;
            }
        }
        EXPECT_EQ(rowState(*rows[0], "firstRow").toBool(), !c.flatCap) << c.name;
        // No anchor is set here. By default the sharp corner is the first row's right one, and a
        // flat cap removes it together with the first-row mark.
        EXPECT_EQ(rowState(*rows[0], "sharpRightCorner").toBool(), !c.flatCap) << c.name;
        EXPECT_FALSE(rowState(*rows[0], "sharpLeftCorner").toBool()) << c.name;
        // The grip lives in the bottom cap, so the list has no last row then.
        EXPECT_EQ(rowState(*rows[4], "lastRow").toBool(), !c.resizable) << c.name;
        EXPECT_EQ(popupOf(dropdown)->bottomCapFrame()->isVisibleTo(popupOf(dropdown)), c.resizable) << c.name;
    }
}

TEST_F(DropdownTest, BottomCapSectionContinuesTheShading)
{
    for (const int count : {0, 1, 2}) {
        Dropdown dropdown(static_cast<QWidget*>(nullptr));
        for (int i = 0; i < count; ++i)
            dropdown.addItem(std::to_string(i));
        auto section = std::make_shared<DropdownSection>();
        section->addAsRow(std::make_shared<DropdownItemLabel>("cap row", "cap"));
        // The section is added before show(), which is when the count of list rows is turned into
        // the section's starting parity.
        dropdown.getBottomCap()->addSection(section);
        dropdown.show(0, 0);
        // Rows 0, 2 ... are "pairs"; the cap's first row takes the next parity.
        EXPECT_EQ(section->isRowIndexPair(), count % 2 == 0) << count;
        EXPECT_TRUE(dropdown.getBottomCapVisible());
        // An empty list has no last row to dereference. Otherwise the visible bottom cap ends the
        // popup, so the list's last row loses its mark.
        if (count > 0) {
            EXPECT_FALSE(rowState(*dropdown.getLastRow(), "lastRow").toBool());
        }
    }
}

TEST_F(DropdownTest, ArrowSitsWhereItsAnchorPositionSays)
{
    using Anchor = Dropdown::AnchorPosition;
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addItem("A");
    DropdownQWidget* popup = popupOf(dropdown);
    QPushButton* arrow = popup->anchorButton();
    // A fixed width leaves room around the arrow, so that the positions differ from one another.
    popup->setFixedWidth(300);
    const int width = arrow->sizeHint().width();
    // The last column counts quarters of the free width to the left of the arrow; -1 marks the
    // custom case, which is worked out from the offset.
    const struct {
        Anchor position;
        int offset;
        int x;
    } cases[] = {
        {Anchor::Left, 0, 0},
        {Anchor::CenterLeft, 0, 1},
        {Anchor::Center, 0, 2},
        {Anchor::CenterRight, 0, 3},
        {Anchor::Right, 0, 4},
        {Anchor::Custom, 100, -1},
    };
    for (const auto& c : cases) {
        dropdown.setAnchor(c.position, c.offset);
        dropdown.show(0, 0);
        // Layout changes are normally applied on a later event; activating the layout now makes
        // the geometries below current.
        popup->layout()->activate();
        // The arrow row: its width less its margins and the arrow is free.
        QLayout* row = popup->mainLayout()->itemAt(0)->layout();
        const int free = row->geometry().width() - row->contentsMargins().left() - row->contentsMargins().right() - width;
        // With 240 free, CenterRight gives 240 * 3 / 4 = 180. A custom offset names the arrow's
        // middle, so offset 100 and an arrow 20 wide put its left edge at 90.
        const int expected = c.x < 0 ? c.offset - width / 2 : free * c.x / 4;
        EXPECT_TRUE(arrow->isVisible()) << static_cast<int>(c.position);
        // Both geometries are relative to the popup, so the difference is the arrow's place within
        // its row.
        EXPECT_EQ(arrow->geometry().x() - row->geometry().x(), expected) << static_cast<int>(c.position);
        dropdown.hide();
    }

    // No arrow and no room for one.
    dropdown.setAnchor(Anchor::None, 0);
    dropdown.show(0, 0);
    popup->layout()->activate();
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(popup->activeAnchorButton(), nullptr);
    // The list starts at the very top, so the arrow's row takes no height either.
    EXPECT_EQ(popup->scrollArea()->geometry().y(), 0);
}

TEST_F(DropdownTest, ArrowAtTheBottomMarksTheLastRowsCorner)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.setAnchor(Dropdown::AnchorPosition::Left, 0);
    dropdown.setAnchorAtBottom(true);
    auto a = dropdown.addItem("A");
    auto b = dropdown.addItem("B");
    dropdown.show(0, 0);
    QPushButton* arrow = popupOf(dropdown)->anchorButton();
    EXPECT_TRUE(arrow->property("isAnchorOnBottom").toBool());
    EXPECT_TRUE(arrow->property("isAttachedToLastRow").toBool());
    // The arrow takes the shading of the row it touches. That is B at index 1, hence not a pair.
    EXPECT_FALSE(arrow->property("isRowIndexPair").toBool());
    EXPECT_TRUE(rowState(*b, "sharpLeftBottomCorner").toBool());
    EXPECT_FALSE(rowState(*a, "sharpLeftCorner").toBool());
    // The frame on the arrow's side gets the sharp corner and the opposite one does not, just as B
    // is marked and A is not.
    EXPECT_TRUE(popupOf(dropdown)->bottomCapFrame()->property("sharpLeftCorner").toBool());
    EXPECT_FALSE(popupOf(dropdown)->topCapFrame()->property("sharpLeftCorner").toBool());
}

TEST_F(DropdownTest, ShownAtABoxTheArrowPointsAtItsCentre)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addItem("A");
    dropdown.setAnchor(Dropdown::AnchorPosition::Center, 0);
    DropdownQWidget* popup = popupOf(dropdown);
    // Fixed sizes make the expected point independent of the style in use.
    popup->anchorButton()->setFixedSize(20, 10);
    popup->setFixedWidth(200);
    const kvon::BBox<2, int> box(kvon::Vec<2, int>(300, 200), kvon::Vec<2, int>(340, 220));
    dropdown.show(box);
    QPushButton* arrow = popup->anchorButton();
    const QPoint tip = arrow->mapToGlobal(QPoint(arrow->width() / 2, arrow->height()));
    // The tip is the middle of the box's lower edge: x = (300 + 340) / 2 = 320, y = 220. The point
    // measured is the arrow's own bottom edge, so an arrow 10 high lies over the lower part of the
    // box.
    EXPECT_EQ(tip, QPoint(320, 220));
    EXPECT_EQ(popup->anchorRect(), QRect(300, 200, 40, 20));

    // Near the right edge the popup moves left onto the screen.
    const kvon::BBox<2, int> screen =
        kvon::uiplatform::coordinates::VirtualDesktop::PrimaryScreen().desktopAvailableBounds();
    // The box is 10 wide and touches the right edge of the screen. Centred on it, a popup 200 wide
    // would run about 95 pixels past that edge.
    const kvon::BBox<2, int> edge(kvon::Vec<2, int>(screen.max[0] - 10, 200), kvon::Vec<2, int>(screen.max[0], 220));
    dropdown.hide();
    dropdown.show(edge);
    EXPECT_LE(popup->geometry().right(), screen.max[0]);
    EXPECT_GE(popup->geometry().left(), screen.min[0]);
}

TEST_F(DropdownTest, DraggedListHeightStaysBetweenOneRowAndTheContent)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.setResizable(true, 0);
    std::vector<std::shared_ptr<DropdownRow>> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(dropdown.addItem(std::to_string(i)));
        // Equal rows of 20 make the lower limit a known number and ten of them give the list a
        // clear upper one.
        rowWidgetOf(*rows.back())->setFixedHeight(20);
    }
    dropdown.show(50, 50);
    DropdownQWidget* popup = popupOf(dropdown);
    std::vector<int> heights;
    popup->heightDragged.connect([&](int h) { heights.push_back(h); });
    QWidget* handle = reinterpret_cast<QWidget*>(popup->resizeHandle());
    // Replays a drag as Qt reports it: the move has no button of its own but lists the left one as
    // held, and the release holds none. Sending straight to the handle keeps the real pointer out
    // of it.
    const auto drag = [&](int dy) {
        const QPoint start = handle->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        const QPoint to = start + QPoint(0, dy);
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
    };
    // Both distances are far beyond what the list allows, so the result shows the limit: one row
    // of 20 going up, the full content height going down.
    drag(-10000);
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.back(), 20);
    EXPECT_EQ(dropdown.getCustomScrollAreaHeight(), 20);
    // Emptied so that the last entry is sure to come from the second drag.
    heights.clear();
    drag(10000);
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.back(), popup->scrollArea()->widget()->sizeHint().height());
}

TEST_F(DropdownTest, ResizableDropdownRemembersTheListHeight)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("user.ini"), QSettings::IniFormat);
    // The fixture has already started the service without these settings, so it is shut down and
    // started again with the temporary file.
    kvon::uiplatform::service::UIPlatform::Shutdown();
    initialize(resources(), &settings);
    const QString key = QStringLiteral("UISettings/bookmarksdropdown/maxheight");
    {
        Dropdown dropdown(static_cast<QWidget*>(nullptr));
        // -1 stands for no custom height, as opposed to a height of 0.
        EXPECT_EQ(dropdown.getCustomScrollAreaHeight(), -1);
        dropdown.setResizable(true, 340);
        dropdown.loadSettings("gui://BookmarksDropdown");
        // Nothing is stored yet, so loading keeps the 340 passed to setResizable. Once a value is
        // stored, loading returns that one, as the second drop-down shows.
        EXPECT_EQ(dropdown.getCustomScrollAreaHeight(), 340);
        dropdown.setCustomScrollAreaHeight(420);
    }
    // Read after the first drop-down is gone, so the height must outlive it. The name is
    // lower-cased in the key.
    EXPECT_EQ(settings.value(key).toInt(), 420);
    {
        Dropdown dropdown(static_cast<QWidget*>(nullptr));
        dropdown.loadSettings("gui://BookmarksDropdown");
        // This drop-down was not made resizable, yet it still reads the stored height; being
        // resizable matters for writing.
        EXPECT_EQ(dropdown.getCustomScrollAreaHeight(), 420);
        // Not resizable: never stored.
        dropdown.setCustomScrollAreaHeight(100);
    }
    EXPECT_EQ(settings.value(key).toInt(), 420);
}

TEST_F(DropdownTest, CapsAppearWithTheirContent)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addItem("A");
    dropdown.setTopCapVisible(true);
    dropdown.show(0, 0);
    // Flagged but empty, and the list needs no scroll bar: hidden again.
    EXPECT_FALSE(dropdown.getTopCapVisible());
    // The cap is the row in the popup's top-cap frame: what goes into it
    // shows there.
    const auto cap = dropdown.getTopCap();
    ASSERT_TRUE(cap);
    QFrame* frame = popupOf(dropdown)->topCapFrame();
    EXPECT_TRUE(frame->isAncestorOf(cap->getQWidget()));
    const auto search = std::make_shared<DropdownItemLabel>("search", "search");
    cap->addItem(search);
    // show() on an open popup works out the caps again, so the cap appears now that it has
    // content, with no hide() in between.
    dropdown.show();
    EXPECT_TRUE(dropdown.getTopCapVisible());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isAncestorOf(search->getQWidget()));
    EXPECT_TRUE(search->getQWidget()->isVisible());
    // With the top cap above it, the row no longer forms the upper end of the popup.
    EXPECT_FALSE(rowState(*dropdown.getRow("A"), "firstRow").toBool());
}

TEST_F(DropdownTest, FadesOutWhenThePointerLeavesUnlessItComesBack)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addItem("A");
    dropdown.setAutoFade(true);
    dropdown.show(0, 0);
    DropdownQWidget* popup = popupOf(dropdown);
    QEvent leave(QEvent::Leave);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(popup, &leave);
    EXPECT_TRUE(popup->isCloseTimerActive());
    QApplication::sendEvent(popup, &enter);
    EXPECT_FALSE(popup->isCloseTimerActive());
    // Coming back stops the timer and also leaves the window fully opaque, with no half-finished
    // fade.
    EXPECT_DOUBLE_EQ(popup->windowOpacity(), 1.0);

    QApplication::sendEvent(popup, &leave);
    // This time no Enter follows, so the timer and the fade run to the end while the wait keeps
    // the event loop going. The timeout is just an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, oriv::test::hangTimeoutMs));
    EXPECT_FALSE(dropdown.getVisible());
}

TEST_F(DropdownTest, ALeaveWithThePointerStillOnTheOpenerStartsNoFade)
{
    Dropdown dropdown(static_cast<QWidget*>(nullptr));
    dropdown.addItem("A");
    dropdown.setAutoFade(true);
    const QRect opener(300, 200, 40, 40);
    // Where the user clicked it: above the popup, which overlaps its lower edge.
    const QPoint onOpener(320, 205);
    // QRect::right() and bottom() name the last pixel inside, here 339 and 239, while the box
    // wants the edge after it, 340 and 240.
    dropdown.show(kvon::BBox<2, int>(kvon::Vec<2, int>(opener.left(), opener.top()),
                                     kvon::Vec<2, int>(opener.right() + 1, opener.bottom() + 1)));
    DropdownQWidget* popup = popupOf(dropdown);
    // If the popup covered this point, the missing fade could be due to the popup and would say
    // nothing about the opener.
    ASSERT_FALSE(popup->geometry().contains(onOpener));
    QEvent leave(QEvent::Leave);
    // A plain Leave event carries no position, so the real cursor is moved to where the popup
    // should find it.
    QCursor::setPos(onOpener);
    QApplication::sendEvent(popup, &leave);
    EXPECT_FALSE(popup->isCloseTimerActive()) << "the pointer is on the button that opened it";

    // This is (320, 105), well above the opener's top edge at 200, so the same Leave now starts
    // the timer.
    QCursor::setPos(onOpener + QPoint(0, -100));
    QApplication::sendEvent(popup, &leave);
    EXPECT_TRUE(popup->isCloseTimerActive()) << "moved away from both";
}

TEST_F(DropdownTest, OutsideWheelAndDeactivationFollowTheSettings)
{
    for (const bool hideOnFocusLoss : {true, false}) {
        Dropdown dropdown(static_cast<QWidget*>(nullptr));
        dropdown.addItem("A");
        dropdown.setHideOnFocusLoss(hideOnFocusLoss);
        DropdownQWidget* popup = popupOf(dropdown);
        popup->setProperty("closeOnOutsideWheelAction", true);
        int lost = 0;
        popup->focusLost.connect([&] { ++lost; });
        // A second top-level window, so the wheel turn lands on something that is not part of the
        // popup.
        QWidget outside;
        outside.show();
        dropdown.show(0, 0);

        // The last Enter or Leave anywhere tells whether the pointer is in.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(popup, &leave);
        QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&outside, &wheel);
        // Qt itself drops wheel turns outside an open Qt::Popup window.
        EXPECT_EQ(lost, hideOnFocusLoss ? 0 : 1);
        EXPECT_TRUE(popup->isVisible());
        // The count differs between the two passes at this point, so the deactivation is measured
        // as a step of one from here.
        const int before = lost;

        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(popup, &deactivate);
        EXPECT_EQ(lost, before + 1);
        // The loss of focus is reported in both passes; the setting decides whether the popup also
        // closes.
        EXPECT_EQ(popup->isVisible(), !hideOnFocusLoss);
    }
}

TEST_F(DropdownTest, PopupGoneWithItsParentLeavesTheDropdownWorking)
{
    auto parent = std::make_unique<QWidget>();
    parent->show();
    auto dropdown = std::make_unique<Dropdown>(parent.get());
    dropdown->addItem("A");
    dropdown->show(10, 10);
    // A guarded pointer: it turns null when the popup is deleted, where a raw one would dangle.
    QPointer<QWidget> popup = popupOf(*dropdown);
    // Deleting the popup directly has the same effect on the drop-down as its Qt parent deleting
    // it: the window vanishes while the model lives on.
    delete popup.data();
    EXPECT_EQ(popupOf(*dropdown), nullptr);
    // These calls normally reach the popup. With none left they must still go through on the model
    // alone.
    dropdown->show();
    dropdown->setAnchor(Dropdown::AnchorPosition::Left, 0);
    dropdown->addItem("B");
    // The drop-down goes before the parent it was given, so it is also destroyed here without a
    // popup.
    dropdown.reset();
    parent.reset();
}

} // namespace
