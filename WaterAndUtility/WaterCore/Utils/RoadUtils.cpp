/*
 * Reads design roads for drainage work: where curbs and bridges run along a road, where its
 * profile turns high or low, and how it slopes at given points. Stations along the alignment tie
 * these answers together. Zones come from the style transitions and are then split by the bridges.
 * High and low points start as one key point per PVI record, and a last pass relabels them by
 * comparing neighbouring elevations. The box queries find roads through their table rows, load
 * them through the model cache and then run the per-road functions on each one.
 */
#include "RoadUtils.h"

#include <Oriv_CoreAPI/CoreModel.h>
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
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_Platform/Log.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/ComponentRoad/SuperelevatedSections.h>
#include <WaterAndUtility/WaterCore/DrainageGeometry/DrainageGeometryUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/KeyPositions.h>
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

// The turning point, or for CrestOnly and SagOnly the PVI itself. Those two kinds never become
// locations, but their stations still count when the first and last key points are taken as the
// ends of the road.
struct RoadKeyPoint {
    RoadCurveKind kind;
    Vec2d point; // station, elevation
};

// A PVI without a curve turns where its grades change sign; an end of the
// road turns where the grade leaves it (water runs off a high end, gathers
// at a low one).
RoadCurveKind roadBareKind(double gradeIn, double gradeOut, bool first, bool last)
{
    // The first end is tested before the last, so a road with a single record is judged by its
    // outgoing grade. A level grade at either end counts as a low point.
    if (first)
        return gradeOut < 0.0 ? CrestHigh : SagLow;
    if (last)
        return gradeIn > 0.0 ? CrestHigh : SagLow;
    // A grade of zero on one side still counts as a turn: -0.02 into 0 gives SagLow. Grades 0.03
    // into 0.01 both climb, so the PVI is only CrestOnly, while 0.02 into -0.01 is CrestHigh.
    // Grades within 0.001 of each other never turn.
    const bool turns = std::abs(gradeIn - gradeOut) > 1e-3 && !(gradeIn > 0.0 && gradeOut > 0.0)
                       && !(gradeIn < 0.0 && gradeOut < 0.0);
    const bool crest = gradeOut < gradeIn;
    if (!turns)
        return crest ? CrestOnly : SagOnly;
    return crest ? CrestHigh : SagLow;
}

// Gives exactly one key point per record, in the same order. The callers rely on this when they
// take the first and last key points as the road's ends.
std::vector<RoadKeyPoint> roadKeyPoints(const std::vector<ModelCore::VerticalCurveProperties>& records)
{
    std::vector<RoadKeyPoint> points;
    for (size_t i = 0; i < records.size(); ++i) {
        const ModelCore::VerticalCurveProperties& r = records[i];
        // With a curve the turning point lies on the curve, at its own station, and not at the
        // PVI. A record of zero length has no curve and is judged from its grades alone.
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
    // `first` is where the current call began to append, so entries from earlier calls are neither
    // read nor changed. It must not exceed the list's size, because the subtraction is unsigned.
    if (list.size() - first >= 2)
        for (size_t i = first; i + 1 < list.size(); ++i) {
            RoadLocation& e = list[i];
            RoadLocation& n = list[i + 1];
            // Elevations 10, 12, 9 become StartLowPoint, HighPoint, EndLowPoint. Equal neighbours
            // both count as low. The kinds set before this pass survive only when the list has a
            // single new point.
            e.first = n.second.y >= e.second.y ? LowPoint : HighPoint;
            if (e.first == LowPoint && i == first)
                e.first = StartLowPoint;
            // This label is provisional: the next round overwrites it once the point after `n` is
            // known. It stays only for the last point, which has no successor.
            n.first = e.second.y >= n.second.y ? LowPoint : HighPoint;
        }
    // Runs after the loop because the last label is final only then. A lone point already marked
    // StartLowPoint keeps that mark, while a lone LowPoint becomes EndLowPoint.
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
    // The name is tried as a street style first. If that lookup gives nothing, it is read as an
    // assembly, either built from the instanced text or fetched from the cache.
    const StyleCache& cache = styles.styleCache();
    if (const auto* street = dynamic_cast<const StreetStyle*>(cache.getStyle(name, StreetStyle::GetType(), false))) {
        const bool left = roadHasCurb(street->sideBucket(true));
        const bool right = roadHasCurb(street->sideBucket(false));
        return (left ? CurbLeft : 0) | (right ? CurbRight : 0);
    }
    // Owns an assembly built from instanced text until the loop over its references has ended.
    // `assembly` is only a view, into this object or into the cache.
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

// Returns the zones ordered by start station, each with its type and curb bits. The list is empty
// when the road, its zone reader or the style manager is missing.
std::vector<RoadZone> GetZoneInfo(const Database*, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                  const StyleManager* styles, const std::wstring& roadStyleName)
{
    std::vector<RoadZone> zones;
    const auto reader = road ? road->zoneReader() : nullptr;
    if (!reader || !styles)
        return zones;
    const std::wstring& property = CityFeature::_ManualStyle();
    // Worked out once, since zones without a style of their own fall back to the road's style and
    // would otherwise repeat the lookup.
    const int roadBits = roadCurbBits(*styles, roadStyleName);
    const auto add = [&](double start, double end, const std::wstring& style) {
        // The length is squared, so the limit is 0.01 of a station unit in either direction: a
        // zone from 10 to 10.005 is dropped, one from 10 to 10.02 is kept.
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
        // A zone whose value is missing, not a string or empty takes the road's own style. It
        // still becomes a zone, so its stretch is not lost from the list.
        const bool own = reader->zoneValue(property, i, value) && value.isString() && !value.asString().empty();
        add(start, end, own ? QString::fromStdString(value.asString()).toStdWString() : roadStyleName);
    }
    // Must come after all style zones are in the list, because bridges are cut out of existing
    // zones and never added on their own.
    AddRoadBridgeZones(*road, zones);
    return zones;
}

void AddRoadBridgeZones(const ModelCore::IRoadModel& road, std::vector<RoadZone>& zones)
{
    ModelCore::RoadStructureList structures;
    std::vector<std::pair<double, double>> bridges;
    // With no zones there is nothing to cut, so the structures are not even requested.
    if (!zones.empty() && road.getStructures(structures, true))
        for (const ModelCore::RoadStructure& s : structures)
            bridges.emplace_back(s.startStation, s.endStation);
    if (bridges.empty())
        return;
    std::sort(bridges.begin(), bridges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    AddBridgeZonesIntoZoneInfo(bridges, zones);
}

// Splits each zone where a bridge overlaps it. A zone 0 to 100 with a bridge from 40 to 60 becomes
// 0 to 40 as before, 40 to 60 as BridgeZone, and 60 to 100 as before. Parts of a bridge that lie
// outside all zones leave no trace.
void AddBridgeZonesIntoZoneInfo(const std::vector<std::pair<double, double>>& bridges, std::vector<RoadZone>& zones)
{
    for (const auto& [bs, be] : bridges) {
        // Written as a negated comparison so that a NaN station is skipped too, along with empty
        // and reversed ranges.
        if (!(be > bs))
            continue;
        std::vector<RoadZone> cut;
        for (const RoadZone& zone : zones) {
            const auto [zs, ze, type, bits] = zone;
            const double from = std::max(zs, bs), to = std::min(ze, be);
            // An overlap of 0.001 or less is treated as mere contact, so a zone that ends where a
            // bridge begins stays in one piece.
            if (!(to - from > 1e-3)) {
                cut.push_back(zone);
                continue;
            }
            if (from - zs > 1e-3)
                cut.emplace_back(zs, from, type, bits);
            // The curb bits survive only when the bridge covers the zone from end to end, within
            // 0.001. A bridge over part of a zone gets bits of 0, while the pieces beside it keep
            // the old ones.
            const bool whole = from - zs <= 1e-3 && ze - to <= 1e-3;
            cut.emplace_back(from, to, BridgeZone, whole ? bits : 0);
            if (ze - to > 1e-3)
                cut.emplace_back(to, ze, type, bits);
        }
        // The next bridge then works on the pieces already cut, so several bridges can split the
        // same zone.
        zones = std::move(cut);
    }
    std::stable_sort(zones.begin(), zones.end(),
                     [](const RoadZone& a, const RoadZone& b) { return std::get<0>(a) < std::get<0>(b); });
}

bool getRoadWidth(const StreetStyle* style, double& backward, double& forward)
{
    if (!style)
        return false;
    const auto& tracks = style->buckets[2].tracks;
    double lane = 0.0;
    bool found = false;
    // Looks for a Roadway track directly followed by a Curb or Curb Top. If there are several, the
    // last one sets the lane width. The bound `i + 1` also keeps an empty or single-track bucket
    // out of the loop.
    for (size_t i = 0; i + 1 < tracks.size(); ++i)
        if (tracks[i].classification == L"Roadway"
            && (tracks[i + 1].classification == L"Curb" || tracks[i + 1].classification == L"Curb Top")) {
            lane = tracks[i].width;
            found = true;
        }
    // The one lane width is multiplied by the lane counts: a width of 3.5 with 1 lane backward and
    // 2 forward gives 3.5 and 7.0. Without a match both outputs are set to 0 and the result is
    // false; with a null style they are left untouched.
    backward = style->countBackward * lane;
    forward = style->countForward * lane;
    return found;
}

// On failure neither output is written. On success the style name may still be empty, when the
// road has no style provider.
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

// Appends to `locations` and never clears it. An infinite range on both sides selects the whole
// road, which gives turning points only; any other range also gets a location at each of its ends.
void getHighLowPointsFromVerticalCurveData(double fromStation, double toStation,
                                           const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                           const std::vector<ModelCore::VerticalCurveProperties>& records,
                                           std::vector<RoadLocation>& locations)
{
    if (records.empty())
        return;
    const std::vector<RoadKeyPoint> keys = roadKeyPoints(records);
    // Both sides must be infinite. A range open on one side goes the way of a stretch and is
    // clipped to the road's end there.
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
    // Rejects a stretch that lies wholly before or after the road, and a NaN station as well,
    // since any comparison with NaN is false.
    if (!(from <= to))
        return;
    const std::shared_ptr<ModelCore::IProfileGeomManip> profile = road ? road->getProfileManip() : nullptr;
    const auto elevationAt = [&](double station) {
        double z = 0.0;
        if (profile && profile->getElevationAtStationEx(station, z))
            return z;
        // Between the PVIs, linearly, when the profile does not answer.
        for (size_t i = 0; i + 1 < records.size(); ++i) {
            // With PVIs at station 100, elevation 20, and station 200, elevation 25, station 140
            // gives 20 + 5 * 40 / 100 = 22. The test `s1 > s0` prevents a division by zero where
            // two PVIs share a station.
            const double s0 = records[i].pviStation, s1 = records[i + 1].pviStation;
            if (station >= s0 && station <= s1 && s1 > s0)
                return records[i].pviElevation
                       + (records[i + 1].pviElevation - records[i].pviElevation) * (station - s0) / (s1 - s0);
        }
        return station <= roadStart ? records.front().pviElevation : records.back().pviElevation;
    };
    // LowPoint is a placeholder for both ends; roadRelabel decides their real kind from the
    // neighbouring elevations.
    locations.emplace_back(LowPoint, Vec2d(from, elevationAt(from)));
    // Turning points within 0.001 of an end are left out, because the end's own location already
    // stands there and a near duplicate would upset the comparison of neighbours.
    for (const RoadKeyPoint& k : keys)
        if ((k.kind == CrestHigh || k.kind == SagLow) && k.point.x > from + 1e-3 && k.point.x < to - 1e-3)
            locations.emplace_back(k.kind == CrestHigh ? HighPoint : LowPoint, k.point);
    // A stretch no longer than 0.001 gets one location instead of two, and roadRelabel then turns
    // it into EndLowPoint.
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
        // The loop stops at the first PVI that cannot be read, and then nothing is added: a gap in
        // the records would make wrong neighbours of the PVIs around it.
        for (unsigned i = 0; filled && i < records.size(); ++i)
            filled = profile->getPVIProperties(static_cast<int>(i), records[i], false);
        if (filled)
            getHighLowPointsFromVerticalCurveData(fromStation, toStation, road, records, locations);
    }
    // Tells whether the list holds anything at all, including what was in it before the call, so a
    // caller who wants to know about this road must pass an empty list.
    return !locations.empty();
}

namespace {

// The design roads whose rows meet `box` (model coordinates), each once,
// by their definition.
std::vector<std::shared_ptr<const ModelCore::IRoadModel>> roadsThroughBox(const Database* db, int64_t context,
                                                                           const BBox2d& box)
{
    std::vector<std::shared_ptr<const ModelCore::IRoadModel>> roads;
    // Several rows can share one definition. The set keeps each guid once and also fixes the order
    // of the returned roads, which decides ties in getSlopeInfosFromRoads.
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
        // Ends the query before the next round, since the same `definition` object is queried
        // again for each guid.
        definition.endQuery();
        if (auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(context, id))
            roads.push_back(std::move(road));
    }
    return roads;
}

// The model-core service's feature-cache context, else the database's own.
int64_t roadQueryContext(const Database* db)
{
    // A context of 0 stands for none, both here and in the callers, which give up with an empty
    // result when they receive it.
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const int64_t context = services ? services->modelContext() : 0;
    return context != 0 ? context : ModelCore::CacheManager::GenerateContext(db);
}

} // namespace

std::vector<LocatedRoadLocation> getHighLowPtsFromRoadsInsideBBox(const Database* db, const LocalCSTransforms* cs,
                                                                  const BBox2d& box, bool clip)
{
    std::vector<LocatedRoadLocation> found;
    if (!db || !cs || box.min.x > box.max.x || box.min.y > box.max.y)
        return found;
    const int64_t context = roadQueryContext(db);
    if (context == 0)
        return found;
    for (const auto& road : roadsThroughBox(db, context, box)) {
        const auto alignment = road ? road->horizontalGeometry() : nullptr;
        std::vector<RoadLocation> locations;
        // The two infinities select the whole-road branch, so no artificial locations at stretch
        // ends appear. `locations` is new for each road, which makes the returned bool speak for
        // this road alone.
        if (!alignment
            || !getHighAndLowPointsFromConstrainedRoad(-std::numeric_limits<double>::infinity(),
                                                       std::numeric_limits<double>::infinity(), road, locations))
            continue;
        for (const auto& [type, stationElevation] : locations) {
            Vec3d at;
            if (!alignment->getPointAtStation(stationElevation.x, at))
                continue;
            // A road is found because its rows meet the box, yet its points may lie far outside
            // it. Without `clip` those points are returned too.
            if (clip && (at.x < box.min.x || at.x > box.max.x || at.y < box.min.y || at.y > box.max.y))
                continue;
            // The alignment supplies the plan position; the height is replaced by the elevation
            // from the profile.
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
        // The stations are put in order first, so a structure stored from high to low still
        // matches. Both ends are exclusive: a point exactly at the start or end of a bridge is not
        // on it.
        const double from = std::min(bridge.startStation, bridge.endStation);
        const double to = std::max(bridge.startStation, bridge.endStation);
        return station > from && station < to;
    });
}

namespace {

namespace cm = vrex::api::ComponentModel;

// The top face that holds the offset, null when none does.
const cm::Segment* rsFaceAt(const cm::AssemblyCrossSection& section, const std::vector<cm::Segment>& left,
                            const std::vector<cm::Segment>& right, double offset)
{
    // Negative offsets search the left faces, zero and positive ones the right. Face ends are
    // inclusive, so at a shared joint the first face in the list wins. The index check here lets
    // rsCrossDir use `parts` without checking again.
    for (const cm::Segment& face : offset < 0.0 ? left : right)
        if (face.componentIndex >= 0 && static_cast<size_t>(face.componentIndex) < section.parts.size()
            && std::min(face.start.first, face.end.first) <= offset
            && offset <= std::max(face.start.first, face.end.first))
            return &face;
    return nullptr;
}

// A component's rise outwards at a face of it: a parameter named for a
// slope (names matched ignoring case), else the face's own rise. Our
// definitions state their fall in expressions, whose sign a parameter's
// name does not tell (a lane's crossfall falls, a sidewalk's rises).
double rsComponentSlope(const cm::CrossSectionPart& part, const cm::Segment& face)
{
    for (const auto& [name, value] : part.parameters)
        if (QString::fromStdString(name).contains(QLatin1String("Slope"), Qt::CaseInsensitive))
            return value;
    // A face from (0, 0) to (3.5, -0.07) gives -0.07 / 3.5 = -0.02. A vertical face has no run and
    // counts as level.
    const double run = std::fabs(face.end.first - face.start.first);
    return run > 1e-9 ? (face.end.second - face.start.second) / run : 0.0;
}

// The cross direction of getCrossDirFromRoad; `offRoad` tells that no
// component of a component road lies under the offset (level then).
Vec2d rsCrossDir(const std::shared_ptr<const ModelCore::IRoadModel>& road, double station, double offset, bool& offRoad)
{
    offRoad = false;
    const Vec2d level{1.0, 0.0};
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const StyleManager* styles = services ? services->stylePreviewManager() : nullptr;
    if (!road || !road->isComponentRoad() || !styles)
        return level;
    const Database* db = services->activeDatabase();
    if (!db && services->activeModel())
        db = services->activeModel()->Db();
    const auto sections = SuperelevatedSectionSource::forRoad(*road, *styles, db);
    cm::AssemblyCrossSection section;
    std::vector<cm::Segment> left, right;
    // Missing sections, a failed cut or an invalid section all give level with `offRoad` still
    // false, so callers treat the point as usable with no crossfall.
    if (!sections || !sections->sectionAt(station, section) || !section.valid()
        || !section.getFacesAboveGround(left, right))
        return level;
    // A joint where the two components fall away from each other (a crown)
    // or towards each other has no one fall across.
    const cm::Segment *before = rsFaceAt(section, left, right, offset - 0.001), *after = rsFaceAt(section, left, right, offset + 0.001);
    if (before && after) {
        const cm::CrossSectionPart &first = section.parts[before->componentIndex],
                                   &second = section.parts[after->componentIndex];
        // The two tests cancel out when one plane runs through the joint. A crown has -0.02 on
        // both sides: the flips differ but the signs agree, so it is level. With 0.02 on one side
        // and -0.02 on the other, both differ and the slope stands.
        if ((first.flipped != second.flipped)
            != ((rsComponentSlope(second, *after) > 0.0) != (rsComponentSlope(first, *before) > 0.0)))
            return level;
    }
    const cm::Segment* at = rsFaceAt(section, left, right, offset);
    if (!at) {
        offRoad = true;
        return level;
    }
    const cm::CrossSectionPart& part = section.parts[at->componentIndex];
    // A component across the centre line lies on both sides of it.
    if (part.min[0] < -1e-6 && part.max[0] > 1e-6)
        return level;
    const double slope = rsComponentSlope(part, *at);
    // The slope is measured outwards, so its sign is turned on one side to make both sides refer
    // to the same cross direction: -0.02 gives -0.02 on a flipped component and 0.02 on one that
    // is not.
    return {1.0, part.flipped ? slope : -slope};
}

} // namespace

Vec2d getCrossDirFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road, double station, double offset)
{
    bool offRoad = false;
    const Vec2d direction = rsCrossDir(road, station, offset, offRoad);
    if (offRoad)
        KVON_LOG(Log::Warning, "This offset point is NOT on any component of road");
    return direction;
}

// Appends one entry per point, in order, even where nothing was found. getSlopeInfosFromRoads
// compares roads by index and depends on this.
bool getRoadSlopeInfo(const std::shared_ptr<const ModelCore::IRoadModel>& road, const std::vector<Vec3d>& points,
                      std::vector<SlopeInfo>& slopes)
{
    using WaterModelAPI::DrainageDesignUtils::MathUtils::GM_GetAzm;
    const auto alignment = road ? road->horizontalGeometry() : nullptr;
    if (!alignment || points.empty())
        return false;
    constexpr double degrees = 57.29577951308232;
    // Counter-clockwise from east, [0, 360).
    const auto angle = [](const Vec2d& direction) {
        // Turns an azimuth in radians, clockwise from north, into the usual angle: east, at 90
        // degrees, becomes 0, and south, at 180, becomes -90 and then 270.
        const double a = 90.0 - GM_GetAzm(direction) * degrees;
        return a < 0.0 ? a + 360.0 : a;
    };
    for (const Vec3d& point : points) {
        ModelCore::HorizLocation foot;
        Vec3d at;
        Vec2d cross, grade{0.0, 0.0};
        bool curve = false;
        if (!alignment->getGeomDataNearPoint(point, foot)
            || !WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils::locationAtStation(*road, foot.station, at,
                                                                                        cross, curve, grade)
            || grade.x * grade.x <= 0.0) {
            slopes.emplace_back(false, 0.0, 0.0, 0.0, 0.0, 0.0);
            continue;
        }
        const double d = angle({foot.direction.x, foot.direction.y});
        const double longitudinal = grade.x * grade.x > 1e-8 ? grade.y / grade.x : 0.0;
        // The bearing from the foot to the point, relative to the road's direction. For a road
        // heading east, a point to the north gives 90 and one to the south 270.
        double side = angle({point.x - foot.point.x, point.y - foot.point.y}) - d;
        if (side < 0.0)
            side += 360.0;
        const double distance = std::fabs(foot.offset);
        // Right of the road is positive and left is negative, the sign rsFaceAt expects. At a
        // distance of a millionth or less the bearing means nothing, so the offset is 0.
        const double offset = distance * distance <= 1e-12 ? 0.0 : side > 180.0 ? distance : -distance;
        // A point beside a component road, on none of its components, takes
        // nothing from it (a sketch in the field beside a street is no
        // warning and is not turned to the street).
        bool offRoad = false;
        const Vec2d across = rsCrossDir(road, foot.station, offset, offRoad);
        if (offRoad) {
            slopes.emplace_back(false, 0.0, 0.0, 0.0, 0.0, 0.0);
            continue;
        }
        const double crossSlope = across.x * across.x > 1e-8 ? across.y / across.x : 0.0;
        slopes.emplace_back(true, foot.station, offset, d, longitudinal, crossSlope);
    }
    return true;
}

// Returns one entry per point, or an empty list when no road is found near them. An entry whose
// first field is false means that no road gave a slope for that point.
std::vector<SlopeInfo> getSlopeInfosFromRoads(const Database* db, const LocalCSTransforms*,
                                              const std::vector<Vec3d>& points, bool)
{
    std::vector<SlopeInfo> result;
    if (!db || points.empty())
        return result;
    BBox2d box{{points.front().x, points.front().y}, {points.front().x, points.front().y}};
    for (const Vec3d& p : points) {
        box.min.x = std::min(box.min.x, p.x);
        box.min.y = std::min(box.min.y, p.y);
        box.max.x = std::max(box.max.x, p.x);
        box.max.y = std::max(box.max.y, p.y);
    }
    // Widens the box by 100 on each side, so that roads passing beside the points are found and a
    // single point does not give a box without area.
    box.min.x -= 100.0;
    box.min.y -= 100.0;
    box.max.x += 100.0;
    box.max.y += 100.0;
    const int64_t context = roadQueryContext(db);
    if (context == 0)
        return result;
    for (const auto& road : roadsThroughBox(db, context, box)) {
        std::vector<SlopeInfo> slopes;
        if (!getRoadSlopeInfo(road, points, slopes))
            continue;
        if (result.empty()) {
            result = std::move(slopes);
            continue;
        }
        // Per point, the road whose alignment is nearest; a tie keeps the first.
        for (size_t i = 0; i < result.size() && i < slopes.size(); ++i) {
            const bool valid = std::get<0>(slopes[i]), kept = std::get<0>(result[i]);
            // A valid entry always replaces an invalid one. Between two valid ones the smaller
            // distance wins whatever the side: a kept offset of -4 gives way to 3.
            if ((valid && !kept)
                || (valid && kept && std::fabs(std::get<2>(result[i])) > std::fabs(std::get<2>(slopes[i]))))
                result[i] = slopes[i];
        }
    }
    return result;
}

} // namespace kvon::WaterCore::RoadUtils
