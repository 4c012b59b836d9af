// Transformed copies of properties: both directions, the stop of the
// round trip, percent copies, and sources that go before the view model.

#include <Framework/Utils/ViewModelPropertyList.h>

#include <Oriv_Platform/Properties/PropertyList.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::Dom;
using kvon::ViewModelPropertyList;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

namespace {

class ViewModelTestList : public ViewModelPropertyList {
public:
    using ViewModelPropertyList::createPercentTransformProperty;
    using ViewModelPropertyList::createTransformProperty;
};

// Counts the stored changes of a property.
struct ViewModelChangeCounter {
    explicit ViewModelChangeCounter(Property& property)
    {
        property.bindChanged(this, [this](const Property*, const Dom&) { ++changes; });
    }
    int changes = 0;
};

TEST(ViewModelPropertyListTest, APercentCopyShowsWholePercentAndStoresFractions)
{
    PropertyList settings;
    const auto cloudiness = settings.addProperty("sky_cloudiness", Dom(0.375), Property::ReadWrite);
    ViewModelTestList view;
    const auto copy = view.createPercentTransformProperty(cloudiness.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getName(), "sky_cloudiness");
    EXPECT_EQ(copy->getAccess(), Property::ReadWrite);
    EXPECT_EQ(view.getProperty("sky_cloudiness"), copy);
    EXPECT_EQ(copy->getValue().asDouble(), 38.0);

    // 38 stores 0.38, which shows as 38 again: the round trip stops there.
    ViewModelChangeCounter sourceChanges(*cloudiness);
    ViewModelChangeCounter copyChanges(*copy);
    ASSERT_TRUE(copy->setValue(Dom(38)));
    EXPECT_FLOAT_EQ(cloudiness->getValue().asFloat(), 0.38f);
    EXPECT_EQ(sourceChanges.changes, 1);
    EXPECT_EQ(copyChanges.changes, 1);

    // Halves round away from zero; a change of the source reaches the copy.
    cloudiness->setValue(Dom(0.125));
    EXPECT_EQ(copy->getValue().asDouble(), 13.0);
    cloudiness->setValue(Dom(0.5));
    EXPECT_EQ(copy->getValue().asDouble(), 50.0);
}

TEST(ViewModelPropertyListTest, ACopyTransformsBothWaysAndNumbersCompareByValue)
{
    PropertyList settings;
    const auto hours = settings.addProperty("hours", Dom(2), Property::Read);
    ViewModelTestList view;
    const auto minutes = view.createTransformProperty(
        hours.get(), [](const Dom& v) { return v.isInt() ? Dom(v.asInt() * 60) : Dom(v.asDouble() * 60.0); },
        [](const Dom& v) { return Dom(static_cast<double>(v.asInt()) / 60.0); });
    ASSERT_TRUE(minutes);
    EXPECT_EQ(minutes->getAccess(), Property::Read);
    EXPECT_EQ(minutes->getValue(), Dom(120));

    // The double 2.0 is the source's 2: nothing is written back.
    ViewModelChangeCounter sourceChanges(*hours);
    minutes->setValue(Dom(120.0));
    EXPECT_EQ(sourceChanges.changes, 0);
    EXPECT_EQ(hours->getValue(), Dom(2));

    minutes->setValue(Dom(90));
    EXPECT_EQ(hours->getValue(), Dom(1.5));
    EXPECT_EQ(sourceChanges.changes, 1);

    // A second copy of the same name is refused; so is a missing source.
    EXPECT_FALSE(view.createTransformProperty(hours.get(), [](const Dom& v) { return v; },
                                              [](const Dom& v) { return v; }));
    EXPECT_FALSE(view.createPercentTransformProperty(nullptr));
}

TEST(ViewModelPropertyListTest, EitherSideMayGoFirst)
{
    auto settings = std::make_unique<PropertyList>();
    auto view = std::make_unique<ViewModelTestList>();
    const auto speed = settings->addProperty("sky_cloudspeed", Dom(0.05), Property::ReadWrite);
    const std::shared_ptr<Property> copy = view->createPercentTransformProperty(speed.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getValue().asDouble(), 5.0);

    // The view model goes: the source no longer feeds it.
    view.reset();
    speed->setValue(Dom(0.2));
    EXPECT_EQ(copy->getValue().asDouble(), 5.0);

    // A source that went first is not written through a dangling pointer.
    auto view2 = std::make_unique<ViewModelTestList>();
    auto settings2 = std::make_unique<PropertyList>();
    auto speed2 = settings2->addProperty("sky_cloudspeed", Dom(0.05), Property::ReadWrite);
    const std::shared_ptr<Property> copy2 = view2->createPercentTransformProperty(speed2.get());
    speed2.reset();
    settings2.reset();
    EXPECT_TRUE(copy2->setValue(Dom(40)));
    view2.reset();
}

} // namespace
