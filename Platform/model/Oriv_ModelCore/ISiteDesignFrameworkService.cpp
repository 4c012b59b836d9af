#include "ISiteDesignFrameworkService.h"

namespace kvon::ModelCore {

ISiteDesignFrameworkService::~ISiteDesignFrameworkService() = default;

void ISiteDesignFrameworkService::siteDrawStyle(const ClassType& /*classType*/, std::wstring& /*drawStyle*/) const {}

bool ISiteDesignFrameworkService::findElevations(std::vector<SiteElevationPoint>& /*points*/) const
{
    return false;
}

std::wstring ISiteDesignFrameworkService::formatValue(UnitType /*type*/, double /*value*/, bool /*withSuffix*/,
                                                      bool /*minimumPrecision*/) const
{
    return {};
}

std::wstring ISiteDesignFrameworkService::formatAngle(double /*value*/, bool /*withSuffix*/,
                                                      bool /*minimumPrecision*/) const
{
    return {};
}

} // namespace kvon::ModelCore
