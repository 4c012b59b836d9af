#include "WaterCoreServicesImpl.h"

#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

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
    const std::wstring resourcePath = modelCore ? modelCore->resourceDataPath() : std::wstring();
    (void)resourcePath;
    // The runoff coefficients come from the inlet analysis rule; without it
    // no surface can be judged, so the flags stay as the caller gave them.
    if (!surfaces.empty())
        logNotAvailableYet("The inlet analysis rule");
    return true;
}

std::shared_ptr<RuleSystem::ProceduralRuleSession> WaterCoreServicesImpl::getRuleSession()
{
    logNotAvailableYet("The rule session");
    return {};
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

bool WaterCoreServicesImpl::addDrainageNetworkWhenRoadCreated(std::shared_ptr<const ModelCore::IRoadModel>)
{
    logNotAvailableYet("addDrainageNetworkWhenRoadCreated");
    return false;
}

bool WaterCoreServicesImpl::addDrainageNetworkToRoad(std::shared_ptr<const ModelCore::IRoadModel>,
                                                     WaterCore::DirtyRegionMap&)
{
    logNotAvailableYet("addDrainageNetworkToRoad");
    return false;
}

void WaterCoreServicesImpl::addAndEditCulvertsToRoadIfWaterpathsPresent(solvane::CulvertOp,
                                                                        std::shared_ptr<ModelCore::IRoadModel>,
                                                                        const LocalCSTransforms*,
                                                                        const WaterCore::FeatureIdMap&,
                                                                        WaterCore::DirtyRegionMap&, int&)
{
    logNotAvailableYet("addAndEditCulvertsToRoadIfWaterpathsPresent");
}

bool WaterCoreServicesImpl::isUserDefinedHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel>)
{
    logNotAvailableYet("isUserDefinedHydrology");
    return false;
}

bool WaterCoreServicesImpl::copyHydrology(std::shared_ptr<ModelCore::ModelWater::IWatershedModel>,
                                          std::shared_ptr<ModelCore::ModelWater::IWatershedModel>)
{
    logNotAvailableYet("copyHydrology");
    return false;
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
