#include "UpdateManager.h"

#include "StructureFeatures.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Tunnel.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IBridgeGradingProvider.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_TransportationModel/BridgeLayoutGenerator.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>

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

std::wstring structureNewGuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdWString(); }

ModelCore::BridgeLayout structureLayoutOf(const std::wstring& bridgeStyleId)
{
    if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
        return services->bridgeLayout(bridgeStyleId);
    return ModelCore::BridgeLayout();
}

QString structureUtf16(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string structureUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

// Where a part stands in its bridge, the same for the part laid out again
// there: its class and the places its definition names (a pier by its
// order among the piers).
std::string bridgePartPlace(ClassType type, const Dom& definition, int ordinal)
{
    std::string place = std::to_string(int(type));
    for (const char* key : {"span", "index", "girder", "end", "place"})
        if (definition[key].isNumber())
            place += std::string("/") + key + std::to_string(definition[key].asInt(0));
    if (type == ClassType_Pier)
        place += "/" + std::to_string(ordinal);
    return place;
}

// What the user chose for the parts themselves, by their places.
using BridgePartChoices = std::map<std::string, Dom>;

// The definition keys a part keeps through a new layout: its own size,
// render parts, name and descriptive texts; a pier its girder continuity and
// diaphragm; a girder also its end offsets and the plates typed for it,
// with the section values they set.
BridgePartChoices bridgePartChoices(const ModelCore::IBridgeModel& bridge)
{
    BridgePartChoices out;
    std::map<int, int> ordinals;
    const auto keep = [&](const std::shared_ptr<ModelCore::IBridgeModelComponent>& part) {
        if (!part)
            return;
        const Dom definition = part->definition();
        Dom kept = Dom::Object();
        for (const char* key : {ModelCore::BridgePartSizeKey, ModelCore::BridgeRenderPartsKey, "startOffset",
                                "endOffset", "startGap", "endGap", "curved", "material", "attributes",
                                "girderContinuity", "diaphragmWidth"})
            if (definition.has(key))
                kept[key] = definition[key];
        // Its name as it stands (the user's, or the one the layout gave it).
        kept["name"] = structureUtf8(part->name());
        if (definition["platesEdited"].asBool(false) && definition["girderData"].isObject()) {
            kept["platesEdited"] = true;
            kept["girderData"] = definition["girderData"];
            kept["parametricValues"] = definition["parametricValues"];
        }
        const int ordinal = ordinals[int(part->classType())]++;
        if (kept.size() > 0)
            out[bridgePartPlace(part->classType(), definition, ordinal)] = kept;
    };
    keep(bridge.deck());
    for (const auto& list : {bridge.piers(), bridge.pierFoundations(), bridge.abutments(), bridge.bearings()})
        for (const auto& part : list)
            keep(part);
    for (const auto& group : bridge.girderGroups())
        keep(group);
    for (const auto& girder : bridge.girders())
        keep(girder);
    return out;
}

// The plan of a part takes what the user chose for the part in its place.
void applyBridgePartChoices(const BridgePartChoices& choices, BridgePartPlan& part, int ordinal)
{
    const auto found = choices.find(bridgePartPlace(part.classType, part.definition, ordinal));
    if (found == choices.end()) {
        // A girder new to its span is made of what the span's first girder was.
        if (part.classType != ClassType_Girder || !part.definition["material"].isObject())
            return;
        Dom first = part.definition;
        first["index"] = 0;
        const auto sibling = choices.find(bridgePartPlace(part.classType, first, ordinal));
        if (sibling != choices.end() && sibling->second["material"].isObject())
            part.definition["material"] = sibling->second["material"];
        return;
    }
    const Dom& kept = found->second;
    for (const char* key : {ModelCore::BridgeRenderPartsKey, "startOffset", "endOffset", "startGap", "endGap",
                            "curved", "attributes", "girderContinuity", "diaphragmWidth"})
        if (kept.has(key))
            part.definition[key] = kept[key];
    if (kept["name"].isString())
        part.name = structureUtf16(kept["name"].asString()).toStdWString();
    // Materials only onto a girder that takes them (concrete onto concrete).
    if (kept["material"].isObject() && part.definition["material"].isObject())
        part.definition["material"] = kept["material"];
    if (kept[ModelCore::BridgePartSizeKey].isString()) {
        part.definition[ModelCore::BridgePartSizeKey] = kept[ModelCore::BridgePartSizeKey];
        part.partSizeId = structureUtf16(kept[ModelCore::BridgePartSizeKey].asString()).toStdWString();
    }
    // Plates only onto a girder of the same design (steel onto steel).
    const Dom& data = kept["girderData"];
    if (kept["platesEdited"].asBool(false)
        && data["designType"].asInt(-1) == part.definition["girderData"]["designType"].asInt(-2)) {
        for (const char* list : {"topFlanges", "bottomFlanges", "webs"})
            if (data.has(list))
                part.definition["girderData"][list] = data[list];
        for (const char* key : {"TopFlangeThickness", "TopFlangeWidth", "BotFlangeThickness", "BotFlangeWidth",
                                "WebThickness"})
            if (kept["parametricValues"][key].isNumber())
                part.definition["parametricValues"][key] = kept["parametricValues"][key];
        part.definition["platesEdited"] = true;
    }
}

// Parts whose size the user chose are laid out with that size's
// dimensions; a girder only with a size of its own kind (concrete or steel),
// whose plates and segments the layout states.
void readBridgePartSizes(const ModelCore::IBridgeModel& bridge, ModelCore::BridgeLayout& layout)
{
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>();
    if (!services)
        return;
    for (const auto& girder : bridge.girders()) {
        const std::wstring id = girder ? girder->partSizeId() : std::wstring();
        ModelCore::BridgeLayout sized = layout;
        if (id.empty() || id == layout.girderSize || !services->sizeLayout(sized, id) || sized.girderSize != id
            || sized.girdersConcrete != layout.girdersConcrete)
            continue;
        const Dom definition = girder->definition();
        layout.girderSizes[{definition["span"].asInt(0), definition["index"].asInt(0)}] = {
            id, sized.girderSectionId, sized.girderDepth, sized.girderFlangeWidth, sized.girderWebThickness};
    }
    int place = 0;
    for (const auto& pier : bridge.piers()) {
        ++place;
        const std::wstring id = pier ? pier->partSizeId() : std::wstring();
        ModelCore::BridgeLayout sized = layout;
        if (id.empty() || id == layout.pierSize || !services->sizeLayout(sized, id) || sized.pierSize != id)
            continue;
        layout.pierSizes[place] = {id, sized.columnWidth, sized.columnDepth, sized.columnRound};
    }
    // A size of the part's own kind only (a footing size on a footing).
    const auto sizeOf = [&](const std::shared_ptr<ModelCore::IBridgeModelComponent>& part, std::wstring ModelCore::BridgeLayout::*named,
                            ModelCore::BridgeLayout& sized) {
        const std::wstring id = part ? part->partSizeId() : std::wstring();
        sized = layout;
        sized.*named = std::wstring();
        return !id.empty() && services->sizeLayout(sized, id) && sized.*named == id;
    };
    ModelCore::BridgeLayout sized;
    if (sizeOf(bridge.deck(), &ModelCore::BridgeLayout::deckSize, sized)) {
        layout.deckSize = sized.deckSize;
        layout.deckThickness = sized.deckThickness;
    }
    for (const auto& footing : bridge.pierFoundations()) {
        const int64_t footingPlace = footing ? footing->definition()["place"].asInt(0) : 0;
        if (footingPlace >= 1 && sizeOf(footing, &ModelCore::BridgeLayout::footingSize, sized))
            layout.footingSizes[int(footingPlace)] = {sized.footingSize, sized.footingLength, sized.footingWidth,
                                                      sized.footingDepth};
    }
    for (const auto& abutment : bridge.abutments())
        if (sizeOf(abutment, &ModelCore::BridgeLayout::abutmentSize, sized))
            layout.abutmentSizes[abutment->definition()["end"].asInt(0) == 1 ? 1 : 0] = {sized.abutmentSize,
                                                                                        sized.abutmentDepth};
}

// Slices are features under the bearing class, by their numbers: a number
// that new bearing rows took (or two slices share) is given anew above every
// number in use. The slice keeps its GUID, by which its stored data is keyed.
void renumberCollidingBridgeSlices(int64_t ctx, Database* db)
{
    std::set<int64_t> taken;
    for (const ClassID cls : db->GetClassIDs(ClassType_Bearing)) {
        const DatabaseTable table(db, cls);
        for (const int64_t fid : table.queryIDs())
            taken.insert(fid);
    }
    std::map<std::pair<int, int64_t>, std::shared_ptr<ModelCore::IBridgeModelComponent>> parts;
    for (const auto& [part, slice] : ModelCore::ModelBridgeSlices(ctx))
        parts.emplace(std::make_pair(int(part->id().classID), part->id().featureID), part);
    int64_t next = ModelCore::NumbersInUseForBridgeSlices(ctx);
    for (const auto& [key, part] : parts) {
        std::vector<ModelCore::BridgeSlice> slices = ModelCore::ReadBridgeSlices(part->definition());
        bool renumbered = false;
        for (ModelCore::BridgeSlice& slice : slices) {
            if (slice.number >= 1 && taken.insert(slice.number).second)
                continue;
            slice.number = ++next;
            taken.insert(slice.number);
            renumbered = true;
        }
        if (renumbered && ModelCore::WriteBridgeSlices(*part, slices))
            if (ModelCore::IFeatureUpdate* update = part->getFeatureUpdate())
                update->commit();
    }
}

// The bridge services file the ground that abutments and tunnel segments
// shape. Their provider works on the model the terrain library is pointed
// at, else the active one: a structure of any other model files nothing
// rather than touch another model's ground.
std::shared_ptr<ModelCore::IBridgeGradingProvider> structureGroundProvider(const Database* db)
{
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>();
    if (!services || !db)
        return nullptr;
    const Database* terrain = TerrainAPI::getCurrentDb();
    if (!terrain)
        if (const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>())
            terrain = core->activeDatabase();
    if (terrain != db) {
        KVON_LOG(Log::Warning, L"The ground of the structures of a model that is not the open one is left as it is");
        return nullptr;
    }
    return services->createGradingProvider();
}

// The part classes whose rows own terrain operations.
constexpr ClassType kStructureGroundPartTypes[] = {ClassType_Abutment, Tunnel::ComponentClassTypeNumber};

// The ground a structure's parts shaped goes with them; false when the
// terrain could not be changed.
bool removeStructureGround(Database* db, const std::wstring& parentGuid)
{
    const auto provider = structureGroundProvider(db);
    if (!provider)
        return true;
    bool ok = true;
    for (const ClassType type : kStructureGroundPartTypes)
        for (const ClassID cls : db->GetClassIDs(type)) {
            const DatabaseTable table(db, cls);
            if (!table.getTableDef() || table.getTableDef()->IndexOf(CityObject::_ParentGuid()) < 0)
                continue;
            for (const int64_t id : table.queryIDs(fdo::Expression::CreateValueFilter(
                     CityObject::_ParentGuid(), fdo::Expression::Op_Equal, parentGuid)))
                ok = provider->removeTerrainOperations(ObjectInfo(cls, id), std::wstring()) && ok;
        }
    return ok;
}

// Our defaults for the ground at an abutment: dug out to its seat where it
// stands higher, and met there by the abutment's walls, which hold what
// stands around: 10:1 slopes (rise per run) both ways, within the 10 m a
// road side grades by default. The road's embankment behind it stays.
constexpr double kAbutmentWallSlope = 10.0;
constexpr double kAbutmentGradingLimit = 10.0;

// The grading description (the body the grading provider reads) of those
// defaults: one fixed-slope group.
Dom abutmentGradingDescription()
{
    Dom group = Dom::Object();
    group["cutSlope"] = kAbutmentWallSlope;
    group["fillSlope"] = kAbutmentWallSlope;
    group["gradingLimit"] = kAbutmentGradingLimit;
    group["algorithm"] = 1;
    Dom description = Dom::Object();
    description["groups"] = Dom::Array();
    description["groups"].append(group);
    return description;
}

// An abutment's seat: the half of its block towards its span, at its top,
// or at the ground where that lies lower (an abutment standing above the
// ground leaves it as it is: the ground is drawn at a lattice far coarser
// than a seat, so raising it there would bury the bridge's parts). The
// half under the road's approach stays the road's embankment. Null for a
// part without a point or a size, or where there is no ground.
std::shared_ptr<GeometryBuffer> abutmentSeat(const BridgePartPlan& part, const TerrainAPI& terrain)
{
    double thickness = 0.0, width = 0.0;
    for (const auto& [column, value] : part.dimensions) {
        if (column == L"Thickness")
            thickness = value;
        else if (column == L"Width")
            width = value;
    }
    if (part.points.empty() || !(thickness > 0.0) || !(width > 0.0))
        return nullptr;
    // Both abutments face along the road; the end one's span lies behind it.
    const double angle = part.rotation * M_PI / 180.0;
    const double towardsSpan = part.definition["end"].asInt(0) == 1 ? -1.0 : 1.0;
    const Vec2d along(towardsSpan * std::cos(angle), towardsSpan * std::sin(angle)), across(-along.y, along.x);
    const Vec3d& top = part.points.front();
    const auto at = [&](double a, double b, double z) {
        return Vec3d(top.x + along.x * a + across.x * b, top.y + along.y * a + across.y * b, z);
    };
    Vec3d ground = at(thickness / 4, 0.0, 0.0);
    if (!terrain.fitElevation(ground, TerrainType_Graded))
        return nullptr;
    const double z = std::min(top.z, ground.z);
    auto seat = std::make_shared<GeometryBuffer>(5, GeometryBuffer::Dim_XYZ, false);
    seat->SetGeometryType(GeometryBuffer::GT_Polygon);
    const Vec3d corners[] = {at(0.0, -width / 2, z), at(thickness / 2, -width / 2, z), at(thickness / 2, width / 2, z),
                             at(0.0, width / 2, z), at(0.0, -width / 2, z)};
    for (size_t i = 0; i < std::size(corners); ++i)
        seat->AddPoint(i == 0, corners[i]);
    return seat;
}

} // namespace

bool removeStructureParts(Database* db, const std::wstring& parentGuid)
{
    if (!db || parentGuid.empty())
        return false;
    if (!removeStructureGround(db, parentGuid)) {
        KVON_LOG(Log::Warning, L"The ground the parts of structure " << parentGuid << L" shaped could not be given back");
        return false;
    }
    std::vector<ClassType> types;
    Bridge::GetComponentClassTypes(types, true);
    types.push_back(Tunnel::ComponentClassTypeNumber);
    bool ok = true;
    for (const ClassType type : types)
        for (const ClassID cls : db->GetClassIDs(type)) {
            DatabaseTable table(db, cls);
            if (table.getTableDef() && table.getTableDef()->IndexOf(CityObject::_ParentGuid()) >= 0)
                ok = table.remove(fdo::Expression::CreateValueFilter(CityObject::_ParentGuid(),
                                                                     fdo::Expression::Op_Equal, parentGuid))
                     && ok;
        }
    return ok;
}

bool writeBridgeParts(const std::shared_ptr<ModelCore::IBridgeModel>& bridge,
                      const ModelCore::BridgeLayout* placement)
{
    const std::shared_ptr<ModelCore::IRoadModel> road = bridge ? bridge->hostRoadModel() : nullptr;
    Database* db = bridge ? ModelCore::CacheManager::DatabaseFromContext(bridge->context()) : nullptr;
    if (!road || !db || db->IsReadOnly())
        return false;
    CityFeature bridgeRow(db, bridge->id().classID);
    if (!bridgeRow.isValid() || !bridgeRow.queryID(bridge->id().featureID))
        return false;
    const std::wstring guid = bridgeRow.getGuid();
    const std::wstring style = bridgeRow.isNull(CityFeature::_ManualStyle())
                                   ? std::wstring()
                                   : bridgeRow.get(CityFeature::_ManualStyle()).AsString();
    ModelCore::BridgeLayout layout = structureLayoutOf(style);
    // The template the bridge's settings name gives its parts' sizes, over
    // its style's (the sizes chosen for single parts still stand).
    if (const std::wstring named = bridge->settings().templateStyle; !named.empty())
        if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
            services->applyBridgeTemplate(layout, named);
    if (placement) {
        layout.pierStationsKept = placement->pierStationsKept;
        layout.pierStations = placement->pierStations;
    }
    // A regenerated deck keeps its haunches, the abutments their shapes,
    // the footings their placement, the piers their skew, the girder groups the counts,
    // spacings and end gaps the user gave them.
    if (const auto deck = bridge->deck())
        BridgeLayoutGenerator::ReadDeckHaunches(layout, deck->definition());
    for (const auto& abutment : bridge->abutments())
        BridgeLayoutGenerator::ReadAbutmentShape(layout, abutment->definition());
    for (const auto& group : bridge->girderGroups()) {
        BridgeLayoutGenerator::ReadGroupGirderCount(layout, group->definition());
        BridgeLayoutGenerator::ReadGroupSpacings(layout, group->definition());
        BridgeLayoutGenerator::ReadGroupGaps(layout, group->definition());
    }
    for (const auto& foundation : bridge->pierFoundations())
        BridgeLayoutGenerator::ReadFoundationShape(layout, foundation->definition());
    for (const auto& pier : bridge->piers())
        BridgeLayoutGenerator::ReadPierShape(layout, pier->definition());
    readBridgePartSizes(*bridge, layout);
    // The deck keeps a thickness typed since it was laid out, unless a size
    // of another thickness was chosen for it since.
    if (const auto deck = bridge->deck()) {
        const double own = deck->dimension(L"Thickness", NAN), laid = deck->definition()["thickness"].asDouble(NAN);
        if (std::isfinite(own) && own > 0.0 && own != laid && layout.deckThickness == laid)
            layout.deckThickness = own;
    }
    // Girder continuity and diaphragm are the bridge's over every pier: a pier
    // new to the bridge takes the first one's.
    Dom pierContinuity = Dom::Object();
    if (const auto piers = bridge->piers(); !piers.empty()) {
        const Dom first = piers.front()->definition();
        for (const char* key : {"girderContinuity", "diaphragmWidth"})
            if (first.has(key))
                pierContinuity[key] = first[key];
    }
    const BridgePartChoices choices = bridgePartChoices(*bridge);
    std::vector<BridgePartPlan> parts;
    std::wstring why;
    const double start = bridge->startStation(), end = bridge->endStation();
    BridgeLayoutGenerator::FromRoad(layout, *road, db, start, end);
    if (!BridgeLayoutGenerator::ForRoad(*road, db, start, end).layOut(layout, start, end, parts, &why)) {
        KVON_LOG(Log::Warning, L"The bridge " << guid << L" has no parts: " << why);
        return false;
    }
    if (!removeStructureParts(db, guid))
        return false;
    const std::wstring bridgeTable = db->GetDBClassName(bridge->id().classID);
    const auto ground = structureGroundProvider(db);
    const TerrainAPI terrain(db);
    std::map<int, int> ordinals;
    for (BridgePartPlan& part : parts) {
        applyBridgePartChoices(choices, part, ordinals[int(part.classType)]++);
        if (part.classType == ClassType_Pier)
            for (const Dom::Member& member : pierContinuity.objects())
                if (!part.definition.has(member.first))
                    part.definition[member.first] = member.second;
        const std::vector<ClassID> classes = db->GetClassIDs(part.classType);
        // A model without the class keeps the bridge without those parts.
        if (classes.empty())
            continue;
        CityFeature row(db, classes.front());
        const auto set = [&row](const std::wstring& column, const fdo::Value& value) {
            structureSetIfPresent(row, column, value);
        };
        GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(part.points.size() > 1 ? GeometryBuffer::GT_LineString : GeometryBuffer::GT_Point);
        for (size_t i = 0; i < part.points.size(); ++i)
            i == 0 ? g.MoveTo(part.points[i].x, part.points[i].y, part.points[i].z)
                   : g.LineTo(part.points[i].x, part.points[i].y, part.points[i].z);
        row.setGeometryBuffer(g);
        set(CityObject::_Name(), part.name);
        set(CityFeature::_ManualStyle(), style.empty() ? fdo::Value::Null() : fdo::Value(style));
        set(CityObject::_ParentTable(), bridgeTable);
        set(CityObject::_ParentGuid(), guid);
        set(L"PartSizeId", part.partSizeId.empty() ? fdo::Value::Null() : fdo::Value(part.partSizeId));
        set(L"ModelRotateZ", part.rotation);
        for (const auto& [column, value] : part.dimensions)
            set(column, value);
        set(L"Definition", structureUtf16(part.definition.ToJson()).toStdWString());
        const int64_t id = row.insert();
        if (id < 0) {
            KVON_LOG(Log::Warning, L"The bridge " << guid << L" lost its part \"" << part.name << L"\"");
            return false;
        }
        // Each abutment's seat, filed under its own row.
        if (part.classType == ClassType_Abutment && ground) {
            const auto seat = abutmentSeat(part, terrain);
            if (seat
                && ground->addGrading(ObjectInfo(classes.front(), id), seat, abutmentGradingDescription(), part.name,
                                      std::wstring(), std::wstring())
                       .empty())
                KVON_LOG(Log::Warning, L"The ground at \"" << part.name << L"\" of bridge " << guid
                                                            << L" could not be graded");
        }
    }
    // The settings as laid out, and a record GUID for this regeneration;
    // what the user set (hold, design standard, clearance) stays.
    Dom settings = bridgeRow.getTableDef()->IndexOf(L"Settings") >= 0 && !bridgeRow.isNull(L"Settings")
                       ? Dom::FromJson(structureUtf8(bridgeRow.get(L"Settings").AsString()))
                       : Dom::Object();
    if (!settings.isObject())
        settings = Dom::Object();
    for (const char* key : {"designStandard", "hold", "automatic"})
        if (!settings.has(key))
            settings[key] = key == std::string("designStandard") ? Dom(0) : Dom(false);
    // A new bridge's deck is of the layout's concrete until the user says otherwise.
    if (!settings["deckSection"].isObject()) {
        Dom deck = Dom::Object();
        deck["concreteStrength"] = layout.deckConcreteStrength;
        settings["deckSection"] = deck;
    }
    settings["pierSpacing"] = layout.pierSpacing;
    settings["deckWidth"] = layout.deckWidth;
    settings["girderCount"] = layout.girderCount;
    settings["girderSize"] = QString::fromStdWString(layout.girderSize).toStdString();
    structureSetIfPresent(bridgeRow, L"Settings", structureUtf16(settings.ToJson()).toStdWString());
    if (bridgeRow.getTableDef()->IndexOf(L"Clearances") >= 0 && bridgeRow.isNull(L"Clearances")) {
        Dom clearances = Dom::Object();
        clearances["vertical"] = 0.0;
        structureSetIfPresent(bridgeRow, L"Clearances", structureUtf16(clearances.ToJson()).toStdWString());
    }
    structureSetIfPresent(bridgeRow, L"RecordGuid", structureNewGuid());
    if (!bridgeRow.update())
        return false;
    ModelCore::CacheManager::Instance()->removeFeatureFromCache(bridge->context(), bridge->id());
    renumberCollidingBridgeSlices(bridge->context(), db);
    return true;
}

bool refileRoadGradings(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    const auto design = std::dynamic_pointer_cast<DesignRoadModel>(road);
    Database* db = road ? ModelCore::CacheManager::DatabaseFromContext(road->context()) : nullptr;
    if (!design || !db)
        return true; // only design roads file gradings
    return !db->IsReadOnly() && design->refileGradings(*db);
}

namespace {

// The bridge's parts follow its row in the same pending changes, so the
// edit's undo step takes them with it; the bridge as the cache reads it then.
std::shared_ptr<ModelCore::IBridgeModel> bridgeWithParts(const std::shared_ptr<ModelCore::IBridgeModel>& bridge,
                                                         const ModelCore::BridgeLayout* placement = nullptr)
{
    if (!bridge || !writeBridgeParts(bridge, placement))
        return bridge;
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(bridge->context(), bridge->id());
}

} // namespace

std::shared_ptr<ModelCore::IBridgeModel> createBridgeAndSave(const std::shared_ptr<ModelCore::IRoadModel>& road,
                                                             const std::wstring& bridgeStyleId,
                                                             const std::wstring& streetStyleId, double startStation,
                                                             double endStation, StartStateInfo& /*start*/)
{
    const auto bridge = structureSave<ModelCore::IBridgeModel>(
        road, Bridge::ClassTypeNumber, ClassFeatureID(), startStation, endStation, [&](CityFeature& row) {
            structureSetIfPresent(row, sf::_StructureId(), structureNewGuid());
            structureSetIfPresent(row, CityFeature::_ManualStyle(),
                                  bridgeStyleId.empty() ? fdo::Value::Null() : fdo::Value(bridgeStyleId));
            structureSetIfPresent(row, sf::_StreetStyle(),
                                  streetStyleId.empty() ? fdo::Value::Null() : fdo::Value(streetStyleId));
            structureSetIfPresent(row, sf::_Automatic(), fdo::Value(0));
        });
    // The road's earthwork stops at the new bridge's ends.
    if (bridge && !refileRoadGradings(road))
        KVON_LOG(Log::Warning, L"The gradings of the road under bridge " << bridge->guid() << L" were not refiled");
    return bridgeWithParts(bridge);
}

std::shared_ptr<ModelCore::IBridgeModel> updateBridgeGeometryAndSave(
    const std::shared_ptr<ModelCore::IRoadModel>& road, const std::shared_ptr<ModelCore::IBridgeModel>& bridge,
    double startStation, double endStation, StartStateInfo& /*start*/, const ModelCore::BridgeLayout* placement)
{
    if (!bridge)
        return nullptr;
    const double lo = std::min(startStation, endStation), hi = std::max(startStation, endStation);
    const bool moved = lo != bridge->startStation() || hi != bridge->endStation();
    const auto saved = structureSave<ModelCore::IBridgeModel>(road, Bridge::ClassTypeNumber, bridge->id(),
                                                               startStation, endStation, nullptr);
    // Moved ends move where the road's earthwork stops; a bridge laid anew
    // where it stood leaves the gradings as the road's own commit filed them.
    if (saved && moved && !refileRoadGradings(road))
        KVON_LOG(Log::Warning, L"The gradings of the road under bridge " << saved->guid() << L" were not refiled");
    return bridgeWithParts(saved, placement);
}

namespace {

// The tube's section values a segment is drawn with while it has no size of
// its own: outside width and height and wall thickness, in the names of the
// catalogue's box sizes.
constexpr const char* kTunnelSectionKey = "section";
constexpr const char* kTunnelWingWallsKey = Tunnel::WingWallsKey;

// The section a new segment is drawn with: a round tube as the road's
// style gives it, else a box as wide inside as the road and as high inside
// as the style asks; null without a section or widths.
Dom tunnelSectionFor(const ModelCore::IRoadModel& road, double start, double end, const TunnelSection& section)
{
    double left = 0.0, right = 0.0;
    if (!(section.wallThickness > 0.0) || !road.getRoadWidths(start, end, left, right))
        return Dom();
    const double inside = 2.0 * std::max(left, right);
    if (section.circular) {
        Dom round = Dom::Object();
        round["Radius"] = section.radius;
        round["WallTh"] = section.wallThickness;
        round["CenterOffset"] = section.centerOffset;
        Tunnel::Tube tube;
        if (Tunnel::Tube::From(round, tube)) {
            if (inside > 2.0 * tube.insideHalfWidth(0.0))
                KVON_LOG(Log::Warning, L"The road (" << inside << L" m) is wider than its round tunnel at the road ("
                                                     << 2.0 * tube.insideHalfWidth(0.0) << L" m)");
            return round;
        }
        // A box rather than no tube at all.
        KVON_LOG(Log::Warning, L"A round tunnel of radius " << section.radius << L" m, lining " << section.wallThickness
                                                            << L" m, centre " << section.centerOffset
                                                            << L" m over the road leaves no room for its deck: "
                                                               L"it is laid out as a box");
    }
    if (!(section.clearHeight > 0.0) || !(inside > 0.0))
        return Dom();
    Dom box = Dom::Object();
    box["Width"] = inside + 2.0 * section.wallThickness;
    box["Height"] = section.clearHeight + 2.0 * section.wallThickness;
    box["WallTh"] = section.wallThickness;
    return box;
}

// The segment's tube as it is drawn: its size's, else the section it was
// laid out with; false without either.
bool tunnelTube(const Dom& definition, Tunnel::Tube& tube)
{
    return Tunnel::Tube::From(definition[Tunnel::SegmentSectionKey(definition)], tube);
}

// How far out from a headwall a wing wall may reach, and its steps, metres.
constexpr double kTunnelWingReach = 30.0, kTunnelWingStep = 0.5;

// The wing walls of the portal at `station`: from each side of its headwall
// out along the portal's face, their tops on the ground the road's cut
// slopes end against, so the face of the cut is walled where the ground
// stands over the road. Each is its face's points ([x, y, top] in the
// model); none where the ground is not above the road there.
Dom tunnelWingWalls(const ModelCore::IRoadModel& road, Database* db, double station, const Tunnel::Tube& tube)
{
    Dom walls = Dom::Array();
    Vec3d at;
    Mat4d toWorld, toLocal;
    if (!db || !road.centrelinePoint(station, at) || !road.getLocalTransforms(station, toWorld, toLocal))
        return walls;
    const TerrainAPI terrain(db);
    const double half = tube.outsideWidth() / 2.0 + Tunnel::PortalWing;
    for (const double side : {1.0, -1.0}) {
        Dom face = Dom::Array();
        for (double u = half; u <= half + kTunnelWingReach + 1e-9; u += kTunnelWingStep) {
            // Across the road in its frame there, as the portal's opening is.
            const Vec3d across = toWorld.transformPoint(Vec3d(0.0, side * u, 0.0));
            Vec3d ground(across.x, across.y, at.z);
            if (!terrain.fitElevation(ground, TerrainType_Surveyed) || !(ground.z > at.z + 0.05))
                break;
            Dom point = Dom::Array();
            point.append(Dom(ground.x));
            point.append(Dom(ground.y));
            point.append(Dom(ground.z));
            face.append(point);
        }
        if (face.size() >= 2)
            walls.append(face);
    }
    return walls;
}

// Where the ground is opened at a portal: across the tube and its headwall,
// from the portal at `station` into the tunnel (`inward` +1 up the road's
// stations, -1 down) as far as the tube is high, in the road's frame there.
std::shared_ptr<GeometryBuffer> tunnelPortalOpening(const ModelCore::IRoadModel& road, double station, double inward,
                                                    double width, double depth)
{
    Mat4d toWorld, toLocal;
    if (!road.getLocalTransforms(station, toWorld, toLocal))
        return nullptr;
    const double half = width / 2.0 + Tunnel::PortalWing;
    auto opening = std::make_shared<GeometryBuffer>(5, GeometryBuffer::Dim_XYZ, false);
    opening->SetGeometryType(GeometryBuffer::GT_Polygon);
    const Vec3d corners[] = {{0.0, -half, 0.0}, {inward * depth, -half, 0.0}, {inward * depth, half, 0.0},
                             {0.0, half, 0.0}, {0.0, -half, 0.0}};
    for (size_t i = 0; i < std::size(corners); ++i)
        opening->AddPoint(i == 0, toWorld.transformPoint(corners[i]));
    return opening;
}

// A tunnel is one segment along its stretch of road, rewritten with it.
std::shared_ptr<ModelCore::ITunnelModel> tunnelWithSegments(const std::shared_ptr<ModelCore::ITunnelModel>& tunnel,
                                                            double start, double end, bool moved,
                                                            const TunnelSection& section = TunnelSection())
{
    Database* db = tunnel ? ModelCore::CacheManager::DatabaseFromContext(tunnel->context()) : nullptr;
    const auto road = tunnel ? tunnel->hostRoadModel() : nullptr;
    // The segment laid anew keeps the size (and the values it is drawn with)
    // and render parts chosen for it, and the section it was laid out with.
    Dom kept = Dom::Object();
    if (tunnel)
        for (const auto& segment : tunnel->segments()) {
            const Dom before = segment->definition();
            for (const char* key : {ModelCore::BridgePartSizeKey, "parametricValues", ModelCore::BridgeRenderPartsKey,
                                    kTunnelSectionKey})
                if (before.has(key))
                    kept[key] = before[key];
            break;
        }
    if (!db || !road || !removeStructureParts(db, tunnel->guid()))
        return tunnel;
    const std::vector<ClassID> classes = db->GetClassIDs(Tunnel::ComponentClassTypeNumber);
    const std::shared_ptr<GeometryBuffer> line = road->getStationRangeGeometry(start, end, 0);
    if (classes.empty() || !line)
        return tunnel;
    CityFeature row(db, classes.front());
    row.setGeometryBuffer(*line);
    structureSetIfPresent(row, CityObject::_Name(), std::wstring(L"Segment 1"));
    structureSetIfPresent(row, CityObject::_ParentTable(), db->GetDBClassName(tunnel->id().classID));
    structureSetIfPresent(row, CityObject::_ParentGuid(), tunnel->guid());
    structureSetIfPresent(row, L"Length", std::abs(end - start));
    Dom definition = kept;
    definition["startStation"] = std::min(start, end);
    definition["endStation"] = std::max(start, end);
    if (!definition.has(kTunnelSectionKey))
        if (const Dom box = tunnelSectionFor(*road, start, end, section); box.isObject())
            definition[kTunnelSectionKey] = box;
    // Its portals' wing walls meet the ground where the road's cut ends.
    if (Tunnel::Tube tube; tunnelTube(definition, tube)) {
        Dom walls = Dom::Array();
        for (const double station : {std::min(start, end), std::max(start, end)}) {
            const Dom atPortal = tunnelWingWalls(*road, db, station, tube);
            for (const Dom& wall : atPortal.array())
                walls.append(wall);
        }
        if (walls.size() > 0)
            definition[kTunnelWingWallsKey] = walls;
    }
    if (kept[ModelCore::BridgePartSizeKey].isString())
        structureSetIfPresent(row, L"PartSizeId", structureUtf16(kept[ModelCore::BridgePartSizeKey].asString()).toStdWString());
    structureSetIfPresent(row, L"Definition", structureUtf16(definition.ToJson()).toStdWString());
    const int64_t id = row.insert();
    // The ground stays over the tube: it is opened only at the two portals,
    // where the road goes in, to the tube's outside size. A tube of no
    // known size opens nothing.
    Tunnel::Tube tube;
    if (const auto ground = id >= 0 && tunnelTube(definition, tube) ? structureGroundProvider(db) : nullptr) {
        const double lo = std::min(start, end), hi = std::max(start, end);
        const double width = tube.outsideWidth(), depth = std::min(tube.outsideHeight(), (hi - lo) / 2.0);
        const std::pair<double, double> portals[] = {{lo, 1.0}, {hi, -1.0}};
        for (const auto& [station, inward] : portals) {
            const auto opening = tunnelPortalOpening(*road, station, inward, width, depth);
            if (!opening || ground->addCutOut(ObjectInfo(classes.front(), id), opening, L"Segment 1").empty())
                KVON_LOG(Log::Warning, L"The ground at a portal of tunnel " << tunnel->guid() << L" could not be opened");
        }
    }
    // The road's earthwork stops at the tunnel's portals; a tunnel laid anew
    // where it stood leaves the gradings as the road's own commit filed them.
    if (moved && !refileRoadGradings(road))
        KVON_LOG(Log::Warning, L"The gradings of the road through tunnel " << tunnel->guid() << L" were not refiled");
    return tunnel;
}

} // namespace

void noteStructureRegion(const Database* db, const BBox2d& extent, std::map<short, std::vector<BBox2d>>& regions)
{
    if (!db || !extent.isValid())
        return;
    // The parts reach beyond the structure's centreline by up to its footings.
    const BBox2d box(Vec2d(extent.min.x - 25.0, extent.min.y - 25.0), Vec2d(extent.max.x + 25.0, extent.max.y + 25.0));
    std::vector<ClassType> types;
    Bridge::GetComponentClassTypes(types, false);
    types.push_back(Tunnel::ClassTypeNumber);
    types.push_back(Tunnel::ComponentClassTypeNumber);
    for (const ClassType type : types)
        for (const ClassID cls : db->GetClassIDs(type))
            regions[static_cast<short>(cls)].push_back(box);
}

int RegenerateRoadBridges(const std::shared_ptr<ModelCore::IRoadModel>& road,
                          std::map<short, std::vector<BBox2d>>* regions)
{
    Database* db = road ? ModelCore::CacheManager::DatabaseFromContext(road->context()) : nullptr;
    ModelCore::RoadStructureList structures;
    if (!db || db->IsReadOnly() || !road->getStructures(structures, true))
        return 0;
    auto* cache = ModelCore::CacheManager::Instance();
    const auto note = [&](const std::shared_ptr<ModelCore::IBridgeModel>& bridge) {
        if (regions && bridge)
            noteStructureRegion(db, bridge->extent(), *regions);
    };
    int count = 0;
    for (const ModelCore::RoadStructure& structure : structures) {
        cache->removeFeatureFromCache(road->context(), structure.id);
        const auto bridge = cache->getFeatureAs<ModelCore::IBridgeModel>(road->context(), structure.id);
        if (!bridge || bridge->settings().hold)
            continue;
        note(bridge);
        StartStateInfo state;
        const auto laid = updateBridgeGeometryAndSave(road, bridge, bridge->startStation(), bridge->endStation(), state);
        if (!laid) {
            KVON_LOG(Log::Warning, L"The bridge " << bridge->guid() << L" could not follow its road");
            continue;
        }
        note(laid);
        ++count;
    }
    return count;
}

std::shared_ptr<ModelCore::ITunnelModel> createTunnelAndSave(const std::shared_ptr<ModelCore::IRoadModel>& road,
                                                             double startStation, double endStation,
                                                             StartStateInfo& /*start*/, const TunnelSection& section)
{
    // No name of its own: it is shown as "Tunnel <id>" until it is given one.
    return tunnelWithSegments(structureSave<ModelCore::ITunnelModel>(road, Tunnel::ClassTypeNumber, ClassFeatureID(),
                                                                     startStation, endStation, nullptr),
                              startStation, endStation, true, section);
}

std::shared_ptr<ModelCore::ITunnelModel> updateTunnelGeometryAndSave(
    const std::shared_ptr<ModelCore::IRoadModel>& road, const std::shared_ptr<ModelCore::ITunnelModel>& tunnel,
    double startStation, double endStation, StartStateInfo& /*start*/)
{
    if (!tunnel)
        return nullptr;
    const double lo = std::min(startStation, endStation), hi = std::max(startStation, endStation);
    const bool moved = lo != tunnel->startStation() || hi != tunnel->endStation();
    return tunnelWithSegments(structureSave<ModelCore::ITunnelModel>(road, Tunnel::ClassTypeNumber, tunnel->id(),
                                                                     startStation, endStation, nullptr),
                              startStation, endStation, moved);
}

std::shared_ptr<ModelCore::IBridgeModel> updateBridges(const ModelCore::IBridgeModel* bridge,
                                                       const ModelCore::IBridgeModelComponent* /*abutment*/)
{
    if (!bridge)
        return nullptr;
    // The abutment's new values are in its row: the bridge lays its parts
    // out from the rows, so it is read anew first.
    auto* cache = ModelCore::CacheManager::Instance();
    const int64_t context = bridge->context();
    const ClassFeatureID id = bridge->id();
    cache->removeFeatureFromCache(context, id);
    const auto fresh = cache->getFeatureAs<ModelCore::IBridgeModel>(context, id);
    if (!fresh)
        return nullptr;
    fresh->updateKeepingLayout();
    fresh->regenerate();
    cache->removeFeatureFromCache(context, id);
    return cache->getFeatureAs<ModelCore::IBridgeModel>(context, id);
}

} // namespace kvon::LogicLayer::UpdateManager
