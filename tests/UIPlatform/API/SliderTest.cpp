// The bare slider with its real Qt slider: the properties reach the slider
// (range, position, a position past the range clamped and taken back), the
// user's keys reach "sliderPosition", a bound non-whole position is not
// written back by its own echo, and the slider wears "Slider.qss".

#include <UIPlatform/API/Slider.h>
#include <UIPlatform/API/Qt/SliderQWidget.h>

#include <Oriv_Platform/Properties/Property.h>

#include "ControlTestSupport.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::uiplatform::controls::Slider;
using kvon::uiplatform::qt::SliderQWidget;
using oriv::test::controls::ActiveHost;
using oriv::test::controls::qtWidgetOf;

namespace {

class SliderTest : public oriv::test::tips::TipTest {
protected:
    // The stylesheet has to be on disk before a test body builds its slider, so the base fixture
    // is set up first and the file is written straight after. 37px serves as a recognisable mark
    // to look for in the widget's own stylesheet.
    void SetUp() override
    {
        TipTest::SetUp();
        writeResource("ui/styles/Slider.qss", "QSlider { min-height: 37px; }");
    }
};

TEST_F(SliderTest, PropertiesReachTheSlider)
{
    Slider slider;
    auto* widget = qtWidgetOf<SliderQWidget>(slider);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(slider.getType(), "Slider");
    EXPECT_EQ(slider.value(), nullptr) << "no main value";
    EXPECT_EQ(widget->orientation(), Qt::Horizontal);
    EXPECT_EQ(widget->minimum(), 0);
    EXPECT_EQ(widget->maximum(), 100);
    EXPECT_EQ(widget->value(), 50);
    EXPECT_TRUE(widget->styleSheet().contains(QStringLiteral("37px"))) << widget->styleSheet().toStdString();

    // The order moves the range around the position: 10..100 still holds 50, then 10..20 does not,
    // so Qt clamps 50 to 20 and the property takes that over.
    EXPECT_TRUE(slider.setMinimum(10));
    EXPECT_TRUE(slider.setMaximum(20));
    EXPECT_EQ(widget->getMinimum(), 10);
    EXPECT_EQ(widget->getMaximum(), 20);
    EXPECT_EQ(slider.getSliderPosition(), 20) << "the slider clamped 50 and reported it";
    // Moving to 15 first gives the next write something to change: 99 is clamped to 20, and
    // QSlider signals a change only when its value really differs from the one before.
    EXPECT_TRUE(slider.setSliderPosition(15));
    EXPECT_EQ(widget->getSliderPosition(), 15);

    // Past the range: the slider clamps and the property follows it.
    EXPECT_TRUE(slider.setSliderPosition(99));
    EXPECT_EQ(widget->value(), 20);
    EXPECT_EQ(slider.getSliderPosition(), 20);
}

TEST_F(SliderTest, UserKeysReachSliderPosition)
{
    Slider slider(0, 100, 50, "speed");
    EXPECT_EQ(slider.getName(), "speed");
    std::vector<int> reported;
    // The callback fills a local vector by reference and is keyed by the fixture, which is why the
    // test ends by unbinding with the same key.
    slider.getProperty("sliderPosition")->bindChanged(
        this, [&reported](const Property*, const Dom& value) { reported.push_back(static_cast<int>(value.asInt(-1))); });
    auto* widget = qtWidgetOf<SliderQWidget>(slider);
    ActiveHost host(widget);
    widget->setFocus();

    // The steps build on each other from the start value 50: +1 gives 51, -1 gives 50, a page of
    // 10 gives 60, then the two ends of the range.
    const struct {
        Qt::Key key;
        int expected;
    } steps[] = {{Qt::Key_Right, 51}, {Qt::Key_Left, 50}, {Qt::Key_PageUp, 60}, {Qt::Key_End, 100},
                 {Qt::Key_Home, 0}};
    for (const auto& step : steps) {
        QTest::keyClick(widget, step.key);
        EXPECT_EQ(widget->value(), step.expected) << step.key;
        EXPECT_EQ(slider.getSliderPosition(), step.expected) << step.key;
    }
    EXPECT_EQ(reported, (std::vector<int>{51, 50, 60, 100, 0}));
    slider.getProperty("sliderPosition")->unbind(this);
}

TEST_F(SliderTest, NonWholePositionIsNotWrittenBackByItsEcho)
{
    Slider slider;
    // The whole-number slider shows 47, cut rather than rounded to 48. If its own change signal
    // were stored, the property would read 47 and the fraction would be lost.
    EXPECT_TRUE(slider.setPropertyValue("sliderPosition", Dom(47.6)));
    EXPECT_EQ(qtWidgetOf<SliderQWidget>(slider)->value(), 47);
    EXPECT_DOUBLE_EQ(slider.getPropertyValue("sliderPosition").asDouble(0.0), 47.6);
}

TEST_F(SliderTest, OutlivesItsQtWidget)
{
    Slider slider;
    // Deletes the widget behind the control's back, as a parent window would. The setters must
    // still store and return true, with no slider left to clamp anything.
    delete qtWidgetOf<SliderQWidget>(slider);
    EXPECT_EQ(slider.getQWidget(), nullptr);
    EXPECT_TRUE(slider.setSliderPosition(3));
    EXPECT_TRUE(slider.setMaximum(4));
    EXPECT_EQ(slider.getSliderPosition(), 3);
}

} // namespace
