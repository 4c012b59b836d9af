/*
 * Drives list sections and their rows through the Qt widgets behind them: title bar, adding and
 * removing rows, clicks, hover and selection marks, visibility, styling and teardown. A test
 * changes a section or row and inspects its widget, or sends events to the widget and watches
 * signals and bound commands. Rows are held by shared pointers, so a test can go on checking a row
 * that the section has dropped. Connections whose lambdas capture local counters are cut before
 * those tests end.
 */
#include "PanelTestSupport.h"

#include "UiTestWidgets.h"

#include <UIPlatform/API/Command.h>
#include <UIPlatform/API/ListSection.h>
#include <UIPlatform/API/ListSectionRow.h>
#include <UIPlatform/API/Qt/ListSectionQWidget.h>
#include <UIPlatform/API/Qt/ListSectionRowQWidget.h>
#include <UIPlatform/API/Qt/QElidePushButton.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using kvon::Dom;
using kvon::ListSectionQWidget;
using kvon::ListSectionRowQWidget;
using kvon::uiplatform::listsection::ListSection;
using kvon::uiplatform::listsection::ListSectionRow;
using oriv::test::TestInput;

namespace {

using ListSectionTest = oriv::test::panels::PanelTest;

// The cast is unchecked and relies on a section's getQWidget() being a ListSectionQWidget. A const
// section still gives a widget that can be changed.
ListSectionQWidget* listSectionTestWidget(const ListSection& section)
{
    return static_cast<ListSectionQWidget*>(section.getQWidget());
}

ListSectionRowQWidget* listSectionTestRowWidget(const ListSectionRow& row)
{
    return static_cast<ListSectionRowQWidget*>(row.getQWidget());
}

// Delivers an event straight to the widget with no real pointer involved. sendEvent() returns
// after the handlers have run, so the caller can check the effect on its next line. Enter and
// Leave go as plain QEvents without a position; mouse events sit at (5, 5) in the widget, with the
// matching global point, and pass the button both as the cause and as the held state.
void listSectionTestSend(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::NoButton)
{
    if (type == QEvent::Enter || type == QEvent::Leave) {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
        return;
    }
    QMouseEvent event(type, QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(ListSectionTest, TitleBarFollowsItsProperties)
{
    ListSection hidden("Recent", false);
    // isHidden() reads the widget's own hidden state and works though no window is shown here;
    // isVisible() would be false either way.
    EXPECT_TRUE(listSectionTestWidget(hidden)->titleBar()->isHidden());

    ListSection section("Recent", true, "recent");
    ListSectionQWidget* widget = listSectionTestWidget(section);
    EXPECT_EQ(widget->objectName(), "ListSectionQWidget");
    EXPECT_EQ(widget->titleLabel()->text(), "Recent");
    EXPECT_FALSE(widget->titleBar()->isHidden());
    EXPECT_FALSE(section.isVisible()) << "\"visibility\" starts without a value";
    EXPECT_TRUE(section.isEnabled());

    section.setButtonTitle("See all");
    section.setTitleBarButtonVisible(true);
    section.setTitleBarButtonEnabled(true);
    // trimmed() limits the check to the words, whatever blanks the button puts around them.
    EXPECT_EQ(widget->titleButton()->text().trimmed(), "See all");
    EXPECT_FALSE(widget->titleButton()->isHidden());
    EXPECT_TRUE(widget->titleButton()->isEnabled());
    section.setShowTitleBar(false);
    EXPECT_TRUE(widget->titleBar()->isHidden());
    section.setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
}

TEST_F(ListSectionTest, TitleButtonClicksReachListenersAndBoundCommandsEveryTime)
{
    ListSection section("Recent");
    // The button is shown and enabled first, because click() on a disabled Qt button does nothing.
    section.setTitleBarButtonVisible(true);
    section.setTitleBarButtonEnabled(true);
    kvon::uiplatform::service::Command command("open_all");
    int triggered = 0;
    auto c1 = command.triggered.connect([&] { ++triggered; });
    int clicked = 0;
    auto c2 = section.titleButtonClicked.connect([&](ListSection& s) {
        EXPECT_EQ(&s, &section);
        ++clicked;
    });
    // From here one click has two effects, the signal and the bound command, so two clicks must
    // give 2 and 2.
    ASSERT_TRUE(section.bind(command));
    listSectionTestWidget(section)->titleButton()->click();
    listSectionTestWidget(section)->titleButton()->click();
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(triggered, 2);

    // The command's state travels back over the binding: disabling the command disables the
    // section.
    command.setPropertyValue("enabled", Dom(false));
    EXPECT_FALSE(section.isEnabled());
    // The first unbind() finds the binding and returns true; the second has nothing left to remove
    // and returns false.
    ASSERT_TRUE(section.unbind(command));
    EXPECT_FALSE(section.unbind(command));
    listSectionTestWidget(section)->titleButton()->click();
    EXPECT_EQ(triggered, 2);
    c1.disconnect();
    c2.disconnect();
}

TEST_F(ListSectionTest, AddAsRowWrapsPlainWidgetsOnly)
{
    ListSection section("Recent");
    EXPECT_EQ(section.getLastRow(), nullptr);
    // Rows and sections are refused: the call returns null and leaves the section without
    // children, so callers must check the result.
    EXPECT_EQ(section.addAsRow(std::make_shared<ListSectionRow>()), nullptr);
    EXPECT_EQ(section.addAsRow(std::make_shared<ListSection>()), nullptr);
    EXPECT_FALSE(section.hasChildren());

    auto input = std::make_shared<TestInput>("name");
    auto row = section.addAsRow(input);
    ASSERT_TRUE(row);
    EXPECT_EQ(section.getLastRow(), row);
    EXPECT_EQ(row->getChildren().size(), 1u);
    // The input ends up inside the new row's background frame, not directly in the row widget, and
    // the row itself takes index 0 of the section's layout.
    EXPECT_EQ(input->getQWidget()->parentWidget(), listSectionTestRowWidget(*row)->backgroundFrame());
    EXPECT_EQ(listSectionTestWidget(section)->childrenVerticalLayout()->indexOf(row->getQWidget()), 0);

    // A null item is not a refusal: it makes an empty row, which counts as a child like any other.
    auto empty = section.addAsRow(nullptr);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->hasChildren());

    // addAsRows wraps every item, rows included.
    section.addAsRows({std::make_shared<ListSectionRow>(), std::make_shared<TestInput>()});
    // One row for the input, one empty row and two from addAsRows() make 4.
    EXPECT_EQ(section.getChildren().size(), 4u);

    // Removal takes the row out of the children, the layout and the Qt parent, 4 - 1 = 3. The
    // test's own pointer keeps the row alive for the checks that follow.
    section.removeRow(row);
    EXPECT_EQ(section.getChildren().size(), 3u);
    EXPECT_EQ(row->getQWidget()->parentWidget(), nullptr);
    EXPECT_EQ(listSectionTestWidget(section)->childrenVerticalLayout()->indexOf(row->getQWidget()), -1);
}

TEST_F(ListSectionTest, RowKeyItemsAndAlignment)
{
    // A null item gives a row without children, and the key works independently of any content.
    ListSectionRow bare(nullptr, "doc-1");
    EXPECT_FALSE(bare.hasChildren());
    EXPECT_EQ(bare.getKey(), "doc-1");
    bare.setKey("doc-2");
    EXPECT_EQ(bare.getKey(), "doc-2");
    EXPECT_EQ(bare.getType(), "ListSectionRow");

    ListSectionRow row(std::make_shared<TestInput>());
    QHBoxLayout* layout = listSectionTestRowWidget(row)->childrenHorizontalLayout();
    // An empty alignment lets a lone item fill its whole cell.
    EXPECT_EQ(layout->itemAt(0)->alignment(), Qt::Alignment());
    // Adding an item also revises its neighbours. With two items the first goes left and the
    // second right; with a third, index 1 drops from right to no alignment and index 2 takes the
    // right edge.
    row.addItem(std::make_shared<TestInput>());
    EXPECT_EQ(layout->itemAt(0)->alignment(), Qt::AlignLeft);
    EXPECT_EQ(layout->itemAt(1)->alignment(), Qt::AlignRight);
    row.addItem(std::make_shared<TestInput>());
    EXPECT_EQ(layout->itemAt(0)->alignment(), Qt::AlignLeft);
    EXPECT_EQ(layout->itemAt(1)->alignment(), Qt::Alignment());
    EXPECT_EQ(layout->itemAt(2)->alignment(), Qt::AlignRight);
}

TEST_F(ListSectionTest, RowsReportClicksOnlyWhileHovered)
{
    ListSection section("Recent");
    auto row = std::make_shared<ListSectionRow>(std::make_shared<TestInput>(), "doc");
    section.addRow(row);
    kvon::uiplatform::service::Command command("open_doc");
    int triggered = 0;
    auto c1 = command.triggered.connect([&] { ++triggered; });
    ASSERT_TRUE(row->bind(command));
    int clicks = 0;
    auto c2 = row->rowClicked.connect([&](const ListSectionRow& r) {
        // The signal passes the row itself by reference, not a copy.
        EXPECT_EQ(&r, row.get());
        ++clicks;
    });
    QWidget* widget = row->getQWidget();

    // A press without an earlier Enter must not count, so hovering is a state the row keeps
    // between events.
    listSectionTestSend(widget, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(clicks, 0) << "not hovered";
    listSectionTestSend(widget, QEvent::Enter);
    // Three presses with three different buttons give 2 clicks, so not every button counts. The
    // bound command follows the clicks exactly.
    listSectionTestSend(widget, QEvent::MouseButtonPress, Qt::LeftButton);
    listSectionTestSend(widget, QEvent::MouseButtonPress, Qt::RightButton);
    listSectionTestSend(widget, QEvent::MouseButtonPress, Qt::MiddleButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(triggered, 2);
    // Leave ends the hovering, and the same left press that counted before now leaves the total at
    // 2.
    listSectionTestSend(widget, QEvent::Leave);
    listSectionTestSend(widget, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    c1.disconnect();
    c2.disconnect();
}

TEST_F(ListSectionTest, SelectionAndHoverReachTheRowsWidgetsOnTheNextUpdate)
{
    ListSection section("Recent");
    auto row = std::make_shared<ListSectionRow>(std::make_shared<TestInput>());
    section.addRow(row);
    QWidget* frame = listSectionTestRowWidget(*row)->backgroundFrame();
    // The widget of the wrapped input, which gets the marks along with the frame around it.
    QWidget* item = row->getChildren().front()->getQWidget();

    // The row widget knows its selection at once, but the frame and item get their properties only
    // with an update. Enter brings that update and carries both marks, selected and hovered.
    row->setSelected(true);
    EXPECT_TRUE(listSectionTestRowWidget(*row)->isSelected());
    EXPECT_FALSE(frame->property("isSelected").toBool()) << "only at the next update";
    listSectionTestSend(row->getQWidget(), QEvent::Enter);
    EXPECT_TRUE(frame->property("isSelected").toBool());
    EXPECT_TRUE(item->property("isSelected").toBool());
    EXPECT_TRUE(item->property("isHovered").toBool());
    // isValid() is stricter than toBool(): it shows that the property was never set, where
    // toBool() would also be false for one set to false.
    EXPECT_FALSE(row->getQWidget()->property("isSelected").isValid()) << "the row widget itself gets neither";
    listSectionTestSend(row->getQWidget(), QEvent::Leave);
    EXPECT_FALSE(item->property("isHovered").toBool());

    // A removed row no longer updates the list section.
    section.removeRow(row);
    // The row is now unselected, yet its frame keeps the true left from before the removal, since
    // Enter no longer brings an update.
    row->setSelected(false);
    listSectionTestSend(row->getQWidget(), QEvent::Enter);
    EXPECT_TRUE(frame->property("isSelected").toBool());
}

// On screen, a hovered row looks hovered and stops when the pointer leaves,
// while the rest of the section keeps its look.
TEST_F(ListSectionTest, AHoveredRowOnScreenLooksHovered)
{
    // These colours must match the rgb() values in the sheet below: blue for a plain frame, red
    // for a hovered one.
    const QColor hoveredColour(200, 0, 0);
    const QColor plainColour(0, 0, 200);
    ListSection section("Recent");
    auto first = std::make_shared<ListSectionRow>(std::make_shared<TestInput>());
    auto second = std::make_shared<ListSectionRow>(std::make_shared<TestInput>());
    section.addRow(first);
    section.addRow(second);
    // A row's own sheet comes before its section's.
    const QString sheet(QStringLiteral("QFrame { color: rgb(0, 0, 200); }"
                                       "QFrame[isHovered=\"true\"] { color: rgb(200, 0, 0); }"));
    for (const auto& row : {first, second})
        listSectionTestRowWidget(*row)->setStyleSheet(sheet);
    // Style sheet colours reach a widget's palette when it is polished, which showing it brings
    // about. The attribute check below makes sure of this before any colour is compared.
    section.getQWidget()->show();
    QApplication::processEvents();
    QWidget* firstFrame = listSectionTestRowWidget(*first)->backgroundFrame();
    QWidget* secondFrame = listSectionTestRowWidget(*second)->backgroundFrame();
    // Reads the text colour that the sheet sets through the palette, so no pixels have to be
    // compared.
    auto look = [](QWidget* frame) { return frame->palette().color(QPalette::WindowText); };
    ASSERT_TRUE(firstFrame->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(look(firstFrame), plainColour);

    // Qt does not reapply a property selector just because the property changed. The new colour
    // therefore shows that the frame was styled again, not only marked.
    listSectionTestSend(first->getQWidget(), QEvent::Enter);
    EXPECT_EQ(look(firstFrame), hoveredColour);
    EXPECT_EQ(look(secondFrame), plainColour);
    // The hover moves from the first row to the second, and the two looks must swap.
    listSectionTestSend(first->getQWidget(), QEvent::Leave);
    listSectionTestSend(second->getQWidget(), QEvent::Enter);
    EXPECT_EQ(look(firstFrame), plainColour);
    EXPECT_EQ(look(secondFrame), hoveredColour);
}

TEST_F(ListSectionTest, RowHiddenBeforeItIsAddedStaysHidden)
{
    ListSection section("Recent");
    auto shown = std::make_shared<ListSectionRow>(std::make_shared<TestInput>());
    auto hidden = std::make_shared<ListSectionRow>(std::make_shared<TestInput>());
    // Hidden before it has a section, so neither joining one nor the showing of that section may
    // reveal it.
    hidden->setVisible(false);
    section.addRows({shown, hidden});
    // A section's visibility starts without a value and reads as false, so it is set before the
    // window is shown.
    section.setVisible(true);
    QWidget* window = section.getQWidget();
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(shown->getQWidget()->isVisible());
    EXPECT_FALSE(hidden->getQWidget()->isVisible());
    // Qt showing it directly is undone too.
    hidden->getQWidget()->setVisible(true);
    EXPECT_FALSE(hidden->getQWidget()->isVisible());
    // Only the row's own setVisible(true) lifts the hiding, and it takes effect at once in the
    // open window.
    hidden->setVisible(true);
    EXPECT_TRUE(hidden->getQWidget()->isVisible());
    window->hide();
}

// Counts the style changes Qt sends to list-section rows.
class RowStyleChanges : public QObject {
public:
    // A filter on the application object sees events before their receivers do, for every widget,
    // so rows created later are counted too. Counting lasts as long as the object lives.
    RowStyleChanges() { qApp->installEventFilter(this); }
    ~RowStyleChanges() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    // Counts changes sent to the row widgets themselves, not to the frames or items in them.
    // Returning false lets each event go on, so the counting does not alter what is measured.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && qobject_cast<ListSectionRowQWidget*>(watched))
            ++count;
        return false;
    }
};

TEST_F(ListSectionTest, RowsTheSectionMakesAreStyledLessAndEndAsRowsMadeAlone)
{
    // Runs once with the sections unshown and once on screen, as Qt may style a new child at
    // different moments in the two cases.
    for (const bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "sections on screen" : "sections not yet shown");
        ListSection alone("Recent");
        ListSection made("Recent");
        for (ListSection* section : {&alone, &made}) {
            // Equal sizes, so the geometry of matching rows can be compared at the end.
            section->getQWidget()->resize(300, 200);
            if (shownFirst)
                section->getQWidget()->show();
        }
        QApplication::processEvents();
        int aloneStyled = 0;
        {
            // Rows are built inside the counter's lifetime, so styling during their construction
            // counts as well. The block then removes this filter before the second counter starts,
            // and aloneStyled carries the number out.
            RowStyleChanges styled;
            alone.addRow(std::make_shared<ListSectionRow>(std::make_shared<TestInput>()));
            alone.addRows({std::make_shared<ListSectionRow>(std::make_shared<TestInput>()),
                           std::make_shared<ListSectionRow>(std::make_shared<TestInput>())});
            aloneStyled = styled.count;
        }
        RowStyleChanges styled;
        // The same mix as above, one row and then two, but with the section making the rows from
        // plain inputs.
        made.addAsRow(std::make_shared<TestInput>());
        made.addAsRows({std::make_shared<TestInput>(), std::make_shared<TestInput>()});
        // Made under the section, a row is not styled again on joining it.
        EXPECT_LT(styled.count, aloneStyled);
        for (ListSection* section : {&alone, &made}) {
            // Hides the third row in both sections, which is why the loop below expects only
            // indexes 0 and 1 to be visible.
            section->getLastRow()->setVisible(false);
            section->getQWidget()->show();
        }
        QApplication::processEvents();
        QLayout* layout = listSectionTestWidget(made)->childrenVerticalLayout();
        // Fatal, because the loop reads children 0 to 2 by index.
        ASSERT_EQ(made.getChildren().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            QWidget* a = alone.getChildren()[i]->getQWidget();
            QWidget* b = made.getChildren()[i]->getQWidget();
            EXPECT_EQ(b->parentWidget(), layout->parentWidget());
            EXPECT_EQ(layout->indexOf(b), static_cast<int>(i));
            EXPECT_EQ(b->isVisible(), i < 2) << i;
            EXPECT_EQ(b->isVisible(), a->isVisible()) << i;
            // Placed by the layout as a row made alone is.
            EXPECT_EQ(b->geometry(), a->geometry()) << i;
        }
    }
}

TEST_F(ListSectionTest, QtParentDyingFirstLeavesTheObjectsWhole)
{
    auto section = std::make_shared<ListSection>("Recent");
    auto row = std::make_shared<ListSectionRow>(std::make_shared<TestInput>());
    section->addRow(row);
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        // The layout makes the section's widget a child of `host`, so Qt deletes it at the closing
        // brace while the section object lives on.
        layout->addWidget(section->getQWidget());
    }
    // The section must still give a widget, and the setters must work, after Qt has deleted the
    // earlier one.
    ASSERT_NE(section->getQWidget(), nullptr);
    section->setTitle("Still here");
    row->setSelected(true);
    // The section goes first while the test still holds the row, so the row must also cope with
    // outliving its section.
    section.reset();
    row.reset();
}

} // namespace
