#include "RoadUtils.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IProfileGeomManip.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_ModelCore/VerticalCurveProperties.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

#include <QString>

#include <algorithm>
#include <limits>
#include <set>
#include <cmath>

namespace kvon::WaterCore::RoadUtils {

namespace {

// The kinds of a record: a crest with its high point, a crest without one,
// a sag with its low point, a sag without one.
enum RoadCurveKind { CrestHigh = 0, CrestOnly = 1, SagLow = 2, SagOnly = 3 };

struct RoadKeyPoint {
    RoadCurveKind kind;
    Vec2d point; // station, elevation
};

// A PVI without a curve turns where its grades change sign; an end of the
// road turns where the grade leaves it (water runs off a high end, gathers
// at a low one).
RoadCurveKind roadBareKind(double gradeIn, double gradeOut, bool first, bool last)
{
    if (first)
        return gradeOut < 0.0 ? CrestHigh : SagLow;
    if (last)
        return gradeIn > 0.0 ? CrestHigh : SagLow;
    const bool turns = std::abs(gradeIn - gradeOut) > 1e-3 && !(gradeIn > 0.0 && gradeOut > 0.0)
                       && !(gradeIn < 0.0 && gradeOut < 0.0);
    const bool crest = gradeOut < gradeIn;
    if (!turns)
        return crest ? CrestOnly : SagOnly;
    return crest ? CrestHigh : SagLow;
}

std::vector<RoadKeyPoint> roadKeyPoints(const std::vector<ModelCore::VerticalCurveProperties>& records)
{
    std::vector<RoadKeyPoint> points;
    for (size_t i = 0; i < records.size(); ++i) {
        const ModelCore::VerticalCurveProperties& r = records[i];
        if (r.length > 0.0) {
            if (r.hasHighLowPoint)
                points.push_back({r.crest ? CrestHigh : SagLow, Vec2d(r.highLowStation, r.highLowElevation)});
            else
                points.push_back({r.crest ? CrestOnly : SagOnly, Vec2d(r.pviStation, r.pviElevation)});
        } else {
            points.push_back({roadBareKind(r.gradeIn, r.gradeOut, i == 0, i + 1 == records.size()),
                              Vec2d(r.pviStation, r.pviElevation)});
        }
    }
    return points;
}

// Every point is decided by the one after it, the last by the one before.
void roadRelabel(std::vector<RoadLocation>& list, size_t first)
{
    if (list.size() - first >= 2)
        for (size_t i = first; i + 1 < list.size(); ++i) {
            RoadLocation& e = list[i];
            RoadLocation& n = list[i + 1];
            e.first = n.second.y >= e.second.y ? LowPoint : HighPoint;
            if (e.first == LowPoint && i == first)
                e.first = StartLowPoint;
            n.first = e.second.y >= n.second.y ? LowPoint : HighPoint;
        }
    if (list.size() > first && list.back().first == LowPoint)
        list.back().first = EndLowPoint;
}

bool roadHasCurb(const StreetStyle::Bucket& bucket)
{
    return std::any_of(bucket.tracks.begin(), bucket.tracks.end(),
                       [](const StreetStyle::Track& track) { return track.classification == L"Curb"; });
}

// A component is a curb when it is named so or places a curb definition
// ("ComponentDefinition/Curb & Gutter").
bool componentIsCurb(const vrex::api::ComponentModel::Reference& reference)
{
    return reference.name == "Curb" || reference.definitionId.find(L"Curb") != std::wstring::npos;
}

// The curb bits of a street style or of a component road's assembly (its
// style id or instanced text); 0 for any other style.
int roadCurbBits(const StyleManager& styles, const std::wstring& name)
{
    const StyleCache& cache = styles.styleCache();
    if (const auto* street = dynamic_cast<const StreetStyle*>(cache.getStyle(name, StreetStyle::GetType(), false))) {
        const bool left = roadHasCurb(street->buckets[0]);
        const bool right = street->isSymmetric ? left : roadHasCurb(street->buckets[2]);
        return (left ? CurbLeft : 0) | (right ? CurbRight : 0);
    }
    std::unique_ptr<ComponentModel::AssemblyStyle> instanced;
    const ComponentModel::AssemblyStyle* assembly = nullptr;
    if (StyleCache::IsInstancedStyle(name)) {
        instanced = ComponentModel::AssemblyStyle::AssemblyStyleFromInstancedStyle(name);
        assembly = instanced.get();
    } else {
        assembly = dynamic_cast<const ComponentModel::AssemblyStyle*>(
            cache.getStyle(name, ComponentModel::AssemblyStyle::GetType(), false));
    }
    int bits = 0;
    if (assembly)
        for (const auto& reference : assembly->assembly().references())
            if (componentIsCurb(reference))
                bits |= reference.left ? CurbLeft : CurbRight;
    return bits;
}

} // namespace

std::vector<RoadZone> GetZoneInfo(const Database*, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                  const StyleManager* styles, const std::wstring& roadStyleName)
{
    std::vector<RoadZone> zones;
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!reader || !styles)
        return zones;
    const std::wstring& property = CityFeature::_ManualStyle();
    const int roadBits = roadCurbBits(*styles, roadStyleName);
    const auto add = [&](double start, double end, const std::wstring& style) {
        if ((end - start) * (end - start) <= 1e-4)
            return;
        const int bits = style == roadStyleName ? roadBits : roadCurbBits(*styles, style);
        zones.emplace_back(start, end, bits ? CurbZone : NoCurbZone, bits);
    };
    const int64_t count = reader->zoneCount(property);
    if (count <= 0) {
        // A road without style transitions is one zone of its own style.
        const auto alignment = road->horizontalGeometry();
        if (alignment)
            add(alignment->getStartStation(), alignment->getEndStation(), roadStyleName);
    }
    for (int64_t i = 0; i < count; ++i) {
        double start = 0.0, end = 0.0;
        if (!reader->zoneStationRange(property, i, start, end))
            continue;
        Dom value;
        const bool own = reader->zoneValue(property, i, value) && value.isString() && !value.asString().empty();
        add(start, end, own ? QString::fromStdString(value.asString()).toStdWString() : roadStyleName);
    }
    ModelCore::RoadStructureList structures;
    std::vector<std::pair<double, double>> bridges;
    if (!zones.empty() && road->getStructures(structures, true))
        for (const ModelCore::RoadStructure& s : structures)
            bridges.emplace_back(s.startStation, s.endStation);
    std::sort(bridges.begin(), bridges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    AddBridgeZonesIntoZoneInfo(bridges, zones);
    return zones;
}

void AddBridgeZonesIntoZoneInfo(const std::vector<std::pair<double, double>>& bridges, std::vector<RoadZone>& zones)
{
    for (const auto& [bs, be] : bridges) {
        if (!(be > bs))
            continue;
        std::vector<RoadZone> cut;
        for (const RoadZone& zone : zones) {
            const auto [zs, ze, type, bits] = zone;
            const double from = std::max(zs, bs), to = std::min(ze, be);
            if (!(to - from > 1e-3)) {
                cut.push_back(zone);
                continue;
            }
            if (from - zs > 1e-3)
                cut.emplace_back(zs, from, type, bits);
            const bool whole = from - zs <= 1e-3 && ze - to <= 1e-3;
            cut.emplace_back(from, to, BridgeZone, whole ? bits : 0);
            if (ze - to > 1e-3)
                cut.emplace_back(to, ze, type, bits);
        }
        zones = std::move(cut);
    }
    std::stable_sort(zones.begin(), zones.end(),
                     [](const RoadZone& a, const RoadZone& b) { return std::get<0>(a) < std::get<0>(b); });
}

bool getRoadWidthSolver(const Database* db, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                        std::shared_ptr<RoadWidthSolver>& solver, std::wstring& roadStyleName, bool)
{
    if (!db || !road)
        return false;
    const std::shared_ptr<RoadData> data = RoadDataFactory::instance()->createRoadData(db, road->id());
    if (!data || !data->widthSolver())
        return false;
    solver = data->widthSolver();
    const auto style = road->getStyleProvider();
    roadStyleName = style ? style->getStyleName() : std::wstring();
    return true;
}

void getHighLowPointsFromVerticalCurveData(double fromStation, double toStation,
                                           const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                           const std::vector<ModelCore::VerticalCurveProperties>& records,
                                           std::vector<RoadLocation>& locations)
{
    if (records.empty())
        return;
    const std::vector<RoadKeyPoint> keys = roadKeyPoints(records);
    const bool whole = std::isinf(fromStation) && fromStation < 0.0 && std::isinf(toStation) && toStation > 0.0;
    const size_t first = locations.size();
    if (whole) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const RoadKeyPoint& k = keys[i];
            if (k.kind == CrestHigh)
                locations.emplace_back(HighPoint, k.point);
            else if (k.kind == SagLow)
                locations.emplace_back(
                    locations.size() == first ? StartLowPoint : (i + 1 == keys.size() ? EndLowPoint : LowPoint),
                    k.point);
        }
        roadRelabel(locations, first);
        return;
    }

    // A stretch: its turning points, with the stretch's ends where the road
    // reaches them.
    const double roadStart = keys.front().point.x, roadEnd = keys.back().point.x;
    const double from = std::max(fromStation, roadStart), to = std::min(toStation, roadEnd);
    if (!(from <= to))
        return;
    const std::shared_ptr<ModelCore::IProfileGeomManip> profile = road ? road->getProfileManip() : nullptr;
    const auto elevationAt = [&](double station) {
        double z = 0.0;
        if (profile && profile->getElevationAtStationEx(station, z))
            return z;
        // Between the PVIs, linearly, when the profile does not answer.
        for (size_t i = 0; i + 1 < records.size(); ++i) {
            const double s0 = records[i].pviStation, s1 = records[i + 1].pviStation;
            if (station >= s0 && station <= s1 && s1 > s0)
                return records[i].pviElevation
                       + (records[i + 1].pviElevation - records[i].pviElevation) * (station - s0) / (s1 - s0);
        }
        return station <= roadStart ? records.front().pviElevation : records.back().pviElevation;
    };
    locations.emplace_back(LowPoint, Vec2d(from, elevationAt(from)));
    for (const RoadKeyPoint& k : keys)
        if ((k.kind == CrestHigh || k.kind == SagLow) && k.point.x > from + 1e-3 && k.point.x < to - 1e-3)
            locations.emplace_back(k.kind == CrestHigh ? HighPoint : LowPoint, k.point);
    if (to > from + 1e-3)
        locations.emplace_back(LowPoint, Vec2d(to, elevationAt(to)));
    roadRelabel(locations, first);
}

bool getHighAndLowPointsFromConstrainedRoad(double fromStation, double toStation,
                                            const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                            std::vector<RoadLocation>& locations)
{
    if (!road)
        return false;
    const std::shared_ptr<ModelCore::IProfileGeomManip> profile = road->getProfileManip();
    if (profile && profile->hasProfile()) {
        std::vector<ModelCore::VerticalCurveProperties> records(profile->getPVICount());
        bool filled = !records.empty();
        for (unsigned i = 0; filled && i < records.size(); ++i)
            filled = profile->getPVIProperties(static_cast<int>(i), records[i], false);
        if (filled)
            getHighLowPointsFromVerticalCurveData(fromStation, toStation, road, records, locations);
    }
    return !locations.empty();
}

std::vector<LocatedRoadLocation> getHighLowPtsFromRoadsInsideBBox(const Database* db, const LocalCSTransforms* cs,
                                                                  const BBox2d& box, bool clip)
{
    std::vector<LocatedRoadLocation> found;
    if (!db || !cs || box.min.x > box.max.x || box.min.y > box.max.y)
        return found;
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    int64_t context = services ? services->modelContext() : 0;
    if (context == 0)
        context = ModelCore::CacheManager::GenerateContext(db);
    if (context == 0)
        return found;
    // The design roads through the box, each once, by their definition.
    std::set<std::wstring> definitions;
    const fdo::Expression fromDefinitions = fdo::Expression::And(
        CityObject::CreateFilterByParentTable(ConstrainedDefinition::DbTableName()),
        fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), box));
    for (const ClassID roadClass : db->GetClassIDs(ClassType_Road)) {
        CityObject rows(db, roadClass);
        if (!rows.isValid() || !rows.querySequential(fromDefinitions))
            continue;
        while (rows.readNext())
            if (const std::wstring guid = rows.getParentGuid(); !guid.empty())
                definitions.insert(guid);
        rows.endQuery();
    }
    ConstrainedDefinition definition(db);
    for (const std::wstring& guid : definitions) {
        if (!definition.isValid() || !definition.querySequential(DatabaseTable::CreateFilterByGuid(guid))
            || !definition.readNext())
            continue;
        const ClassFeatureID id = definition.getClassFeatureID();
        definition.endQuery();
        const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, id);
        const auto alignment = road ? road->horizontalGeometry() : nullptr;
        std::vector<RoadLocation> locations;
        if (!alignment
            || !getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                       std::numeric_limits<double>::infinity(), road, locations))
            continue;
        for (const auto& [type, stationElevation] : locations) {
            Vec3d at;
            if (!alignment->getPointAtStation(stationElevation.x, at))
                continue;
            if (clip && (at.x < box.min.x || at.x > box.max.x || at.y < box.min.y || at.y > box.max.y))
                continue;
            at.z = stationElevation.y;
            found.emplace_back(at, type, stationElevation);
        }
    }
    return found;
}

bool isPointInBridgeRegion(const Database* db, const Vec3d& point,
                           const std::shared_ptr<const ModelCore::IRoadModel>& road, const LocalCSTransforms*)
{
    const auto alignment = road ? road->horizontalGeometry() : nullptr;
    if (!db || ModelCore::CacheManager::GenerateContext(db) == 0 || !alignment)
        return false;
    double station = 0.0;
    // Our alignments answer in model coordinates: the caller's frame is not needed.
    if (!alignment->getStationAtPoint(point, station, true))
        return false;
    ModelCore::RoadStructureList bridges;
    if (!road->getStructures(bridges, true))
        return false;
    return std::any_of(bridges.begin(), bridges.end(), [station](const ModelCore::RoadStructure& bridge) {
        const double from = std::min(bridge.startStation, bridge.endStation);
        const double to = std::max(bridge.startStation, bridge.endStation);
        return station > from && station < to;
    });
}

} // namespace kvon::WaterCore::RoadUtils
