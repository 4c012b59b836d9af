#include "StructureFeatures.h"

#include "UpdateManager.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/BridgeLayout.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/StructureCreationContext.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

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
    v.settings = structureText(row, L"Settings");
    v.recordGuid = structureText(row, L"RecordGuid");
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

BridgePartValues structureReadPart(const CityFeature& row)
{
    BridgePartValues v;
    v.parentGuid = structureText(row, CityObject::_ParentGuid());
    v.name = structureText(row, CityObject::_Name());
    v.partSizeId = structureText(row, L"PartSizeId");
    if (const fdo::TableDef* def = row.getTableDef())
        for (const wchar_t* column : {L"Height", L"Diameter", L"CapWidth", L"Width", L"Thickness", L"Length",
                                           L"Depth", L"ModelRotateZ"})
            if (def->IndexOf(column) >= 0 && !row.isNull(column))
                v.dimensions[column] = row.get(column).AsReal();
    GeometryBuffer g;
    if (row.getGeometryBuffer(g))
        for (size_t i = 0; i < g.point_count(); ++i)
            v.points.push_back(g.GetPoint(i));
    bool ok = false;
    v.definition = Dom::FromJson(QString::fromStdWString(structureText(row, L"Definition")).toStdString(), &ok);
    if (!ok || !v.definition.isObject())
        v.definition = Dom::Object();
    return v;
}

std::shared_ptr<ModelCore::IFeature> structureMakePart(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                       int classType, const std::wstring& guid, const BBox2d& extent)
{
    CityFeature row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    BridgePartValues v = structureReadPart(row);
    switch (classType) {
    case Bridge::GirderGroupClassType:
        return std::make_shared<BridgeGirderGroupFeature>(id, classType, guid, extent, ctx, std::move(v));
    case Bridge::GirderClassType:
        return std::make_shared<BridgeGirderFeature>(id, classType, guid, extent, ctx, std::move(v));
    case Tunnel::ComponentClassTypeNumber:
        return std::make_shared<TunnelSegmentFeature>(id, classType, guid, extent, ctx, std::move(v));
    default:
        return std::make_shared<BridgePartFeature>(id, classType, guid, extent, ctx, std::move(v));
    }
}

// The features of the rows of a class type whose column holds the value, in
// row order.
template <typename T>
std::vector<std::shared_ptr<T>> structureRowsWhere(int64_t ctx, ClassType type, const std::wstring& column,
                                                   const std::wstring& value)
{
    std::vector<std::shared_ptr<T>> out;
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(ctx);
    if (!db || value.empty())
        return out;
    auto* cache = ModelCore::CacheManager::Instance();
    for (const ClassID cls : db->GetClassIDs(type)) {
        const DatabaseTable table(db, cls);
        if (!structureHas(table, column))
            continue;
        for (const int64_t fid :
             table.queryIDs(fdo::Expression::CreateValueFilter(column, fdo::Expression::Op_Equal, value)))
            if (const auto feature = std::dynamic_pointer_cast<T>(cache->getFeature(ctx, ClassFeatureID(cls, fid))))
                out.push_back(feature);
    }
    return out;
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
    std::vector<fdo::ColumnDef> columns = {{CityFeature::_ManualStyle(), fdo::DataType_String}};
    for (const fdo::ColumnDef& column : Bridge::Columns())
        columns.push_back(column);
    return columns;
}

std::vector<fdo::ColumnDef> TunnelColumns()
{
    std::vector<fdo::ColumnDef> columns = Tunnel::Columns();
    columns.push_back({CityObject::_Name(), fdo::DataType_String});
    return columns;
}

std::vector<fdo::ColumnDef> BridgePartColumns(ClassType type)
{
    std::vector<fdo::ColumnDef> columns = {{CityObject::_Name(), fdo::DataType_String},
                                           {CityFeature::_ManualStyle(), fdo::DataType_String},
                                           {CityObject::_ParentTable(), fdo::DataType_String},
                                           {CityObject::_ParentGuid(), fdo::DataType_String}};
    for (const fdo::ColumnDef& column : Bridge::PartColumns(type))
        columns.push_back(column);
    return columns;
}

void RegisterFactories()
{
    auto* cache = ModelCore::CacheManager::Instance();
    cache->registerFeatureFactory(Bridge::ClassTypeNumber, structureMakeBridge);
    cache->registerFeatureFactory(Tunnel::ClassTypeNumber, structureMakeTunnel);
    for (const Bridge::PartClass& part : Bridge::PartClasses())
        cache->registerFeatureFactory(part.type, structureMakePart);
    cache->setStructureCreator(structureCreate);
    cache->setStructureLister(structureListOfRoad);
}

void UnregisterFactories()
{
    auto* cache = ModelCore::CacheManager::Instance();
    cache->unregisterFeatureFactory(Bridge::ClassTypeNumber);
    cache->unregisterFeatureFactory(Tunnel::ClassTypeNumber);
    for (const Bridge::PartClass& part : Bridge::PartClasses())
        cache->unregisterFeatureFactory(part.type);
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

ModelCore::BridgeModelSettings BridgeFeature::settings() const
{
    ModelCore::BridgeModelSettings out;
    out.automatic = m_values.automatic;
    out.piersEdited = m_values.piersEdited;
    out.abutmentsEdited = m_values.abutmentsEdited;
    const Dom settings = Dom::FromJson(QString::fromStdWString(m_values.settings).toStdString());
    const int64_t standard = settings["designStandard"].asInt(0);
    if (standard >= ModelCore::BridgeModel::AASHTO_LRFD && standard <= ModelCore::BridgeModel::Eurocode_UK)
        out.designStandard = static_cast<ModelCore::BridgeModel::BridgeDesignStandardType>(standard);
    out.hold = settings["hold"].asBool(false);
    out.verticalClearance = settings["verticalClearance"].asDouble(0.0);
    return out;
}

namespace {

template <typename T = ModelCore::IBridgeModelComponent>
std::vector<std::shared_ptr<T>> structurePartsOf(const ModelCore::IBridgeModel& bridge, ClassType type)
{
    return structureRowsWhere<T>(bridge.context(), type, CityObject::_ParentGuid(), bridge.guid());
}

} // namespace

std::shared_ptr<ModelCore::IBridgeModelComponent> BridgeFeature::deck() const
{
    const auto decks = structurePartsOf(*this, Bridge::DeckClassType);
    return decks.empty() ? nullptr : decks.front();
}

std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> BridgeFeature::piers() const
{
    return structurePartsOf(*this, Bridge::PierClassType);
}

std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> BridgeFeature::pierFoundations() const
{
    return structurePartsOf(*this, Bridge::PierFoundationClassType);
}

std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> BridgeFeature::abutments() const
{
    return structurePartsOf(*this, Bridge::AbutmentClassType);
}

std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>> BridgeFeature::bearings() const
{
    return structurePartsOf(*this, Bridge::BearingClassType);
}

std::vector<std::shared_ptr<ModelCore::IBridgeGirderGroup>> BridgeFeature::girderGroups() const
{
    auto groups = structurePartsOf<ModelCore::IBridgeGirderGroup>(*this, Bridge::GirderGroupClassType);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a->spanIndex() < b->spanIndex(); });
    return groups;
}

std::vector<std::shared_ptr<ModelCore::IBridgeGirder>> BridgeFeature::girders() const
{
    return structurePartsOf<ModelCore::IBridgeGirder>(*this, Bridge::GirderClassType);
}

bool BridgeFeature::regenerate()
{
    const auto road = hostRoadModel();
    const auto self = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(context(), id());
    if (!road || !self)
        return false;
    // A road that no longer reaches both ends leaves the bridge as it was.
    Vec3d first, last;
    if (!road->centrelinePoint(m_values.start, first) || !road->centrelinePoint(m_values.end, last))
        return false;
    UpdateManager::StartStateInfo state;
    ModelCore::BridgeLayout placement;
    placement.pierStationsKept = m_pierStationsKept;
    placement.pierStations = m_pierStations;
    const bool laid = UpdateManager::updateBridgeGeometryAndSave(road, self, m_values.start, m_values.end, state,
                                                                 &placement)
                      != nullptr;
    m_pierStationsKept = false;
    m_pierStations.clear();
    return laid;
}

std::vector<double> BridgeFeature::pierStations() const
{
    std::vector<double> stations;
    for (const auto& pier : piers()) {
        const Dom definition = pier->definition();
        if (definition["station"].isNumber())
            stations.push_back(definition["station"].asDouble(0.0));
    }
    return stations;
}

void BridgeFeature::updateKeepingLayout()
{
    m_pierStations = pierStations();
    // A bridge laid out before without parts has no layout to keep.
    m_pierStationsKept = !m_pierStations.empty() || !girderGroups().empty();
}

void BridgeFeature::updateLayout()
{
    m_pierStationsKept = m_values.piersEdited;
    m_pierStations = m_values.piersEdited ? pierStations() : std::vector<double>();
}

void BridgeFeature::offRoad()
{
    KVON_LOG(Log::Warning, L"The bridge " << guid() << L" no longer lies on its road between stations "
                                          << m_values.start << L" and " << m_values.end
                                          << L"; it keeps its parts as they were");
}

void BridgeFeature::addAffectedClassIDs(std::set<short>& classes) const
{
    IBridgeModel::addAffectedClassIDs(classes);
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(context());
    if (!db)
        return;
    std::vector<ClassType> types;
    Bridge::GetComponentClassTypes(types, true);
    for (const ClassType type : types)
        for (const ClassID cls : db->GetClassIDs(type))
            classes.insert(static_cast<short>(cls));
}

template <typename Base>
std::shared_ptr<ModelCore::IBridgeModel> BridgePartFeatureOf<Base>::bridgeModel() const
{
    for (const auto& bridge : structureRowsWhere<ModelCore::IBridgeModel>(this->context(), Bridge::ClassTypeNumber,
                                                                         DatabaseTable::_Guid(), m_values.parentGuid))
        return bridge;
    return nullptr;
}

template class BridgePartFeatureOf<ModelCore::IBridgeModelComponent>;
template class BridgePartFeatureOf<ModelCore::IBridgeGirderGroup>;
template class BridgePartFeatureOf<ModelCore::IBridgeGirder>;

std::vector<std::shared_ptr<ModelCore::IBridgeGirder>> BridgeGirderGroupFeature::girders() const
{
    std::vector<std::shared_ptr<ModelCore::IBridgeGirder>> out;
    const auto bridge = bridgeModel();
    if (!bridge)
        return out;
    for (const auto& girder : bridge->girders())
        if (girder->definition()["span"].asInt(-1) == spanIndex())
            out.push_back(girder);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->indexInGroup() < b->indexInGroup(); });
    return out;
}

std::shared_ptr<ModelCore::IBridgeGirderGroup> BridgeGirderFeature::girderGroup() const
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return nullptr;
    const int64_t span = definition()["span"].asInt(-1);
    for (const auto& group : bridge->girderGroups())
        if (group->spanIndex() == span)
            return group;
    return nullptr;
}

std::shared_ptr<ModelCore::IFeature> TunnelSegmentFeature::ownerFeature() const
{
    for (const auto& tunnel : structureRowsWhere<ModelCore::ITunnelModel>(context(), Tunnel::ClassTypeNumber,
                                                                         DatabaseTable::_Guid(), m_values.parentGuid))
        return tunnel;
    return nullptr;
}

std::vector<std::shared_ptr<ModelCore::IStructureComponentPart>> TunnelFeature::segments() const
{
    auto out = structureRowsWhere<ModelCore::IStructureComponentPart>(context(), Tunnel::ComponentClassTypeNumber,
                                                                      CityObject::_ParentGuid(), guid());
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->startStation() < b->startStation(); });
    return out;
}

} // namespace kvon::LogicLayer::StructureFeatures
