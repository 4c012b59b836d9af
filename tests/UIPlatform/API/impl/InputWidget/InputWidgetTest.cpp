// The floating input window and its fields: shown and placed by property,
// fields numbered for the style sheets, unhandled input passed to the
// widget beneath (and never back and forth), the lock and Return rules.

#include "UIPlatform/API/service/ServiceTestSupport.h"

#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QtHostWidget.h>
#include <UIPlatform/API/impl/InputWidget/InputWidget.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetField.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetFieldQWidget.h>
#include <UIPlatform/API/impl/InputWidget/InputWidgetQWidget.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kvon::InputWidgetFieldQWidget;
using kvon::InputWidgetQWidget;
using kvon::uiplatform::controls::LabeledEditableText;
using kvon::uiplatform::inputwidget::InputWidget;
using kvon::uiplatform::inputwidget::InputWidgetField;

// Runs the base set-up first and then initializes the service with the test's resources, so each
// test starts with the service up.
class InputWidgetTest : public oriv::test::service::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        initialize(resources());
    }
};

// A window that counts the key presses and wheel turns it gets; with
// `echoTo` it hands each key press on to that widget, as a view that
// routes typing to the active input window does.
class InputWidgetTestView : public QWidget {
public:
    // Overrides event() rather than the key and wheel handlers, so presses are counted before Qt
    // sorts them out; other events keep their normal handling.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            ++keys;
            // The same event object is delivered synchronously, so if the target passes it back,
            // this function is entered again and `keys` goes up a second time.
            if (echoTo)
                QApplication::sendEvent(echoTo, event);
            // Accepted after the echo, because the target may have left the event ignored and it
            // would then travel on to a parent.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::Wheel) {
            ++wheels;
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
    int keys = 0;
    int wheels = 0;
    // Not owned; null means that presses are only counted.
    QWidget* echoTo = nullptr;
};

// The cast is unchecked and relies on an InputWidget having this window class.
InputWidgetQWidget* inputWidgetTestWindow(const InputWidget& input)
{
    return static_cast<InputWidgetQWidget*>(input.getQWidget());
}

// Only the name differs between the editors; a field created by addWidget() takes that name as its
// own.
std::shared_ptr<LabeledEditableText> inputWidgetTestEditor(const std::string& name)
{
    return std::make_shared<LabeledEditableText>("", "1", true, name);
}

TEST_F(InputWidgetTest, VisibleAndPositionDriveTheWindow)
{
    InputWidget input(nullptr, "input");
    InputWidgetQWidget* window = inputWidgetTestWindow(input);
    EXPECT_EQ(input.getType(), "InputWidget");
    EXPECT_FALSE(input.getVisible());
    EXPECT_FALSE(window->isVisible());
    // Qt::Tool is made of several bits, so the masked value is compared as a whole; a test for
    // non-zero would also pass for other window types.
    EXPECT_EQ(window->windowFlags() & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);

    input.show(kvon::Vec<2, int>(120, 80));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(120, 80));
    input.hide();
    EXPECT_FALSE(window->isVisible());
    input.show();
    EXPECT_TRUE(window->isVisible());
    // Showing without a position puts the window where it was last shown.
    EXPECT_EQ(window->pos(), QPoint(120, 80));
}

TEST_F(InputWidgetTest, ActivationIsReportedBothWays)
{
    // A second top-level window is needed so that activation has somewhere else to go.
    InputWidgetTestView view;
    view.resize(300, 200);
    view.show();
    InputWidget input(nullptr, "input");
    std::vector<bool> changes;
    input.activeWindowChanged.connect([&](bool active) { changes.push_back(active); });
    input.show(kvon::Vec<2, int>(40, 40));

    input.activateWindow();
    // Activation is granted by the window system some time later, so the test has to wait before
    // it reads the state.
    ASSERT_TRUE(QTest::qWaitForWindowActive(inputWidgetTestWindow(input)));
    EXPECT_TRUE(input.isActiveWindow());
    // Guards back() below, which is undefined on an empty vector. Only the last report is
    // compared, so extra changes on the way do no harm.
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.back());

    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_FALSE(input.isActiveWindow());
    EXPECT_FALSE(changes.back()) << "typing goes to the view again";
}

TEST_F(InputWidgetTest, FieldsAreNumberedAndLeaveWithTheirLastWidget)
{
    InputWidget input(nullptr, "input");
    auto a = inputWidgetTestEditor("a");
    auto b = inputWidgetTestEditor("b");
    auto fieldA = input.addWidget(a);
    auto fieldB = input.addWidget(b);
    // A null widget yields a null field and adds nothing, as the count of two further down
    // confirms.
    EXPECT_FALSE(input.addWidget(nullptr));
    EXPECT_EQ(fieldA->getName(), "a");
    // The flag is set on even positions counted from 0: `fieldA` at 0 has it, `fieldB` at 1 does
    // not.
    EXPECT_TRUE(fieldA->getQWidget()->property("isIndexPair").toBool());
    EXPECT_FALSE(fieldB->getQWidget()->property("isIndexPair").toBool());

    auto extra = inputWidgetTestEditor("extra");
    // `fieldB` now holds two widgets, so taking `extra` out again leaves the field in place; a
    // field goes only when its last widget does.
    fieldB->addWidget(extra);
    input.removeWidget(extra);
    EXPECT_EQ(input.getChildren().size(), 2u);
    input.removeWidget(a);
    EXPECT_EQ(input.getChildren().size(), 1u);
    // `fieldB` moved from position 1 to 0, so removal has to renumber the fields that stay.
    EXPECT_TRUE(fieldB->getQWidget()->property("isIndexPair").toBool());
    // The field's widget went back to the field, not to the bin.
    EXPECT_NE(fieldA->getQWidget(), nullptr);
    // A widget that was never added is ignored.
    input.removeWidget(inputWidgetTestEditor("stranger"));
    EXPECT_EQ(input.getChildren().size(), 1u);
}

TEST_F(InputWidgetTest, UnhandledInputReachesTheViewBeneath)
{
    InputWidgetTestView view;
    view.setGeometry(0, 0, 600, 400);
    view.show();
    InputWidget input(nullptr, "input");
    input.addWidget(inputWidgetTestEditor("a"));
    input.show(kvon::Vec<2, int>(100, 100));
    InputWidgetQWidget* window = inputWidgetTestWindow(input);
    // The input window opens at (100, 100), well inside the 600 by 400 view.
    EXPECT_EQ(window->findWidgetBeneath(), &view);

    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_EQ(view.keys, 1);
    // Built by hand with a delta of 120, one notch of an ordinary wheel, and sent straight to the
    // window.
    QWheelEvent wheel(QPointF(1, 1), window->mapToGlobal(QPoint(1, 1)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
    EXPECT_EQ(view.wheels, 1);
}

TEST_F(InputWidgetTest, InputBouncedBackIsNotPassedOnAgain)
{
    InputWidgetTestView view;
    view.setGeometry(0, 0, 600, 400);
    view.show();
    InputWidget input(nullptr, "input");
    input.addWidget(inputWidgetTestEditor("a"));
    input.show(kvon::Vec<2, int>(100, 100));
    // The view routes typing to the input window, which would pass it back.
    view.echoTo = inputWidgetTestWindow(input);
    QTest::keyClick(inputWidgetTestWindow(input), Qt::Key_F6);
    // Without a stop the press would go round between the two windows; one count means that the
    // input window kept the returned press.
    EXPECT_EQ(view.keys, 1);
}

TEST_F(InputWidgetTest, WidgetCoveringMostOfTheWindowIsTheOneBeneath)
{
    InputWidget input(nullptr, "input");
    input.addWidget(inputWidgetTestEditor("a"));
    input.show(kvon::Vec<2, int>(300, 300));
    InputWidgetQWidget* window = inputWidgetTestWindow(input);
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->frameGeometry().size());
    // One corner only, and found first (top-left probe).
    InputWidgetTestView corner;
    // Starts 20 pixels up and left of the window and is 25 wide and high, so only a 5 by 5 patch
    // overlaps the window's top-left corner.
    corner.setGeometry(QRect(area.topLeft() - QPoint(20, 20), QSize(25, 25)));
    corner.show();
    // Three corners and the centre.
    InputWidgetTestView most;
    // Starts 2 pixels right of the window and 10 above it; being 20 larger each way, it reaches
    // past the right and bottom edges.
    most.setGeometry(QRect(area.topLeft() + QPoint(2, -10), area.size() + QSize(20, 20)));
    most.show();
    // Both widgets lie near the top-left corner, so this one must be on top there for that probe
    // to find it rather than `most`.
    corner.raise();
    EXPECT_EQ(window->findWidgetBeneath(), &most);
}

TEST_F(InputWidgetTest, WindowStepsOffTheCursor)
{
    InputWidget input(nullptr, "input");
    input.addWidget(inputWidgetTestEditor("a"));
    input.show(kvon::Vec<2, int>(200, 200));
    InputWidgetQWidget* window = inputWidgetTestWindow(input);
    const int height = window->frameGeometry().height();
    QCursor::setPos(210, 205);
    // Some platforms ignore requests to move the cursor, and the checks below mean nothing there,
    // so the test is skipped instead of failing.
    if (QCursor::pos() != QPoint(210, 205))
        GTEST_SKIP() << "this platform does not move the cursor";

    input.setPosition(200, 200);
    EXPECT_EQ(window->pos(), QPoint(200, 200)) << "off unless asked";
    input.setAvoidMovedOverCursor(true);
    input.setPosition(200, 201);
    // The cursor at y = 205 is 4 pixels below the requested top, so the window moves down until
    // its top is 10 pixels below the cursor: 205 + 10 = 215.
    EXPECT_EQ(window->pos(), QPoint(200, 215)) << "cursor in the upper half";

    QCursor::setPos(210, 200 + height - 3);
    input.setPosition(200, 200);
    // Here the window moves up until its bottom edge is 10 pixels above the cursor. With a height
    // of 30 the cursor is at 227, the bottom goes to 217 and the top to 187.
    EXPECT_EQ(window->y() + height, 200 + height - 3 - 10) << "cursor in the lower half";

    QCursor::setPos(10, 10);
    input.setPosition(250, 250);
    EXPECT_EQ(window->pos(), QPoint(250, 250)) << "cursor far away";
}

TEST_F(InputWidgetTest, CtrlLTogglesTheLockOnlyWhenLockable)
{
    InputWidgetField field(inputWidgetTestEditor("a"), "field");
    auto* widget = static_cast<InputWidgetFieldQWidget*>(field.getQWidget());
    // A new field is not lockable, so the shortcut has no effect yet.
    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(field.getLocked());

    field.setLockable(true);
    // The modifiers must be exactly Ctrl; an added Shift makes it another shortcut.
    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(field.getLocked());
    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(field.getLocked());
    EXPECT_TRUE(widget->lockButton()->isChecked());
    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(field.getLocked());

    // From code: the button follows, and a click undoes it.
    field.setLocked(true);
    EXPECT_TRUE(widget->lockButton()->isChecked());
    widget->show();
    QTest::mouseClick(widget->lockButton(), Qt::LeftButton);
    EXPECT_FALSE(field.getLocked());
}

TEST_F(InputWidgetTest, TabGoesIntoAControlNotOntoItsFrame)
{
    InputWidgetField field(inputWidgetTestEditor("a"), "field");
    QWidget* editor = field.getChildren().front()->getQWidget();
    // A frame that accepted Tab would cost the user an extra stop before the text could be typed.
    EXPECT_EQ(editor->focusPolicy(), Qt::NoFocus) << "its inner line edit takes Tab";

    auto plain = std::make_unique<QWidget>();
    plain->setFocusPolicy(Qt::StrongFocus);
    // Ownership moves into the host widget on the next line, so the address is kept here for the
    // check; the field keeps the host alive.
    QWidget* raw = plain.get();
    field.addWidget(std::make_shared<kvon::uiplatform::qt::QtHostWidget>(std::move(plain), std::wstring(), "plain"));
    EXPECT_EQ(raw->focusPolicy(), Qt::StrongFocus) << "nothing inside it takes the focus instead";
}

TEST_F(InputWidgetTest, ReturnStopsAtTheFieldOnlyWhenHandled)
{
    InputWidgetField field(inputWidgetTestEditor("a"), "field");
    auto* widget = static_cast<InputWidgetFieldQWidget*>(field.getQWidget());
    for (const bool handle : {false, true}) {
        auto connection = field.returnPressed.connect([handle](bool& handled) { handled = handle; });
        // Made by hand because the accepted flag has to be read after delivery, which a simulated
        // key click does not give back.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        EXPECT_EQ(press.isAccepted(), handle);
        // Otherwise the first round's handler would still be connected in the second and could
        // write its own answer into the same flag.
        connection.disconnect();
    }
}

TEST_F(InputWidgetTest, MarkerShowsOnTheStripAndTheEditors)
{
    InputWidgetField field(inputWidgetTestEditor("a"), "field");
    auto* widget = static_cast<InputWidgetFieldQWidget*>(field.getQWidget());
    QWidget* editor = field.getChildren().front()->getQWidget();
    const struct {
        int marker;
        bool errors;
        bool warnings;
    } cases[] = {{4, true, false}, {3, false, true}, {1, false, false}, {0, false, false}};
    for (const auto& c : cases) {
        // The same field goes through all cases, so each step also has to clear what the one
        // before set: going from 4 to 3 drops the errors and raises the warnings.
        field.setMarker(c.marker);
        EXPECT_EQ(widget->statusBar()->property("hasErrors").toBool(), c.errors) << c.marker;
        EXPECT_EQ(widget->statusBar()->property("hasWarnings").toBool(), c.warnings) << c.marker;
        EXPECT_EQ(editor->property("hasErrors").toBool(), c.errors) << c.marker;
    }
}

} // namespace
