#include "StructureFeatures.h"

#include "UpdateManager.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/StructureCreationContext.h>

#include <algorithm>

namespace kvon::LogicLayer::StructureFeatures {

namespace {

bool structureHas(const DatabaseTable& table, const std::wstring& column)
{
    return table.getTableDef() && table.getTableDef()->IndexOf(column) >= 0;
}

double structureReal(const DatabaseTable& table, const std::wstring& column)
{
    return structureHas(table, column) && !table.isNull(column) ? table.get(column).AsReal() : 0.0;
}

int64_t structureInt(const DatabaseTable& table, const std::wstring& column, int64_t fallback)
{
    return structureHas(table, column) && !table.isNull(column) ? table.get(column).AsInt64() : fallback;
}

std::wstring structureText(const DatabaseTable& table, const std::wstring& column)
{
    return structureHas(table, column) && !table.isNull(column) ? table.get(column).AsString() : std::wstring();
}

// Writes values to a structure's row and drops its stale snapshot.
void structureWriteValues(const ModelCore::IFeature& feature,
                          const std::vector<std::pair<std::wstring, fdo::Value>>& values)
{
    Database* db = ModelCore::CacheManager::DatabaseFromContext(feature.context());
    if (!db)
        return;
    CityFeature row(db, feature.id().classID);
    if (!row.isValid() || !row.queryID(feature.id().featureID))
        return;
    bool any = false;
    for (const auto& [column, value] : values)
        if (structureHas(row, column)) {
            row.set(column, value);
            any = true;
        }
    if (any && row.update())
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(feature.context(), feature.id());
}

void structureWriteFlags(const ModelCore::IFeature& feature, const std::vector<std::pair<std::wstring, bool>>& flags)
{
    std::vector<std::pair<std::wstring, fdo::Value>> values;
    for (const auto& [column, flag] : flags)
        values.emplace_back(column, fdo::Value(flag ? 1 : 0));
    structureWriteValues(feature, values);
}

std::shared_ptr<ModelCore::IFeature> structureMakeBridge(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                         int classType, const std::wstring& guid,
                                                         const BBox2d& extent)
{
    CityFeature row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    BridgeFeature::Values v;
    v.road = ClassFeatureID(static_cast<ClassID>(structureInt(row, _HostRoadClass(), -1)),
                            structureInt(row, _HostRoadID(), -1));
    v.start = structureReal(row, _StartStation());
    v.end = structureReal(row, _EndStation());
    v.structureId = structureText(row, _StructureId());
    v.streetStyle = structureText(row, _StreetStyle());
    v.bridgeStyle = structureText(row, CityFeature::_ManualStyle());
    v.automatic = structureInt(row, _Automatic(), 0) != 0;
    v.piersEdited = structureInt(row, _PiersEdited(), 0) != 0;
    v.abutmentsEdited = structureInt(row, _AbutmentsEdited(), 0) != 0;
    return std::make_shared<BridgeFeature>(id, classType, guid, extent, ctx, std::move(v));
}

std::shared_ptr<ModelCore::IFeature> structureMakeTunnel(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                         int classType, const std::wstring& guid,
                                                         const BBox2d& extent)
{
    CityFeature row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    const ClassFeatureID road(static_cast<ClassID>(structureInt(row, _HostRoadClass(), -1)),
                              structureInt(row, _HostRoadID(), -1));
    return std::make_shared<TunnelFeature>(id, classType, guid, extent, ctx, road, structureReal(row, _StartStation()),
                                           structureReal(row, _EndStation()),
                                           structureText(row, CityObject::_Name()));
}

// The bridges (and tunnels) whose rows name the road as their host.
bool structureListOfRoad(const ModelCore::IRoadModel& road, bool bridgesOnly, ModelCore::RoadStructureList& out)
{
    const int64_t ctx = road.context();
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(ctx);
    if (!db)
        return false;
    auto* cache = ModelCore::CacheManager::Instance();
    const auto scan = [&](ClassType classType, const auto& add) {
        for (const ClassID cls : db->GetClassIDs(classType))
            for (const int64_t fid : DatabaseTable(db, cls).queryIDs())
                add(cache->getFeature(ctx, ClassFeatureID(cls, fid)));
    };
    scan(Bridge::ClassTypeNumber, [&](const std::shared_ptr<ModelCore::IFeature>& feature) {
        if (const auto bridge = std::dynamic_pointer_cast<BridgeFeature>(feature))
            if (bridge->values().road == road.id())
                out.push_back({bridge->id(), ModelCore::FeatureType_Bridge, bridge->startStation(),
                               bridge->endStation(), bridge->values().bridgeStyle});
    });
    if (!bridgesOnly)
        scan(Tunnel::ClassTypeNumber, [&](const std::shared_ptr<ModelCore::IFeature>& feature) {
            if (const auto tunnel = std::dynamic_pointer_cast<TunnelFeature>(feature))
                if (tunnel->road() == road.id())
                    out.push_back({tunnel->id(), ModelCore::FeatureType_Tunnel, tunnel->startStation(),
                                   tunnel->endStation(), std::wstring()});
        });
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.startStation < b.startStation; });
    return true;
}

std::shared_ptr<ModelCore::IFeature> structureCreate(Database* /*db*/, int64_t ctx,
                                                     ModelCore::StructureCreationContext* context)
{
    if (!context || !context->road || context->road->context() != ctx)
        return nullptr;
    UpdateManager::StartStateInfo state;
    switch (context->type) {
    case ModelCore::FeatureType_Bridge:
        return UpdateManager::createBridgeAndSave(context->road, context->styleIdentifier, std::wstring(),
                                                  context->startStation, context->endStation, state);
    case ModelCore::FeatureType_Tunnel:
        return UpdateManager::createTunnelAndSave(context->road, context->startStation, context->endStation, state);
    default:
        return nullptr;
    }
}

} // namespace

#define STRUCTURE_COLUMN(name)                                                                                         \
    const std::wstring& _##name()                                                                                      \
    {                                                                                                                  \
        static const std::wstring column(L## #name);                                                                   \
        return column;                                                                                                 \
    }
STRUCTURE_COLUMN(HostRoadClass)
STRUCTURE_COLUMN(HostRoadID)
STRUCTURE_COLUMN(StartStation)
STRUCTURE_COLUMN(EndStation)
STRUCTURE_COLUMN(StructureId)
STRUCTURE_COLUMN(StreetStyle)
STRUCTURE_COLUMN(Automatic)
STRUCTURE_COLUMN(PiersEdited)
STRUCTURE_COLUMN(AbutmentsEdited)
#undef STRUCTURE_COLUMN

std::vector<fdo::ColumnDef> BridgeColumns()
{
    return {{_HostRoadClass(), fdo::DataType_Int32},    {_HostRoadID(), fdo::DataType_Int64},
            {_StartStation(), fdo::DataType_Double},    {_EndStation(), fdo::DataType_Double},
            {_StructureId(), fdo::DataType_String},     {_StreetStyle(), fdo::DataType_String},
            {CityFeature::_ManualStyle(), fdo::DataType_String}, {_Automatic(), fdo::DataType_Int32},
            {_PiersEdited(), fdo::DataType_Int32},      {_AbutmentsEdited(), fdo::DataType_Int32}};
}

std::vector<fdo::ColumnDef> TunnelColumns()
{
    return {{_HostRoadClass(), fdo::DataType_Int32}, {_HostRoadID(), fdo::DataType_Int64},
            {_StartStation(), fdo::DataType_Double}, {_EndStation(), fdo::DataType_Double},
            {CityObject::_Name(), fdo::DataType_String}};
}

void RegisterFactories()
{
    auto* cache = ModelCore::CacheManager::Instance();
    cache->registerFeatureFactory(Bridge::ClassTypeNumber, structureMakeBridge);
    cache->registerFeatureFactory(Tunnel::ClassTypeNumber, structureMakeTunnel);
    cache->setStructureCreator(structureCreate);
    cache->setStructureLister(structureListOfRoad);
}

void UnregisterFactories()
{
    auto* cache = ModelCore::CacheManager::Instance();
    cache->unregisterFeatureFactory(Bridge::ClassTypeNumber);
    cache->unregisterFeatureFactory(Tunnel::ClassTypeNumber);
    cache->setStructureCreator(nullptr);
    cache->setStructureLister(nullptr);
}

BridgeFeature::BridgeFeature(const ClassFeatureID& id, ClassType type, std::wstring guid, const BBox2d& extent,
                             int64_t context, Values values)
    : IBridgeModel(id, type, std::move(guid), extent, context), m_values(std::move(values))
{
}

std::shared_ptr<ModelCore::IRoadModel> BridgeFeature::hostRoadModel() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context(), m_values.road);
}

void BridgeFeature::setAutomatic(bool automatic)
{
    structureWriteFlags(*this, {{_Automatic(), automatic}});
}

void BridgeFeature::setStructureIdentifier(const std::wstring& identifier)
{
    structureWriteValues(*this, {{_StructureId(), fdo::Value(identifier)}});
}

void BridgeFeature::setStreetStyle(const std::wstring& streetStyle, double /*start*/, double /*end*/)
{
    structureWriteValues(*this, {{_StreetStyle(), streetStyle.empty() ? fdo::Value::Null() : fdo::Value(streetStyle)}});
}

void BridgeFeature::postEditRefresh()
{
    ModelCore::CacheManager::Instance()->removeFeatureFromCache(context(), id());
}

void BridgeFeature::markEdited(bool piers, bool abutments)
{
    std::vector<std::pair<std::wstring, bool>> flags;
    if (piers)
        flags.emplace_back(_PiersEdited(), true);
    if (abutments)
        flags.emplace_back(_AbutmentsEdited(), true);
    structureWriteFlags(*this, flags);
}

TunnelFeature::TunnelFeature(const ClassFeatureID& id, ClassType type, std::wstring guid, const BBox2d& extent,
                             int64_t context, const ClassFeatureID& road, double start, double end, std::wstring name)
    : ITunnelModel(id, type, std::move(guid), extent, context), m_road(road), m_start(start), m_end(end),
      m_name(std::move(name))
{
}

std::shared_ptr<ModelCore::IRoadModel> TunnelFeature::hostRoadModel() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context(), m_road);
}

} // namespace kvon::LogicLayer::StructureFeatures
