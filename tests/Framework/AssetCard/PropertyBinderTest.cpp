#include <Framework/AssetCard/PropertyBinderWithFormatting.h>
#include <Framework/AssetCard/PropertyBinderWithUnitType.h>
#include <Framework/AssetCard/UnitBinder.h>

#include <common/TestSupport.h>

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Units/LocaleSettings.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <string>

using kvon::Dom;
using kvon::Platform::Properties::Property;
using kvon::uiplatform::service::UIPlatform;

namespace {

class PropertyBinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        for (kvon::UnitType type : {kvon::UT_Length, kvon::UT_Stationing})
            saved.push_back(UIPlatform::GetUnit(type));
        model.bindChanged(&modelChanges, [this](const Property*, const Dom&) { ++modelChanges; });
        widget.bindChanged(&widgetChanges, [this](const Property*, const Dom&) { ++widgetChanges; });
    }
    void TearDown() override
    {
        UIPlatform::SetUnit(kvon::UT_Length, saved[0]);
        UIPlatform::SetUnit(kvon::UT_Stationing, saved[1]);
    }

    std::vector<kvon::Unit> saved;
    Property widget{nullptr, "value", Dom("")};
    Property model{nullptr, "length", Dom(1.0)};
    int modelChanges = 0;
    int widgetChanges = 0;
};

TEST_F(PropertyBinderTest, AFormattingBinderShowsMetresInFeetAndReadsTypedFeetBack)
{
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    kvon::PropertyBinderWithFormatting binder(kvon::UT_Length);
    binder.bind(&widget, &model);
    const std::string shown = widget.getValue().asString();
    EXPECT_EQ(shown, kvon::PropertyFormatStringUtils::getConvertedAndFormattedDistance(1.0, true, false).toStdString());
    EXPECT_NEAR(std::stod(shown), 1.0 / 0.3048, 0.05) << shown << " (at the display precision)";
    EXPECT_EQ(shown.back(), '\'');
    EXPECT_EQ(widgetChanges, 1);
    EXPECT_EQ(modelChanges, 0) << "binding does not echo into the model";

    struct Typed {
        const char* text;
        double stored; // NaN: the model keeps its value
    };
    const double kept = std::numeric_limits<double>::quiet_NaN();
    for (const Typed& typed : {Typed{"2", 0.6096}, Typed{"3'", 0.9144}, Typed{" 10 ", 3.048}, Typed{"abc", kept},
                               Typed{"", kept}, Typed{"2 m", kept}}) {
        SCOPED_TRACE(typed.text);
        const double before = model.getValue().asDouble();
        const int changes = modelChanges;
        widget.setValue(Dom(typed.text));
        if (std::isnan(typed.stored)) {
            EXPECT_EQ(modelChanges, changes) << "text that is no number writes nothing";
            EXPECT_DOUBLE_EQ(model.getValue().asDouble(), before);
            EXPECT_EQ(widget.getValue().asString(), typed.text) << "the widget keeps what was typed";
        } else {
            EXPECT_EQ(modelChanges, changes + 1);
            EXPECT_NEAR(model.getValue().asDouble(), typed.stored, 1e-9);
            EXPECT_EQ(widget.getValue().asString(),
                      kvon::PropertyFormatStringUtils::getConvertedAndFormattedDistance(typed.stored, true, false)
                          .toStdString())
                << "shown again as the model holds it";
        }
    }

    // The binder's own text reads back to the same model value.
    model.setValue(Dom(12.5));
    widget.setValue(Dom(widget.getValue().asString()));
    EXPECT_NEAR(model.getValue().asDouble(), 12.5, 0.01);

    model.setValue(Dom(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(widget.getValue().asString(), "--");
}

TEST_F(PropertyBinderTest, StationsAndTheDisplayLocaleAreReadAsTheyAreWritten)
{
    UIPlatform::SetUnit(kvon::UT_Stationing, kvon::UOM_Meter);
    kvon::PropertyBinderWithFormatting binder(kvon::UT_Stationing);
    binder.bind(&widget, &model);
    widget.setValue(Dom("12+345.67"));
    EXPECT_NEAR(model.getValue().asDouble(), 12345.67, 1e-9);
    widget.setValue(Dom("1+2+3"));
    EXPECT_EQ(widget.getValue().asString(), "1+2+3") << "only the first plus goes";
    EXPECT_NEAR(model.getValue().asDouble(), 12345.67, 1e-9);

    const std::locale german = kvon::LocaleSettings::FromQLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(kvon::PropertyBinderWithFormatting::ReadNumber("1,5", german).value_or(-1), 1.5);
    EXPECT_DOUBLE_EQ(kvon::PropertyBinderWithFormatting::ReadNumber(" -0,25 ", german).value_or(-1), -0.25);
    EXPECT_FALSE(kvon::PropertyBinderWithFormatting::ReadNumber("1,5x", german));
    EXPECT_FALSE(kvon::PropertyBinderWithFormatting::ReadNumber("", german));
}

// An angle row reads as every other angle of the program does.
TEST_F(PropertyBinderTest, AnglesAreShownInTheProgramsAngleForm)
{
    using F = kvon::PropertyFormatStringUtils;
    kvon::PropertyBinderWithFormatting binder(kvon::UT_Angle);
    binder.bind(&widget, &model);
    for (double degrees : {30.0, 12.25}) {
        model.setValue(Dom(degrees));
        EXPECT_EQ(widget.getValue().asString(), F::getFormattedAngle(degrees, true, false).toStdString());
    }
    EXPECT_NE(F::getFormattedAngle(30.0, true, false), F::getFormattedValue(30.0, kvon::UT_Angle, true, false, -1))
        << "the generic form differs, so the case above tells them apart";
}

TEST_F(PropertyBinderTest, UnitBindersConvertBothWaysFollowUnitChangesAndLetGoWhenRebound)
{
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    kvon::PropertyBinderWithUnitType binder(kvon::UT_Length);
    binder.bind(&widget, &model);
    EXPECT_DOUBLE_EQ(widget.getValue().asDouble(), 1.0) << "metres are not converted";
    Property suffix(nullptr, "suffix", Dom(""));
    kvon::UnitBinder unit(kvon::UT_Length);
    unit.bind(&suffix);
    EXPECT_EQ(suffix.getValue().asString(), kvon::PropertyFormatStringUtils::getUnitSuffix().toStdString());

    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    binder.onUnitsChanged();
    unit.onUnitsChanged();
    EXPECT_NEAR(widget.getValue().asDouble(), 1.0 / 0.3048, 1e-9);
    EXPECT_EQ(suffix.getValue().asString(), "'");
    EXPECT_EQ(modelChanges, 0);
    widget.setValue(Dom(2.0));
    EXPECT_NEAR(model.getValue().asDouble(), 0.6096, 1e-12);
    EXPECT_EQ(modelChanges, 1);

    Property otherWidget(nullptr, "value", Dom(0.0));
    Property otherModel(nullptr, "length", Dom(0.3048));
    binder.bind(&otherWidget, &otherModel);
    EXPECT_NEAR(otherWidget.getValue().asDouble(), 1.0, 1e-12);
    model.setValue(Dom(5.0));
    widget.setValue(Dom(7.0));
    EXPECT_NEAR(otherModel.getValue().asDouble(), 0.3048, 1e-12) << "the old properties no longer reach it";
    EXPECT_NEAR(otherWidget.getValue().asDouble(), 1.0, 1e-12);
    binder.unbind();
    otherModel.setValue(Dom(1.0));
    EXPECT_NEAR(otherWidget.getValue().asDouble(), 1.0, 1e-12);
}

} // namespace
