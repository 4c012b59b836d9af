/*
 * Converts values between units and answers questions about units from one constant table, in
 * which a unit's number is its row. The row's ratio carries a value to the base unit of its type,
 * and the same ratio turned over carries it back. Two linear units of one type are converted in a
 * single step with both ratios combined, while slopes and angles meet through the tangent. A
 * number outside the table yields a null row, which the public methods turn into a neutral answer
 * such as the unchanged value, false or UT_None. The tables are never written, so calls need no
 * particular order.
 */
#include "UnitConverter.h"

#include <Oriv_Platform/Log.h>

#include <QString>
#include <QtGlobal>

#include <cmath>

namespace kvon {
namespace {

// Linear units are proportional to their base and Reciprocal ones are inverse to it, so a larger
// value means a smaller base value. Fixed marks rows that ucConvertible refuses, so their num and
// den are never used.
enum class UcScale { Linear, Reciprocal, Fixed };
// Read only by IsMetric. Neutral keeps units that belong to neither culture from counting as
// metric.
enum class UcSystem { Metric, Imperial, Neutral };

// base = value * num / den (Linear) or num / (value * den) (Reciprocal).
// Factors are kept as ratios of exactly representable numbers, so that
// conversions with a whole-number ratio (foot to inch: 0.3048 / 0.0254)
// come out exact: one multiplication and one division of exact products.
struct UcRecord {
    // The length rows all say UT_Length. No row carries UT_Width or UT_Stationing, which is why
    // IsValidUnit handles those two itself.
    UnitType type;
    UcScale scale;
    // For a Linear unit, num / den is the size of one unit in base units: an inch is 254 / 10000 =
    // 0.0254 m. Neither may be zero, because converting back from the base divides by num.
    double num;
    double den;
    UcSystem system;
    // Null only in the UOM_None row. The text is English and merely marked for translation, so a
    // caller has to translate it.
    const char* name;
    // Null for both Fixed rows, so it must be tested before it is compared or printed.
    const char* abbr;
};

// Shared by the radian row (180 / pi degrees) and the slope and angle formulas in UnitToUnit, so
// both use the same rounding of pi.
constexpr double kUcPi = 3.14159265358979323846;

// Indexed by the unit number.
const UcRecord kUcTable[UOM_Count] = {
    {UT_Length, UcScale::Linear, 1, 1000, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Millimeter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "mm")},
    {UT_Length, UcScale::Linear, 1, 100, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Centimeter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "cm")},
    {UT_Length, UcScale::Linear, 1, 10, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Decimeter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "dm")},
    {UT_Length, UcScale::Linear, 1, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Meter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "m")},
    {UT_Length, UcScale::Linear, 1000, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Kilometer"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "km")},
    {UT_Length, UcScale::Linear, 1609344, 1000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Mile"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "mi")},
    {UT_Length, UcScale::Linear, 1200, 3937, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "US Survey Foot"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ftUS")},
    {UT_Length, UcScale::Linear, 3048, 10000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Foot"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ft")},
    {UT_Length, UcScale::Linear, 9144, 10000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Yard"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "yd")},
    {UT_Length, UcScale::Linear, 254, 10000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Inch"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "in")},
    {UT_Length, UcScale::Linear, 100, 3937, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "US Survey Inch"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "inUS")},
    {UT_Length, UcScale::Linear, 3600, 3937, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "US Survey Yard"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ydUS")},
    {UT_Length, UcScale::Linear, 6336000, 3937, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "US Survey Mile"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "miUS")},

    {UT_Speed, UcScale::Linear, 1, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Kilometer per Hour"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "km/h")},
    {UT_Speed, UcScale::Linear, 36, 10, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Meter per Second"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "m/s")},
    {UT_Speed, UcScale::Linear, 1609344, 1000000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Mile per Hour"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "mph")},
    {UT_Speed, UcScale::Linear, 109728, 100000, UcSystem::Imperial, // 0.3048 m * 3600 / 1000
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Foot per Second"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ft/s")},
    {UT_Speed, UcScale::Linear, 1852, 1000, UcSystem::Neutral,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Knot"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "kn")},

    {UT_Area, UcScale::Linear, 1, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Square Meter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "m\u00B2")},
    {UT_Area, UcScale::Linear, 1, 1000000, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Square Millimeter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "mm\u00B2")},
    {UT_Area, UcScale::Linear, 1, 10000, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Square Centimeter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "cm\u00B2")},
    {UT_Area, UcScale::Linear, 1000000, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Square Kilometer"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "km\u00B2")},
    {UT_Area, UcScale::Linear, 64516, 100000000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Square Inch"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "in\u00B2")},
    {UT_Area, UcScale::Linear, 10000, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Hectare"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ha")},
    {UT_Area, UcScale::Linear, 9290304, 100000000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Square Foot"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ft\u00B2")},
    {UT_Area, UcScale::Linear, 40468564224.0, 10000000, UcSystem::Imperial, // 43560 ft²
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Acre"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ac")},
    {UT_Area, UcScale::Linear, 2589988110336.0, 1000000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Square Mile"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "mi\u00B2")},

    {UT_Volume, UcScale::Linear, 1, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Cubic Meter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "m\u00B3")},
    {UT_Volume, UcScale::Linear, 1, 1000, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Liter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "L")},
    {UT_Volume, UcScale::Linear, 1, 1000000, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Cubic Centimeter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "cm\u00B3")},
    {UT_Volume, UcScale::Linear, 1, 1000000000, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Cubic Millimeter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "mm\u00B3")},
    {UT_Volume, UcScale::Linear, 28316846592.0, 1000000000000.0, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Cubic Foot"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ft\u00B3")},
    {UT_Volume, UcScale::Linear, 764554857984.0, 1000000000000.0, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Cubic Yard"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "yd\u00B3")},
    {UT_Volume, UcScale::Linear, 16387064, 1000000000000.0, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Cubic Inch"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "in\u00B3")},
    {UT_Volume, UcScale::Linear, 3785411784.0, 1000000000000.0, UcSystem::Imperial, // 231 in³
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "US Gallon"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "gal")},
    {UT_Volume, UcScale::Linear, 123348183754752.0, 100000000000.0, UcSystem::Imperial, // 43560 ft³
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Acre-Foot"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ac-ft")},

    {UT_Weight, UcScale::Linear, 1, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Kilogram"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "kg")},
    {UT_Weight, UcScale::Linear, 1000, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Tonne"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "t")},
    {UT_Weight, UcScale::Linear, 45359237, 100000000, UcSystem::Imperial,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Pound"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "lb")},

    // 1 lbf = 4.4482216152605 N (0.45359237 kg * 9.80665 m/s²).
    {UT_Stress, UcScale::Linear, 1, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Megapascal"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "MPa")},
    {UT_Stress, UcScale::Linear, 44482216152605.0, 6451600000000.0, UcSystem::Imperial, // kip / in²
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Kip per Square Inch"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "ksi")},

    {UT_Moment, UcScale::Linear, 1, 1, UcSystem::Metric,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Kilonewton Meter"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "kN\u00B7m")},
    {UT_Moment, UcScale::Linear, 1.3558179483314004, 1, UcSystem::Imperial, // kip * 0.3048 m
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Kip Foot"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "kip\u00B7ft")},

    {UT_Slope, UcScale::Reciprocal, 1, 1, UcSystem::Neutral,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Run per Rise"), QT_TRANSLATE_NOOP("kvon::UnitConverter", ":1")},
    {UT_Slope, UcScale::Linear, 1, 1, UcSystem::Neutral,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Slope Ratio"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "V/H")},
    {UT_Slope, UcScale::Linear, 1, 100, UcSystem::Neutral,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Percent"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "%")},

    {UT_Angle, UcScale::Linear, 1, 1, UcSystem::Neutral,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Degree"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "\u00B0")},
    {UT_Angle, UcScale::Linear, 180, kUcPi, UcSystem::Neutral,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Radian"), QT_TRANSLATE_NOOP("kvon::UnitConverter", "rad")},

    {UT_Dimensionless, UcScale::Fixed, 1, 1, UcSystem::Neutral,
     QT_TRANSLATE_NOOP("kvon::UnitConverter", "Dimensionless"), nullptr},
    {UT_None, UcScale::Fixed, 1, 1, UcSystem::Neutral, nullptr, nullptr},
};

// Culture-neutral quantities (slope, angle, plain numbers) share one entry.
const Unit kUcImperialDefaults[UT_Count] = {
    UOM_None,          UOM_Dimensionless, UOM_Foot,      UOM_Foot,      UOM_Foot,
    UOM_MilePerHour,   UOM_SquareFoot,    UOM_CubicYard, UOM_Pound,     UOM_Ksi,
    UOM_KipFoot,       UOM_SlopeRatio,    UOM_Degree,
};
// Indexed by UnitType, like the imperial table, so the entries must follow the enum's order. A
// type added at the end needs an entry in both tables: a missing one would be zero, which is
// UOM_Millimeter. Each measuring unit listed here has the ratio 1 / 1 in kUcTable, which makes it
// the base unit of its type.
const Unit kUcMetricDefaults[UT_Count] = {
    UOM_None,             UOM_Dimensionless, UOM_Meter,      UOM_Meter,    UOM_Meter,
    UOM_KilometerPerHour, UOM_SquareMeter,   UOM_CubicMeter, UOM_Kilogram, UOM_Megapascal,
    UOM_KilonewtonMeter,  UOM_SlopeRatio,    UOM_Degree,
};

// Returns a pointer into the static table, or null for a number outside 0 to 49. UOM_None is 49
// and therefore does have a row. Nothing is logged here, so simple queries can probe any number
// quietly.
const UcRecord* ucRecord(Unit unit)
{
    // Unit is an int enum that may hold a number naming no enumerator, so the range is checked
    // before it becomes an index.
    const int n = static_cast<int>(unit);
    return n >= 0 && n < UOM_Count ? &kUcTable[n] : nullptr;
}

// A known unit that converts (not 48 or 49); logs numbers that name no unit.
const UcRecord* ucConvertible(Unit unit)
{
    // Null has two causes, an unknown number and a Fixed unit, and the callers treat both alike by
    // handing the value back. Only the unknown number is worth a log entry.
    const UcRecord* r = ucRecord(unit);
    if (!r) {
        KVON_LOG(Log::Warning, "UnitConverter: unknown unit " << static_cast<int>(unit)
                                                              << ", value left unconverted");
        return nullptr;
    }
    return r->scale == UcScale::Fixed ? nullptr : r;
}

// a * b / c, with the exact product first; falls back to a * (b / c) when
// the product alone would overflow.
double ucScaleValue(double a, double b, double c)
{
    // Multiplying first keeps whole ratios exact. One foot to inches arrives as 1 * 30480000 /
    // 2540000, which is exactly 12, while dividing first could round in between.
    const double product = a * b;
    // An input that is already infinite or NaN also takes this path, since reordering the steps
    // could not make it finite.
    if (std::isfinite(product) || !std::isfinite(a))
        return product / c;
    // A finite input whose product overflowed: 1e305 miles * 1609344 is too large for a double,
    // but 1e305 * (1609344 / 1000) still fits as about 1.609e308 m.
    return a * (b / c);
}

// Value in the row's unit to the base unit: 10 ft gives 10 * 3048 / 10000 = 3.048 m, and 2 % gives
// 0.02. The row must not be Fixed, which ucConvertible ensures.
double ucToBase(const UcRecord& r, double value)
{
    // A slope of 4:1 becomes 1 / (4 * 1) = 0.25. A run of 0, a vertical face, becomes an infinite
    // ratio in IEEE arithmetic, which the arctangent in UnitToUnit still takes to 90 degrees.
    if (r.scale == UcScale::Reciprocal)
        return r.num / (value * r.den);
    return ucScaleValue(value, r.num, r.den);
}

// The inverse of ucToBase, so a change to one formula needs the matching change in the other.
double ucFromBase(const UcRecord& r, double value)
{
    // The same formula as in ucToBase, because a reciprocal undoes itself: 0.25 gives 1 / (0.25 *
    // 1) = 4 again.
    if (r.scale == UcScale::Reciprocal)
        return r.num / (value * r.den);
    // den and num trade places: 0.02 as a percentage is 0.02 * 100 / 1 = 2.
    return ucScaleValue(value, r.den, r.num);
}

} // namespace

// The result is in the base unit of the unit's own type, so it is metres only for length units.
// Convert it back with a unit of the same type, as the number alone does not tell what it
// measures.
double UnitConverter::UnitToMeters(Unit unit, double value)
{
    const UcRecord* r = ucConvertible(unit);
    return r ? ucToBase(*r, value) : value;
}

// Expects a value in the base unit of the target's type and cannot check that it is: 0.25 given
// with UOM_Percent is read as a ratio and returns 25.
double UnitConverter::MetersToUnit(Unit unit, double value)
{
    const UcRecord* r = ucConvertible(unit);
    return r ? ucFromBase(*r, value) : value;
}

double UnitConverter::UnitToUnit(Unit from, Unit to, double value)
{
    // Leaving before the lookup keeps the value bit for bit, where a reciprocal unit would
    // otherwise be inverted twice and might be rounded. It also means that an unknown number
    // paired with itself is not logged.
    if (from == to)
        return value;
    // Both units are looked up before either result is tested, so two different unknown numbers
    // are both logged.
    const UcRecord* a = ucConvertible(from);
    const UcRecord* b = ucConvertible(to);
    if (!a || !b)
        return value;

    if (a->type == b->type) {
        // Combining the ratios avoids a rounded base value in between. One mile to kilometres is 1
        // * (1609344 * 1) / (1000 * 1000) = 1.609344.
        if (a->scale == UcScale::Linear && b->scale == UcScale::Linear)
            return ucScaleValue(value, a->num * b->den, a->den * b->num);
        // Reached when one of the two units is reciprocal, so no single ratio links them. 4:1 to
        // percent goes through the base: 4 gives 0.25, which gives 25.
        return ucFromBase(*b, ucToBase(*a, value));
    }

    // An inclination: slope ratio = tan(angle).
    constexpr double degToRad = kUcPi / 180.0;
    // The arctangent yields radians, but the angle base is the degree, so it is divided by
    // degToRad before ucFromBase. 100 % is the ratio 1 and gives 45 degrees.
    if (a->type == UT_Slope && b->type == UT_Angle)
        return ucFromBase(*b, std::atan(ucToBase(*a, value)) / degToRad);
    // The reverse path: the angle is brought to degrees, then to radians for the tangent. The
    // ratio grows without useful limit as the angle nears 90 degrees.
    if (a->type == UT_Angle && b->type == UT_Slope)
        return ucFromBase(*b, std::tan(ucToBase(*a, value) * degToRad));

    // Both names can be streamed here, because the one row without a name is Fixed and has already
    // returned above.
    KVON_LOG(Log::Warning, "UnitConverter: cannot convert " << a->name << " to " << b->name
                                                            << ", value left unconverted");
    return value;
}

// Width and stationing are never returned, since their units are length rows. To test a unit
// against those types, use IsValidUnit instead of comparing types.
UnitType UnitConverter::GetType(Unit unit)
{
    const UcRecord* r = ucRecord(unit);
    return r ? r->type : UT_None;
}

bool UnitConverter::IsValidUnit(UnitType type, Unit unit)
{
    const UcRecord* r = ucRecord(unit);
    // An unknown number fits no type, not even UT_None, although GetType answers UT_None for it.
    if (!r)
        return false;
    switch (type) {
    case UT_Width:
        return r->type == UT_Length;
    case UT_Stationing:
        // Depends on the enum's order: metre, kilometre, mile, US survey foot and foot are 3 to 7,
        // so decimetre (2) and yard (8) are refused.
        return unit >= UOM_Meter && unit <= UOM_Foot;
    default:
        return r->type == type;
    }
}

Unit UnitConverter::GetDefaultUnit(UnitType type, UnitCulture culture)
{
    // Guards the array index below, since a UnitType can hold any int.
    if (type < 0 || type >= UT_Count)
        return UOM_None;
    switch (culture) {
    case UC_Metric:
        return kUcMetricDefaults[type];
    case UC_Imperial:
        return kUcImperialDefaults[type];
    }
    // Reached only by a culture number other than the two listed.
    return UOM_None;
}

// False does not mean imperial: neutral units such as the knot and unknown numbers give false too.
bool UnitConverter::IsMetric(Unit unit)
{
    const UcRecord* r = ucRecord(unit);
    return r && r->system == UcSystem::Metric;
}

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* UnitConverter::UnitToEnglish(Unit unit)
{
    const UcRecord* r = ucRecord(unit);
    return r ? r->name : nullptr;
}

const char* UnitConverter::UnitToEnglishAbbr(Unit unit)
{
    const UcRecord* r = ucRecord(unit);
    return r ? r->abbr : nullptr;
}

// The text is turned into UTF-8 once and compared byte by byte with the table, so signs such as
// the superscript two must match exactly. The abbreviations in the table are distinct, so at most
// one row can match.
Unit UnitConverter::EnglishAbbrToUnit(const std::wstring& abbreviation)
{
    const QByteArray utf8 = QString::fromStdWString(abbreviation).toUtf8();
    for (int n = 0; n < UOM_Count; ++n) {
        // The null test comes first because the two Fixed rows have no abbreviation to compare.
        if (kUcTable[n].abbr && utf8 == kUcTable[n].abbr)
            return static_cast<Unit>(n);
    }
    KVON_LOG(Log::Warning, "UnitConverter: unknown unit abbreviation '" << abbreviation << "'");
    return UOM_None;
}

const char* UnitConverter::UnitCultureToEnglish(UnitCulture culture)
{
    switch (culture) {
    case UC_Metric:
        return QT_TRANSLATE_NOOP("kvon::UnitConverter", "Metric");
    case UC_Imperial:
        return QT_TRANSLATE_NOOP("kvon::UnitConverter", "Imperial");
    }
    // Not marked for translation, unlike the two names above.
    return "Unknown";
}

} // namespace kvon
