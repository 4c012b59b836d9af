#include "UnitUtils.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Units/UnitConverter.h>

namespace kvon {
namespace WaterCore {

namespace {
// 1 ft³ = 0.028316847 m³; the other factor is the reciprocal of this one's
// reciprocal, so a round trip stays within the last place.
constexpr double kCfsPerCms = 35.31466621266132;
constexpr double kCmsPerCfs = 0.028316846999999996;
} // namespace

double UnitUtils::UnitToUnit(FlowUnit from, FlowUnit to, double value)
{
    if (from == to)
        return value;
    if (from == FlowUnit::Cfs && to == FlowUnit::Cms)
        return value * kCmsPerCfs;
    if (from == FlowUnit::Cms && to == FlowUnit::Cfs)
        return value * kCfsPerCms;
    KVON_LOG(Log::Warning, "Unexpected unit. Conversion failed.");
    return value;
}

const char* UnitUtils::UnitToEnglishAbbr(FlowUnit unit)
{
    switch (unit) {
    case FlowUnit::Cms:
        return "cms";
    case FlowUnit::Cfs:
        return "cfs";
    }
    KVON_LOG(Log::Warning, "Unexpected unit");
    return nullptr;
}

FlowUnit UnitUtils::EnglishAbbrToUnit(const std::wstring& abbreviation)
{
    if (abbreviation == L"cms")
        return FlowUnit::Cms;
    if (abbreviation == L"cfs")
        return FlowUnit::Cfs;
    KVON_LOG(Log::Warning, "Can not recognize this english abbr: " << abbreviation
                                                                   << ", so return the default metric flow unit.");
    return FlowUnit::Cms;
}

FlowUnit UnitUtils::GetDefaultUnit(UnitCulture culture)
{
    if (culture == UC_Metric)
        return FlowUnit::Cms;
    if (culture == UC_Imperial)
        return FlowUnit::Cfs;
    KVON_LOG(Log::Warning, "Can not recognize this UnitCulture " << UnitConverter::UnitCultureToEnglish(culture)
                                                                 << ", so return the default metric flow unit.");
    return FlowUnit::Cms;
}

bool UnitUtils::IsMetric(FlowUnit unit)
{
    return unit == FlowUnit::Cms;
}

double UnitUtils::minuteToSecond(double minutes)
{
    return minutes * 60.0;
}

double UnitUtils::secondToMinute(double seconds)
{
    // A multiplication by the double nearest 1/60, as the stored durations
    // were made.
    return seconds * 0.016666666666666666;
}

} // namespace WaterCore
} // namespace kvon
