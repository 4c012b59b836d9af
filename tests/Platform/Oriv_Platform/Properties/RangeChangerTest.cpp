#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Properties/RangeChanger.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::RangeChanger;

namespace {

TEST(RangeChanger, MapsValuesAndSliderPositionsThroughThePivot)
{
    struct Case {
        double valueMin, valueMax;
        int sliderMin, sliderMax;
        double valuePivot;
        int sliderPivot;
        Dom value;
        Dom position;
    };
    const Case cases[] = {
        {0.0, 1.0, 0, 100, 1.0, 100, Dom(0.37), Dom(37)}, // a percentage slider: one straight piece
        {0.0, 1.0, 0, 100, 1.0, 100, Dom(1.0), Dom(100)},
        {0.0, 100.0, 0, 100, 10.0, 50, Dom(10.0), Dom(50)},
        {0.0, 100.0, 0, 100, 10.0, 50, Dom(5.0), Dom(25)},
        {0.0, 100.0, 0, 100, 10.0, 50, Dom(55.0), Dom(75)},
    };
    for (const Case& c : cases) {
        Property value(nullptr, "value", c.value);
        Property slider(nullptr, "slider");
        Property back(nullptr, "back");
        value.bindOneWay(&slider, true,
                         std::make_shared<RangeChanger>(RangeChanger::ToSlider, c.valueMin, c.valueMax, c.sliderMin,
                                                        c.sliderMax, c.valuePivot, c.sliderPivot));
        slider.bindOneWay(&back, true,
                          std::make_shared<RangeChanger>(RangeChanger::ToValue, c.valueMin, c.valueMax, c.sliderMin,
                                                         c.sliderMax, c.valuePivot, c.sliderPivot));
        EXPECT_EQ(slider.getValue(), c.position) << c.value.ToJson();
        EXPECT_TRUE(slider.getValue().isInt());
        EXPECT_NEAR(back.getValue().asDouble(), c.value.asDouble(), 1e-12) << c.value.ToJson();
    }
}

TEST(RangeChanger, ClampsAndLetsOtherValuesPass)
{
    const RangeChanger changer(RangeChanger::ToSlider, 0.0, 1.0, 0, 100, 1.0, 100);
    EXPECT_EQ(changer.toSlider(2.0), 100.0);
    EXPECT_EQ(changer.toSlider(-1.0), 0.0);
    EXPECT_EQ(changer.toValue(250), 1.0);

    Property value(nullptr, "value", Dom("text"));
    Property slider(nullptr, "slider");
    value.bindOneWay(&slider, true, std::make_shared<RangeChanger>(RangeChanger::ToSlider, 0.0, 1.0, 0, 100, 1.0, 100));
    EXPECT_EQ(slider.getValue(), Dom("text"));
}

} // namespace
