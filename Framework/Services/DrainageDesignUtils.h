#pragma once

// Drainage helpers that the framework's own code uses beside the
// water-utility service: the drainage switches of the user settings and
// tests on the class types of a selection.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <QList>
#include <QModelIndex>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kvon {

class CityObject;
class Database;
class ModelExplorerModel;
class SubTypeItem;

namespace ModelCore {
class IRoadModel;
}

namespace WaterModelAPI::DrainageDesignUtils {

// Whether a zone of the road's manual style (longer than 0.01) is drawn with
// a street style that has a curb on its left or right side. Needs the
// road's style provider and constraint manager and an active document;
// false without them. A style built from a component style cannot be read
// here (no component toolkit) and counts as having none.
bool hasCurbInRoad(const std::shared_ptr<ModelCore::IRoadModel>& road);

// "CatalogContentDisabled", default false.
bool isCatalogContentDisabled();
// "PavementDrainageEnabled", default false.
bool isPavementDrainageEnabled();
// "AreaOfInterest", default 200.
double areaOfInterestSettings();

// True when every identity's class is a component road or has `classType`; false
// without a database or for an empty list.
bool containsOnlyAssetsOfType(const Database* db, const ClassType& classType, const std::vector<ClassFeatureID>& ids);

// Pipelines and pipe connectors belong to drainage when their
// "UtilityType" text is exactly "1"; drainage end structures always
// do. Strict: rows of any other class type are not drainage components.
bool isDrainageComponent(const CityObject* row, bool strict);
// The same for the feature of that identity; false when it is not found.
bool isDrainageComponentByID(const Database* db, const ClassFeatureID& id, bool strict);
// True when every identity's class is a component road or is a drainage
// component (strict); false for an empty list.
bool containsOnlyDrainageComponents(const Database* db, const std::vector<ClassFeatureID>& ids);
// A drainage component with a part size; with `connectorsOnly` only pipe
// connectors qualify.
bool hasPartSize(const CityObject* row, bool connectorsOnly);
bool hasPartSizeByID(const Database* db, const ClassFeatureID& id, bool connectorsOnly);

// For a class of pipe connectors: narrows `filter` to the rows it matched
// that are no drainage component or have no part size, so that a dropped
// style leaves sized drainage connectors alone. Other classes keep it.
void filterUnsizedConnectors(const Database* db, const ClassID& classID, fdo::Expression& filter);

// The subsets of a class's explorer item for which `predicate` holds, in
// row order, into `items`; the class's item into `groupIndex` (invalid when
// the explorer has none). True when at least one subset was found.
bool findModelExplorerItems(const ModelExplorerModel* model, const QString& className,
                            const std::function<bool(const SubTypeItem&)>& predicate, QModelIndex& groupIndex,
                            QList<QModelIndex>& items);

} // namespace WaterModelAPI::DrainageDesignUtils

} // namespace kvon
