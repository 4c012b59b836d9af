#include "DrainageDesignUtils.h"

#include <Framework/KvonApplication.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QSettings>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

namespace {

// Passed by every class-type test unexamined.
constexpr ClassType kDrainageUtilsPassThroughType = 104;
constexpr ClassType kDrainageUtilsPipelines = 209;
constexpr ClassType kDrainageUtilsConnectors = 210;
constexpr ClassType kDrainageUtilsEndStructures = 232;
// Columns of pipelines and pipe connectors.
const wchar_t* const kDrainageUtilsUtilityType = L"UtilityType";
const wchar_t* const kDrainageUtilsPartSizeId = L"PartSizeId";

ClassType drainageUtilsRowType(const CityObject* row)
{
    const Database* db = row->getDatabase();
    return db ? db->GetClassType(row->getClassID()) : ClassType(-1);
}

QVariant drainageUtilsSetting(const char* key, const QVariant& defaultValue)
{
    const KvonApplication* app = KvonApplication::Instance();
    QSettings* settings = app ? app->UserSettings() : nullptr;
    return settings ? settings->value(QLatin1String(key), defaultValue) : defaultValue;
}

} // namespace

bool isCatalogContentDisabled()
{
    return drainageUtilsSetting("CatalogContentDisabled", false).toBool();
}

bool isPavementDrainageEnabled()
{
    return drainageUtilsSetting("PavementDrainageEnabled", false).toBool();
}

double areaOfInterestSettings()
{
    bool ok = false;
    const double value = drainageUtilsSetting("AreaOfInterest", 200.0).toDouble(&ok);
    // A stored text that is no number reads as the default, not as 0.
    return ok ? value : 200.0;
}

bool containsOnlyAssetsOfType(const Database* db, const ClassType& classType, const std::vector<ClassFeatureID>& ids)
{
    if (!db || ids.empty())
        return false;
    for (const ClassFeatureID& id : ids) {
        const ClassType type = db->GetClassType(id.classID);
        if (type != kDrainageUtilsPassThroughType && type != classType)
            return false;
    }
    return true;
}

bool isDrainageComponent(const CityObject* row, bool strict)
{
    if (!row)
        return false;
    const ClassType type = drainageUtilsRowType(row);
    if (strict && type != kDrainageUtilsPipelines && type != kDrainageUtilsConnectors
        && type != kDrainageUtilsEndStructures)
        return false;
    if (type == kDrainageUtilsEndStructures)
        return true;
    const fdo::Value utility = row->get(kDrainageUtilsUtilityType);
    // Exactly "1": "01" or " 1" are other utilities.
    return !utility.IsNull() && utility.AsString() == L"1";
}

bool isDrainageComponentByID(const Database* db, const ClassFeatureID& id, bool strict)
{
    if (!db || !id.isValid())
        return false;
    const ClassType type = db->GetClassType(id.classID);
    if (type == kDrainageUtilsEndStructures)
        return true;
    if (strict && type != kDrainageUtilsPipelines && type != kDrainageUtilsConnectors)
        return false;
    CityObject row(db, id.classID);
    return row.isValid() && row.queryID(id.featureID) && isDrainageComponent(&row, false);
}

bool containsOnlyDrainageComponents(const Database* db, const std::vector<ClassFeatureID>& ids)
{
    if (!db || ids.empty())
        return false;
    for (const ClassFeatureID& id : ids) {
        if (db->GetClassType(id.classID) != kDrainageUtilsPassThroughType && !isDrainageComponentByID(db, id, true))
            return false;
    }
    return true;
}

bool hasPartSize(const CityObject* row, bool connectorsOnly)
{
    if (!row || (connectorsOnly && drainageUtilsRowType(row) != kDrainageUtilsConnectors))
        return false;
    return isDrainageComponent(row, false) && !row->isNull(kDrainageUtilsPartSizeId);
}

bool hasPartSizeByID(const Database* db, const ClassFeatureID& id, bool connectorsOnly)
{
    if (!db || !id.isValid() || (connectorsOnly && db->GetClassType(id.classID) != kDrainageUtilsConnectors))
        return false;
    CityObject row(db, id.classID);
    return row.isValid() && row.queryID(id.featureID) && hasPartSize(&row, connectorsOnly);
}

void filterUnsizedConnectors(const Database* db, const ClassID& classID, fdo::Expression& filter)
{
    if (!db || db->GetClassType(classID) != kDrainageUtilsConnectors)
        return;
    CityObject row(db, classID);
    std::vector<int64_t> unsized;
    if (row.querySequential(filter)) {
        while (row.readNext())
            if (!isDrainageComponent(&row, false) || row.isNull(kDrainageUtilsPartSizeId))
                unsized.push_back(row.getID());
        row.endQuery();
    }
    filter = fdo::Expression::CreateInFilter(DatabaseTable::_ID(), unsized);
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
