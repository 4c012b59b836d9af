// The labelled slider, control and Qt side together: the control's
// properties against the Qt slider, the value label, the three position
// properties of a drag, a key step and a wheel turn, two-way binding to a
// property of another object; the widget's form, focus on hover, and where
// the value tip sits over the handle.

#include <UIPlatform/API/LabeledSlider.h>
#include <UIPlatform/API/Qt/LabeledSliderQWidget.h>
#include <UIPlatform/API/Qt/QElideLabel.h>
#include <UIPlatform/API/impl/Widget/LabeledSliderImpl.h>

#include <Oriv_Platform/Properties/Property.h>

#include "UIPlatform/API/PanelTestSupport.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::uiplatform::controls::LabeledSlider;
using kvon::uiplatform::qt::LabeledSliderQWidget;

namespace {

// The control on the shipped style sheets.
class LabeledSliderTest : public ::testing::Test {
protected:
    // Style resources come from the platform service, so it is started after the application and
    // before a test makes its control. It gets no settings object here.
    void SetUp() override
    {
        oriv::test::app();
        kvon::uiplatform::service::UIPlatform::Initialize(oriv::test::panels::shippedResources(), nullptr, true,
                                                          false);
    }
    void TearDown() override { kvon::uiplatform::service::UIPlatform::Shutdown(); }

    static LabeledSliderQWidget* widgetOf(const LabeledSlider& slider)
    {
        // The control hands out a plain QWidget; the cast relies on a labelled slider being built
        // on this class.
        return static_cast<LabeledSliderQWidget*>(slider.getQWidget());
    }
    static QSlider* qslider(const LabeledSlider& slider) { return widgetOf(slider)->slider(); }
    static QString valueText(const LabeledSlider& slider) { return widgetOf(slider)->valueLabel()->text(); }

    // Each change of the three position properties, in order.
    struct PositionLog {
        // Writes one "name=value" line per change, in the order of the callbacks. Create it after
        // the control, so that the initial values are not logged.
        explicit PositionLog(LabeledSlider& slider)
        {
            for (const char* name : {"sliderPosition", "sliderDragged", "sliderReleased"})
                slider.getProperty(name)->bindChanged(this, [this](const Property* p, const Dom& v) {
                    entries.push_back(p->getName() + "=" + std::to_string(v.asInt()));
                });
        }
        std::vector<std::string> entries;
    };
};

// All three position properties and the Qt slider have to start from the one initial value passed
// in, here 7 in the range 1 to 30.
TEST_F(LabeledSliderTest, ConstructionShowsTheInitialValuesAndTheValueText)
{
    LabeledSlider slider("Cover", 1, 30, 7, "cover", [](int v) { return std::to_string(v) + " m"; });
    EXPECT_EQ(slider.getType(), "LabeledSlider");
    EXPECT_EQ(slider.getName(), "cover");
    // Both names lead to the same property, so binding to either has the same effect.
    EXPECT_EQ(slider.value(), slider.sliderPosition());
    EXPECT_EQ(widgetOf(slider)->getTitle(), "Cover");
    EXPECT_EQ(qslider(slider)->minimum(), 1);
    EXPECT_EQ(qslider(slider)->maximum(), 30);
    EXPECT_EQ(qslider(slider)->value(), 7);
    EXPECT_EQ(valueText(slider), QStringLiteral("7 m"));
    EXPECT_EQ(slider.getPropertyValue("sliderReleased").asInt(), 7);
    EXPECT_EQ(slider.getPropertyValue("sliderDragged").asInt(), 7);
    EXPECT_EQ(widgetOf(slider)->objectName(), QStringLiteral("LabeledSliderQWidget"));
    // The tip label is created on demand and does not exist before a text is set.
    EXPECT_EQ(widgetOf(slider)->valueTip(), nullptr);

    // Without a function the label shows the decimal number.
    LabeledSlider plain("", -10, 10, -5);
    EXPECT_EQ(valueText(plain), QStringLiteral("-5"));
    // Moves the Qt slider itself, as a user would, and expects the property and the label to
    // follow.
    qslider(plain)->setValue(3);
    EXPECT_EQ(plain.getSliderPosition(), 3);
    EXPECT_EQ(valueText(plain), QStringLiteral("3"));
}

// Covers writes from code, including values the slider cannot show.
TEST_F(LabeledSliderTest, ProgramWritesMoveTheSliderWithinItsRange)
{
    LabeledSlider slider("", 0, 100, 10);
    EXPECT_TRUE(slider.setSliderPosition(40));
    EXPECT_EQ(qslider(slider)->value(), 40);
    EXPECT_EQ(valueText(slider), QStringLiteral("40"));

    // Above the maximum: the slider clamps and the property takes the maximum.
    EXPECT_TRUE(slider.setSliderPosition(150));
    // QSlider limits 150 to its maximum of 100, and that limited value is written back, so
    // property and slider do not drift apart.
    EXPECT_EQ(qslider(slider)->value(), 100);
    EXPECT_EQ(slider.getSliderPosition(), 100);

    // The drag and release properties move the slider too.
    EXPECT_TRUE(slider.setSliderDragged(25));
    EXPECT_EQ(qslider(slider)->value(), 25);
    EXPECT_EQ(slider.getSliderPosition(), 25);

    // An array is no position.
    slider.sliderPosition()->setValue(Dom::Array());
    EXPECT_EQ(qslider(slider)->value(), 25);

    // A converter set later is used from the next change on.
    slider.setValueConverter([](int v) { return "#" + std::to_string(v); });
    // Setting the converter does not redraw the label: it still reads "25", and the new form
    // appears with the change to 26.
    EXPECT_EQ(valueText(slider), QStringLiteral("25"));
    slider.setSliderPosition(26);
    EXPECT_EQ(valueText(slider), QStringLiteral("#26"));
}

// While the handle is down every move gives two entries, the drag property first and the position
// second. The release comes once, with the last value.
TEST_F(LabeledSliderTest, ADragReportsEveryMoveAndOneReleaseAtTheEnd)
{
    LabeledSlider slider("", 0, 100, 10);
    PositionLog log(slider);
    QSlider* s = qslider(slider);

    // What Qt's mouse handling does while the handle is held.
    s->setSliderDown(true);
    // QSlider follows its handle by default, so the value changes during the drag and not just
    // when the handle is let go.
    s->setSliderPosition(15);
    s->setSliderPosition(20);
    s->setSliderDown(false);

    const std::vector<std::string> expected{"sliderDragged=15", "sliderPosition=15", "sliderDragged=20",
                                            "sliderPosition=20", "sliderReleased=20"};
    EXPECT_EQ(log.entries, expected);
}

// For a key the release entry precedes the position entry, the reverse of a drag. Qt likewise
// announces a slider action before it changes the value, so a listener to the release must not
// expect the main position to be updated yet.
TEST_F(LabeledSliderTest, AKeyStepReleasesFirstAndAWheelTurnOnlyMoves)
{
    LabeledSlider slider("", 0, 100, 10);
    QSlider* s = qslider(slider);
    // Focus is set before the log is created, so the log starts with the key step.
    s->setFocus();
    PositionLog log(slider);

    QTest::keyClick(s, Qt::Key_Right);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"sliderReleased=11", "sliderPosition=11"}));
    // Home jumps to the minimum, 0, and checks the same order on a larger step. The last two
    // entries are read, as earlier ones are still in the log.
    QTest::keyClick(s, Qt::Key_Home);
    EXPECT_EQ(log.entries.back(), "sliderPosition=0");
    EXPECT_EQ(log.entries[log.entries.size() - 2], "sliderReleased=0");

    log.entries.clear();
    // An angle of 120 is one notch of an ordinary mouse wheel, turned away from the user, which
    // raises the value.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(s, &wheel);
    ASSERT_EQ(log.entries.size(), 1u);
    // Tests the beginning of the entry and leaves the number open, because the size of a wheel
    // step depends on the system's scroll setting. Starting from 0, any upward step is enough for
    // the check below.
    EXPECT_EQ(log.entries[0].rfind("sliderPosition=", 0), 0u);
    EXPECT_GT(slider.getSliderPosition(), 0);
}

// Two properties control the same state of the widget, so their order of writing matters.
TEST_F(LabeledSliderTest, EditableAndEnabledBothSwitchTheWholeWidget)
{
    LabeledSlider slider("T", 0, 10, 5);
    LabeledSliderQWidget* widget = widgetOf(slider);
    slider.setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_FALSE(widget->titleLabel()->isEnabled());
    EXPECT_FALSE(widget->valueLabel()->isEnabled());
    EXPECT_FALSE(widget->slider()->isEnabled());

    // The last write decides; the two values are not combined.
    EXPECT_TRUE(slider.setEditable(false));
    EXPECT_TRUE(slider.setEditable(true));
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_FALSE(slider.getEnabled());
}

// An empty text means no tip: the label is created with the first text and removed with an empty
// one.
TEST_F(LabeledSliderTest, TheValueTipComesAndGoesWithItsText)
{
    LabeledSlider slider("", 0, 100, 50);
    LabeledSliderQWidget* widget = widgetOf(slider);
    EXPECT_TRUE(slider.setValueTip("half"));
    ASSERT_NE(widget->valueTip(), nullptr);
    EXPECT_EQ(widget->valueTip()->text(), QStringLiteral("half"));
    EXPECT_EQ(widget->valueTip()->objectName(), QStringLiteral("m_valueTip"));
    kvon::uiplatform::qt::QElideLabel* tip = widget->valueTip();
    EXPECT_TRUE(slider.setValueTip("more"));
    // A second text reuses the existing label; comparing the pointers shows that it was not built
    // anew.
    EXPECT_EQ(widget->valueTip(), tip);
    EXPECT_EQ(tip->text(), QStringLiteral("more"));
    EXPECT_TRUE(slider.setValueTip(""));
    EXPECT_EQ(widget->valueTip(), nullptr);
}

// Follows a value through a two-way binding from both ends, and checks that merely showing it does
// not change it.
TEST_F(LabeledSliderTest, BindingToAnotherPropertyWorksBothWays)
{
    Property setting(nullptr, "cloudAngle", Dom(270));
    LabeledSlider slider("", 0, 360, 50);
    // At the moment of binding the setting's value wins: the slider leaves its own 50 and takes
    // 270.
    ASSERT_TRUE(setting.bind(slider.sliderPosition().get(), true));

    // The slider shows the setting at once.
    EXPECT_EQ(qslider(slider)->value(), 270);
    EXPECT_EQ(valueText(slider), QStringLiteral("270"));

    // A user move reaches the setting; a change of the setting moves the slider.
    qslider(slider)->setValue(90);
    EXPECT_EQ(setting.getValue().asInt(), 90);
    setting.setValue(Dom(180));
    EXPECT_EQ(qslider(slider)->value(), 180);

    // Showing a fractional value writes nothing back.
    setting.setValue(Dom(45.6));
    // The Qt slider holds whole numbers and shows 45. Were that written back like a user's move,
    // the setting would lose its fraction just by being displayed.
    EXPECT_EQ(qslider(slider)->value(), 45);
    EXPECT_EQ(setting.getValue(), Dom(45.6));
}

// The Qt slider has already moved when the property is asked, so after a refusal slider and label
// both have to return to the stored value.
TEST_F(LabeledSliderTest, ARefusedUserValuePutsTheStoredOneBack)
{
    LabeledSlider slider("", 0, 100, 10);
    slider.sliderPosition()->bindChanging(this, [](const Property*, const Dom& v, bool* cancel) {
        // Refuses values above 50, so 70 is rejected and 10 stays.
        if (v.asInt() > 50 && cancel)
            *cancel = true;
    });
    qslider(slider)->setValue(70);
    EXPECT_EQ(slider.getSliderPosition(), 10);
    EXPECT_EQ(qslider(slider)->value(), 10);
    EXPECT_EQ(valueText(slider), QStringLiteral("10"));
}

// Creates the control through the registry by its class name. The returned pointer is owned by the
// caller, hence the unique_ptr, and the cast gives null if another type was registered under that
// name.
TEST_F(LabeledSliderTest, TheSampleIsRegisteredByClassName)
{
    std::unique_ptr<kvon::uiplatform::widget::Widget> sample(
        kvon::uiplatform::widget::Widget::Create("LabeledSlider"));
    auto* slider = dynamic_cast<LabeledSlider*>(sample.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getTitle(), "Number of petals");
    EXPECT_EQ(slider->getMinimum(), 3);
    EXPECT_EQ(slider->getMaximum(), 9);
    EXPECT_EQ(slider->getSliderPosition(), 4);
    EXPECT_EQ(slider->getName(), "sample");
}


// Tests the Qt widget by itself, without the control and without the platform service.
class LabeledSliderQWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The widget is shown and events are processed because the layout has to run before
        // positions can be compared.
        widget.resize(300, 60);
        widget.show();
        QApplication::processEvents();
    }

    int tipLeft() const { return widget.valueTip()->x(); }
    int tipRight() const { return widget.valueTip()->x() + widget.valueTip()->width(); }
    // Estimates the handle's centre in the widget's coordinates by spreading the range over the
    // full slider width. For a width of 300 and a range of 0 to 99, the value 50 lies at about
    // 151. The handle's own width is left out, so callers need some tolerance.
    int handleCentre() const
    {
        const QSlider* s = widget.slider();
        return s->mapTo(&widget, QPoint(0, 0)).x() +
               QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), s->value(), s->width());
    }

    // The application must exist before the widget member is made.
    QApplication& application = oriv::test::app();
    // Members are initialized in the order they are declared, so this one has to stay below the
    // application.
    LabeledSliderQWidget widget;
};

TEST_F(LabeledSliderQWidgetTest, TheFormHasItsNamedParts)
{
    EXPECT_EQ(widget.slider()->objectName(), QStringLiteral("m_Slider"));
    EXPECT_EQ(widget.slider()->orientation(), Qt::Horizontal);
    EXPECT_EQ(widget.titleLabel()->objectName(), QStringLiteral("m_Title"));
    EXPECT_EQ(widget.valueLabel()->objectName(), QStringLiteral("m_Value"));
    // The title sits left of the value label, both above the slider.
    EXPECT_LT(widget.titleLabel()->x(), widget.valueLabel()->x());
    EXPECT_LT(widget.valueLabel()->y(), widget.slider()->y());
}

// Values arrive as Dom and have to be turned into whole numbers; each kind of input has its own
// outcome.
TEST_F(LabeledSliderQWidgetTest, PositionsComeFromTheDomAndArraysAreIgnored)
{
    widget.setMaximum(50);
    widget.setSliderPosition(Dom(20));
    EXPECT_EQ(widget.getSliderPosition(), 20);
    widget.setSliderReleased(Dom(30.9));
    // The fraction is cut off, not rounded: 30.9 becomes 30.
    EXPECT_EQ(widget.getSliderPosition(), 30);
    widget.setSliderPosition(Dom::Array());
    EXPECT_EQ(widget.getSliderPosition(), 30);
    widget.setSliderDragged(Dom("text"));
    // Unlike an array, which leaves the position alone, a text that is not a number counts as 0
    // and moves the slider there.
    EXPECT_EQ(widget.getSliderPosition(), 0);
    // The released position is read from the slider's present value, not kept separately.
    EXPECT_EQ(widget.getSliderReleased(), widget.slider()->value());
}

TEST_F(LabeledSliderQWidgetTest, EnteringTheWidgetGivesTheSliderTheFocus)
{
    // Keyboard focus needs an active window, so the window is activated before the event is sent.
    widget.activateWindow();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&widget, &enter);
    // Focus may arrive after the event has been handled, so the test waits for it.
    EXPECT_TRUE(oriv::test::waitFor([this] { return widget.slider()->hasFocus(); }));
}

// The tip is centred over the handle as long as there is room, and is held at the widget's edges
// otherwise.
TEST_F(LabeledSliderQWidgetTest, TheTipFollowsTheHandleAndStaysInside)
{
    widget.setValueTip("50");
    ASSERT_NE(widget.valueTip(), nullptr);
    EXPECT_TRUE(widget.valueTip()->isVisible());

    widget.setSliderPosition(Dom(50));
    const int middle = (tipLeft() + tipRight()) / 2;
    // Half the tip's width is allowed as a difference, because the computed centre ignores the
    // width of the handle.
    EXPECT_NEAR(middle, handleCentre(), widget.valueTip()->width() / 2 + 2);
    // Above the handle's centre.
    EXPECT_LT(widget.valueTip()->y() + widget.valueTip()->height(),
              widget.slider()->mapTo(&widget, widget.slider()->rect().center()).y());

    // A tip wider than the handle would reach past the ends: it stops there.
    widget.setValueTip("8888888888");
    widget.setSliderPosition(Dom(0));
    EXPECT_EQ(tipLeft(), 0);
    // 99 is the default maximum of a QSlider, so this is the right end of the range.
    widget.setSliderPosition(Dom(99));
    EXPECT_EQ(tipRight(), widget.width());

    // Moving with the range and with the widget's size.
    widget.setSliderPosition(Dom(50));
    const int before = tipLeft();
    // The value stays 50, but as the new maximum it puts the handle at the right end instead of
    // the middle, so the tip has to move without a position change.
    widget.setMaximum(50);
    EXPECT_GT(tipLeft(), before);
    widget.resize(600, 60);
    QApplication::processEvents();
    // The handle is still at the right end, so after widening the tip has to rest against the new
    // edge at 600, not the old one at 300.
    EXPECT_EQ(tipRight(), widget.width());
}

// A text wider than the widget cannot be kept inside by shifting it, so the label's maximum width
// is limited and it starts at the left edge.
TEST_F(LabeledSliderQWidgetTest, ATipWiderThanTheWidgetIsCutToItsWidth)
{
    widget.setValueTip(std::string(200, 'W'));
    ASSERT_NE(widget.valueTip(), nullptr);
    EXPECT_EQ(widget.valueTip()->maximumWidth(), widget.width());
    EXPECT_EQ(tipLeft(), 0);

    widget.setValueTip("");
    EXPECT_EQ(widget.valueTip(), nullptr);
    widget.setValueTip(""); // nothing to remove
    EXPECT_EQ(widget.valueTip(), nullptr);
}

} // namespace
