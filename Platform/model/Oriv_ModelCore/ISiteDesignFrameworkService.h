#pragma once

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <string>
#include <vector>

namespace kvon {
class Database;
}

namespace kvon::ModelCore {

// What the site-design code asks of the running application, and whether
// site design is offered at all. Registered under this interface's type;
// absent when nobody registered it. Main thread only.
class ISiteDesignFrameworkService : public IDynamicServiceObject {
public:
    // A point (longitude, latitude, height) and whether its height was found.
    struct SiteElevationPoint {
        Vec3d point;
        bool found = false;
    };

    ~ISiteDesignFrameworkService() override;

    virtual std::wstring translate(const char* context, const char* sourceText) const = 0;
    // The draw style of a site-design class (project site, right of way,
    // parcel, easement) from the model's draw-tool files; `drawStyle` keeps
    // the caller's value when there is none. The default does nothing.
    virtual void siteDrawStyle(const ClassType& classType, std::wstring& drawStyle) const;
    // The database is not looked at; callers pass the model's or null.
    virtual bool isSiteDesignEnabled(Database* database) const = 0;
    // The user setting as a bool; false when absent.
    virtual bool boolSetting(const char* key) const = 0;
    // The user setting as UTF-8 text; empty when absent.
    virtual std::string stringSetting(const char* key) const = 0;
    // Terrain heights under the points, through the active view; false
    // (points untouched) without one. The default has no view.
    virtual bool findElevations(std::vector<SiteElevationPoint>& points) const;
    // A value in the display unit of `type`, and an angle, as display text.
    // The defaults answer empty.
    virtual std::wstring formatValue(UnitType type, double value, bool withSuffix, bool minimumPrecision) const;
    virtual std::wstring formatAngle(double value, bool withSuffix, bool minimumPrecision) const;
};

} // namespace kvon::ModelCore
