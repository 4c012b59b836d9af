#include "RoadAssetCommands.h"

#include "RoadMenuSupport.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Oriv_FlowSolver/CulvertTypes.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <WaterAndUtility/WaterCore/IWaterCoreServices.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainagePartCreator.h>

namespace kvon::RoadAssetCommands {

const char* const DrainageNotAvailable = "Drainage design is not available yet.";
const char* const NoCulvertsMade = "No stream or water area crosses this road without a culvert.";
const char* const NoDrainageNetworkMade = "No drainage network could be laid out along this road: it needs a curbed stretch with a profile.";
const char* const NoDrainageNetworkToDelete = "This road has no drainage network to delete.";
const char* const RightOfWayNotAvailable = "Right-of-way sites are not available yet.";

namespace {

bool racNotAvailable(const std::shared_ptr<ModelCore::IRoadModel>& road, bool available, const char* message)
{
    if (!road)
        return false;
    if (!available)
        roadmenu::refuse(message);
    // No service to call: nothing is made, whatever is available.
    return false;
}

} // namespace

// Culverts and pipe sizing are not made by the water library yet.
bool isDrainageDesignAvailable() { return false; }

bool isDrainageNetworkAvailable()
{
    return static_cast<bool>(DynamicServiceManager::getService<WaterCore::IWaterCoreServices>());
}

// The site-design core offers removals only, no right-of-way site.
bool isRightOfWayAvailable() { return false; }

bool addCulverts(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase*, RoadAssetMenuKind)
{
    const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    const auto utility = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    if (!road || !water || !utility)
        return racNotAvailable(road, false, DrainageNotAvailable);
    WaterCore::DirtyRegionMap regions;
    int count = 0;
    utility->recordUndoStep(L"Add Culverts", [&]() {
        water->addAndEditCulvertsToRoadIfWaterpathsPresent(solvane::CulvertOpAddToRoad, road, nullptr, {}, regions,
                                                           count);
        return count > 0;
    });
    if (count <= 0) {
        roadmenu::refuse(NoCulvertsMade);
        return false;
    }
    std::map<short, std::vector<BBox2d>> redrawn(regions.begin(), regions.end());
    utility->regenerate(&redrawn);
    if (auto* context = AppLayer::InteractionContext::GetInteractionContext())
        context->fireCulvertsAdded();
    return true;
}

bool addDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    const auto water = DynamicServiceManager::getService<WaterCore::IWaterCoreServices>();
    if (!road || !water)
        return racNotAvailable(road, false, DrainageNotAvailable);
    WaterCore::DirtyRegionMap regions;
    if (water->addDrainageNetworkToRoad(road, regions))
        return true;
    roadmenu::refuse(NoDrainageNetworkMade);
    return false;
}

bool deleteDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase*, RoadAssetMenuKind)
{
    if (!road || !isDrainageNetworkAvailable())
        return racNotAvailable(road, false, DrainageNotAvailable);
    if (WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::deleteDrainageNetworkFromRoad(road))
        return true;
    roadmenu::refuse(NoDrainageNetworkToDelete);
    return false;
}

bool sizeDrainageNetwork(const std::shared_ptr<ModelCore::IRoadModel>& road, RoadAssetMenuKind)
{
    return racNotAvailable(road, isDrainageDesignAvailable(), DrainageNotAvailable);
}

bool addRightOfWay(const std::shared_ptr<ModelCore::IRoadModel>& road, NavToolBase* tool, RoadAssetMenuKind)
{
    if (!tool)
        return false;
    return racNotAvailable(road, isRightOfWayAvailable(), RightOfWayNotAvailable);
}

} // namespace kvon::RoadAssetCommands
