#include "CulvertUpdateHandler.h"

#include "CulvertPlacement.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>

#include <exception>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

namespace {

bool cuhIsRoad(const Dom& change)
{
    return FeatureUpdate::FeatureUpdateHandler::changedAssetType(change) == ClassType_ConstrainedDefinition;
}

} // namespace

void CulvertUpdateHandler::reset()
{
    m_changedExtents.clear();
    m_placed = false;
}

void CulvertUpdateHandler::HandleBeginFeatureCreate(const Dom&, Dom&)
{
    reset();
}

void CulvertUpdateHandler::HandleEndFeatureCreate(const Dom&, Dom&) {}

void CulvertUpdateHandler::HandleBeginFeatureUpdate(const Dom&, Dom&)
{
    reset();
}

void CulvertUpdateHandler::HandleEndFeatureUpdate(const Dom& change, Dom& update)
{
    if (change[FeatureUpdate::HandlerContextKey].asInt(-1) == static_cast<int>(Context) && cuhIsRoad(change))
        place(change, update, solvane::CulvertOpRoadChanged);
}

void CulvertUpdateHandler::HandleEndPrimitiveFlushForCreate(const Dom& change, Dom& update)
{
    if (cuhIsRoad(change))
        place(change, update, solvane::CulvertOpRoadCreated);
}

void CulvertUpdateHandler::HandleEndPrimitiveFlushForUpdate(const Dom& change, Dom& update)
{
    if (cuhIsRoad(change))
        place(change, update, solvane::CulvertOpRoadChanged);
}

void CulvertUpdateHandler::place(const Dom& change, const Dom& update, int op)
{
    // Both end notices of an update arrive: place once per change.
    if (m_placed)
        return;
    Database* db = database();
    const int64_t ctx = db ? ModelCore::CacheManager::GenerateContext(db) : 0;
    if (ctx == 0)
        return;
    ClassFeatureID id = changedAssetId(change);
    if (id.classID == -1 || id.featureID == -1)
        id = changedAssetId(update);
    if (id.classID == -1 || id.featureID == -1)
        return;
    const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, id);
    if (!road)
        return;
    m_placed = true;
    int count = 0;
    try {
        CulvertOpsUtils::placeCulvertsOnRoad(db, static_cast<solvane::CulvertOp>(op), road,
                                             m_changedExtents, count);
    } catch (const std::exception& e) {
        // The road's own edit goes on without its culverts.
        KVON_LOG(Log::Error, "Culverts were not placed along the road: " << e.what());
    }
}

void CulvertUpdateHandler::collectUpdatedAssets(FeatureUpdate::UpdatedAssetsInfo& info)
{
    for (const auto& entry : m_changedExtents)
        info.updatedAssets[entry.first];
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils
