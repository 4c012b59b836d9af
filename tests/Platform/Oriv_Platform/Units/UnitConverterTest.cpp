/*
 * Checks the unit table and the conversions built on it. Units are numbered in blocks by type, and
 * a value converts within its type by way of a base unit, which is the metric default of that
 * type. Slopes and angles are an exception, as they convert into each other through the tangent.
 * Input that cannot be converted comes back unchanged, with a warning if it is a mismatch or an
 * unknown number. The loops run over the enumeration, so a unit added to it is checked for round
 * trip, name and abbreviation as well.
 */
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

using namespace kvon;

namespace {

constexpr double kUcPi = 3.14159265358979323846;

// The tolerance is relative above 1 and absolute below: 1e-14 allows about 4.4e-10 around 43560
// but 1e-14 around 0.3048. This keeps results near zero from needing an impossible precision.
void ucExpectNear(double expected, double actual, double tolerance, const std::string& what)
{
    EXPECT_LE(std::abs(actual - expected), tolerance * std::max(1.0, std::abs(expected)))
        << what << ": expected " << expected << ", got " << actual;
}

TEST(UnitConverter, KnownConversions)
{
    // One conversion: value in the unit from must give expected in the unit to.
    struct Case {
        Unit from;
        Unit to;
        double value;
        double expected;
    };
    // The expected values are written out and not derived from the converter. RunPerRise is the
    // reciprocal of the slope, so a ratio of 0.5 gives 2, and a run of 4 gives 25 percent.
    const Case cases[] = {
        {UOM_Foot, UOM_Meter, 1, 0.3048},
        {UOM_Inch, UOM_Meter, 1, 0.0254},
        {UOM_Meter, UOM_Foot, 1000, 3280.839895013123},
        {UOM_Millimeter, UOM_Meter, 1500, 1.5},
        {UOM_Mile, UOM_Kilometer, 1, 1.609344},
        {UOM_UsSurveyFoot, UOM_Meter, 3937, 1200},
        {UOM_UsSurveyFoot, UOM_Foot, 1, 1.000002000004},
        {UOM_MilePerHour, UOM_KilometerPerHour, 1, 1.609344},
        {UOM_MeterPerSecond, UOM_KilometerPerHour, 10, 36},
        {UOM_FootPerSecond, UOM_MeterPerSecond, 1, 0.3048},
        {UOM_Knot, UOM_KilometerPerHour, 1, 1.852},
        {UOM_Acre, UOM_Hectare, 1, 0.40468564224},
        {UOM_Acre, UOM_SquareFoot, 1, 43560},
        {UOM_SquareMile, UOM_Acre, 1, 640},
        {UOM_Hectare, UOM_SquareMeter, 1, 10000},
        {UOM_CubicYard, UOM_CubicMeter, 1, 0.764554857984},
        {UOM_CubicYard, UOM_CubicFoot, 1, 27},
        {UOM_AcreFoot, UOM_CubicFoot, 1, 43560},
        {UOM_UsGallon, UOM_CubicInch, 1, 231},
        {UOM_Liter, UOM_CubicMeter, 1, 0.001},
        {UOM_Pound, UOM_Kilogram, 1, 0.45359237},
        {UOM_Tonne, UOM_Kilogram, 1, 1000},
        {UOM_Ksi, UOM_Megapascal, 1, 6.894757293168361},
        {UOM_KipFoot, UOM_KilonewtonMeter, 1, 1.3558179483314004},
        {UOM_Percent, UOM_SlopeRatio, 2, 0.02},
        {UOM_SlopeRatio, UOM_RunPerRise, 0.5, 2},
        {UOM_RunPerRise, UOM_Percent, 4, 25},
        {UOM_Radian, UOM_Degree, kUcPi, 180},
        {UOM_Degree, UOM_Radian, 90, kUcPi / 2},
        // Inclinations: percent = 100 * tan(angle).
        {UOM_Degree, UOM_Percent, 45, 100},
        {UOM_Percent, UOM_Degree, 100, 45},
        {UOM_Degree, UOM_Percent, 30, 100 / std::sqrt(3.0)},
        {UOM_SlopeRatio, UOM_Radian, 1, kUcPi / 4},
        {UOM_RunPerRise, UOM_Degree, 1, 45},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.from) + " -> " + std::to_string(c.to);
        ucExpectNear(c.expected, UnitConverter::UnitToUnit(c.from, c.to, c.value), 1e-14, what);
    }
}

TEST(UnitConverter, WholeNumberRatiosAreExact)
{
    // Compared without a tolerance: a rounding error left by the way through the base unit, such
    // as 0.3048 / 0.0254 for feet to inches, would fail here.
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_Foot, UOM_Inch, 1), 12.0);
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_Yard, UOM_Foot, 1), 3.0);
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_Mile, UOM_Foot, 1), 5280.0);
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_UsSurveyMile, UOM_UsSurveyFoot, 1), 5280.0);
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_Inch, UOM_Foot, 36), 3.0);
    EXPECT_EQ(UnitConverter::UnitToMeters(UOM_Foot, 1), 0.3048);
    EXPECT_EQ(UnitConverter::UnitToMeters(UOM_Inch, 6), 0.1524);
    EXPECT_EQ(UnitConverter::MetersToUnit(UOM_Centimeter, 1.25), 125.0);
    EXPECT_EQ(UnitConverter::UnitToMeters(UOM_Meter, 1234.5678), 1234.5678);
}

TEST(UnitConverter, EveryUnitRoundTrips)
{
    // Covers a negative number, a very small one and a very large one, besides plain values.
    const double values[] = {1.0, -3.75, 1234.5678, 1e-7, 9.87654321e9};
    // The measurement units are numbered from 0 up to just before UOM_Dimensionless; from there on
    // nothing is converted.
    for (int u = 0; u < UOM_Dimensionless; ++u) {
        const auto unit = static_cast<Unit>(u);
        // UnitToMeters answers in this unit, whatever its name says. For angles it is the degree,
        // so pi radians give 180.
        const Unit base = UnitConverter::GetDefaultUnit(UnitConverter::GetType(unit), UC_Metric);
        for (double v : values) {
            // std::to_string writes six decimals, so 1e-7 shows as 0.000000 in a failure message.
            const std::string what = "unit " + std::to_string(u) + " value " + std::to_string(v);
            // Two conversions in a row add up their rounding, hence the wider tolerance than for
            // the single step below.
            ucExpectNear(v, UnitConverter::MetersToUnit(unit, UnitConverter::UnitToMeters(unit, v)), 1e-12,
                                 what + " via base");
            // The base unit of each type is what UnitToMeters answers in.
            ucExpectNear(UnitConverter::UnitToMeters(unit, v), UnitConverter::UnitToUnit(unit, base, v),
                                 1e-14, what + " to base");
            // Goes through every partner of the same type, including the unit itself, so each pair
            // is tried in both directions.
            for (int w = 0; w < UOM_Dimensionless; ++w) {
                const auto other = static_cast<Unit>(w);
                // Units of different types mostly do not convert, which would only hand the value
                // back. Slope and angle pairs are skipped here too; the table of known conversions
                // covers them.
                if (UnitConverter::GetType(other) != UnitConverter::GetType(unit))
                    continue;
                ucExpectNear(
                    v, UnitConverter::UnitToUnit(other, unit, UnitConverter::UnitToUnit(unit, other, v)), 1e-12,
                    what + " via " + std::to_string(w));
            }
        }
    }
}

TEST(UnitConverter, NonUnitsAndMismatchedTypesAreNotConverted)
{
    oriv::test::LogCapture log(Log::Warning);
    EXPECT_EQ(UnitConverter::UnitToMeters(UOM_None, 5.5), 5.5);
    EXPECT_EQ(UnitConverter::MetersToUnit(UOM_Dimensionless, 5.5), 5.5);
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_Dimensionless, UOM_Foot, 5.5), 5.5);
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_Foot, UOM_None, 5.5), 5.5);
    // Has to come before the mismatches below, since the capture goes on collecting.
    EXPECT_EQ(log.count(), 0u) << "48 and 49 are not errors";

    // Both units are known but measure different things, so the value stays as it is and the
    // warning names both.
    EXPECT_EQ(UnitConverter::UnitToUnit(UOM_Meter, UOM_SquareMeter, 5.5), 5.5);
    EXPECT_TRUE(log.contains(L"cannot convert Meter to Square Meter"));
    // Numbers outside the enumeration, above and below, must not be used to look up a table entry.
    EXPECT_EQ(UnitConverter::UnitToMeters(static_cast<Unit>(73), 5.5), 5.5);
    EXPECT_EQ(UnitConverter::UnitToMeters(static_cast<Unit>(-1), 5.5), 5.5);
    EXPECT_TRUE(log.contains(L"unknown unit 73"));
}

// The unit numbers that belong to each unit type, as the application checks
// stored settings.
TEST(UnitConverter, UnitsOfEachType)
{
    // First and last unit number of a type, both included.
    struct Range {
        UnitType type;
        int first;
        int last;
    };
    // Blocks may overlap: widths accept the same units as lengths, and stationing accepts only 3
    // to 7 of them. Unit 5 is therefore valid for three types.
    const Range ranges[] = {
        {UT_Length, 0, 12},  {UT_Width, 0, 12},  {UT_Stationing, 3, 7}, {UT_Speed, 13, 17},
        {UT_Area, 18, 26},   {UT_Volume, 27, 35}, {UT_Weight, 36, 38},   {UT_Stress, 39, 40},
        {UT_Moment, 41, 42}, {UT_Slope, 43, 45},  {UT_Angle, 46, 47},    {UT_Dimensionless, 48, 48},
    };
    for (const Range& r : ranges) {
        // Starts at -1 and includes UOM_Count, so numbers beyond both ends are refused for each
        // type too.
        for (int u = -1; u <= UOM_Count; ++u) {
            const bool inRange = u >= r.first && u <= r.last;
            EXPECT_EQ(UnitConverter::IsValidUnit(r.type, static_cast<Unit>(u)), inRange)
                << "type " << r.type << " unit " << u;
        }
        // A unit has one type of its own, so those shared with widths and stationing report
        // UT_Length.
        EXPECT_EQ(UnitConverter::GetType(static_cast<Unit>(r.first)), r.type == UT_Width || r.type == UT_Stationing
                                                                           ? UT_Length
                                                                           : r.type);
    }
    EXPECT_EQ(UnitConverter::GetType(UOM_None), UT_None);
    EXPECT_EQ(UnitConverter::GetType(static_cast<Unit>(50)), UT_None);
}

TEST(UnitConverter, DefaultUnits)
{
    // UT_None is left out because it has no valid unit; its answer, UOM_None, is checked at the
    // end.
    for (int t = UT_Length; t < UT_Count; ++t) {
        const auto type = static_cast<UnitType>(t);
        const Unit metric = UnitConverter::GetDefaultUnit(type, UC_Metric);
        const Unit imperial = UnitConverter::GetDefaultUnit(type, UC_Imperial);
        EXPECT_TRUE(UnitConverter::IsValidUnit(type, metric)) << t;
        EXPECT_TRUE(UnitConverter::IsValidUnit(type, imperial)) << t;
        // A factor of 1 shows that the default is the base unit itself. The round-trip test relies
        // on this when it asks for the base.
        EXPECT_EQ(UnitConverter::UnitToMeters(metric, 1.0), 1.0) << "the metric default is the base unit, type " << t;
    }
    EXPECT_EQ(UnitConverter::GetDefaultUnit(UT_Length, UC_Metric), UOM_Meter);
    EXPECT_EQ(UnitConverter::GetDefaultUnit(UT_Length, UC_Imperial), UOM_Foot);
    EXPECT_EQ(UnitConverter::GetDefaultUnit(UT_Speed, UC_Imperial), UOM_MilePerHour);
    EXPECT_EQ(UnitConverter::GetDefaultUnit(UT_Angle, UC_Metric), UOM_Degree);
    EXPECT_EQ(UnitConverter::GetDefaultUnit(UT_Dimensionless, UC_Imperial), UOM_Dimensionless);
    EXPECT_EQ(UnitConverter::GetDefaultUnit(UT_None, UC_Metric), UOM_None);
    // A culture outside the enumeration gives no unit instead of falling back to metric.
    EXPECT_EQ(UnitConverter::GetDefaultUnit(UT_Length, static_cast<UnitCulture>(7)), UOM_None);
}

TEST(UnitConverter, NamesAndAbbreviations)
{
    EXPECT_STREQ(UnitConverter::UnitToEnglishAbbr(UOM_Meter), "m");
    EXPECT_STREQ(UnitConverter::UnitToEnglishAbbr(UOM_Inch), "in");
    EXPECT_STREQ(UnitConverter::UnitToEnglishAbbr(UOM_SquareMeter), "m\u00B2");
    EXPECT_STREQ(UnitConverter::UnitToEnglish(UOM_Foot), "Foot");
    EXPECT_STREQ(UnitConverter::UnitToEnglish(UOM_Dimensionless), "Dimensionless");
    // The dimensionless unit has a name but no abbreviation, so callers must expect null from one
    // function and not from the other.
    EXPECT_EQ(UnitConverter::UnitToEnglishAbbr(UOM_Dimensionless), nullptr);
    EXPECT_EQ(UnitConverter::UnitToEnglishAbbr(UOM_None), nullptr);
    EXPECT_EQ(UnitConverter::UnitToEnglish(UOM_None), nullptr);
    EXPECT_EQ(UnitConverter::UnitToEnglish(static_cast<Unit>(99)), nullptr);

    // Every measurement unit has a name and an abbreviation that leads back to it.
    for (int u = 0; u < UOM_Dimensionless; ++u) {
        const auto unit = static_cast<Unit>(u);
        ASSERT_NE(UnitConverter::UnitToEnglish(unit), nullptr) << u;
        const char* abbr = UnitConverter::UnitToEnglishAbbr(unit);
        ASSERT_NE(abbr, nullptr) << u;
        // The abbreviation is UTF-8 and has to be decoded before the wide lookup, or the raised 2
        // in the one for square meters would arrive as two characters. Getting the same unit back
        // also proves that no two units share an abbreviation, as the lookup could return only one
        // of them.
        EXPECT_EQ(UnitConverter::EnglishAbbrToUnit(QString::fromUtf8(abbr).toStdWString()), unit) << abbr;
    }

    oriv::test::LogCapture log(Log::Warning);
    // The match is exact: upper case or a trailing blank makes the text unknown, and the answer is
    // UOM_None with a warning.
    EXPECT_EQ(UnitConverter::EnglishAbbrToUnit(L"IN"), UOM_None);
    EXPECT_EQ(UnitConverter::EnglishAbbrToUnit(L"in "), UOM_None);
    EXPECT_TRUE(log.contains(L"unknown unit abbreviation 'IN'"));

    EXPECT_STREQ(UnitConverter::UnitCultureToEnglish(UC_Metric), "Metric");
    EXPECT_STREQ(UnitConverter::UnitCultureToEnglish(UC_Imperial), "Imperial");
    EXPECT_STREQ(UnitConverter::UnitCultureToEnglish(static_cast<UnitCulture>(2)), "Unknown");

    EXPECT_TRUE(UnitConverter::IsMetric(UOM_Millimeter));
    EXPECT_TRUE(UnitConverter::IsMetric(UOM_Hectare));
    EXPECT_FALSE(UnitConverter::IsMetric(UOM_Foot));
    EXPECT_FALSE(UnitConverter::IsMetric(UOM_UsSurveyFoot));
    // Percent belongs to neither system, so a false answer does not mean that a unit is imperial.
    EXPECT_FALSE(UnitConverter::IsMetric(UOM_Percent));
    EXPECT_FALSE(UnitConverter::IsMetric(UOM_None));
}

} // namespace
