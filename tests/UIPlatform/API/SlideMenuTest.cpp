/*
 * Drives a slide menu together with its Qt widget. Buttons go in through the menu, and the results
 * are read from the widget's form, from the marks set as dynamic properties on the buttons, and
 * from the colours a style sheet derives from those marks. Adding or removing a button refreshes
 * marks, visibility and size at once, unless a ButtonBatch is open, which holds the refresh back
 * until the outermost batch ends. A separate test at the end covers the size and timing of the
 * accordion widget.
 */
#include <UIPlatform/API/SlideMenu.h>

#include <common/TestSupport.h>

#include <UIPlatform/API/Button.h>
#include <UIPlatform/API/Qt/AccordionQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/Qt/SlideMenuQWidget.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::uiplatform::controls::Button;
using kvon::uiplatform::controls::SlideMenu;
using kvon::uiplatform::qt::SlideMenuQWidget;

namespace {

class SlideMenuTest : public ::testing::Test {
protected:
    SlideMenuTest()
    {
        // Qt widgets need an application object, so this comes before the menu is made.
        oriv::test::app();
        menu = std::make_shared<SlideMenu>(nullptr, "sortMenu", L"", L"");
    }

    // The reference belongs to the menu and is valid only as long as the menu lives.
    SlideMenuQWidget& widget() const { return *static_cast<SlideMenuQWidget*>(menu->getQWidget()); }

    // Makes a checkable button and adds it; the default index of -1 puts it at the end. Checkable
    // matters, since the tests on exclusive choice and on the active button rely on checking it.
    std::shared_ptr<Button> add(const char* name, const char* text, const char* tooltip, int index = -1)
    {
        auto button = Button::CreateTextButton(name, text, tooltip, L"", L"");
        button->setCheckable(true);
        menu->addButton(button, index);
        return button;
    }

    // Reads a mark from a dynamic property. A property that was never set gives an invalid
    // QVariant and so counts as false.
    static bool mark(QWidget* widget, const char* name) { return widget->property(name).toBool(); }

    std::shared_ptr<SlideMenu> menu;
};

TEST_F(SlideMenuTest, ANewMenuIsClosedEmptyAndHidden)
{
    EXPECT_EQ(menu->getType(), "SlideMenuControl");
    EXPECT_FALSE(menu->isExpanded());
    EXPECT_EQ(menu->direction(), SlideMenu::toTheRight);
    EXPECT_FALSE(menu->isMultiSelect());
    EXPECT_TRUE(menu->getButtons().empty());
    EXPECT_TRUE(widget().isHidden()) << "an empty menu takes no room";
    // With no buttons beside it, the root button is the left and the right end at once.
    EXPECT_TRUE(mark(widget().form().rootButton, "isLeftEndItem"));
    EXPECT_TRUE(mark(widget().form().rootButton, "isRightEndItem"));
}

TEST_F(SlideMenuTest, ButtonsGoWhereTheIndexSaysAndAreMarkedFromTheRootOutwards)
{
    const auto a = add("a", "A", "");
    const auto b = add("b", "B", "");
    const auto c = add("c", "C", "", 0);
    EXPECT_FALSE(widget().isHidden());
    EXPECT_EQ(menu->getButtons(), (std::vector<std::shared_ptr<Button>>{a, b, c})) << "in call order";
    // The layout holds the screen order c, a, b, while getButtons() gives the call order a, b, c.
    // The marks follow the screen order.
    QHBoxLayout* row = widget().form().buttonsLayout;
    EXPECT_EQ(row->itemAt(0)->widget(), c->getQWidget()) << "index 0 puts it first on screen";

    // Sliding to the right and open: root leftmost, pairs counted from it.
    menu->setExpanded(true);
    EXPECT_TRUE(menu->isExpanded());
    EXPECT_TRUE(mark(widget().form().rootButton, "isLeftEndItem"));
    EXPECT_FALSE(mark(widget().form().rootButton, "isRightEndItem"));
    // Positions 0, 1 and 2 are c, a and b; every second one, starting next to the root, is marked
    // as a pair.
    const std::vector<bool> pairsRight{true, false, true};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mark(row->itemAt(i)->widget(), "isItemIndexPair"), pairsRight[i]) << i;
    // Once the menu is open, the last button takes the right end over from the root button.
    EXPECT_TRUE(mark(row->itemAt(2)->widget(), "isRightEndItem"));
    EXPECT_FALSE(mark(row->itemAt(0)->widget(), "isRightEndItem"));

    // Four buttons sliding to the left: counted from the right end.
    add("d", "D", "");
    menu->setDirection(SlideMenu::toTheLeft);
    // Brings the geometry and then the marks in line with the new direction before they are read.
    menu->updateMenuButtonsGeometry();
    widget().refreshButtons();
    EXPECT_EQ(menu->direction(), SlideMenu::toTheLeft);
    // The screen order is now c, a, b, d. Counted from the right, d is marked, b is not, a is and
    // c is not, which read from the left gives false, true, false, true.
    const std::vector<bool> pairsLeft{false, true, false, true};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mark(row->itemAt(i)->widget(), "isItemIndexPair"), pairsLeft[i]) << i;
    EXPECT_TRUE(mark(row->itemAt(0)->widget(), "isLeftEndItem"));

    menu->removeButton(b);
    EXPECT_EQ(menu->getButtons().size(), 3u);
    // A button that has left the menu has no id any more, and -1 says so.
    EXPECT_EQ(menu->getButtonId(b), -1);
}

// The end of a menu on screen is drawn by a rule on the end-item state: a
// button added after it or taken away moves the end, and the buttons must
// look as their new places say without the menu's sheet being set again.
TEST_F(SlideMenuTest, TheEndItemLookFollowsButtonsAddedAndRemovedOnScreen)
{
    const QColor end(200, 0, 0);
    const QColor inner(0, 0, 200);
    // Set once, before any button exists. Qt does not evaluate a [property="value"] rule again
    // when the property changes, so the menu has to have the affected buttons styled anew by
    // itself.
    widget().setStyleSheet(QStringLiteral("QPushButton { color: rgb(0, 0, 200); }"
                                          "QPushButton[isRightEndItem=\"true\"] { color: rgb(200, 0, 0); }"));
    const auto a = add("a", "A", "");
    menu->setExpanded(true);
    widget().show();
    QApplication::processEvents();
    // Gives the text colour the style sheet has resolved for the button.
    auto look = [](const std::shared_ptr<Button>& button) {
        QWidget* w = button->getQWidget();
        w->ensurePolished();
        return w->palette().color(QPalette::ButtonText);
    };
    // The button must already be styled at this point. Otherwise ensurePolished() in look would
    // style it for the first time with the right mark, and an outdated look could go unnoticed.
    ASSERT_TRUE(a->getQWidget()->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(look(a), end);

    // The new button joins after a, so a loses the end mark and has to change from red to blue
    // although nothing touched it directly.
    const auto b = add("b", "B", "");
    QApplication::processEvents();
    EXPECT_EQ(look(a), inner);
    EXPECT_EQ(look(b), end);

    menu->removeButton(b);
    QApplication::processEvents();
    EXPECT_EQ(look(a), end);
}

// A menu filled in one batch (as the home screen fills its menus) marks,
// shows and measures its buttons when the batch ends, as a menu filled
// button by button does after each one; the end-item look is drawn from the
// marks the buttons end with.
TEST_F(SlideMenuTest, AMenuFilledInABatchEndsAsOneFilledButtonByButton)
{
    // The left end differs in padding as well as in colour, 20px against 6px at the sides, so a
    // mark that comes too late also shows up in widths and size hints.
    const QString sheet = QStringLiteral("QPushButton { color: rgb(0, 0, 200); padding: 2px 6px; }"
                                         "QPushButton[isLeftEndItem=\"true\"] { color: rgb(200, 0, 0);"
                                         " padding: 2px 20px; }");
    // Fills a menu with three buttons, with or without a batch, and otherwise takes the same
    // steps, so any difference afterwards comes from the batch.
    const auto fill = [&sheet](const std::shared_ptr<SlideMenu>& target, bool batched) {
        auto* qt = static_cast<SlideMenuQWidget*>(target->getQWidget());
        qt->setStyleSheet(sheet);
        target->setDirection(SlideMenu::toTheLeft);
        target->setExpanded(true);
        std::vector<std::shared_ptr<Button>> buttons;
        {
            // A pointer makes the batch optional. The inner scope ends it before the buttons are
            // returned.
            std::unique_ptr<SlideMenu::ButtonBatch> batch;
            if (batched)
                batch = std::make_unique<SlideMenu::ButtonBatch>(target);
            for (const char* name : {"date", "name", "group"}) {
                buttons.push_back(Button::CreateTextButton(name, name, "", L"", L""));
                buttons.back()->setCheckable(true);
                target->addButton(buttons.back(), -1);
            }
            if (batched) {
                // The menu starts hidden because it is empty, and adding buttons inside the batch
                // must not show it yet.
                EXPECT_TRUE(qt->isHidden()) << "nothing laid out before the batch ends";
            }
        }
        return buttons;
    };
    const auto single = fill(menu, false);
    const auto other = std::make_shared<SlideMenu>(nullptr, "batchMenu", L"", L"");
    const auto batched = fill(other, true);
    auto& batchedWidget = *static_cast<SlideMenuQWidget*>(other->getQWidget());
    EXPECT_FALSE(batchedWidget.isHidden());

    widget().show();
    batchedWidget.show();
    QApplication::processEvents();
    // Compares the slide-out part first and then the whole menu, so a failure tells which of the
    // two was measured wrongly.
    EXPECT_EQ(batchedWidget.form().slideOut->sizeHint(), widget().form().slideOut->sizeHint());
    EXPECT_EQ(batchedWidget.sizeHint(), widget().sizeHint());
    for (size_t i = 0; i < single.size(); ++i) {
        QWidget* a = single[i]->getQWidget();
        QWidget* b = batched[i]->getQWidget();
        for (const char* state : {"isItemIndexPair", "isLeftEndItem", "isRightEndItem"})
            EXPECT_EQ(mark(b, state), mark(a, state)) << i << " " << state;
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), a->palette().color(QPalette::ButtonText)) << i;
        EXPECT_EQ(b->width(), b->sizeHint().width()) << i << ": laid out at its own width";
    }
    // Checks the colours as absolute values too, since two menus that are wrong in the same way
    // would pass the comparison above. The first button is the left end and red, the second an
    // inner one and blue.
    EXPECT_EQ(batched[0]->getQWidget()->palette().color(QPalette::ButtonText), QColor(200, 0, 0));
    EXPECT_EQ(batched[1]->getQWidget()->palette().color(QPalette::ButtonText), QColor(0, 0, 200));

    // Nested batches refresh once, when the outer one ends.
    {
        const SlideMenu::ButtonBatch outer(other);
        {
            const SlideMenu::ButtonBatch inner(other);
            // Makes batched[1] the new left end. The end of the inner batch must not refresh it,
            // so the mark is still false there and turns true only after the outer scope closes.
            other->removeButton(batched[0]);
        }
        EXPECT_FALSE(mark(batched[1]->getQWidget(), "isLeftEndItem")) << "held by the outer batch";
    }
    EXPECT_TRUE(mark(batched[1]->getQWidget(), "isLeftEndItem"));
}

TEST_F(SlideMenuTest, ButtonsMadeUnderTheMenusButtonHostEndAsButtonsMadeAlone)
{
    const QString sheet = QStringLiteral("QPushButton { color: rgb(0, 0, 200); background: rgb(230, 230, 230);"
                                         " padding: 2px 6px; }"
                                         "QPushButton[isLeftEndItem=\"true\"] { color: rgb(200, 0, 0);"
                                         " padding: 2px 20px; }");
    // Keeps a menu and its buttons together, so both outlive the lambda that fills them.
    struct Filled {
        std::shared_ptr<SlideMenu> menu;
        std::vector<std::shared_ptr<Button>> buttons;
        int styleChanges = 0;
    };
    // Counts the style changes of the menu's buttons while they are made and added.
    class StyleChanges : public QObject {
    public:
        // A filter on the application sees the events of all its widgets, including buttons that
        // have no parent yet. It has to be removed again when the counting ends.
        explicit StyleChanges(int& count) : m_count(count) { qApp->installEventFilter(this); }
        ~StyleChanges() override { qApp->removeEventFilter(this); }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The name prefix limits the count to the three buttons made in fill and leaves out
            // the menu's other push buttons.
            if (event->type() == QEvent::StyleChange && qobject_cast<QPushButton*>(watched) &&
                watched->objectName().startsWith(QLatin1String("sort_")))
                ++m_count;
            // Only watches: false lets each event go on to its receiver.
            return false;
        }

    private:
        int& m_count;
    };
    // Builds the same menu twice. The one difference is the parent each button gets at creation:
    // none, or the menu's own button host. A button made without a parent is styled once on its
    // own and again when it joins the menu, where another style sheet applies.
    const auto fill = [&sheet](const char* name, bool underHost) {
        Filled filled;
        filled.menu = std::make_shared<SlideMenu>(nullptr, name, L"", L"");
        static_cast<SlideMenuQWidget*>(filled.menu->getQWidget())->setStyleSheet(sheet);
        filled.menu->setDirection(SlideMenu::toTheLeft);
        filled.menu->setExpanded(true);
        const StyleChanges counting(filled.styleChanges);
        const SlideMenu::ButtonBatch batch(filled.menu);
        for (const char* text : {"sort_date", "sort_name", "sort_group"}) {
            filled.buttons.push_back(Button::CreateTextButton(text, text, "", L"", L"",
                                                              underHost ? filled.menu->buttonHost() : nullptr));
            filled.buttons.back()->setCheckable(true);
            filled.menu->addButton(filled.buttons.back(), -1);
        }
        return filled;
    };
    const Filled alone = fill("alone", false);
    const Filled hosted = fill("hosted", true);
    // Only the relation is checked, not an exact number, because how many style changes Qt sends
    // is its own affair.
    EXPECT_LT(hosted.styleChanges, alone.styleChanges) << "styled once in place, not again on joining";

    for (const Filled* filled : {&alone, &hosted})
        filled->menu->getQWidget()->show();
    QApplication::processEvents();
    QWidget* host = hosted.menu->buttonHost();
    ASSERT_NE(host, nullptr);
    for (size_t i = 0; i < alone.buttons.size(); ++i) {
        QWidget* a = alone.buttons[i]->getQWidget();
        QWidget* b = hosted.buttons[i]->getQWidget();
        // The button must still sit under the host it was created with, not have been moved to
        // another parent when it was added.
        EXPECT_EQ(b->parentWidget(), host);
        EXPECT_TRUE(b->isVisible()) << i;
        EXPECT_EQ(b->geometry(), a->geometry()) << i;
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), a->palette().color(QPalette::ButtonText)) << i;
        for (const char* state : {"isItemIndexPair", "isLeftEndItem", "isRightEndItem"})
            EXPECT_EQ(mark(b, state), mark(a, state)) << i << " " << state;
    }
    // Compares the two menus pixel by pixel, which also catches differences that marks, geometry
    // and text colour do not show.
    EXPECT_EQ(hosted.menu->getQWidget()->grab().toImage(), alone.menu->getQWidget()->grab().toImage());
}

TEST_F(SlideMenuTest, TheClosedMenuNamesTheChosenButton)
{
    const auto concept = Button::CreateImageButton("default_view", "dv_menu_concept_view", "Concept View", L"", L"");
    concept->setCheckable(true);
    menu->addButton(concept, -1);
    add("engineering", "Engineering", "");
    // isVisible() is true only if all parents are shown as well, so the menu has to be on screen
    // before the label is checked.
    menu->getQWidget()->show();
    kvon::uiplatform::qt::QElideLabel* label = widget().form().label;
    EXPECT_FALSE(label->isVisible()) << "nothing chosen";
    EXPECT_TRUE(menu->setButtonActive(concept));
    EXPECT_TRUE(concept->isChecked());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Concept View")) << "the tooltip stands in for an empty text";
    // Null is no button of the menu, so the call reports failure.
    EXPECT_FALSE(menu->setButtonActive(nullptr));

    // A text is shown as it was set (not as the button pads it for its bold
    // state); only an empty one gives way to the tooltip.
    for (const char* text : {" Engineering ", " ", "Wide Engineering View"}) {
        const auto spaced = add("spaced", text, "Spaced");
        EXPECT_TRUE(menu->setButtonActive(spaced));
        EXPECT_EQ(label->text(), QString::fromLatin1(text));
        // Takes the button out again so that the next pass starts without it.
        menu->removeButton(spaced);
    }

    // With the label switched off for the closed menu, updating it has to leave it hidden.
    widget().setShowLabelOnCollapsed(false);
    widget().updateLabel(nullptr);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(SlideMenuTest, ExclusiveUnlessMultiSelect)
{
    const auto a = add("a", "A", "");
    const auto b = add("b", "B", "");
    a->setChecked(true);
    // Checking b unchecks a, because the menu allows one choice by default. After
    // setMultiSelect(true) a can be checked again while b keeps its check.
    b->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    menu->setMultiSelect(true);
    a->setChecked(true);
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
}

TEST_F(SlideMenuTest, TheRootButtonAnimatesAndReportsTheEnd)
{
    add("a", "A", "");
    // Short, so the test does not wait long, yet long enough to look at the menu while it is still
    // shrinking.
    widget().setAnimationDuration(40);
    menu->getQWidget()->show();
    int finished = 0;
    menu->animationFinished.connect([&finished] { ++finished; });
    // Opens the menu at once and without the signal, so the count below belongs to the click
    // alone.
    menu->setExpanded(true);
    EXPECT_EQ(finished, 0) << "setExpanded does not animate";

    // The click closes the open menu. isExpanded() changes immediately, while the slide-out part
    // stays visible until the animation has ended and animationFinished was emitted.
    widget().form().rootButton->click();
    EXPECT_FALSE(menu->isExpanded());
    EXPECT_TRUE(widget().form().slideOut->isVisible()) << "shrinking";
    // Waits for the signal itself rather than a fixed time, so a slow machine does not break the
    // test.
    ASSERT_TRUE(oriv::test::waitFor([&finished] { return finished == 1; }));
    EXPECT_FALSE(widget().form().slideOut->isVisible());

    // The tooltip property goes to the root button.
    menu->setTooltip("View Menu");
    // The text must reach the root button only; the menu's own getToolTip() stays empty.
    EXPECT_EQ(widget().form().rootButton->toolTip(), QStringLiteral("View Menu"));
    EXPECT_EQ(menu->getToolTip(), "");
}

// How far open an accordion is, along its axis, sets how long the rest of
// the slide takes.
TEST(AccordionQWidgetTest, TheScaleSetsTheTimeLeftAndTheAxisTheEnds)
{
    using kvon::uiplatform::qt::AccordionQWidget;
    oriv::test::app();
    // Content with a fixed wish of 200 by 40, which is the fully open size in each case below.
    struct Content : QWidget {
        using QWidget::QWidget;
        QSize sizeHint() const override { return QSize(200, 40); }
    };
    // The scale is the current size divided by the open size along the axis. Downwards, a height
    // of 10 out of 40 gives 0.25, so of 1000 ms opening takes the remaining 750 and closing 250.
    // Without a direction the closed size equals the open one, and the scale is 1.0 whatever the
    // current size.
    const struct {
        AccordionQWidget::Direction direction;
        QSize now;
        double scale;
        int openMs, closeMs;
        QSize opened, closed;
    } cases[] = {
        {AccordionQWidget::toTheRight, {100, 40}, 0.5, 500, 500, {200, 40}, {0, 40}},
        {AccordionQWidget::downwards, {200, 10}, 0.25, 750, 250, {200, 40}, {200, 0}},
        {AccordionQWidget::both, {100, 20}, 0.5, 500, 500, {200, 40}, {0, 0}},
        {AccordionQWidget::none, {50, 50}, 1.0, 0, 1000, {200, 40}, {200, 40}},
        {AccordionQWidget::toTheLeft, {0, 40}, 0.0, 1000, 0, {200, 40}, {0, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.direction));
        AccordionQWidget accordion(nullptr, c.direction);
        // The accordion is the parent and deletes the content with itself.
        new Content(&accordion);
        accordion.resize(c.now);
        EXPECT_DOUBLE_EQ(accordion.scale(), c.scale);
        EXPECT_EQ(accordion.collapsedSize(), c.closed);
        QPropertyAnimation animation;
        accordion.animate(animation, true, 1000, QEasingCurve::OutCubic);
        EXPECT_EQ(animation.duration(), c.openMs);
        // The slide starts from the size at that moment, so a half-open accordion does not jump.
        EXPECT_EQ(animation.startValue().toSize(), c.now);
        EXPECT_EQ(animation.endValue().toSize(), c.opened);
        EXPECT_EQ(animation.propertyName(), QByteArray("accordionSize"));
        // Uses the same animation object again, so animate has to replace the duration and the end
        // value left by the opening run.
        accordion.animate(animation, false, 1000, QEasingCurve::OutCubic);
        EXPECT_EQ(animation.duration(), c.closeMs);
        EXPECT_EQ(animation.endValue().toSize(), c.closed);
    }
}

} // namespace
