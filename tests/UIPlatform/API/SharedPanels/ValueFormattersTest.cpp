/*
 * Checks that the row formatters turn model numbers and ranges into the same texts as
 * PropertyFormatStringUtils. A value is put into a model property, bound one way through a
 * formatter to a row property, and read back from the row as a string. The fixture fixes the
 * global display units to metres and degrees, since the expected texts depend on them. One test
 * then switches to feet between two conversions.
 */
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/SharedPanels/AngleFormatter.h>
#include <UIPlatform/API/SharedPanels/DistanceFormatter.h>
#include <UIPlatform/API/SharedPanels/ElevationRangeFormatter.h>
#include <UIPlatform/API/SharedPanels/GradeFormatter.h>
#include <UIPlatform/API/SharedPanels/GradingRangeFormatter.h>
#include <UIPlatform/API/SharedPanels/StationFormatter.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Properties/Property.h>

#include <gtest/gtest.h>

#include <functional>

namespace kvon {
namespace {

using Platform::Properties::Property;
using uiplatform::service::UIPlatform;

class VfTestUnits : public ::testing::Test {
protected:
    // The units are global to the process, so the previous ones are saved here and put back in
    // TearDown, which googletest also runs after a failed assertion.
    void SetUp() override
    {
        m_length = UIPlatform::GetUnit(UT_Length);
        m_angle = UIPlatform::GetUnit(UT_Angle);
        UIPlatform::SetUnit(UT_Length, UOM_Meter);
        UIPlatform::SetUnit(UT_Angle, UOM_Degree);
    }
    void TearDown() override
    {
        UIPlatform::SetUnit(UT_Length, m_length);
        UIPlatform::SetUnit(UT_Angle, m_angle);
    }

    // The model value passes the formatter on its way to the row.
    static Dom vfShown(const std::shared_ptr<Platform::Properties::IPropertyBindingHandler>& formatter,
                       const Dom& value)
    {
        Property model(nullptr, "model", value);
        Property row(nullptr, "row");
        // No setValue follows, so the binding itself has to write the present value, formatted,
        // into the row. The model must keep its raw value.
        EXPECT_TRUE(model.bindOneWay(&row, true, formatter));
        EXPECT_EQ(model.getValue(), value);
        return row.getValue();
    }

private:
    Unit m_length = UOM_Meter;
    Unit m_angle = UOM_Degree;
};

TEST_F(VfTestUnits, EachFormatterWritesTheDisplayText)
{
    // The angle formatter takes radians: pi / 2 must give the text for 90 degrees. A text where a
    // number belongs is shown as 0.
    const double pi = 3.14159265358979323846;
    struct Case {
        std::shared_ptr<Platform::Properties::IPropertyBindingHandler> formatter;
        Dom value;
        QString expected;
    } cases[] = {
        {std::make_shared<DistanceFormatter>(), 1.0,
         PropertyFormatStringUtils::getConvertedAndFormattedDistance(1.0, true, true)},
        {std::make_shared<StationFormatter>(), 1234.5,
         PropertyFormatStringUtils::getConvertedAndFormattedStation(1234.5, true, true)},
        {std::make_shared<GradeFormatter>(), 0.025, PropertyFormatStringUtils::getFormattedGrade(0.025, true, true)},
        {std::make_shared<AngleFormatter>(), pi / 2, PropertyFormatStringUtils::getFormattedAngle(90.0, true, true)},
        {std::make_shared<GradingRangeFormatter>(), Dom::Array(), QString()},
        {std::make_shared<DistanceFormatter>(), "not a number",
         PropertyFormatStringUtils::getConvertedAndFormattedDistance(0.0, true, true)},
    };
    // The range needs two values, which are appended after the table is built. Index 4 is the
    // grading range, so these lines depend on the order of the cases. Its text is both grades
    // joined by " - ", first 0.01, then -0.03.
    cases[4].value.append(0.01);
    cases[4].value.append(-0.03);
    cases[4].expected = PropertyFormatStringUtils::getFormattedGrade(0.01, true, true) + " - "
                        + PropertyFormatStringUtils::getFormattedGrade(-0.03, true, true);
    for (const auto& c : cases) {
        const Dom shown = vfShown(c.formatter, c.value);
        ASSERT_TRUE(shown.isString());
        EXPECT_EQ(QString::fromStdString(shown.asString()), c.expected);
    }
    // Guards the comparison itself: if the helper gave texts without a sign, both sides could
    // agree and still be useless.
    EXPECT_TRUE(cases[2].expected.contains('%'));
}

TEST_F(VfTestUnits, ElevationRangeFollowsTheDisplayUnit)
{
    const auto formatter = std::make_shared<ElevationRangeFormatter>();
    Dom range;
    range.append(1.0);
    range.append(2.5);
    const QString metres = QString::fromStdString(vfShown(formatter, range).asString());
    EXPECT_EQ(metres, PropertyFormatStringUtils::getConvertedAndFormattedElevation(1.0, true, true) + " - "
                          + PropertyFormatStringUtils::getConvertedAndFormattedElevation(2.5, true, true));

    // The same formatter object is used again, so it has to look the unit up at each conversion
    // and not keep the one it was made under.
    UIPlatform::SetUnit(UT_Length, UOM_Foot);
    const QString feet = QString::fromStdString(vfShown(formatter, range).asString());
    EXPECT_NE(feet, metres);
    // Computed after the switch, so this is the lower end, 1.0 in the model, already written in
    // feet.
    EXPECT_TRUE(feet.startsWith(PropertyFormatStringUtils::getConvertedAndFormattedElevation(1.0, true, true)));
    EXPECT_TRUE(feet.contains(PropertyFormatStringUtils::getSuffix(UOM_Foot)));
}

} // namespace
} // namespace kvon
