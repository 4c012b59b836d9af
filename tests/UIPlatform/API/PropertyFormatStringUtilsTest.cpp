#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Units/LocaleSettings.h>

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>

// Inside the library's namespace rather than with a using-directive, which
// would reach the other files of a unity batch.
namespace kvon {
namespace {

using uiplatform::service::UIPlatform;

// The application locale comes from the user's regional settings and is kept
// for the rest of the process once a number has been written. CTest runs each
// case in a process of its own, so a case names its locale before anything
// reads it; in a process that already fixed another one the case cannot run.
bool pfsTestUseLocale(const char* name, wchar_t decimal)
{
    setenv("LC_ALL", name, 1);
    return std::use_facet<std::numpunct<wchar_t>>(LocaleSettings::AppLocale()).decimal_point() == decimal;
}

constexpr double kPfsTestPi = 3.14159265358979323846;

// Display units are process-wide: each case starts from the initial ones
// (lengths and stations in metres, angles in degrees) and leaves them so.
class PfsTestUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int t = UT_Length; t < UT_Count; ++t)
            m_saved[t] = UIPlatform::GetUnit(static_cast<UnitType>(t));
        UIPlatform::SetUnit(UT_Length, UOM_Meter);
        UIPlatform::SetUnit(UT_Width, UOM_Meter);
        UIPlatform::SetUnit(UT_Stationing, UOM_Meter);
        UIPlatform::SetUnit(UT_Speed, UOM_KilometerPerHour);
        UIPlatform::SetUnit(UT_Angle, UOM_Degree);
    }

    void TearDown() override
    {
        for (int t = UT_Length; t < UT_Count; ++t)
            UIPlatform::SetUnit(static_cast<UnitType>(t), m_saved[t]);
    }

private:
    std::array<Unit, UT_Count> m_saved{};
};

class PropertyFormatStringUtilsTest : public PfsTestUnits {
protected:
    void SetUp() override
    {
        PfsTestUnits::SetUp();
        if (!pfsTestUseLocale("en_US.UTF-8", L'.'))
            GTEST_SKIP() << "this process already writes numbers in another locale";
    }
};

class PropertyFormatStringUtilsLocaleTest : public PfsTestUnits {};

TEST_F(PropertyFormatStringUtilsTest, StationsGradesAndConvertedDistances)
{
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(1234.5, UOM_Meter, false, false, -1), "1+234.50");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(1234.5, UOM_Foot, false, false, -1), "12+34.50");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(-1234.5, UOM_Meter, false, false, -1), "-1+234.50");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedGrade(0.025, true, false), "2.50 %");

    UIPlatform::SetUnit(UT_Length, UOM_Foot);
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedDistance(1000.0, true, false), "3280.84'");
}

TEST_F(PropertyFormatStringUtilsTest, StationForms)
{
    struct Case {
        double value;
        Unit unit;
        bool withSuffix;
        bool minimumPrecision;
        int precision;
        const char* expected;
    };
    const Case cases[] = {
        {34.5, UOM_Foot, false, false, -1, "0+34.50"},
        {5.5, UOM_Meter, false, false, -1, "0+005.50"},
        {234.5, UOM_Meter, false, false, -1, "0+234.50"},
        {0.0, UOM_Meter, false, false, -1, "0+000.00"},
        {-5.5, UOM_Meter, false, false, -1, "-0+005.50"},
        {-0.001, UOM_Meter, false, false, -1, "0+000.00"}, // rounds to zero: no sign
        {1234567.25, UOM_Meter, false, false, -1, "1234+567.25"},
        {1234.5, UOM_Meter, false, false, 3, "1+234.500"},
        {1234.0, UOM_Meter, false, true, -1, "1+234"},
        {1234.0, UOM_Meter, true, true, -1, "1+234m"},
        {1234.5, UOM_Foot, true, false, -1, "12+34.50'"},
        {1234.5, UOM_Kilometer, true, false, -1, "12+34.50km"},
        {std::numeric_limits<double>::quiet_NaN(), UOM_Meter, true, false, -1, "nanm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(c.value, c.unit, c.withSuffix, c.minimumPrecision,
                                                                 c.precision),
                  c.expected)
            << c.value << " in unit " << c.unit;
}

TEST_F(PropertyFormatStringUtilsTest, ConvertedStations)
{
    // 1234.5 m is 4050.19685... ft.
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStation(1234.5, true, false), "1+234.50m");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStation(1234.5, UOM_Foot, true, false),
              "40+50.20'");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStation(1234.5, UOM_Meter, UOM_Foot, true, false),
              "40+50.20'");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStation(4050.0, UOM_Foot, UOM_Foot, false, true),
              "40+50");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStation(1234.5, UOM_Inch, true, false), "");

    UIPlatform::SetUnit(UT_Stationing, UOM_Foot);
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStation(1234.5, true, false), "40+50.20'");
    UIPlatform::SetUnit(UT_Stationing, UOM_SquareMeter);
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStation(1234.5, true, false), "");
}

TEST_F(PropertyFormatStringUtilsTest, Suffixes)
{
    const QString degree(QChar(0x00B0));
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_Foot), "'");
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_Inch), "\"");
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_Percent), "%");
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_Degree), degree);
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_Dimensionless), "");
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_None), "");
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_Meter), "m");
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_SquareMeter), QString::fromUtf8("m\u00B2"));
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(UOM_Radian), "rad");
    EXPECT_EQ(PropertyFormatStringUtils::getSuffix(static_cast<Unit>(99)), "");
    EXPECT_EQ(PropertyFormatStringUtils::getPercentUnitSuffix(), "%");

    UIPlatform::SetUnit(UT_Length, UOM_Foot);
    UIPlatform::SetUnit(UT_Stationing, UOM_UsSurveyFoot);
    UIPlatform::SetUnit(UT_Stress, UOM_Ksi);
    UIPlatform::SetUnit(UT_Moment, UOM_KipFoot);
    EXPECT_EQ(PropertyFormatStringUtils::getUnitSuffix(), "'");
    EXPECT_EQ(PropertyFormatStringUtils::getStationUnitSuffix(), "ftUS");
    EXPECT_EQ(PropertyFormatStringUtils::getStressUnitSuffix(), "ksi");
    EXPECT_EQ(PropertyFormatStringUtils::getMomentUnitSuffix(), QString::fromUtf8("kip\u00B7ft"));
    EXPECT_EQ(PropertyFormatStringUtils::getAngleUnitSuffix(), degree);

    // The restrictor suffix stands inside a JSON string.
    EXPECT_EQ(PropertyFormatStringUtils::getRestrictorUnitSuffix(), "'");
    UIPlatform::SetUnit(UT_Length, UOM_Inch);
    EXPECT_EQ(PropertyFormatStringUtils::getRestrictorUnitSuffix(), "\\\"");
    UIPlatform::SetUnit(UT_Length, UOM_Meter);
    EXPECT_EQ(PropertyFormatStringUtils::getRestrictorUnitSuffix(), "m");
}

TEST_F(PropertyFormatStringUtilsTest, QuantitiesInDisplayUnits)
{
    // Initial precisions: metre 2, km/h 0, kg 1.
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedDistance(12.0, false, true), "12");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedDistance(12.0, true, false), "12.00m");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedElevation(2.5, true, true), "2.5m");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedSpeed(12.0, false, true), "12.0");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedSpeed(12.0, true, false), "12.0km/h");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedWeight(3.25, true, false), "3.2kg");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStress(7.0, true, true), "7.0MPa");
}

TEST_F(PropertyFormatStringUtilsTest, ConvertedValueCarriesTheSuffixOfItsUnit)
{
    // The display unit of lengths stays metres: a number converted into feet
    // must not be labelled in metres.
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedDistance(1000.0, UOM_Meter, UOM_Foot, true, false),
              "3280.84'");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedDistance(1000.0, UOM_Foot, true, false),
              "3280.84'");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedElevation(3.0, UOM_Foot, UOM_Inch, true, false),
              "36.00\"");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedDistance(1000.0, true, false), "1000.00m");
    EXPECT_EQ(
        PropertyFormatStringUtils::getConvertedAndFormattedSpeed(100.0, UOM_KilometerPerHour, UOM_MilePerHour, true,
                                                                 true),
        "62.1mph");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedWeight(2.0, UOM_Tonne, true, false), "0.0t");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedMoment(1.0, UOM_KilonewtonMeter, UOM_KilonewtonMeter,
                                                                        true, false),
              QString::fromUtf8("1.00kN\u00B7m"));
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedStress(1.0, UOM_Ksi, true, false), "0.15ksi");

    UIPlatform::SetUnit(UT_Width, UOM_Foot);
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedValue(3.5, UT_Width, true, false, -1), "3.50'");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(1.0, UOM_Meter, UOM_Foot, true, false),
              "3.28'");
    // Different unit types: written unchanged in the source unit.
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(2.0, UOM_Foot, UOM_Percent, true, false),
              "2.00'");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(0.5, UOM_Percent, true, false), "50.00%");
}

TEST_F(PropertyFormatStringUtilsTest, TargetOfAnotherQuantityGivesNothing)
{
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedDistance(1000.0, UOM_SquareMeter, true, false), "");
    EXPECT_EQ(
        PropertyFormatStringUtils::getConvertedAndFormattedDistance(1000.0, UOM_Meter, UOM_KilometerPerHour, true,
                                                                    false),
        "");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedSpeed(10.0, UOM_Meter, true, false), "");
    UIPlatform::SetUnit(UT_Length, UOM_Degree);
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedElevation(10.0, true, false), "");
}

TEST_F(PropertyFormatStringUtilsTest, ValuesOfAnyUnitType)
{
    // Stationing: a station from the display-unit forms, a plain number from
    // the value-first conversion.
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedValue(1234.5, UT_Stationing, true, false, -1), "1+234.50m");
    EXPECT_EQ(PropertyFormatStringUtils::getFormatedUnitTypeValue(UT_Stationing, 1234.5, false, false), "1+234.50");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(1234.5, UT_Stationing, false, false),
              "1234.50");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(UT_Stationing, 1234.5, false, false),
              "1+234.50");

    EXPECT_EQ(PropertyFormatStringUtils::getFormattedValue(3.0, QStringLiteral(" pcs"), true, -1), "3.0 pcs");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedValue(3.14159, QStringLiteral("x"), false, 3), "3.142x");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedValue(2.0, UT_Dimensionless, true, false, -1), "2.00");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedValue(2.0, UT_Length, true, true, 3), "2.0m");

    // No unit: never converted, no suffix.
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(5.0, UOM_None, UOM_Foot, true, false), "5.00");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(1.5, UOM_Dimensionless, UOM_Dimensionless,
                                                                       false, false),
              "1.50");

    UIPlatform::SetUnit(UT_Area, UOM_Hectare);
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(25000.0, UT_Area, true, false), "2.50ha");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedValue(UT_Area, 25000.0, true, true), "2.5ha");
}

TEST_F(PropertyFormatStringUtilsTest, Grades)
{
    struct Case {
        double ratio;
        const char* expected;
    };
    // The decimals follow the ratio itself, not the percentage.
    const Case cases[] = {
        {0.025, "2.50"}, {0.02, "2.00"}, {0.5, "50.0"}, {1.0, "100.0"}, {0.0, "0.0"}, {-0.035, "-3.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyFormatStringUtils::getFormattedGrade(c.ratio, false, false), c.expected) << c.ratio;
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedGrade(0.02, true, true), "2.00 %");
}

TEST_F(PropertyFormatStringUtilsTest, AnglesConvertIntoTheDisplayAngleUnit)
{
    const QString degree(QChar(0x00B0));
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedAngle(12.5, true, false), "12.5" + degree);
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedAngle(12.0, false, false), "12.0");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedAngle(33.123456, false, false), "33.1235");

    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedAngle(kPfsTestPi / 2, false, false), "90.0");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedAngle(kPfsTestPi / 2, true, false), "90.0" + degree);

    // Radian display unit: the value is taken as it is, with its own suffix.
    UIPlatform::SetUnit(UT_Angle, UOM_Radian);
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedAngle(kPfsTestPi / 2, true, false), "1.5708rad");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedAngle(0.5, false, false), "0.5");

    UIPlatform::SetUnit(UT_Angle, UOM_Foot);
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedAngle(1.0, true, false), "");
}

// A comma locale: the station is cut at the comma; grades and angles keep
// their C-locale point.
TEST_F(PropertyFormatStringUtilsLocaleTest, CommaDecimalLocale)
{
    if (!pfsTestUseLocale("de_DE.UTF-8", L','))
        GTEST_SKIP() << "this process already writes numbers in another locale; run this case on its own";
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(1234.5, UOM_Meter, false, false, -1), "1+234,50");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(-1234.5, UOM_Meter, false, false, -1), "-1+234,50");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(1234.5, UOM_Foot, true, false, -1), "12+34,50'");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(5.0, UOM_Meter, false, false, 0), "0+005");
    EXPECT_EQ(PropertyFormatStringUtils::getConvertedAndFormattedDistance(1000.0, UOM_Foot, true, false),
              "3280,84'");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedGrade(0.025, true, false), "2.50 %");
}

// A decimal separator that is neither "." nor ",": the plus still goes in
// front of the last three integer digits.
TEST_F(PropertyFormatStringUtilsLocaleTest, ArabicDecimalSeparator)
{
    if (!pfsTestUseLocale("ar_EG.UTF-8", L'\u066B'))
        GTEST_SKIP() << "this process already writes numbers in another locale; run this case on its own";
    const QString separator(QChar(0x066B));
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(1234.5, UOM_Meter, false, false, -1),
              "1+234" + separator + "50");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedStation(34.5, UOM_Foot, true, false, -1),
              "0+34" + separator + "50'");
    EXPECT_EQ(PropertyFormatStringUtils::getFormattedDistance(2.5, false, false), "2" + separator + "50");
}

} // namespace
} // namespace kvon
