#include "RoadDataFactory.h"

#include "RoadData.h"

#include <Oriv_Data/Database.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>

namespace kvon {

RoadDataFactory* RoadDataFactory::instance()
{
    // Never destroyed: road data may be made by threads that outlive static
    // destruction.
    static RoadDataFactory* factory = new RoadDataFactory();
    return factory;
}

std::shared_ptr<RoadData> RoadDataFactory::createRoadData(const Database* db, const ClassFeatureID& road,
                                                          const RoadDataOptions&) const
{
    if (!db || !road.isValid())
        return nullptr;
    const ClassFeatureID definition = db->GetClassType(road.classID) == ClassType_ConstrainedDefinition
                                          ? road
                                          : ConstraintUtils::getConstrainedDefIDFromRoadID(db, road);
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    auto* cache = ModelCore::CacheManager::Instance();
    if (!definition.isValid() || !cache->isSessionRegistered(ctx))
        return nullptr;
    const std::shared_ptr<const ModelCore::IRoadModel> model =
        cache->getFeatureAs<ModelCore::IRoadModel>(ctx, definition);
    if (!model)
        return nullptr;
    WidthProvider widths;
    LaneProvider lanesOf;
    LaneZoneProvider zonesOf;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        widths = m_widths;
        lanesOf = m_lanes;
        zonesOf = m_laneZones;
    }
    RoadLanes lanes;
    if (lanesOf && !lanesOf(db, definition, model, lanes))
        lanes = RoadLanes();
    const double laneWidth = RoadData::MeanLaneWidth(lanes);
    auto data = std::make_shared<RoadData>(definition, model, widths ? widths(model) : nullptr, std::move(lanes));
    RoadData::LaneZoneExtra extra;
    if (zonesOf && laneWidth > 0.0 && zonesOf(*db, definition, laneWidth, extra) && extra)
        data->setLaneZones(std::move(extra), laneWidth);
    return data;
}

void RoadDataFactory::setWidthProvider(WidthProvider provider)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_widths = std::move(provider);
}

void RoadDataFactory::setLaneProvider(LaneProvider provider)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lanes = std::move(provider);
}

void RoadDataFactory::setLaneZoneProvider(LaneZoneProvider provider)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_laneZones = std::move(provider);
}

} // namespace kvon
