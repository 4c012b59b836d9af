#pragma once

// Conversion between the units of one unit type, and the English names of
// units and cultures. Stateless and thread-safe.
//
// "Meters" in the names stands for the base unit of the unit's type (metre,
// km/h, m², m³, kg, MPa, kN·m, slope ratio, degree): UnitToMeters(UOM_Foot, 1)
// is 0.3048, UnitToMeters(UOM_Percent, 2) is 0.02. The base unit is also the
// model unit, GetDefaultUnit(type, UC_Metric).
//
// UOM_Dimensionless, UOM_None and numbers that name no unit are never
// converted: the value comes back unchanged (an unknown number is logged).

#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

namespace kvon {

class UnitConverter {
public:
    using Unit = kvon::Unit;

    static double UnitToMeters(Unit unit, double value);
    static double MetersToUnit(Unit unit, double value);

    // Between two units of one type. A slope unit and an angle unit also
    // convert into each other (ratio = tan(angle)). Any other pair of types
    // leaves the value unchanged and logs a warning.
    static double UnitToUnit(Unit from, Unit to, double value);

    // UT_None for UOM_None and unknown numbers, UT_Dimensionless for
    // UOM_Dimensionless, UT_Length for the length units (which also serve
    // UT_Width and UT_Stationing).
    static UnitType GetType(Unit unit);

    // Whether `unit` may be the unit of `type`: the length units for length
    // and width, metre to foot (3 to 7) for stationing, UOM_Dimensionless
    // for UT_Dimensionless, UOM_None for UT_None.
    static bool IsValidUnit(UnitType type, Unit unit);

    // The default unit of a type in a culture. For UC_Metric this is the
    // base unit. UOM_None for UT_None and unknown types or cultures.
    static Unit GetDefaultUnit(UnitType type, UnitCulture culture);

    // True for the units of the metric system (SI and the units used with
    // it: litre, tonne, hectare, km/h); false for imperial and US units and
    // for the culture-neutral ones (knot, slope, angle, 48, 49).
    static bool IsMetric(Unit unit);

    // English full name and abbreviation, for translation in the context
    // "kvon::UnitConverter" (UTF-8). Null when the unit has none: 49 and
    // unknown numbers have neither, 48 has a name but no abbreviation.
    static const char* UnitToEnglish(Unit unit);
    static const char* UnitToEnglishAbbr(Unit unit);

    // The unit whose English abbreviation is exactly `abbreviation` (case
    // matters: "mm" is not "MM"). UOM_None, logged, when there is none.
    static Unit EnglishAbbrToUnit(const std::wstring& abbreviation);

    // "Metric", "Imperial"; "Unknown" for any other number.
    static const char* UnitCultureToEnglish(UnitCulture culture);
};

} // namespace kvon
