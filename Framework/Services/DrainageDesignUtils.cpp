#include "DrainageDesignUtils.h"

#include <Framework/KvonApplication.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Framework/Services/RoadWidthStyleUtilities.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/ComponentRoadCurbs.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>

#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QSettings>

#include <memory>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

namespace {

// Passed by every class-type test unexamined.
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

bool hasCurbInRoad(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    if (!road)
        return false;
    // A component road's curbs are its sections' curb components.
    if (road->isComponentRoad()) {
        const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
        const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
        const auto horizontal = road->horizontalGeometry();
        const auto sections = styles && horizontal && modelCore
                                  ? ComponentRoadSectionSource::ForRoad(*road, *styles, modelCore->activeDatabase())
                                  : nullptr;
        vrex::api::ComponentModel::AssemblyCrossSection section;
        return sections
               && sections->sectionAt(0.5 * (horizontal->getStartStation() + horizontal->getEndStation()), section)
               && ComponentRoadCurbs::curbBits(section) != 0;
    }
    const std::shared_ptr<ModelCore::IRoadStyleProvider> provider = road->getStyleProvider();
    const std::shared_ptr<ConstraintManager> constraints = road->constraintManager();
    if (!provider || !constraints)
        return false;
    const std::wstring roadStyle = provider->getStyleName();
    KvonApplication* app = KvonApplication::Instance();
    if (roadStyle.empty() || !app || !app->ActiveDocument())
        return false;
    const StyleManager* styles = ModelCoreServicesImpl::ActiveStyleManager();
    if (!styles)
        return false;
    const std::wstring& property = CityFeature::_ManualStyle();
    // Made for the first zone that names an assembly.
    std::unique_ptr<vrex::api::ComponentModel::Toolkit> toolkit;
    for (const ConstraintManager::ZoneInfo& zone : constraints->getZoneInfo(property)) {
        const double length = zone.endStation - zone.startStation;
        if (!(length * length > 0.0001))
            continue;
        std::wstring name = roadStyle;
        if (!zone.startKey.empty()) {
            const std::wstring transition = constraints->getTransitionValue(zone.startKey, property);
            if (!transition.empty())
                name = transition;
        }
        const auto* street =
            dynamic_cast<const StreetStyle*>(styles->styleCache().getStyle(name, StreetStyle::GetType(), false));
        if (!street)
            continue;
        bool left = false, right = false;
        if (!street->componentStyle.empty()) {
            if (!toolkit)
                toolkit = std::make_unique<vrex::api::ComponentModel::Toolkit>(
                    vrex::api::ComponentModel::makeComponentToolkit(styles->createDefinitionLoader()));
            RoadWidthStyleUtilities::isCurbWidthInRoadAssembly(*street, *styles, *toolkit, left, right);
        } else {
            RoadWidthStyleUtilities::isCurbWidthInRoadStyle(*street, left, right);
        }
        if (left || right)
            return true;
    }
    return false;
}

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
        if (type != ClassType_ComponentRoad && type != classType)
            return false;
    }
    return true;
}

bool isDrainageComponent(const CityObject* row, bool strict)
{
    if (!row)
        return false;
    const ClassType type = drainageUtilsRowType(row);
    if (strict && type != ClassType_Pipeline && type != ClassType_PipeConnector
        && type != ClassType_DrainageEndStructure)
        return false;
    if (type == ClassType_DrainageEndStructure)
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
    if (type == ClassType_DrainageEndStructure)
        return true;
    if (strict && type != ClassType_Pipeline && type != ClassType_PipeConnector)
        return false;
    CityObject row(db, id.classID);
    return row.isValid() && row.queryID(id.featureID) && isDrainageComponent(&row, false);
}

bool containsOnlyDrainageComponents(const Database* db, const std::vector<ClassFeatureID>& ids)
{
    if (!db || ids.empty())
        return false;
    for (const ClassFeatureID& id : ids) {
        if (db->GetClassType(id.classID) != ClassType_ComponentRoad && !isDrainageComponentByID(db, id, true))
            return false;
    }
    return true;
}

bool hasPartSize(const CityObject* row, bool connectorsOnly)
{
    if (!row || (connectorsOnly && drainageUtilsRowType(row) != ClassType_PipeConnector))
        return false;
    return isDrainageComponent(row, false) && !row->isNull(kDrainageUtilsPartSizeId);
}

bool hasPartSizeByID(const Database* db, const ClassFeatureID& id, bool connectorsOnly)
{
    if (!db || !id.isValid() || (connectorsOnly && db->GetClassType(id.classID) != ClassType_PipeConnector))
        return false;
    CityObject row(db, id.classID);
    return row.isValid() && row.queryID(id.featureID) && hasPartSize(&row, connectorsOnly);
}

void filterUnsizedConnectors(const Database* db, const ClassID& classID, fdo::Expression& filter)
{
    if (!db || db->GetClassType(classID) != ClassType_PipeConnector)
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

bool findModelExplorerItems(const ModelExplorerModel* model, const QString& className,
                            const std::function<bool(const SubTypeItem&)>& predicate, QModelIndex& groupIndex,
                            QList<QModelIndex>& items)
{
    if (!model || className.isEmpty())
        return false;
    groupIndex = model->getModelExplorerItemIndex(className, QString());
    if (!groupIndex.isValid())
        return false;
    for (int row = 0; row < model->rowCount(groupIndex); ++row) {
        const QModelIndex child = model->index(row, 0, groupIndex);
        const auto* subset = dynamic_cast<const SubTypeItem*>(model->itemFromIndex(child));
        if (subset && subset->type() == AModelExplorerItem::SubsetType && (!predicate || predicate(*subset)))
            items.append(child);
    }
    return !items.isEmpty();
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
