#include "UpdateManager.h"

#include "StructureFeatures.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QUuid>

#include <functional>

namespace kvon::LogicLayer::UpdateManager {

namespace {

namespace sf = StructureFeatures;

// Writes a structure's row: a new one in the model's first class of
// `classType` when `existing` is invalid, else that row. `fill` sets the
// kind's own columns. The structure as the cache reads it afterwards.
template <typename T>
std::shared_ptr<T> structureSave(const std::shared_ptr<ModelCore::IRoadModel>& road, ClassType classType,
                                 const ClassFeatureID& existing, double startStation, double endStation,
                                 const std::function<void(CityFeature&)>& fill)
{
    if (!road)
        return nullptr;
    const int64_t ctx = road->context();
    Database* db = ModelCore::CacheManager::DatabaseFromContext(ctx);
    if (!db || db->IsReadOnly())
        return nullptr;
    if (startStation > endStation)
        std::swap(startStation, endStation);
    const std::shared_ptr<GeometryBuffer> geometry = road->getStationRangeGeometry(startStation, endStation, 0);
    if (!geometry || geometry->point_count() < 2)
        return nullptr;

    ClassFeatureID id = existing;
    if (!id.isValid()) {
        const std::vector<ClassID> classes = db->GetClassIDs(classType);
        if (classes.empty())
            return nullptr;
        id.classID = classes.front();
    }
    CityFeature row(db, id.classID);
    if (!row.isValid() || (existing.isValid() && !row.queryID(existing.featureID)))
        return nullptr;
    const auto has = [&row](const std::wstring& column) { return row.getTableDef()->IndexOf(column) >= 0; };
    for (const std::wstring& column : {sf::_HostRoadClass(), sf::_HostRoadID(), sf::_StartStation(), sf::_EndStation()})
        if (!has(column))
            return nullptr;
    row.setGeometryBuffer(*geometry);
    row.set(sf::_HostRoadClass(), fdo::Value(static_cast<int>(road->id().classID)));
    row.set(sf::_HostRoadID(), fdo::Value(static_cast<long long>(road->id().featureID)));
    row.set(sf::_StartStation(), fdo::Value(startStation));
    row.set(sf::_EndStation(), fdo::Value(endStation));
    if (fill)
        fill(row);
    if (existing.isValid()) {
        if (!row.update())
            return nullptr;
    } else {
        id.featureID = row.insert();
        if (id.featureID < 0)
            return nullptr;
    }
    auto* cache = ModelCore::CacheManager::Instance();
    cache->removeFeatureFromCache(ctx, id);
    return cache->getFeatureAs<T>(ctx, id);
}

void structureSetIfPresent(CityFeature& row, const std::wstring& column, const fdo::Value& value)
{
    if (row.getTableDef()->IndexOf(column) >= 0)
        row.set(column, value);
}

} // namespace

std::shared_ptr<ModelCore::IBridgeModel> createBridgeAndSave(const std::shared_ptr<ModelCore::IRoadModel>& road,
                                                             const std::wstring& bridgeStyleId,
                                                             const std::wstring& streetStyleId, double startStation,
                                                             double endStation, StartStateInfo& /*start*/)
{
    return structureSave<ModelCore::IBridgeModel>(
        road, Bridge::ClassTypeNumber, ClassFeatureID(), startStation, endStation, [&](CityFeature& row) {
            const std::wstring structureId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
            structureSetIfPresent(row, sf::_StructureId(), structureId);
            structureSetIfPresent(row, CityFeature::_ManualStyle(),
                                  bridgeStyleId.empty() ? fdo::Value::Null() : fdo::Value(bridgeStyleId));
            structureSetIfPresent(row, sf::_StreetStyle(),
                                  streetStyleId.empty() ? fdo::Value::Null() : fdo::Value(streetStyleId));
            structureSetIfPresent(row, sf::_Automatic(), fdo::Value(0));
        });
}

std::shared_ptr<ModelCore::IBridgeModel> updateBridgeGeometryAndSave(
    const std::shared_ptr<ModelCore::IRoadModel>& road, const std::shared_ptr<ModelCore::IBridgeModel>& bridge,
    double startStation, double endStation, StartStateInfo& /*start*/)
{
    if (!bridge)
        return nullptr;
    return structureSave<ModelCore::IBridgeModel>(road, Bridge::ClassTypeNumber, bridge->id(), startStation,
                                                  endStation, nullptr);
}

std::shared_ptr<ModelCore::ITunnelModel> createTunnelAndSave(const std::shared_ptr<ModelCore::IRoadModel>& road,
                                                             double startStation, double endStation,
                                                             StartStateInfo& /*start*/)
{
    return structureSave<ModelCore::ITunnelModel>(
        road, Tunnel::ClassTypeNumber, ClassFeatureID(), startStation, endStation, [](CityFeature& row) {
            // Roads record tunnels by name: a name of its own for each.
            structureSetIfPresent(row, CityObject::_Name(),
                                  QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString());
        });
}

std::shared_ptr<ModelCore::ITunnelModel> updateTunnelGeometryAndSave(
    const std::shared_ptr<ModelCore::IRoadModel>& road, const std::shared_ptr<ModelCore::ITunnelModel>& tunnel,
    double startStation, double endStation, StartStateInfo& /*start*/)
{
    if (!tunnel)
        return nullptr;
    return structureSave<ModelCore::ITunnelModel>(road, Tunnel::ClassTypeNumber, tunnel->id(), startStation,
                                                  endStation, nullptr);
}

} // namespace kvon::LogicLayer::UpdateManager
