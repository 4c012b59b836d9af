#pragma once

// Shared drainage utilities: folders stamped with the time they were made
// (a marker file "." + <folder name> + ".json" inside, {"CreatedTime": ISO
// 8601 text}), an outlet from a geocentric position, the features of a class
// meeting a polygon feature, the curve-number table, a design road's style,
// the model's position in LL84 and the test for drainage-network parts.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/PolygonClip.h>
#include <Oriv_Platform/Math/Vec.h>

#include <map>
#include <string>
#include <vector>

namespace kvon {

class Database;
class LocalCS;
namespace api {
class CoreModel;
}

class DrainageUtils {
public:
    // True when the folder exists afterwards. Only a folder made here gets a
    // marker; an existing one is left as it is.
    static bool CheckCreateDirectory(const std::wstring& path);
    // The recorded creation time in local time, formatted with the strftime
    // directives of `format` (at most 255 characters); empty when the path
    // is not a folder or its marker is missing, unreadable or empty.
    static std::wstring GetDirectoryCreatedTime(const std::wstring& path, const std::wstring& format);

    // One outlet at a geocentric position (WGS 84 metres), in the model's
    // system, in `styleName` at the drainage settings' pin scale. False
    // without a model or style, or when the position cannot be brought into
    // the model's system (logged).
    static bool CreateOutlet(const api::CoreModel* model, const Vec3d& geocentric, const std::wstring& styleName,
                             std::map<ClassID, std::vector<BBox2d>>& changedAreas);

    // The features of class `classID` whose geometry meets the polygon of
    // `polygon`, in query order, replacing `found`. False (found untouched)
    // for a missing database, class or feature, or a feature that is not a
    // polygon of more than 2 points.
    static bool FindIntersectedAsset(const Database* db, const ClassFeatureID& polygon, ClassID classID,
                                     std::vector<ClassFeatureID>& found);
    // The same over every land-use (soil) class, appended to `found`; a class
    // that cannot be searched is skipped. True with a database.
    static bool FindIntersectedLandUse(const Database* db, const ClassFeatureID& polygon,
                                       std::vector<ClassFeatureID>& found);
    static bool FindIntersectedSoil(const Database* db, const ClassFeatureID& polygon,
                                    std::vector<ClassFeatureID>& found);

    // The curve-number table's CN for the pair (the model's own table, else
    // the shipped one); -1 without a model, a table or a row.
    static int GetCurveNumber(const api::CoreModel* model, int landUseCode, char soilCode);
    // True when some row of that table gives `curveNumber`.
    static bool IsValidCurveNumber(const api::CoreModel* model, int curveNumber);

    // The style of a design road (a road of a constrained definition);
    // false, logged and `styleName` untouched, otherwise.
    static bool GetDesignRoadStyleName(const Database* db, const ClassFeatureID& road, std::wstring& styleName);

    // The centre of the model's 2-D extent in LL84 (longitude, latitude);
    // (0, 0) when the model, its system or the transformation is missing.
    static Vec2d GetModelLocationInLL84(const api::CoreModel* model);

    // An end structure (by its class alone), or a pipe or structure whose
    // utility type is drainage (1).
    static bool IsDrainageComponent(const Database* db, const ClassFeatureID& feature);

    // Pieces of a watershed per land-use or soil code, in one local plane.
    using PolygonMap = std::map<int, PlanPolygonSet>;
    // The watershed cut by every land use (code 13 when null) or soil (67
    // when null) meeting it, the pieces appended under their codes in the
    // order found; `cs` is initialised at the first point when it is not
    // yet. False, the map untouched, when the watershed is not found.
    static bool CollectLandUsePolygons(const Database* db, const ClassFeatureID& watershed, PolygonMap& polygons,
                                       LocalCS& cs);
    static bool CollectSoilPolygons(const Database* db, const ClassFeatureID& watershed, PolygonMap& polygons,
                                    LocalCS& cs);
};

} // namespace kvon
