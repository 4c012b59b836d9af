#pragma once

// Flow units of the drainage calculations (cubic metres or cubic feet per
// second), their English abbreviations, the unit of a unit culture, and
// durations between minutes and seconds.

#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>

namespace kvon {
namespace WaterCore {

enum class FlowUnit : int {
    Cms = 0, // m³/s, the metric default
    Cfs = 1, // ft³/s
};

struct UnitUtils {
    // The value unchanged for the same unit or an unknown one (logged).
    static double UnitToUnit(FlowUnit from, FlowUnit to, double value);
    // "cms", "cfs"; null for an unknown unit (logged).
    static const char* UnitToEnglishAbbr(FlowUnit unit);
    // Exactly "cms" or "cfs"; anything else is Cms (logged).
    static FlowUnit EnglishAbbrToUnit(const std::wstring& abbreviation);
    static FlowUnit GetDefaultUnit(UnitCulture culture);
    static bool IsMetric(FlowUnit unit);
    static double minuteToSecond(double minutes);
    static double secondToMinute(double seconds);
};

} // namespace WaterCore
} // namespace kvon
