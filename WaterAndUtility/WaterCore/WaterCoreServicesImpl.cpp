#include "WaterCoreServicesImpl.h"

#include "Culvert/CulvertPlacement.h"

#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>

#include "PavementDrainage/RoadDrainageNetworkCreator.h"
#include "PavementDrainage/Utils/PavementDrainageUtils.h"
#include "Rules/InletAnalysisRule.h"

#include <Oriv_Data/Database.h>
#include <Oriv_FlowSolver/CulvertTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_TransportationModel/VerticalUtils.h>
#include <Oriv_UtilityModelAPI/UtilHelper.h>
#include <Quorv_RuleSystem/ProceduralRuleSession.h>
#include <Quorv_RuleSystem/RuleRuntime.h>
#include <Styles/Style.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>
#include <Styles/StyleReferences.h>

#include <cmath>

namespace kvon {

namespace {

constexpr StyleType kWcsPipelineStyle = StyleType(12);
constexpr StyleType kWcsStreetStyle = StyleType(15);

std::shared_ptr<ModelCore::IWaterUtilityServices> wcsWaterUtility()
{
    return DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
}

// The styles that use these (and those that use them), added to the set.
void wcsAddStylesUsing(const std::shared_ptr<ContentManagement::ContentLibrary>& library,
                       std::set<std::wstring>& styleNames)
{
    StyleReferences::EnumStyles(library, styleNames, true, [&styleNames](const wchar_t* name) {
        styleNames.insert(name ? name : L"");
        return true;
    });
}

std::vector<ClassFeatureID> wcsFeaturesDrawnWith(const Database* database, const std::set<std::wstring>& styleNames,
                                                 ClassType classType)
{
    std::vector<ClassFeatureID> features;
    StyleReferences::EnumFeaturesOfAType(database, styleNames, classType, true, [&features](const ClassFeatureID& id) {
        features.push_back(id);
        return true;
    });
    return features;
}

// One road of a removal: the design road the id names, with its frame.
std::shared_ptr<ModelCore::IRoadModel> wcsRemovalRoad(Database* database, const ClassFeatureID& id, bool fragment)
{
    ClassFeatureID road = id;
    if (fragment && !VerticalUtils::IsDesignRoadFragment(database, id, road))
        return nullptr;
    std::shared_ptr<LocalCSTransforms> cs;
    if (!ConstraintUtils::getWorkingCSForConstraints(database, road, cs) || !cs)
        return nullptr;
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(database);
    return ctx ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, road) : nullptr;
}

int wcsRemoveDrainage(WaterCore::FeatureIdMap& removed, Database* database, const std::set<ClassFeatureID>& roads,
                      bool keepFeatures, ClassType selector, bool fragments)
{
    namespace Util = UtilityModelAPI::UtilHelper;
    if (!DynamicServiceManager::getService<ModelCore::IModelCoreServices>() || !database)
        return 0;
    int count = 0;
    for (const ClassFeatureID& id : roads) {
        const auto road = wcsRemovalRoad(database, id, fragments);
        if (!road)
            continue;
        if (selector == ClassType_Culvert || selector == 0)
            count = TransportationModelUtilities::FilterFeaturesOfTypeAlongRoad(database, *road, ClassType_Culvert,
                                                                              removed);
        if (selector == ClassType_Culvert)
            continue;
        for (auto& [cls, ids] : Util::GetDrainageComponentsCFIDsWithinRoadBoundary(database, road->guid())) {
            count += static_cast<int>(ids.size());
            std::vector<int64_t>& into = removed[cls];
            into.insert(into.end(), ids.begin(), ids.end());
        }
    }
    if (keepFeatures || removed.empty())
        return count;
    WaterCore::DirtyRegionMap regions;
    const bool deleted = Util::BulkRemoveExistingFeatures(database, removed, &regions);
    if (!deleted)
        KVON_LOG(Log::Warning, "Deleting the drainage along the roads failed");
    if (const auto utility = wcsWaterUtility(); utility && !regions.empty()) {
        std::set<ClassID> classes;
        for (const auto& entry : regions)
            classes.insert(entry.first);
        utility->signalClassesChanged(classes);
        std::map<short, std::vector<BBox2d>> redrawn(regions.begin(), regions.end());
        utility->regenerate(&redrawn);
    }
    // A read-only model or a refused delete is no removal.
    if (!deleted)
        return 0;
    size_t ids = 0;
    for (const auto& entry : removed)
        ids += entry.second.size();
    return static_cast<int>(ids);
}

} // namespace

bool WaterCoreServicesImpl::flagLowRunoffSurfaces(std::map<std::wstring, WaterCore::RunoffSurfaceFlag>& surfaces)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    InletAnalysisRule rule;
    rule.initialize(modelCore ? modelCore->resourceDataPath() : std::wstring());
    for (auto& [name, flag] : surfaces) {
        const double runoff = rule.runoffCoefficient(name);
        // A surface the rules cannot judge counts as low, as one below 0.9 does.
        flag.flag = (std::isnan(runoff) || runoff < 0.9) ? 1 : 0;
    }
    return true;
}

std::shared_ptr<RuleSystem::ProceduralRuleSession> WaterCoreServicesImpl::getRuleSession()
{
    // Both made once per process (local statics are thread-safe) and kept
    // until the library unloads.
    static const std::shared_ptr<RuleSystem::RuleSession> session =
        RuleSystem::Utils::CreateRuleRuntime()->CreateRuleSession();
    static const std::shared_ptr<RuleSystem::ProceduralRuleSession> procedural =
        ProceduralSystem::Utils::CreateProceduralRuleSession(session->GetRuntime(), nullptr);
    return procedural;
}

int WaterCoreServicesImpl::updateCulvertsOnDesignRoads(Database* database, int32_t,
                                                       const std::vector<ClassFeatureID>& ids)
{
    if (ids.empty())
        return 0;
    const auto utility = wcsWaterUtility();
    const int64_t ctx = utility && database ? ModelCore::CacheManager::GenerateContext(database) : 0;
    if (ctx == 0)
        return 0;
    int total = 0;
    // Every road's culverts in one step; none when nothing moved.
    utility->recordUndoStep(L"Update Culverts", [&]() {
        for (const ClassFeatureID& id : ids) {
            ClassFeatureID design;
            if (database->GetClassType(id.classID) != ClassType_Road
                || !VerticalUtils::IsDesignRoadFragment(database, id, design))
                continue;
            std::shared_ptr<LocalCSTransforms> cs;
            if (!ConstraintUtils::getWorkingCSForConstraints(database, design, cs) || !cs)
                continue;
            const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, design);
            if (!road)
                continue;
            WaterCore::FeatureIdMap crossed;
            std::vector<ModelCore::HorizCrossing> crossings;
            if (const auto alignment = road->horizontalGeometry();
                alignment && alignment->getCrossings(crossings, ClassType_Culvert, 0.0))
                for (const ModelCore::HorizCrossing& crossing : crossings)
                    crossed[crossing.feature.classID].push_back(crossing.feature.featureID);
            WaterCore::DirtyRegionMap dirty;
            int counter = 0;
            addAndEditCulvertsToRoadIfWaterpathsPresent(solvane::CulvertOpRoadChanged, road, cs.get(), crossed, dirty,
                                                        counter);
            std::set<ClassID> classes;
            for (const auto& entry : dirty)
                if (!entry.second.empty())
                    classes.insert(entry.first);
            utility->signalClassesChanged(classes);
            if (!dirty.empty()) {
                std::map<short, std::vector<BBox2d>> regions(dirty.begin(), dirty.end());
                utility->regenerate(&regions);
            }
            total += counter;
        }
        return total > 0;
    });
    return total;
}

void WaterCoreServicesImpl::refreshFeaturesUsingStyles(Database* database, std::set<std::wstring>& styleNames,
                                                       ClassType classType)
{
    if (styleNames.empty())
        return;
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    wcsAddStylesUsing(modelCore ? modelCore->contentLibrary() : nullptr, styleNames);
    const std::vector<ClassFeatureID> features = wcsFeaturesDrawnWith(database, styleNames, classType);
    const auto utility = wcsWaterUtility();
    if (!utility)
        return;
    // A cached pipeline keeps what it read of its style.
    if (classType == ClassType_Pipeline)
        if (const int64_t ctx = database ? ModelCore::CacheManager::GenerateContext(database) : 0)
            ModelCore::CacheManager::Instance()->removeFeaturesFromCache(ctx, ModelCore::FeatureType_DrainagePipeline);
    utility->signalFeaturesChanged(features);
}

bool WaterCoreServicesImpl::addDrainageNetworkWhenRoadCreated(std::shared_ptr<const ModelCore::IRoadModel> road)
{
    return WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::addDrainageNetworkWhenRoadCreated(std::move(road));
}

bool WaterCoreServicesImpl::addDrainageNetworkToRoad(std::shared_ptr<const ModelCore::IRoadModel> road,
                                                     WaterCore::DirtyRegionMap& dirtyRegions)
{
    return WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::addDrainageNetworkToRoad(std::move(road),
                                                                                            dirtyRegions);
}

void WaterCoreServicesImpl::addAndEditCulvertsToRoadIfWaterpathsPresent(solvane::CulvertOp operation,
                                                                        std::shared_ptr<ModelCore::IRoadModel> road,
                                                                        const LocalCSTransforms*,
                                                                        const WaterCore::FeatureIdMap& existing,
                                                                        WaterCore::DirtyRegionMap& dirtyRegions,
                                                                        int& counter)
{
    namespace culverts = WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils;
    // The placement works in model coordinates, so the frame converts nothing.
    // Without culverts given, those of the road are taken.
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    if (!db || !road)
        return;
    culverts::CulvertIdMap given;
    for (const auto& [cls, ids] : existing)
        given[static_cast<short>(cls)] = ids;
    if (given.empty())
        given = culverts::roadCulverts(db, operation, *road);
    culverts::addAndEditCulvertsToRoadIfWaterpathsPresent(db, operation, road, GeometryBuffer(), given, dirtyRegions,
                                                          counter);
}

bool WaterCoreServicesImpl::isUserDefinedHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel> watershed)
{
    return ModelCore::ModelWater::DrainageUtils::IsUserDefinedHydrology(watershed);
}

bool WaterCoreServicesImpl::copyHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel> source,
                                          std::shared_ptr<ModelCore::ModelWater::IWatershedModel> target)
{
    return ModelCore::ModelWater::DrainageUtils::CopyHydrology(source, target);
}

void WaterCoreServicesImpl::onStylesChanged(Database* database, const std::set<std::wstring>& styleNames)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    const auto utility = wcsWaterUtility();
    const StyleManager* styles = modelCore && water && utility ? modelCore->stylePreviewManager() : nullptr;
    if (!styles)
        return;
    const auto library = utility->contentLibrary();
    std::set<std::wstring> pipelines, connectors, streets;
    for (const std::wstring& name : styleNames) {
        const Style* style = styles->styleCache().getStyle(name, StyleType(0), false);
        if (!style) {
            KVON_LOG(Log::Warning, L"No style " << name << L": the changed styles are not applied to drainage");
            return;
        }
        const StyleType type = style->getType();
        if (type == kWcsPipelineStyle || type == kWcsStreetStyle) {
            pipelines.insert(name);
            connectors.insert(name);
        }
        if (PavementDrainageUtils::getPipeConnectorStyle(styles->styleCache(), name, false))
            connectors.insert(name);
        if (type == kWcsStreetStyle)
            streets.insert(name);
    }
    if (!streets.empty()) {
        wcsAddStylesUsing(library, streets);
        water->updateCulvertsOnDesignRoads(database, 1, wcsFeaturesDrawnWith(database, streets, ClassType_Road));
    }
    if (!pipelines.empty())
        water->refreshFeaturesUsingStyles(database, pipelines, ClassType_Pipeline);
    if (!connectors.empty())
        water->refreshFeaturesUsingStyles(database, connectors, ClassType_PipeConnector);
}

int WaterCoreServicesImpl::removeDrainageAlongDesignRoads(WaterCore::FeatureIdMap& removed, Database* database,
                                                          const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                                          ClassType selector)
{
    return wcsRemoveDrainage(removed, database, roads, keepFeatures, selector, true);
}

int WaterCoreServicesImpl::removeDrainageAlongRoads(WaterCore::FeatureIdMap& removed, Database* database,
                                                    const std::set<ClassFeatureID>& roads, bool keepFeatures,
                                                    ClassType selector)
{
    return wcsRemoveDrainage(removed, database, roads, keepFeatures, selector, false);
}

} // namespace kvon
