#pragma once

#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>

namespace kvon {

// The framework's site-design service. Stateless: settings are read anew at
// every call.
class SiteDesignFrameworkServiceImpl : public ModelCore::ISiteDesignFrameworkService {
public:
    std::wstring translate(const char* context, const char* sourceText) const override;
    bool isSiteDesignEnabled(Database* database) const override;
    bool boolSetting(const char* key) const override;
    std::string stringSetting(const char* key) const override;
    void siteDrawStyle(const ClassType& classType, std::wstring& drawStyle) const override;
    bool findElevations(std::vector<SiteElevationPoint>& points) const override;
    // The value with the unit's precision (-1).
    std::wstring formatValue(UnitType type, double value, bool withSuffix, bool minimumPrecision) const override;
    std::wstring formatAngle(double value, bool withSuffix, bool minimumPrecision) const override;
};

} // namespace kvon
