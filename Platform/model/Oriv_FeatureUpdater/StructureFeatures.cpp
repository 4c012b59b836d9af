/*
 * Turns the rows of bridges, tunnels and their parts into feature objects and writes edits back to
 * them. RegisterFactories gives the cache the functions that build a feature from its row, and the
 * feature keeps a copy of the row's values. Attribute, definition and parameter edits wait in
 * pending members, which the getters lay over the stored values, until update or writeBack saves
 * them. Those writes go through structureWriteValues, which also drops the cached snapshot. Parts
 * are found by their parent's guid, and laying out geometry is left to the update manager.
 */
#include "StructureFeatures.h"

#include "UpdateManager.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/BridgeLayout.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/StructureCreationContext.h>

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace kvon::LogicLayer::StructureFeatures {

namespace {

// Lets the readers below treat a table without the column just like a row with a null in it.
bool structureHas(const DatabaseTable& table, const std::wstring& column)
{
    return table.getTableDef() && table.getTableDef()->IndexOf(column) >= 0;
}

double structureReal(const DatabaseTable& table, const std::wstring& column)
{
    return structureHas(table, column) && !table.isNull(column) ? table.get(column).AsReal() : 0.0;
}

// The fallback stands for a missing column as well as for a null. The factories pass -1 for ids
// and 0 for flags.
int64_t structureInt(const DatabaseTable& table, const std::wstring& column, int64_t fallback)
{
    return structureHas(table, column) && !table.isNull(column) ? table.get(column).AsInt64() : fallback;
}

std::wstring structureText(const DatabaseTable& table, const std::wstring& column)
{
    return structureHas(table, column) && !table.isNull(column) ? table.get(column).AsString() : std::wstring();
}

// Writes values to a structure's row and drops its stale snapshot; false
// when the row is gone, has none of the columns or refused the write.
// Whether the feature's class keeps that column.
bool structureHasColumn(const ModelCore::IFeature& feature, const std::wstring& column)
{
    Database* db = ModelCore::CacheManager::DatabaseFromContext(feature.context());
    if (!db)
        return false;
    CityFeature row(db, feature.id().classID);
    return row.isValid() && structureHas(row, column);
}

// Columns that the table lacks are skipped, so true does not mean that every value was stored:
// writing Name and Definition to a class without Definition saves the name and succeeds. An empty
// list counts as having none of the columns and gives false.
bool structureWriteValues(const ModelCore::IFeature& feature,
                          const std::vector<std::pair<std::wstring, fdo::Value>>& values)
{
    Database* db = ModelCore::CacheManager::DatabaseFromContext(feature.context());
    if (!db)
        return false;
    CityFeature row(db, feature.id().classID);
    if (!row.isValid() || !row.queryID(feature.id().featureID))
        return false;
    bool any = false;
    for (const auto& [column, value] : values)
        if (structureHas(row, column)) {
            row.set(column, value);
            any = true;
        }
    if (!any || !row.update())
        return false;
    // The cached feature was built from the old row, so it goes and the next lookup reads the row
    // again. Objects that callers already hold are not touched; a method that writes must bring
    // its own m_values up to date.
    ModelCore::CacheManager::Instance()->removeFeatureFromCache(feature.context(), feature.id());
    return true;
}

// These texts are keys in stored JSON, so changing one would cut rows off from what they already
// hold. With no default branch, a compiler can warn when an enumerator has no key yet.
const char* structureAttributeKey(ModelCore::FeatureAttribute which)
{
    switch (which) {
    case ModelCore::FeatureAttribute::Name: return "Name";
    case ModelCore::FeatureAttribute::Description: return "Description";
    case ModelCore::FeatureAttribute::CreationDate: return "CreationDate";
    case ModelCore::FeatureAttribute::TerminationDate: return "TerminationDate";
    case ModelCore::FeatureAttribute::Tooltip: return "Tooltip";
    case ModelCore::FeatureAttribute::Tag: return "Tag";
    case ModelCore::FeatureAttribute::UserData: return "UserData";
    case ModelCore::FeatureAttribute::Link: return "Link";
    }
    return "";
}

// A JSON column's object; an empty object for none or for text that is not one.
Dom structureJsonObject(const std::wstring& text)
{
    // The flag is only there for the call. What counts is whether an object came out, so valid
    // JSON such as [1, 2] also ends as an empty object, and callers may index the result freely.
    bool ok = false;
    Dom value = text.empty() ? Dom::Object() : Dom::FromJson(QString::fromStdWString(text).toStdString(), &ok);
    return value.isObject() ? value : Dom::Object();
}

std::wstring structureJsonText(const Dom& value)
{
    return QString::fromStdString(value.ToJson()).toStdWString();
}

// The texts kept beside a row's own columns, under "attributes".
std::wstring structureAttributeOf(const Dom& holder, ModelCore::FeatureAttribute which)
{
    const Dom& value = holder["attributes"][structureAttributeKey(which)];
    return value.isString() ? QString::fromStdString(value.asString()).toStdWString() : std::wstring();
}

// Merges into what is there: only the given attributes are replaced, and the holder's other keys
// and attributes stay.
void structureSetAttributes(Dom& holder, const std::map<ModelCore::FeatureAttribute, std::wstring>& attributes)
{
    if (!holder["attributes"].isObject())
        holder["attributes"] = Dom::Object();
    for (const auto& [which, text] : attributes)
        holder["attributes"][structureAttributeKey(which)] = QString::fromStdWString(text).toStdString();
}

// Geometry is not part of the values a feature keeps, so each call goes to the row. False covers a
// missing model, a deleted row and a row without geometry.
bool structureReadGeometry(const ModelCore::IFeature& feature, GeometryBuffer& geometry)
{
    const Database* db = ModelCore::CacheManager::DatabaseFromContext(feature.context());
    if (!db)
        return false;
    CityFeature row(db, feature.id().classID);
    return row.isValid() && row.queryID(feature.id().featureID) && row.getGeometryBuffer(geometry);
}

// The bearings' size as the bridge's settings keep it; a bridge laid out
// before it kept one takes its first bearing row's sizes.
ModelCore::BridgeBearingDefinition structureBearingOf(
    const Dom& stored, const std::vector<std::shared_ptr<ModelCore::IBridgeModelComponent>>& rows)
{
    ModelCore::BridgeBearingDefinition out;
    if (!stored.isObject()) {
        if (!rows.empty()) {
            out.height = rows.front()->dimension(L"Height", out.height);
            out.width = rows.front()->dimension(L"Width", out.width);
            out.depth = rows.front()->dimension(L"Depth", out.depth);
        }
        return out;
    }
    const auto plate = [](const Dom& p, ModelCore::BridgeBearingPlate& into) {
        // Each read passes the present value as its fallback, so a key that is missing keeps the
        // definition's own default and does not become 0.
        into.height = p["height"].asDouble(into.height);
        into.width = p["width"].asDouble(into.width);
        into.depth1 = p["depth1"].asDouble(into.depth1);
        into.depth2 = p["depth2"].asDouble(into.depth2);
    };
    out.height = stored["height"].asDouble(out.height);
    out.width = stored["width"].asDouble(out.width);
    out.depth = stored["depth"].asDouble(out.depth);
    out.leftOffset = stored["leftOffset"].asDouble(out.leftOffset);
    out.rightOffset = stored["rightOffset"].asDouble(out.rightOffset);
    out.spacing = stored["spacing"].asDouble(out.spacing);
    out.round = stored["round"].asBool(out.round);
    plate(stored["solePlate"], out.solePlate);
    plate(stored["masonryPlate"], out.masonryPlate);
    return out;
}

// The counterpart of structureBearingOf. The keys must be the same in both; one renamed on a
// single side would quietly read as its default.
Dom structureBearingDom(const ModelCore::BridgeBearingDefinition& b)
{
    const auto plate = [](const ModelCore::BridgeBearingPlate& p) {
        Dom out = Dom::Object();
        out["height"] = p.height;
        out["width"] = p.width;
        out["depth1"] = p.depth1;
        out["depth2"] = p.depth2;
        return out;
    };
    Dom out = Dom::Object();
    out["height"] = b.height;
    out["width"] = b.width;
    out["depth"] = b.depth;
    out["leftOffset"] = b.leftOffset;
    out["rightOffset"] = b.rightOffset;
    out["spacing"] = b.spacing;
    out["round"] = b.round;
    out["solePlate"] = plate(b.solePlate);
    out["masonryPlate"] = plate(b.masonryPlate);
    return out;
}

void structureWriteFlags(const ModelCore::IFeature& feature, const std::vector<std::pair<std::wstring, bool>>& flags)
{
    std::vector<std::pair<std::wstring, fdo::Value>> values;
    // Flags are stored as the integers 1 and 0 because the factory reads them back with
    // structureInt and compares with 0.
    for (const auto& [column, flag] : flags)
        values.emplace_back(column, fdo::Value(flag ? 1 : 0));
    structureWriteValues(feature, values);
}

// The feature is a snapshot: the row's present values are copied into it, and later changes to the
// row show only in a feature built afterwards. Columns that are missing or null become empty
// texts, zeros or false, while a missing row gives no feature at all.
std::shared_ptr<ModelCore::IFeature> structureMakeBridge(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                         int classType, const std::wstring& guid,
                                                         const BBox2d& extent)
{
    CityFeature row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    BridgeFeature::Values v;
    // A row without a host road gets -1 for both halves of the id.
    v.road = ClassFeatureID(static_cast<ClassID>(structureInt(row, _HostRoadClass(), -1)),
                            structureInt(row, _HostRoadID(), -1));
    v.start = structureReal(row, _StartStation());
    v.end = structureReal(row, _EndStation());
    v.name = structureText(row, CityObject::_Name());
    v.structureId = structureText(row, _StructureId());
    v.streetStyle = structureText(row, _StreetStyle());
    v.bridgeStyle = structureText(row, CityFeature::_ManualStyle());
    v.automatic = structureInt(row, _Automatic(), 0) != 0;
    v.piersEdited = structureInt(row, _PiersEdited(), 0) != 0;
    v.abutmentsEdited = structureInt(row, _AbutmentsEdited(), 0) != 0;
    v.settings = structureText(row, L"Settings");
    v.recordGuid = structureText(row, L"RecordGuid");
    v.clearances = structureText(row, L"Clearances");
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
                                           structureText(row, CityObject::_Name()),
                                           structureText(row, L"Settings"));
}

BridgePartValues structureReadPart(const CityFeature& row)
{
    BridgePartValues v;
    v.parentGuid = structureText(row, CityObject::_ParentGuid());
    v.name = structureText(row, CityObject::_Name());
    v.partSizeId = structureText(row, L"PartSizeId");
    // The list serves the tables of all part classes, and one table may have only a few of these
    // columns. A missing or null column leaves no entry, so a dimension of 0 can be told from one
    // that was never set.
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
    // Whatever the column held, the definition is an object from here on; the part classes index
    // it without testing.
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
    // Girder groups, girders and tunnel segments have feature classes of their own because callers
    // reach them through other interfaces; every other part type becomes a plain bridge part.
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
    // An empty value would ask for the rows whose column is empty, such as parts without a parent,
    // so it finds nothing instead.
    if (!db || value.empty())
        return out;
    auto* cache = ModelCore::CacheManager::Instance();
    for (const ClassID cls : db->GetClassIDs(type)) {
        const DatabaseTable table(db, cls);
        if (!structureHas(table, column))
            continue;
        // The cast also drops rows whose feature could not be made or is of another class, so the
        // result holds no null pointers.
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
    // Walks every row of the class type and hands `add` whatever the cache returns, null included;
    // the cast in each callback filters that. The host road is compared on the loaded feature, not
    // in the query.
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
    // Sorts both kinds together along the road: bridges starting at 100 and 400 and a tunnel at
    // 200 come out as bridge, tunnel, bridge. Because the sort is stable, a bridge stays ahead of
    // a tunnel with the same start.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.startStation < b.startStation; });
    return true;
}

std::shared_ptr<ModelCore::IFeature> structureCreate(Database* /*db*/, int64_t ctx,
                                                     ModelCore::StructureCreationContext* context)
{
    // The road must belong to the context asked for; otherwise the structure would be written to
    // the road's model while the caller expects it in another.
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

// Each use defines a function named after the column with a leading underscore, so
// STRUCTURE_COLUMN(HostRoadID) gives _HostRoadID(), which returns L"HostRoadID". The string is
// built on the first call, so it does not depend on the order in which static objects are
// initialised, and the returned reference stays valid.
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
    std::vector<fdo::ColumnDef> columns = {{CityObject::_Name(), fdo::DataType_String},
                                           {CityFeature::_ManualStyle(), fdo::DataType_String}};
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
    // The parent's guid is what ties a part to its structure: structurePartsOf searches this
    // column, and bridgeModel follows it the other way.
    std::vector<fdo::ColumnDef> columns = {{CityObject::_Name(), fdo::DataType_String},
                                           {CityFeature::_ManualStyle(), fdo::DataType_String},
                                           {CityObject::_ParentTable(), fdo::DataType_String},
                                           {CityObject::_ParentGuid(), fdo::DataType_String}};
    for (const fdo::ColumnDef& column : Bridge::PartColumns(type))
        columns.push_back(column);
    return columns;
}

// Until this has run, the cache has no function from here to build bridges, tunnels or parts with,
// or to create and list a road's structures.
void RegisterFactories()
{
    auto* cache = ModelCore::CacheManager::Instance();
    cache->registerFeatureFactory(Bridge::ClassTypeNumber, structureMakeBridge);
    cache->registerFeatureFactory(Tunnel::ClassTypeNumber, structureMakeTunnel);
    for (const Bridge::PartClass& part : Bridge::PartClasses())
        cache->registerFeatureFactory(part.type, structureMakePart);
    cache->setStructureCreator(structureCreate);
    cache->setStructureLister(structureListOfRoad);
    // A deck's or girder's slices are features under the bearing class.
    cache->registerRowlessResolver(Bridge::BearingClassType, [](const Database*, int64_t ctx, const ClassFeatureID& id) {
        return ModelCore::ResolveBridgeSlice(ctx, id);
    });
}

// Mirrors RegisterFactories call for call, with null standing for removal. A registration added
// there needs its counterpart here, or the cache keeps a pointer to a function that should be
// gone.
void UnregisterFactories()
{
    auto* cache = ModelCore::CacheManager::Instance();
    cache->unregisterFeatureFactory(Bridge::ClassTypeNumber);
    cache->unregisterFeatureFactory(Tunnel::ClassTypeNumber);
    for (const Bridge::PartClass& part : Bridge::PartClasses())
        cache->unregisterFeatureFactory(part.type);
    cache->setStructureCreator(nullptr);
    cache->setStructureLister(nullptr);
    cache->registerRowlessResolver(Bridge::BearingClassType, nullptr);
}

BridgeFeature::BridgeFeature(const ClassFeatureID& id, ClassType type, std::wstring guid, const BBox2d& extent,
                             int64_t context, Values values)
    : IBridgeModel(id, type, std::move(guid), extent, context), m_values(std::move(values)),
      m_update([this] {
          // Read before update, which resets m_pending and the modified mark with it. The callback
          // captures `this`, so the feature must not be copied or moved.
          const bool pending = isModified();
          // The order matters: update saves the attribute texts into the Settings JSON and into
          // m_values.settings, and updateSettings then builds on that text, so both kinds of edit
          // survive. True is returned only if something was pending and all of it was saved.
          return update(false) && updateSettings() && pending;
      })
{
}

std::shared_ptr<ModelCore::IRoadModel> BridgeFeature::hostRoadModel() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context(), m_values.road);
}

// Written at once and not held pending. This object keeps the values it was read with; the new
// flag shows in the feature the cache builds next.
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
    // An empty style is stored as NULL, which structureText reads back as an empty text. The style
    // applies to the whole bridge, so the two stations are not used.
    structureWriteValues(*this, {{_StreetStyle(), streetStyle.empty() ? fdo::Value::Null() : fdo::Value(streetStyle)}});
}

void BridgeFeature::postEditRefresh()
{
    // The next lookup builds the bridge from its row again, while holders of this object keep it
    // as it is.
    ModelCore::CacheManager::Instance()->removeFeatureFromCache(context(), id());
}

// Flags are only raised here, never lowered. With both arguments false the list is empty and
// nothing is written.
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
                             int64_t context, const ClassFeatureID& road, double start, double end, std::wstring name,
                             std::wstring settings)
    : ITunnelModel(id, type, std::move(guid), extent, context), m_road(road), m_start(start), m_end(end),
      m_name(std::move(name)), m_settings(std::move(settings)), m_update([this] {
          // As in the bridge, the mark is read before update resets it; a commit with nothing
          // pending reports false.
          const bool pending = isModified();
          return update(false) && pending;
      })
{
}

std::wstring TunnelFeature::name() const
{
    return featureAttribute(ModelCore::FeatureAttribute::Name);
}

// A pending text wins, even an empty one. After that the name comes from its own column and the
// other attributes from "attributes" in the Settings JSON, which is parsed anew on each call.
std::wstring TunnelFeature::featureAttribute(ModelCore::FeatureAttribute which) const
{
    const auto it = m_pending.attributes.find(which);
    if (it != m_pending.attributes.end())
        return it->second;
    return which == ModelCore::FeatureAttribute::Name ? m_name
                                                      : structureAttributeOf(structureJsonObject(m_settings), which);
}

bool TunnelFeature::setName(const std::wstring& name)
{
    return setFeatureAttribute(ModelCore::FeatureAttribute::Name, name);
}

void TunnelFeature::addAffectedClassIDs(std::set<short>& classes) const
{
    ITunnelModel::addAffectedClassIDs(classes);
    // Segments have tables of their own, which change along with the tunnel.
    if (const Database* db = ModelCore::CacheManager::DatabaseFromContext(context()))
        for (const ClassID cls : db->GetClassIDs(Tunnel::ComponentClassTypeNumber))
            classes.insert(static_cast<short>(cls));
}

bool TunnelFeature::setFeatureAttribute(ModelCore::FeatureAttribute which, const std::wstring& value)
{
    // A row without a settings column keeps only its name.
    if (which != ModelCore::FeatureAttribute::Name && !structureHasColumn(*this, L"Settings"))
        return false;
    m_pending.attributes[which] = value;
    return true;
}

bool TunnelFeature::update(bool /*regenerate*/)
{
    std::vector<std::pair<std::wstring, fdo::Value>> values;
    // A copy, so that m_pending stays whole if the write fails and the edits can be tried again.
    // The name is taken out of it because it has its own column; what is left goes into the
    // Settings JSON.
    std::map<ModelCore::FeatureAttribute, std::wstring> texts = m_pending.attributes;
    const auto renamed = texts.find(ModelCore::FeatureAttribute::Name);
    std::wstring name = m_name;
    if (renamed != texts.end()) {
        name = renamed->second;
        values.emplace_back(CityObject::_Name(), fdo::Value(name));
        texts.erase(renamed);
    }
    std::wstring settings = m_settings;
    if (!texts.empty()) {
        Dom holder = structureJsonObject(m_settings);
        structureSetAttributes(holder, texts);
        settings = structureJsonText(holder);
        values.emplace_back(L"Settings", fdo::Value(settings));
    }
    // With nothing pending there is no write, and the method still succeeds. Name and settings go
    // out in one write, so neither is saved without the other.
    if (!values.empty() && !structureWriteValues(*this, values))
        return false;
    m_name = name;
    m_settings = settings;
    m_pending = StructurePending();
    return true;
}

std::shared_ptr<ModelCore::IRoadModel> TunnelFeature::hostRoadModel() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context(), m_road);
}

ModelCore::BridgeModelSettings BridgeFeature::settings() const
{
    // Settings waiting to be saved are returned whole, so a caller who reads, changes and sets
    // them twice in a row adds to the first change and does not lose it.
    if (m_pendingSettings)
        return *m_pendingSettings;
    ModelCore::BridgeModelSettings out;
    out.automatic = m_values.automatic;
    out.piersEdited = m_values.piersEdited;
    out.abutmentsEdited = m_values.abutmentsEdited;
    const Dom settings = Dom::FromJson(QString::fromStdWString(m_values.settings).toStdString());
    const int64_t standard = settings["designStandard"].asInt(0);
    // A stored number outside the enum's range is not cast; the standard then keeps the default of
    // BridgeModelSettings.
    if (standard >= ModelCore::BridgeModel::AASHTO_LRFD && standard <= ModelCore::BridgeModel::Eurocode_UK)
        out.designStandard = static_cast<ModelCore::BridgeModel::BridgeDesignStandardType>(standard);
    out.hold = settings["hold"].asBool(false);
    out.verticalClearance = settings["verticalClearance"].asDouble(0.0);
    out.showClearance = settings["showClearance"].asBool(false);
    // Every number other than GirderSteelPlate reads as parametric, so an unknown type cannot get
    // through.
    out.girderType = settings["girderType"].asInt(0) == ModelCore::BridgeModel::GirderSteelPlate
                         ? ModelCore::BridgeModel::GirderSteelPlate
                         : ModelCore::BridgeModel::GirderParametric;
    out.analysis = ModelCore::BridgeAnalysisSettings::fromDom(settings["analysis"]);
    const Dom zones = structureJsonObject(m_values.clearances)["zones"];
    // The array test in the loop condition makes a row without zones pass with no iterations.
    for (size_t i = 0; zones.isArray() && i < zones.size(); ++i) {
        const Dom& zone = zones[i];
        if (!zone.isObject())
            continue;
        ModelCore::BridgeClearance clearance;
        clearance.startOffset = zone["startOffset"].asDouble(0.0);
        clearance.endOffset = zone["endOffset"].asDouble(0.0);
        clearance.height = zone["height"].asDouble(0.0);
        clearance.baseElevation = zone["baseElevation"].asDouble(0.0);
        clearance.skew = zone["skew"].asDouble(0.0);
        out.clearances.push_back(clearance);
    }
    out.templateStyle = QString::fromStdString(settings["templateStyle"].asString()).toStdWString();
    // The bearings are fetched from their tables even when the settings hold a size, and the deck
    // follows below. Keep the result where it is needed more than once, since each call repeats
    // these queries.
    out.bearing = structureBearingOf(settings["bearing"], bearings());
    const Dom deck = settings["deckSection"];
    ModelCore::BridgeDeckSection& section = out.deckSection;
    // The thickness belongs to the deck's row and is not kept in the JSON, so there is no second
    // copy that could disagree. Without a deck it keeps its default.
    if (const auto slab = this->deck())
        section.thickness = slab->dimension(L"Thickness", 0.0);
    section.concreteStrength = deck["concreteStrength"].asDouble(0.0);
    section.wearingSurfaceThickness = deck["wearingSurfaceThickness"].asDouble(0.0);
    section.superimposedDeadLoad = deck["superimposedDeadLoad"].asDouble(0.0);
    section.leftBarrierWidth = deck["leftBarrierWidth"].asDouble(0.0);
    section.rightBarrierWidth = deck["rightBarrierWidth"].asDouble(0.0);
    return out;
}

bool BridgeFeature::setSettings(const ModelCore::BridgeModelSettings& settings)
{
    // Keeps a copy in place of any earlier one; nothing reaches the row before updateSettings.
    m_pendingSettings = std::make_unique<ModelCore::BridgeModelSettings>(settings);
    return true;
}

bool BridgeFeature::updateSettings()
{
    if (!m_pendingSettings)
        return true;
    // This refers into m_pendingSettings, so the reset must remain the last step. Each early
    // return leaves the settings pending for another try.
    const ModelCore::BridgeModelSettings& p = *m_pendingSettings;
    // Keys the layout keeps in the same object stay as they are.
    Dom settings = structureJsonObject(m_values.settings);
    settings["designStandard"] = int(p.designStandard);
    settings["hold"] = p.hold;
    settings["verticalClearance"] = p.verticalClearance;
    settings["showClearance"] = p.showClearance;
    settings["girderType"] = int(p.girderType);
    settings["analysis"] = p.analysis.toDom();
    Dom clearances = structureJsonObject(m_values.clearances);
    // The zones are replaced as a whole, so one removed from the settings disappears from the row;
    // other keys of the clearances object stay.
    Dom zones = Dom::Array();
    for (const ModelCore::BridgeClearance& c : p.clearances) {
        Dom zone = Dom::Object();
        zone["startOffset"] = c.startOffset;
        zone["endOffset"] = c.endOffset;
        zone["height"] = c.height;
        zone["baseElevation"] = c.baseElevation;
        zone["skew"] = c.skew;
        zones.append(zone);
    }
    clearances["zones"] = zones;
    settings["templateStyle"] = QString::fromStdWString(p.templateStyle).toStdString();
    settings["bearing"] = structureBearingDom(p.bearing);
    Dom deck = Dom::Object();
    deck["concreteStrength"] = p.deckSection.concreteStrength;
    deck["wearingSurfaceThickness"] = p.deckSection.wearingSurfaceThickness;
    deck["superimposedDeadLoad"] = p.deckSection.superimposedDeadLoad;
    deck["leftBarrierWidth"] = p.deckSection.leftBarrierWidth;
    deck["rightBarrierWidth"] = p.deckSection.rightBarrierWidth;
    settings["deckSection"] = deck;
    // The deck row keeps its own thickness.
    if (const auto slab = this->deck(); slab && slab->dimension(L"Thickness", 0.0) != p.deckSection.thickness) {
        // The deck is saved through its own feature update before the bridge's row is written, so
        // if it refuses, the bridge's row has not been touched. The exact comparison above is
        // enough, because settings() took the thickness from this same row and an unchanged value
        // matches to the last bit.
        ModelCore::IFeatureUpdate* write = slab->getFeatureUpdate();
        if (!slab->setParameter(L"Thickness", p.deckSection.thickness) || !write || !write->commit())
            return false;
    }
    const std::wstring settingsText = structureJsonText(settings), clearancesText = structureJsonText(clearances);
    if (!structureWriteValues(*this, {{L"Settings", fdo::Value(settingsText)},
                                      {L"Clearances", fdo::Value(clearancesText)},
                                      {_Automatic(), fdo::Value(p.automatic ? 1 : 0)},
                                      {_PiersEdited(), fdo::Value(p.piersEdited ? 1 : 0)},
                                      {_AbutmentsEdited(), fdo::Value(p.abutmentsEdited ? 1 : 0)}}))
        return false;
    // The write dropped the cached snapshot but not this object, so the stored values are copied
    // here for later reads and for the next update to build on.
    m_values.settings = settingsText;
    m_values.clearances = clearancesText;
    m_values.automatic = p.automatic;
    m_values.piersEdited = p.piersEdited;
    m_values.abutmentsEdited = p.abutmentsEdited;
    m_pendingSettings.reset();
    return true;
}

bool BridgeFeature::renewRecordGuid()
{
    // An empty guid means the bridge has no record, and none is invented for it.
    if (m_values.recordGuid.empty())
        return false;
    const std::wstring guid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString();
    if (!structureWriteValues(*this, {{L"RecordGuid", fdo::Value(guid)}}))
        return false;
    m_values.recordGuid = guid;
    return true;
}

// Saves the name, then the other texts, then a new number of piers. The first two are separate
// writes, and m_pending is cleared only after both, so a failure in either keeps the edits.
bool BridgeFeature::update(bool /*regenerate*/)
{
    std::map<ModelCore::FeatureAttribute, std::wstring> texts = m_pending.attributes;
    const auto named = texts.find(ModelCore::FeatureAttribute::Name);
    if (named != texts.end()) {
        if (!structureWriteValues(*this, {{CityObject::_Name(), fdo::Value(named->second)}}))
            return false;
        m_values.name = named->second;
        texts.erase(named);
    }
    if (!texts.empty()) {
        // Starts from the stored JSON so that the bridge's settings beside "attributes" are
        // written back unchanged.
        Dom settings = structureJsonObject(m_values.settings);
        structureSetAttributes(settings, texts);
        const std::wstring text = structureJsonText(settings);
        if (!structureWriteValues(*this, {{L"Settings", fdo::Value(text)}}))
            return false;
        m_values.settings = text;
    }
    m_pending = StructurePending();
    // -1 means no change was asked for; 0 is a real request for a bridge without piers.
    if (m_pendingPierCount >= 0) {
        // Evenly spaced piers: the user chose their number.
        const int count = m_pendingPierCount;
        // Spent before the bridge is laid, so a failed attempt is not repeated by the next update.
        m_pendingPierCount = -1;
        m_pierStations.clear();
        const double length = m_values.end - m_values.start;
        // `count` piers make count + 1 equal spans: from station 100 to 160 with 2 piers, the
        // length 60 gives piers at 120 and 140. Neither end gets one.
        for (int i = 1; i <= count; ++i)
            m_pierStations.push_back(m_values.start + length * i / (count + 1));
        // Tells regenerate to take the list as it is, which matters when it is empty because no
        // piers are wanted.
        m_pierStationsKept = true;
        // Written before laying the bridge: the write drops the cached snapshot, so the bridge
        // that regenerate fetches is read with the flag already set.
        structureWriteFlags(*this, {{_PiersEdited(), true}});
        m_values.piersEdited = true;
        if (!regenerate())
            return false;
    }
    return true;
}

// A bridge of 60 takes up to 59 piers: 60 / (59 + 1) is exactly 1.0 and passes, while 60 piers
// give 60 / 61 and are refused. An end station before the start gives a negative span and is
// refused too. The count only waits here; update turns it into stations.
bool BridgeFeature::setPierCount(int count)
{
    // Each span keeps at least a metre.
    if (count < 0 || !hasValidGeometry() || (m_values.end - m_values.start) / (count + 1) < 1.0)
        return false;
    m_pendingPierCount = count;
    return true;
}

std::wstring BridgeFeature::featureAttribute(ModelCore::FeatureAttribute which) const
{
    const auto it = m_pending.attributes.find(which);
    if (it != m_pending.attributes.end())
        return it->second;
    return which == ModelCore::FeatureAttribute::Name
               ? m_values.name
               : structureAttributeOf(structureJsonObject(m_values.settings), which);
}

bool BridgeFeature::setFeatureAttribute(ModelCore::FeatureAttribute which, const std::wstring& value)
{
    m_pending.attributes[which] = value;
    return true;
}

void BridgeFeature::setModified(bool modified)
{
    // Only the mark is set. It goes away with the pending edits when update has saved them.
    m_pending.modified = modified;
}

bool BridgeFeature::geometryBuffer(GeometryBuffer& geometry) const
{
    return structureReadGeometry(*this, geometry);
}

namespace {

// Runs a query over all tables of the class type on each call, so results are worth keeping in a
// loop. Parts come in row order, and a bridge without a guid has none.
template <typename T = ModelCore::IBridgeModelComponent>
std::vector<std::shared_ptr<T>> structurePartsOf(const ModelCore::IBridgeModel& bridge, ClassType type)
{
    return structureRowsWhere<T>(bridge.context(), type, CityObject::_ParentGuid(), bridge.guid());
}

} // namespace

std::shared_ptr<ModelCore::IBridgeModelComponent> BridgeFeature::deck() const
{
    // A bridge is taken to have one deck; if there are more rows, the first stands for it.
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
    // Rows come in table order, which need not follow the spans. The stable sort keeps groups of
    // the same span in row order.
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
    // The update manager takes a shared pointer, so the bridge is looked up by its id. That may be
    // another object than this one, since each write drops the cached snapshot; the pier stations
    // held here therefore travel in `placement`.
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
    // Kept stations serve for one laying, successful or not. Without this reset a later regenerate
    // would pin the piers to stations nobody asked for.
    m_pierStationsKept = false;
    m_pierStations.clear();
    return laid;
}

// The stations come in row order, not sorted along the road. A pier whose definition has no
// numeric "station" is left out, so there can be fewer stations than piers.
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
    // Keeps the piers where they stand whether or not the user placed them; updateLayout keeps
    // them only if the user did. A bridge with girder groups but no piers also counts as laid out,
    // so a single span stays a single span.
    m_pierStations = pierStations();
    // A bridge laid out before without parts has no layout to keep.
    m_pierStationsKept = !m_pierStations.empty() || !girderGroups().empty();
}

void BridgeFeature::updateLayout()
{
    // Without edited piers the flag is false and the list empty, which leaves their placing to the
    // layout.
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
    // Laying a bridge anew rewrites its parts, so their classes count as affected along with the
    // bridge's own.
    std::vector<ClassType> types;
    Bridge::GetComponentClassTypes(types, true);
    for (const ClassType type : types)
        for (const ClassID cls : db->GetClassIDs(type))
            classes.insert(static_cast<short>(cls));
}

template <typename Base>
std::shared_ptr<ModelCore::IBridgeModel> BridgePartFeatureOf<Base>::bridgeModel() const
{
    // The loop only serves to take the first match. A part without a parent guid finds nothing and
    // gets null.
    for (const auto& bridge : structureRowsWhere<ModelCore::IBridgeModel>(this->context(), Bridge::ClassTypeNumber,
                                                                         DatabaseTable::_Guid(), m_values.parentGuid))
        return bridge;
    return nullptr;
}

template <typename Base>
std::wstring BridgePartFeatureOf<Base>::featureAttribute(ModelCore::FeatureAttribute which) const
{
    const auto it = m_pending.attributes.find(which);
    if (it != m_pending.attributes.end())
        return it->second;
    // The name has its own column; a part's other texts sit under "attributes" in its definition,
    // where a bridge has them in its settings.
    return which == ModelCore::FeatureAttribute::Name ? m_values.name : structureAttributeOf(m_values.definition, which);
}

template <typename Base>
bool BridgePartFeatureOf<Base>::setFeatureAttribute(ModelCore::FeatureAttribute which, const std::wstring& value)
{
    m_pending.attributes[which] = value;
    return true;
}

namespace {

// A part's "Definition" and catalogue size with what is pending over what
// its row holds.
Dom structurePendingDefinition(const BridgePartValues& values, const StructurePending& pending)
{
    Dom out = values.definition;
    // A pending value replaces the whole top-level key. An object stored under it is not merged,
    // so a caller must pass the complete value.
    for (const auto& [key, value] : pending.definition)
        out[key] = value;
    return out;
}

std::wstring structurePendingSize(const BridgePartValues& values, const StructurePending& pending)
{
    // A new size waits among the pending definition values, so definition() and partSizeId() show
    // the same one. If the pending value is not text, the row's size still counts.
    const auto size = pending.definition.find(ModelCore::BridgePartSizeKey);
    if (size != pending.definition.end() && size->second.isString())
        return QString::fromStdString(size->second.asString()).toStdWString();
    return values.partSizeId;
}

bool structureSetPendingSize(StructurePending& pending, const std::wstring& id)
{
    // A size can be exchanged here but not taken away.
    if (id.empty())
        return false;
    pending.definition[ModelCore::BridgePartSizeKey] = Dom(QString::fromStdWString(id).toStdString());
    return true;
}

} // namespace

template <typename Base>
Dom BridgePartFeatureOf<Base>::definition() const
{
    return structurePendingDefinition(m_values, m_pending);
}

template <typename Base>
bool BridgePartFeatureOf<Base>::setDefinitionValue(const std::string& key, const Dom& value)
{
    // The parametric values and slices have their own setters.
    if (key.empty() || key == "parametricValues" || key == "segments")
        return false;
    m_pending.definition[key] = value;
    return true;
}

template <typename Base>
std::wstring BridgePartFeatureOf<Base>::partSizeId() const
{
    return structurePendingSize(m_values, m_pending);
}

template <typename Base>
bool BridgePartFeatureOf<Base>::setPartSizeId(const std::wstring& id)
{
    return structureSetPendingSize(m_pending, id);
}

template <typename Base>
bool BridgePartFeatureOf<Base>::geometryBuffer(GeometryBuffer& geometry) const
{
    return structureReadGeometry(*this, geometry);
}

namespace {

bool structureIsDimension(ClassType type, const std::wstring& name)
{
    // A name is a dimension only if the part's class has a column of doubles for it; text columns
    // such as the name cannot be set as parameters.
    for (const fdo::ColumnDef& column : Bridge::PartColumns(type))
        if (column.Name == name && column.Type == fdo::DataType_Double)
            return true;
    return false;
}

} // namespace

template <typename Base>
std::map<std::wstring, double> BridgePartFeatureOf<Base>::parameters() const
{
    // Three layers, the later ones winning: the row's columns, the numbers of the section, then
    // what is pending. A "Depth" of 1.2 in the column and 1.5 in the section shows as 1.5, and as
    // 1.6 once that is set but not saved.
    std::map<std::wstring, double> out = m_values.dimensions;
    for (const Dom::Member& member : m_values.definition["parametricValues"].objects())
        if (member.second.isNumber())
            out[QString::fromStdString(member.first).toStdWString()] = member.second.asDouble(0.0);
    for (const auto& [name, value] : m_pending.parameters)
        out[name] = value;
    return out;
}

template <typename Base>
bool BridgePartFeatureOf<Base>::setParameter(const std::wstring& name, double value)
{
    // JSON has no way to write a NaN or an infinity, and these values may end up in the
    // definition's text.
    if (!std::isfinite(value))
        return false;
    // Only names the part already knows are taken, as a number in its section or as a column. A
    // misspelt name is refused and does not become a new key.
    const bool parametric = m_values.definition["parametricValues"][QString::fromStdWString(name).toStdString()].isNumber();
    if (!parametric && !structureIsDimension(this->classType(), name))
        return false;
    m_pending.parameters[name] = value;
    return true;
}

template <typename Base>
bool BridgePartFeatureOf<Base>::writeBack()
{
    if (!m_pending.any())
        return false;
    // All changes are made to a copy, which replaces m_values only after the row was written. A
    // failed write leaves both the stored and the pending values as they were.
    BridgePartValues next = m_values;
    std::map<ModelCore::FeatureAttribute, std::wstring> texts;
    for (const auto& [which, text] : m_pending.attributes)
        if (which == ModelCore::FeatureAttribute::Name)
            next.name = text;
        else
            texts[which] = text;
    if (!texts.empty())
        structureSetAttributes(next.definition, texts);
    for (const auto& [key, value] : m_pending.definition)
        next.definition[key] = value;
    // The name goes along in each write, changed or not, as does the definition below; the other
    // columns are added only when they have something pending.
    std::vector<std::pair<std::wstring, fdo::Value>> values = {{CityObject::_Name(), fdo::Value(next.name)}};
    if (m_pending.definition.count(ModelCore::BridgePartSizeKey)) {
        next.partSizeId =
            QString::fromStdString(next.definition[ModelCore::BridgePartSizeKey].asString()).toStdWString();
        values.emplace_back(L"PartSizeId", fdo::Value(next.partSizeId));
    }
    for (const auto& [name, value] : m_pending.parameters) {
        const std::string key = QString::fromStdWString(name).toStdString();
        // A value kept both as a column and in the section (a girder's
        // "Depth") goes to both: the part is drawn from its section.
        const bool sectional = next.definition["parametricValues"][key].isNumber();
        if (structureIsDimension(this->classType(), name)) {
            next.dimensions[name] = value;
            values.emplace_back(name, fdo::Value(value));
            if (sectional)
                next.definition["parametricValues"][key] = value;
        } else {
            // There is no column for it, so setParameter let it in because the section already has
            // this number.
            next.definition["parametricValues"][key] = value;
        }
    }
    // Turned into text only now, since the loops above still change the definition.
    values.emplace_back(L"Definition", fdo::Value(structureJsonText(next.definition)));
    if (!structureWriteValues(*this, values))
        return false;
    m_values = std::move(next);
    m_pending = StructurePending();
    return true;
}

// The template's members are defined in this file, so other files can link only to the bases
// instantiated here; a part with a new base needs its own line.
template class BridgePartFeatureOf<ModelCore::IBridgeModelComponent>;
template class BridgePartFeatureOf<ModelCore::IBridgeGirderGroup>;
template class BridgePartFeatureOf<ModelCore::IBridgeGirder>;

std::vector<std::shared_ptr<ModelCore::IBridgeGirder>> BridgeGirderGroupFeature::girders() const
{
    std::vector<std::shared_ptr<ModelCore::IBridgeGirder>> out;
    const auto bridge = bridgeModel();
    if (!bridge)
        return out;
    // A girder names its span in its definition. One without a number there reads as -1 and so
    // joins no group with a real span index.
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
    // The way back from girders(): the same span number is compared, so the two methods must go on
    // reading it alike.
    const int64_t span = definition()["span"].asInt(-1);
    for (const auto& group : bridge->girderGroups())
        if (group->spanIndex() == span)
            return group;
    return nullptr;
}

std::map<std::wstring, double> TunnelSegmentFeature::parameters() const
{
    std::map<std::wstring, double> out = m_values.dimensions;
    // The section values it is drawn with, and no others.
    const Dom drawn = definition();
    // The key is tested by its first character, so SegmentSectionKey must return an empty string,
    // not null, when there is no section. It is asked about the definition with pending values in
    // it, so a section just chosen already supplies its own parameters.
    if (const char* key = Tunnel::SegmentSectionKey(drawn); *key)
        for (const Dom::Member& member : drawn[key].objects())
            if (member.second.isNumber())
                out[QString::fromStdString(member.first).toStdWString()] = member.second.asDouble(0.0);
    for (const auto& [name, value] : m_pending.parameters)
        out[name] = value;
    return out;
}

bool TunnelSegmentFeature::setParameter(const std::wstring& name, double value)
{
    if (!std::isfinite(value))
        return false;
    const Dom drawn = definition();
    const char* key = Tunnel::SegmentSectionKey(drawn);
    // The name must be a column or a number in the section now drawn. After a pending change of
    // section, names found only in the former one are refused.
    if (!structureIsDimension(classType(), name)
        && !(*key && drawn[key][QString::fromStdWString(name).toStdString()].isNumber()))
        return false;
    m_pending.parameters[name] = value;
    return true;
}

std::wstring TunnelSegmentFeature::featureAttribute(ModelCore::FeatureAttribute which) const
{
    const auto it = m_pending.attributes.find(which);
    if (it != m_pending.attributes.end())
        return it->second;
    return which == ModelCore::FeatureAttribute::Name ? m_values.name
                                                      : structureAttributeOf(m_values.definition, which);
}

bool TunnelSegmentFeature::setFeatureAttribute(ModelCore::FeatureAttribute which, const std::wstring& value)
{
    m_pending.attributes[which] = value;
    return true;
}

std::wstring TunnelSegmentFeature::partSizeId() const
{
    return structurePendingSize(m_values, m_pending);
}

Dom TunnelSegmentFeature::definition() const
{
    return structurePendingDefinition(m_values, m_pending);
}

bool TunnelSegmentFeature::setDefinitionValue(const std::string& key, const Dom& value)
{
    // Where it lies is its tunnel's, laid out with it.
    if (key.empty() || key == "startStation" || key == "endStation")
        return false;
    m_pending.definition[key] = value;
    return true;
}

bool TunnelSegmentFeature::setPartSizeId(const std::wstring& id)
{
    return structureSetPendingSize(m_pending, id);
}

bool TunnelSegmentFeature::writeBack()
{
    // A bare modified mark is not enough: without a parameter, a text or a definition value to
    // save, there is nothing to write.
    if (m_pending.parameters.empty() && m_pending.attributes.empty() && m_pending.definition.empty())
        return false;
    std::vector<std::pair<std::wstring, fdo::Value>> values;
    const auto renamed = m_pending.attributes.find(ModelCore::FeatureAttribute::Name);
    if (renamed != m_pending.attributes.end())
        values.emplace_back(CityObject::_Name(), fdo::Value(renamed->second));
    // Already contains the pending definition values; the texts and section parameters are added
    // to it below.
    Dom nextDefinition = definition();
    bool definitionChanged = !m_pending.definition.empty();
    // Its other texts beside its definition's values, as a bridge part's.
    std::map<ModelCore::FeatureAttribute, std::wstring> texts = m_pending.attributes;
    texts.erase(ModelCore::FeatureAttribute::Name);
    if (!texts.empty()) {
        structureSetAttributes(nextDefinition, texts);
        definitionChanged = true;
    }
    for (const auto& [name, value] : m_pending.parameters) {
        // Each parameter has one destination, its column if there is one and otherwise the
        // section, whereas a bridge part may write both.
        if (structureIsDimension(classType(), name)) {
            values.emplace_back(name, fdo::Value(value));
        } else if (const char* key = Tunnel::SegmentSectionKey(nextDefinition); *key) {
            // The section is looked up in the new definition, so when the section changes in the
            // same edit, the value goes to the new one.
            nextDefinition[key][QString::fromStdWString(name).toStdString()] = value;
            definitionChanged = true;
        }
    }
    const std::wstring nextSize = partSizeId();
    // The size needs no test of its own: a new size is itself a pending definition value, so it
    // sets definitionChanged. An empty size is stored as NULL.
    if (definitionChanged) {
        values.emplace_back(L"Definition", fdo::Value(structureJsonText(nextDefinition)));
        values.emplace_back(L"PartSizeId", nextSize.empty() ? fdo::Value::Null() : fdo::Value(nextSize));
    }
    if (!structureWriteValues(*this, values))
        return false;
    // `renamed` points into m_pending, so m_pending must not be reset before this.
    if (renamed != m_pending.attributes.end())
        m_values.name = renamed->second;
    for (const auto& [name, value] : m_pending.parameters)
        if (structureIsDimension(classType(), name))
            m_values.dimensions[name] = value;
    m_values.definition = nextDefinition;
    m_values.partSizeId = nextSize;
    m_pending = StructurePending();
    return true;
}

// Finds the tunnel by the guid in the segment's row; the first match is the owner, and a segment
// without a parent guid has none.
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
    // Puts the segments in order along the tunnel, since rows come in table order; segments with
    // the same start keep that order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->startStation() < b->startStation(); });
    return out;
}

} // namespace kvon::LogicLayer::StructureFeatures
