#include "WaterCoreServicesImpl.h"

#include "Culvert/CulvertPlacement.h"

#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>

#include "PavementDrainage/RoadDrainageNetworkCreator.h"
#include "Rules/InletAnalysisRule.h"

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Quorv_RuleSystem/ProceduralRuleSession.h>
#include <Quorv_RuleSystem/RuleRuntime.h>

#include <cmath>

namespace kvon {

namespace {

// The drainage-network, culvert and watershed work behind these operations
// comes later; until then they change nothing and say so.
void logNotAvailableYet(const char* operation)
{
    KVON_LOG(Log::Info, operation << " is not available yet");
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

int WaterCoreServicesImpl::updateCulvertsOnDesignRoads(Database*, int32_t, const std::vector<ClassFeatureID>& ids)
{
    if (!ids.empty())
        logNotAvailableYet("updateCulvertsOnDesignRoads");
    return 0;
}

void WaterCoreServicesImpl::refreshFeaturesUsingStyles(Database*, std::set<std::wstring>& styleNames, ClassType)
{
    if (!styleNames.empty())
        logNotAvailableYet("refreshFeaturesUsingStyles");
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
                                                                        const WaterCore::FeatureIdMap&,
                                                                        WaterCore::DirtyRegionMap& dirtyRegions,
                                                                        int& counter)
{
    // Our placement finds the road's culverts itself and works in model coordinates.
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (Database* db = modelCore ? modelCore->activeDatabase() : nullptr)
        WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils::placeCulvertsOnRoad(db, operation, road, dirtyRegions,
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

void WaterCoreServicesImpl::onStylesChanged(Database*, const std::set<std::wstring>&)
{
    logNotAvailableYet("onStylesChanged");
}

int WaterCoreServicesImpl::removeDrainageAlongDesignRoads(WaterCore::FeatureIdMap&, Database*,
                                                          const std::set<ClassFeatureID>&, bool, ClassType)
{
    logNotAvailableYet("removeDrainageAlongDesignRoads");
    return 0;
}

int WaterCoreServicesImpl::removeDrainageAlongRoads(WaterCore::FeatureIdMap&, Database*,
                                                    const std::set<ClassFeatureID>&, bool, ClassType)
{
    logNotAvailableYet("removeDrainageAlongRoads");
    return 0;
}

} // namespace kvon
