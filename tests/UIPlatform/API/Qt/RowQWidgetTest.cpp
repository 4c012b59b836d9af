/*
 * Checks a row's widget both on its own and through the Row that creates it. Bare widgets are
 * enough for the height rounding, which is steered by dynamic properties. The timer and hint tests
 * go through a Row, whose marker is the shared state: edits and failed validation set it, the
 * widget mirrors it for the style sheet, and a timer can set it back to 0. The marker changes are
 * followed by letting the event loop run.
 */
#include <UIPlatform/API/Qt/RowQWidget.h>

#include "UIPlatform/API/TipTestSupport.h"
#include "UIPlatform/API/UiTestWidgets.h"

#include <Oriv_Platform/Properties/SimpleValidator.h>
#include <UIPlatform/API/ErrortipImpl.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/TooltipFilterImpl.h>

#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

using kvon::RowQWidget;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::SimpleValidator;
using kvon::uiplatform::panel::Row;
using oriv::test::TestInput;

namespace {

// Gives null when the row's widget is of another class, so a wrong type shows up in the test using
// it.
RowQWidget* rowQWidgetTestWidget(const Row& row)
{
    return qobject_cast<RowQWidget*>(row.getQWidget());
}

// A control whose layout asks for exactly `height` pixels.
QWidget* rowQWidgetTestControl(int height)
{
    auto* control = new QWidget;
    control->setFixedSize(10, height);
    return control;
}

TEST(RowQWidgetTest, HeightComesInMultiples)
{
    oriv::test::app();
    struct Case {
        int controlHeight; // 0: no control
        int expected;
    };
    // With a multiplier of 24, a 30 pixel control rounds up to 2 * 24 = 48, and 48 is already a
    // multiple and stays. A row without a control still takes one multiple, 24, and does not
    // collapse to 0.
    for (const Case& c : {Case{30, 48}, Case{48, 48}, Case{0, 24}}) {
        RowQWidget widget(nullptr);
        widget.setProperty("heightMultiplier", 24);
        if (c.controlHeight > 0)
            widget.getChildrenHorizontalLayout()->addWidget(rowQWidgetTestControl(c.controlHeight));
        EXPECT_EQ(widget.sizeHint().height(), c.expected) << c.controlHeight;
    }

    RowQWidget sized(nullptr);
    sized.getChildrenHorizontalLayout()->addWidget(rowQWidgetTestControl(30));
    sized.setProperty("heightMultiplier", 24);
    // Sizing to content wins over the multiplier set just before: the hint is the background
    // frame's own, with no rounding up.
    sized.setProperty("sizeToContent", true);
    EXPECT_EQ(sized.sizeHint(), sized.getBackgroundFrame()->sizeHint());
}

TEST(RowQWidgetTest, TheSolvedTimerClearsAnEditedRow)
{
    oriv::test::app();
    Row row;
    RowQWidget* widget = rowQWidgetTestWidget(row);
    EXPECT_EQ(widget->getRow(), &row);
    EXPECT_EQ(widget->objectName(), QStringLiteral("RowQWidget"));

    // Without an interval an edited row stays edited.
    row.setMarker(1);
    // Gives pending events a chance to run, so a reset that was merely queued would be noticed
    // here.
    QApplication::processEvents();
    EXPECT_EQ(row.getMarker(), 1);
    EXPECT_TRUE(widget->getBackgroundFrame()->property("hasEdits").toBool());

    widget->setProperty("solvedTimerInterval", 60);
    // The marker is still 1 from above. Going through 0 makes the next call a real change, now
    // with an interval in force.
    row.setMarker(0);
    row.setMarker(1);
    EXPECT_EQ(row.getMarker(), 1);
    // The reset comes from the timer, not from setMarker(), which is why the marker was still 1 on
    // the line above.
    ASSERT_TRUE(oriv::test::waitFor([&] { return row.getMarker() == 0; }));
    EXPECT_FALSE(widget->getBackgroundFrame()->property("hasEdits").toBool());
}

// Focus on a control of a row shows the row's validation hints.
class RowQWidgetHintsTest : public oriv::test::tips::TipFilterTest {};

TEST_F(RowQWidgetHintsTest, FocusInARowShowsItsHints)
{
    auto input = std::make_shared<TestInput>("width", "ok");
    Property model(nullptr, "model", kvon::Dom("ok"));
    // The validator accepts everything but "bad" and supplies "not that" as the message for a
    // refused value.
    input->value()->bindOneWay(&model, false,
                               SimpleValidator::Create([](const kvon::Dom& v) { return v.asString() != "bad"; },
                                                       [](const kvon::Dom&) { return false; },
                                                       [](auto) { return std::string("not that"); }, true));
    auto row = std::make_shared<Row>(input);
    row->getQWidget()->show();
    input->typeText("bad");
    // The refused value "bad" gives the row marker 4, whereas the edits above were marked with 1.
    EXPECT_EQ(row->getMarker(), 4);
    // Takes down a tip that typing may have brought up, so the one found below comes from the
    // focus event.
    kvon::uiplatform::service::UITooltipManager::HideErrortip(nullptr);

    // Sent straight to the line edit, so the test does not depend on the window really getting the
    // keyboard focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(input->edit(), &focusIn);
    auto* tip = oriv::test::tips::findTip<kvon::ErrortipImpl>("Errortip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    // The tooltip manager is used through static calls, so its tip would otherwise stay up after
    // this test.
    kvon::uiplatform::service::UITooltipManager::HideErrortip(nullptr);
}

} // namespace
