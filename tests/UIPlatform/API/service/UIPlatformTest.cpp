#include <UIPlatform/API/service/UIPlatform.h>

#include <gtest/gtest.h>

using kvon::uiplatform::service::UIPlatform;

namespace {

// The display units are process-wide statics: the test puts back what it set.
TEST(UIPlatformTest, DisplayUnitsWorkWithoutAnInstance)
{
    EXPECT_FALSE(UIPlatform::IsInitialized());

    const std::pair<kvon::UnitType, kvon::Unit> initial[] = {
        {kvon::UT_None, kvon::UOM_None},
        {kvon::UT_Dimensionless, kvon::UOM_Dimensionless},
        {kvon::UT_Length, kvon::UOM_Meter},
        {kvon::UT_Width, kvon::UOM_Meter},
        {kvon::UT_Stationing, kvon::UOM_Meter},
        {kvon::UT_Speed, kvon::UOM_KilometerPerHour},
        {kvon::UT_Area, kvon::UOM_SquareMeter},
        {kvon::UT_Volume, kvon::UOM_CubicMeter},
        {kvon::UT_Weight, kvon::UOM_Kilogram},
        {kvon::UT_Stress, kvon::UOM_Megapascal},
        {kvon::UT_Moment, kvon::UOM_KilonewtonMeter},
        {kvon::UT_Slope, kvon::UOM_RunPerRise},
        {kvon::UT_Angle, kvon::UOM_Degree},
        {kvon::UT_Count, kvon::UOM_None},
        {static_cast<kvon::UnitType>(-1), kvon::UOM_None},
    };
    for (const auto& [type, unit] : initial)
        EXPECT_EQ(UIPlatform::GetUnit(type), unit) << type;
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Dimensionless), 48);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Length), 3);

    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    UIPlatform::SetUnit(kvon::UT_Angle, kvon::UOM_Radian);
    UIPlatform::SetUnit(kvon::UT_Dimensionless, kvon::UOM_Meter); // ignored
    UIPlatform::SetUnit(kvon::UT_None, kvon::UOM_Meter);          // ignored
    UIPlatform::SetUnit(kvon::UT_Count, kvon::UOM_Meter);         // ignored
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Length), kvon::UOM_Foot);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Width), kvon::UOM_Meter);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Angle), kvon::UOM_Radian);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Dimensionless), kvon::UOM_Dimensionless);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_None), kvon::UOM_None);
    EXPECT_EQ(UIPlatform::GetUnit(kvon::UT_Count), kvon::UOM_None);
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
    UIPlatform::SetUnit(kvon::UT_Angle, kvon::UOM_Degree);

    EXPECT_EQ(UIPlatform::GetUnitCulture(), kvon::UC_Metric);
    UIPlatform::SetUnitCulture(kvon::UC_Imperial);
    EXPECT_EQ(UIPlatform::GetUnitCulture(), kvon::UC_Imperial);
    UIPlatform::SetUnitCulture(kvon::UC_Metric);
}

} // namespace
