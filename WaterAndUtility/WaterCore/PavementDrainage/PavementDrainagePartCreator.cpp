#include "PavementDrainagePartCreator.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <set>

namespace kvon::WaterModelAPI {

namespace {

std::shared_ptr<ModelCore::IWaterUtilityServices> waterUtility()
{
    return DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
}

void redraw(const WaterCore::DirtyRegionMap& regions)
{
    const auto water = waterUtility();
    if (!water || regions.empty())
        return;
    std::map<short, std::vector<BBox2d>> redrawn(regions.begin(), regions.end());
    water->regenerate(&redrawn);
    std::set<ClassID> classes;
    for (const auto& entry : regions)
        classes.insert(entry.first);
    water->signalClassesChanged(classes);
}

UtilityModelAPI::NetworkPartCreationData addData() { return {L"Add Drainage Network"}; }

} // namespace

PavementDrainagePartCreator::PavementDrainagePartCreator(std::shared_ptr<const ModelCore::IRoadModel> road,
                                                         Database* db, const StyleManager* styles,
                                                         const WaterCore::PavementDrainageRuleInfo& rule,
                                                         GroundElevation ground)
    : NetworkPartCreatorBase(addData()), m_road(std::move(road)), m_db(db), m_styles(styles), m_rule(rule),
      m_ground(std::move(ground))
{
}

PavementDrainagePartCreator::~PavementDrainagePartCreator() = default;

void PavementDrainagePartCreator::clear()
{
    m_layout = NetworkLayout();
    m_regions.clear();
}

int PavementDrainagePartCreator::featureCount() const
{
    return static_cast<int>(m_layout.structures.size() + m_layout.pipes.size());
}

bool PavementDrainagePartCreator::preCreateAssets()
{
    return m_db && !m_db->IsReadOnly()
           && DrainageDesignUtils::DrainageNetworkUtils::layOutNetworkAlongRoad(m_road, m_db, m_styles, m_rule,
                                                                                m_ground, m_layout);
}

bool PavementDrainagePartCreator::saveFeatures()
{
    // A network added again replaces the road's earlier one.
    if (DrainageDesignUtils::DrainageNetworkUtils::removeNetworkOfRoad(m_db, m_road, m_regions) < 0)
        return false;
    return DrainageDesignUtils::DrainageNetworkUtils::writeNetworkLayout(m_db, m_road, m_layout, m_rule, m_regions);
}

void PavementDrainagePartCreator::postCreateAssets() { redraw(m_regions); }

namespace DrainageDesignUtils::DrainageNetworkUtils {

namespace {

// Lays the road's network out and writes it through `step`; its regions
// join `regions`.
bool pdpcAddNetwork(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                    const UtilityModelAPI::NetworkPartCreatorBase::UndoStep& step, WaterCore::DirtyRegionMap& regions)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    if (!road || !db || !waterUtility())
        return false;
    WaterCore::PavementDrainageRuleInfo rule;
    rule.LoadClp();
    // Outfalls daylight on the model's terrain where it has one.
    GroundElevation ground;
    if (!db->GetClassIDs(TileMeshGenerator::ElevationGridType).empty()) {
        auto terrain = std::make_shared<TileMeshGenerator>(db);
        ground = [terrain](double x, double y, double& z) { return terrain->terrainElevation(x, y, z); };
    }
    PavementDrainagePartCreator creator(road, db, modelCore->stylePreviewManager(), metricRuleInfo(rule),
                                        std::move(ground));
    if (!creator.createAssets(step)) {
        KVON_LOG(Log::Info, L"No drainage network for the road " << road->guid());
        return false;
    }
    for (const auto& [cls, boxes] : creator.regions())
        regions[cls].insert(regions[cls].end(), boxes.begin(), boxes.end());
    return true;
}

// The writes join the edit that is open (the road's own commit).
bool pdpcInCallersStep(const std::wstring&, const std::function<bool()>& edits)
{
    return edits();
}

} // namespace

bool addDrainageNetworkToRoad(std::shared_ptr<const ModelCore::IRoadModel> road, WaterCore::DirtyRegionMap& regions)
{
    const auto water = waterUtility();
    return water && pdpcAddNetwork(road,
                                   [&water](const std::wstring& text, const std::function<bool()>& edits) {
                                       return water->recordUndoStep(text, edits);
                                   },
                                   regions);
}

bool addDrainageNetworkWhenRoadCreated(std::shared_ptr<const ModelCore::IRoadModel> road)
{
    if (!road || !WaterCore::PavementDrainageStandardsUtils::getAutoInsertDrainageNetwork())
        return false;
    WaterCore::DirtyRegionMap regions;
    return addDrainageNetworkToRoad(std::move(road), regions) && !regions.empty();
}

bool updateDrainageNetworkOfRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    if (!road || !db || !waterUtility())
        return false;
    WaterCore::DirtyRegionMap removed;
    if (removeNetworkOfRoad(db, road, removed) <= 0)
        return false;
    // A road that no longer takes a network (no curb, no profile) keeps none.
    WaterCore::DirtyRegionMap laid;
    const bool made = pdpcAddNetwork(road, &pdpcInCallersStep, laid);
    redraw(removed);
    return made;
}

bool deleteDrainageNetworkFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const auto water = waterUtility();
    Database* db = modelCore ? modelCore->activeDatabase() : nullptr;
    if (!road || !db || !water)
        return false;
    WaterCore::DirtyRegionMap regions;
    const bool removed = water->recordUndoStep(L"Delete Drainage Network", [&]() {
        return removeNetworkOfRoad(db, road, regions) > 0;
    });
    if (removed)
        redraw(regions);
    return removed;
}

} // namespace DrainageDesignUtils::DrainageNetworkUtils

} // namespace kvon::WaterModelAPI
