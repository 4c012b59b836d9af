#include "CulvertPlacement.h"

#include "CulvertCreationContext.h"
#include "CulvertDataUtils.h"
#include "CulvertFeature.h"
#include "CulvertRuleInfo.h"
#include "CulvertWaterpathUtils.h"
#include <WaterAndUtility/WaterCore/DrainageGeometry/CulvertGeometryUtils.h>
#include "CulvertsContentCatalog.h"

#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>
#include <WaterAndUtility/WaterCore/WaterCoreConstants.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/CulvertColumns.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>
#include <Oriv_ModelCore/ModelWater/ICulvertModelManip.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils {

namespace {

namespace RowValues = ModelCore::ModelWater::DrainageRowValues;

constexpr double DuplicateTolerance = 0.5;
// How far beyond the travelled way the barrel reaches on each side (the
// shoulder and the embankment's toe).
constexpr double BorderMargin = 2.0;
constexpr double DefaultHalfWidth = 5.0;
// A waterpath within this distance of a culvert's end or middle is the one it serves.
constexpr double ServesDistance = 1.0;
constexpr double BarrelFall = 0.01;
// How far round a crossing its waterpath is followed, and how close the
// waterpath that continues it must begin.
constexpr double WaterpathReach = 250.0;
constexpr double WaterpathJoin = 10.0;

double planDistance(const Vec3d& a, const Vec3d& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::vector<Vec3d> linePoints(const GeometryBuffer& g)
{
    std::vector<Vec3d> points;
    points.reserve(g.point_count());
    for (size_t i = 0; i < g.point_count(); ++i)
        points.push_back(g.GetPoint(i));
    return points;
}

struct Waterpath {
    ClassFeatureID id;
    ClassType type = ClassType_Stream;
    std::vector<Vec3d> line;
};

// The 2-D polylines of streams and water areas whose extent meets `box`.
std::vector<Waterpath> waterpathsNear(const Database* db, const BBox2d& box)
{
    std::vector<Waterpath> paths;
    for (const ClassType type : {ClassType_Stream, ClassType_Water})
        for (const ClassID cls : db->GetClassIDs(type)) {
            DatabaseTable row(db, cls);
            if (!row.isValid() || !row.querySequential())
                continue;
            while (row.readNext()) {
                if (!row.getExtent().intersects(box))
                    continue;
                GeometryBuffer g;
                if (!row.getGeometryBuffer(g) || g.geom_type() != GeometryBuffer::GT_LineString || g.point_count() < 2)
                    continue;
                // A water area drawn in 3-D or as a polygon is not a waterpath.
                if (g.Is3D() && !g.ignore_z() && type == ClassType_Water)
                    continue;
                paths.push_back({row.getClassFeatureID(), type, linePoints(g)});
            }
            row.endQuery();
        }
    return paths;
}

std::vector<WaterpathCrossing> roadCrossings(const Database* db, const ModelCore::IRoadModel& road,
                                             const ModelCore::IHorizGeomInfo& alignment)
{
    std::vector<WaterpathCrossing> crossings;
    const auto centreline = road.getStationRangeGeometry(alignment.getStartStation(), alignment.getEndStation(), 0);
    if (!centreline || centreline->point_count() < 2)
        return crossings;
    const std::vector<Vec3d> axis = linePoints(*centreline);
    for (const Waterpath& path : waterpathsNear(db, centreline->GetBBox2d())) {
        for (const auto& [point, segment] : planCrossings(axis, path.line)) {
            WaterpathCrossing c;
            c.point = point;
            if (!alignment.getStationAtPoint(point, c.station, true))
                continue;
            c.waterpathType = path.type;
            c.waterpath = path.id;
            c.line = path.line;
            c.segment = segment;
            crossings.push_back(std::move(c));
        }
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const WaterpathCrossing& a, const WaterpathCrossing& b) { return a.station < b.station; });
    return crossings;
}

// The culvert's two ends for a crossing: upstream (higher, the entrance)
// and downstream, where the waterpath leaves the road's border.
// `beyondBorder` tells whether both ends lie beyond it (not at an end of
// the waterpath short of it).
bool culvertEnds(const WaterpathCrossing& c, const ModelCore::IRoadModel& road,
                 const ModelCore::IHorizGeomInfo& alignment, const RoadData* widths, Vec3d& entrance, Vec3d& exit,
                 bool* beyondBorder = nullptr)
{
    if (beyondBorder)
        *beyondBorder = true;
    double left = -DefaultHalfWidth, right = DefaultHalfWidth;
    if (widths && !widths->getRoadWidths(c.station, left, right))
        left = -DefaultHalfWidth, right = DefaultHalfWidth;
    // Step along the waterpath until it lies beyond the border.
    const auto endOnSide = [&](bool forward, Vec3d& end) {
        constexpr double step = 0.1;
        for (double d = step; d <= 200.0; d += step) {
            const Vec3d p = walkAlong(c.line, c.segment, c.point, d, forward);
            ModelCore::HorizLocation at;
            if (!alignment.getGeomDataNearPoint(p, at))
                return false;
            const double border = at.offset < 0.0 ? std::fabs(left) + BorderMargin : right + BorderMargin;
            const bool beyond = std::fabs(at.offset) >= border;
            if (beyond || d + step > 200.0 ||
                planDistance(p, walkAlong(c.line, c.segment, c.point, d + step, forward)) < 1e-9) {
                end = p;
                if (!beyond && beyondBorder)
                    *beyondBorder = false;
                return planDistance(p, c.point) > DuplicateTolerance;
            }
        }
        return false;
    };
    if (!endOnSide(false, entrance) || !endOnSide(true, exit))
        return false;
    // The barrel lies below the road: its middle the cover and a rise below the crest.
    Vec3d crest;
    if (!road.centrelinePoint(c.station, crest))
        return false;
    const double middle = crest.z - 1.0 - 0.9;
    const double length = planDistance(entrance, exit);
    entrance.z = middle + BarrelFall * length / 2.0;
    exit.z = middle - BarrelFall * length / 2.0;
    return true;
}

std::vector<Vec3d> contourPoints(const GeometryBuffer& g, int contour)
{
    std::vector<Vec3d> points;
    const size_t start = g.cntr_start(contour), size = g.cntr_size(contour);
    for (size_t k = 0; k < size; ++k)
        points.push_back(g.GetPoint(start + k));
    return points;
}

// `next` joined to an end of `line` where one of its ends lies within
// WaterpathJoin, turned so that the line keeps one direction; false when
// neither end is that close.
bool joinLine(std::vector<Vec3d>& line, std::vector<Vec3d> next)
{
    if (line.empty() || next.size() < 2)
        return false;
    const double d[4] = {planDistance(line.back(), next.front()), planDistance(line.back(), next.back()),
                         planDistance(line.front(), next.back()), planDistance(line.front(), next.front())};
    const int best = static_cast<int>(std::min_element(d, d + 4) - d);
    if (d[best] > WaterpathJoin)
        return false;
    if (best == 1 || best == 3)
        std::reverse(next.begin(), next.end());
    if (best <= 1)
        line.insert(line.end(), next.begin() + (d[best] < 1e-9 ? 1 : 0), next.end());
    else
        line.insert(line.begin(), next.begin(), next.end() - (d[best] < 1e-9 ? 1 : 0));
    return true;
}

// A waterpath that ends inside the road's border may go on as another one
// (a stream split at the road): the crossing on its waterpath found again
// with the one that continues it, joined into one line.
bool joinedCrossing(const Database* db, const WaterpathCrossing& c, WaterpathCrossing& joined)
{
    GeometryBuffer located;
    if (!CulvertWaterpathUtils::locateWaterpaths(db, c.point, c.waterpathType, located, WaterpathReach)
        || located.cntr_count() < 2)
        return false;
    std::vector<Vec3d> line = contourPoints(located, 0);
    bool joinedAny = false;
    for (int k = 1; k < located.cntr_count(); ++k)
        joinedAny = joinLine(line, contourPoints(located, k)) || joinedAny;
    size_t segment = line.size();
    double nearest = ServesDistance;
    for (size_t k = 0; k + 1 < line.size(); ++k)
        if (const double d = planDistanceToSegment(c.point, line[k], line[k + 1]); d <= nearest)
            segment = k, nearest = d;
    if (!joinedAny || segment == line.size())
        return false;
    joined = c;
    joined.line = std::move(line);
    joined.segment = segment;
    return true;
}

// The ends of a crossing's culvert, along its waterpath or, where that ends
// inside the border, along the waterpath joined with the one continuing it.
bool culvertEndsOnWaterpath(const Database* db, const WaterpathCrossing& c, const ModelCore::IRoadModel& road,
                            const ModelCore::IHorizGeomInfo& alignment, const RoadData* widths, Vec3d& entrance,
                            Vec3d& exit)
{
    bool beyond = true;
    const bool laid = culvertEnds(c, road, alignment, widths, entrance, exit, &beyond);
    if (laid && beyond)
        return true;
    WaterpathCrossing joined;
    Vec3d a, b;
    if (joinedCrossing(db, c, joined) && culvertEnds(joined, road, alignment, widths, a, b)) {
        entrance = a;
        exit = b;
        return true;
    }
    return laid;
}

struct ExistingCulvert {
    ClassFeatureID id;
    std::wstring guid, parentGuid, name;
    Vec3d a, b;
    BBox2d extent;
    bool gone = false; // deleted by this placement
};

std::vector<ExistingCulvert> culverts(const Database* db)
{
    std::vector<ExistingCulvert> found;
    for (const ClassID cls : db->GetClassIDs(ClassType_Culvert)) {
        DatabaseTable row(db, cls);
        if (!row.isValid() || !row.querySequential())
            continue;
        while (row.readNext()) {
            GeometryBuffer g;
            if (!row.getGeometryBuffer(g) || g.point_count() < 2)
                continue;
            found.push_back({row.getClassFeatureID(), row.getGuid(),
                             RowValues::text(row, CityObject::_ParentGuid()), RowValues::text(row, CityObject::_Name()),
                             g.GetPoint(0),
                             g.GetPoint(g.point_count() - 1), g.GetBBox2d()});
        }
        row.endQuery();
    }
    return found;
}

// The largest N of the names "Culvert N" in the model.
int lastCulvertNumber(const std::vector<ExistingCulvert>& existing)
{
    const std::wstring prefix = L"Culvert ";
    int last = 0;
    for (const ExistingCulvert& culvert : existing) {
        if (culvert.name.size() <= prefix.size() || culvert.name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::wstring digits = culvert.name.substr(prefix.size());
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            continue;
        last = std::max(last, std::stoi(digits));
    }
    return last;
}

BBox2d planBox(const Vec3d& a, const Vec3d& b)
{
    BBox2d box;
    box.extend(Vec2d(a.x, a.y));
    box.extend(Vec2d(b.x, b.y));
    return box;
}

// A new culvert from the rule's configuration, made through the feature
// cache and analysed as its first commit stores it.
bool insertCulvert(Database* db, const WaterCore::CulvertRuleInfo& rule, const std::wstring& roadGuid,
                   const std::wstring& name, const Vec3d& entrance, const Vec3d& exit, BBox2d& extent)
{
    ModelCore::CacheManager* cache = ModelCore::CacheManager::Instance();
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
    ModelCore::ModelWater::CulvertCreationContext creation;
    const auto culvert = std::dynamic_pointer_cast<ModelCore::ModelWater::ICulvertModelManip>(
        cache->createFeature(ctx, &creation));
    if (!culvert)
        return false;
    const std::wstring familyId = rule.getFamilyId().empty() ? DefaultCulvertFamilyId : rule.getFamilyId();
    culvert->setName(name);
    culvert->setPartFamilyId(familyId);
    culvert->setStyleName(WaterCore::CulvertDataUtils::GetContentBasedCulvertStyleStr(familyId));
    culvert->setParentGuid(roadGuid);
    auto& catalog = CulvertsContentCatalog::Instance();
    const std::string family = ToUtf8(familyId);
    int shape = catalog ? catalog->getShapeType(family) : solvane::CulvertShapeCircular;
    if (shape == solvane::CulvertShapeNone)
        shape = solvane::CulvertShapeCircular;
    culvert->setShape(shape);
    culvert->setBarrelCount(std::max(1, rule.configValue4));
    solvane::CulvertMaterialType material = solvane::CulvertMaterialConcretePipe;
    solvane::CulvertEntranceType entranceType = solvane::CulvertEntranceConcreteSquareEdgeHeadwall;
    if (catalog) {
        catalog->getMaterialAndEntrance(family, material, entranceType);
        std::string size;
        double sizeA = 0.0, sizeB = 0.0;
        // A box has a span and a rise: the configuration's size is asked of
        // both, so that the box is not lower than asked for.
        const bool sized = shape == solvane::CulvertShapeBox
                               ? catalog->getBoxCulvertNextPartSize(family, std::string(), rule.configValue5,
                                                                    rule.configValue5, size, sizeA, sizeB)
                               : catalog->getCircularCulvertNextPartSize(family, rule.configValue5, 0.0, size, sizeA,
                                                                         sizeB);
        if (sized)
            culvert->setPartSizeId(Utf8ToW(size));
        else if (!catalog->getPartSizes(family).empty())
            culvert->setPartSizeId(Utf8ToW(catalog->getPartSizes(family).front().partSizeId));
    }
    culvert->setMaterial(material);
    culvert->setEntranceType(entranceType);
    double n = 0.012, nMin = 0.0, nMax = 0.0;
    rule.getMCoefForCulvertType(material, n, nMin, nMax);
    culvert->setManning(n);
    // The configuration's flow is in the set's unit: ft³/s in an imperial one.
    const double toCubicMetres = rule.imperialSet ? 0.3048 * 0.3048 * 0.3048 : 1.0;
    culvert->setDesignFlow(rule.configReal > 0.0 ? rule.configReal * toCubicMetres : 1.0);
    culvert->setTailwaterType(solvane::CulvertTailwaterMeanCriticalAndRise);
    culvert->setEnds(entrance, exit);
    if (!culvert->commit())
        return false;
    cache->cacheStoredFeature(ctx, culvert);
    extent = culvert->getGeometry().GetBBox2d();
    return true;
}

void deleteCulvert(Database* db, const ExistingCulvert& culvert)
{
    DatabaseTable row(db, culvert.id.classID);
    if (!row.isValid() || !row.removeID(culvert.id.featureID))
        return;
    if (const int64_t ctx = ModelCore::CacheManager::GenerateContext(db))
        ModelCore::CacheManager::Instance()->removeFeatureFromCache(ctx, culvert.id);
    // Its markups go with it; a culvert without a GUID owns none.
    if (culvert.guid.empty())
        return;
    for (const ClassID cls : db->GetClassIDs(ClassType_Markup)) {
        DatabaseTable markup(db, cls);
        if (!markup.isValid() || !markup.querySequential())
            continue;
        std::vector<int64_t> owned;
        while (markup.readNext())
            if (RowValues::text(markup, CityObject::_ParentGuid()) == culvert.guid)
                owned.push_back(markup.getID());
        markup.endQuery();
        for (const int64_t id : owned)
            markup.removeID(id);
    }
}

} // namespace

double planDistanceToSegment(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

void filterDuplicateCrossings(double tolerance, const std::vector<WaterpathCrossing>& crossings,
                              std::vector<WaterpathCrossing>& kept)
{
    for (const WaterpathCrossing& c : crossings) {
        const bool near = std::any_of(kept.rbegin(), kept.rend(), [&](const WaterpathCrossing& k) {
            return planDistance(k.point, c.point) < tolerance;
        });
        if (!near)
            kept.push_back(c);
    }
}

std::vector<std::pair<Vec3d, size_t>> planCrossings(const std::vector<Vec3d>& a, const std::vector<Vec3d>& b)
{
    std::vector<std::pair<Vec3d, size_t>> out;
    for (size_t i = 0; i + 1 < a.size(); ++i)
        for (size_t j = 0; j + 1 < b.size(); ++j) {
            const Vec3d &p = a[i], &q = a[i + 1], &r = b[j], &s = b[j + 1];
            const double d1x = q.x - p.x, d1y = q.y - p.y, d2x = s.x - r.x, d2y = s.y - r.y;
            const double den = d1x * d2y - d1y * d2x;
            if (std::fabs(den) < 1e-12)
                continue;
            const double t = ((r.x - p.x) * d2y - (r.y - p.y) * d2x) / den;
            const double u = ((r.x - p.x) * d1y - (r.y - p.y) * d1x) / den;
            // A crossing at a shared vertex is counted on the earlier segment only.
            if (t < 0.0 || t > 1.0 || u < 0.0 || u >= 1.0)
                continue;
            if (t == 1.0 && i + 2 < a.size())
                continue;
            out.emplace_back(Vec3d(r.x + u * d2x, r.y + u * d2y, r.z + u * (s.z - r.z)), j);
        }
    return out;
}

Vec3d walkAlong(const std::vector<Vec3d>& line, size_t segment, const Vec3d& from, double distance, bool forward)
{
    if (line.size() < 2 || segment + 1 >= line.size())
        return from;
    // Downstream the vertices after the segment's start, upstream those from it back.
    const size_t steps = forward ? line.size() - segment - 1 : segment + 1;
    Vec3d at = from;
    for (size_t k = 0; k < steps; ++k) {
        const Vec3d& next = line[forward ? segment + 1 + k : segment - k];
        const double d = planDistance(at, next);
        if (d >= distance) {
            const double t = d > 0.0 ? distance / d : 0.0;
            return at + (next - at) * t;
        }
        distance -= d;
        at = next;
    }
    return at;
}

std::string placementMessage(const CulvertPlacementOutcome& o)
{
    if (o.placed > 0)
        return o.placed == 1 ? "1 culvert placed" : std::to_string(o.placed) + " culverts placed";
    if (o.noAlignment)
        return "This road has no alignment to place culverts along.";
    if (o.noCulvertTable)
        return "This model has no table for culverts.";
    if (o.crossings == 0)
        return "No stream crosses this road.";
    if (o.notStored > 0)
        return "The culverts could not be stored in the model; the log says why.";
    if (o.noEnds > 0)
        return "A stream crosses this road but does not reach beyond its edges, so no culvert could be laid.";
    if (o.underBridge == o.crossings)
        return "The streams cross this road under a bridge; no culvert is needed.";
    return "Every stream that crosses this road already has a culvert.";
}

bool placeCulvertsOnRoad(Database* db, solvane::CulvertOp op, const std::shared_ptr<ModelCore::IRoadModel>& road,
                         std::map<short, std::vector<BBox2d>>& changedExtents, int& count,
                         CulvertPlacementOutcome* outcome)
{
    CulvertPlacementOutcome local;
    CulvertPlacementOutcome& found = outcome ? *outcome : local;
    found = CulvertPlacementOutcome();
    if (!db || !road)
        return false;
    const auto alignment = road->horizontalGeometry();
    if (!alignment) {
        found.noAlignment = true;
        return false;
    }
    found.noCulvertTable = db->GetClassIDs(ClassType_Culvert).empty();
    // Asked for or not, new culverts take the standards' configuration;
    // settings that fail to load keep their defaults.
    WaterCore::CulvertRuleInfo rule;
    rule.LoadClp();
    if (op == solvane::CulvertOpRoadCreated && !rule.autoInsert)
        return false;
    // Without automatic updates a changed road still loses the culverts it
    // no longer crosses; the others stay where they are and none is added.
    const bool removalOnly = op == solvane::CulvertOpRoadChanged && !rule.autoUpdate;

    const std::wstring roadGuid = road->guid();
    // Crossings under a bridge take no culvert; they are counted apart, so
    // that the outcome can say so, and never hide one beside the bridge.
    std::vector<WaterpathCrossing> crossings, bridged;
    for (WaterpathCrossing& c : roadCrossings(db, *road, *alignment))
        (WaterCore::RoadUtils::isPointInBridgeRegion(db, c.point, road, nullptr) ? bridged : crossings)
            .push_back(std::move(c));
    std::vector<WaterpathCrossing> kept, bridgedKept;
    filterDuplicateCrossings(DuplicateTolerance, crossings, kept);
    filterDuplicateCrossings(DuplicateTolerance, bridged, bridgedKept);
    found.underBridge = static_cast<int>(bridgedKept.size());
    found.crossings = static_cast<int>(kept.size() + bridgedKept.size());

    const std::shared_ptr<RoadData> widths = RoadDataFactory::instance()->createRoadData(db, road->id());
    std::vector<ExistingCulvert> existing = culverts(db);
    const auto note = [&](ClassID cls, const BBox2d& box) {
        changedExtents[static_cast<short>(cls)].push_back(box);
        ++count;
    };

    std::vector<bool> served(kept.size(), false);
    if (op == solvane::CulvertOpRoadChanged) {
        // Each of the road's culverts follows the crossing of the waterpath it serves.
        for (ExistingCulvert& culvert : existing) {
            if (culvert.parentGuid != roadGuid || roadGuid.empty())
                continue;
            const Vec3d middle = (culvert.a + culvert.b) * 0.5;
            size_t best = kept.size();
            double bestDistance = std::numeric_limits<double>::infinity();
            for (size_t i = 0; i < kept.size(); ++i) {
                if (served[i])
                    continue;
                // Its ends were laid on the waterpath; its middle is off a
                // waterpath that bends under the road.
                bool serves = false;
                for (size_t s = 0; s + 1 < kept[i].line.size() && !serves; ++s)
                    for (const Vec3d& p : {culvert.a, culvert.b, middle})
                        serves = serves
                                 || planDistanceToSegment(p, kept[i].line[s], kept[i].line[s + 1]) <= ServesDistance;
                const double d = planDistance(middle, kept[i].point);
                if (serves && d < bestDistance)
                    best = i, bestDistance = d;
            }
            if (removalOnly && best != kept.size()) {
                served[best] = true;
                continue;
            }
            Vec3d entrance, exit;
            if (best == kept.size()
                || !culvertEndsOnWaterpath(db, kept[best], *road, *alignment, widths.get(), entrance, exit)) {
                deleteCulvert(db, culvert);
                culvert.gone = true;
                note(culvert.id.classID, culvert.extent);
                continue;
            }
            served[best] = true;
            const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
            const auto feature =
                ctx ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::ModelWater::ICulvertModelManip>(
                          ctx, culvert.id)
                    : nullptr;
            if (!feature)
                continue;
            feature->setEnds(entrance, exit);
            culvert.a = entrance;
            culvert.b = exit;
            if (feature->commit()) {
                BBox2d box = culvert.extent;
                box.extend(planBox(entrance, exit));
                note(culvert.id.classID, box);
            }
        }
    }

    if (removalOnly)
        return count > 0;
    int lastNumber = lastCulvertNumber(existing);
    // New crossings (an edit may bring the road over another waterpath) get
    // their culverts; a crossing within an existing culvert's buffer, half
    // its length around it, is that culvert's, whatever its ends lie on.
    std::map<size_t, std::vector<Vec3d>> buffers; // by index in `existing`, made when first needed
    const auto inBuffer = [&](size_t k, const Vec3d& point) {
        const ExistingCulvert& culvert = existing[k];
        const double buffer = std::max(ServesDistance, 0.5 * (culvert.b - culvert.a).length());
        BBox2d reach = planBox(culvert.a, culvert.b);
        reach.extend(Vec2d(reach.min.x - buffer, reach.min.y - buffer));
        reach.extend(Vec2d(reach.max.x + buffer, reach.max.y + buffer));
        if (!reach.contains(Vec2d(point.x, point.y)))
            return false;
        auto known = buffers.find(k);
        if (known == buffers.end()) {
            GeometryBuffer line(2, GeometryBuffer::Dim_XYZ, false);
            line.SetGeometryType(GeometryBuffer::GT_LineString);
            line.MoveTo(culvert.a);
            line.LineTo(culvert.b);
            std::vector<Vec3d> polygon;
            CulvertGeometryUtils::getPolygonFromGeometryBufferWithBufferDistance(line, buffer, polygon);
            known = buffers.emplace(k, std::move(polygon)).first;
        }
        return CulvertGeometryUtils::isPointInPolygon(point, known->second);
    };
    for (size_t i = 0; i < kept.size(); ++i) {
        if (served[i])
            continue;
        bool taken = false;
        for (size_t k = 0; k < existing.size() && !taken; ++k)
            taken = !existing[k].gone && inBuffer(k, kept[i].point);
        if (taken) {
            ++found.alreadyServed;
            continue;
        }
        Vec3d entrance, exit;
        if (!culvertEndsOnWaterpath(db, kept[i], *road, *alignment, widths.get(), entrance, exit)) {
            ++found.noEnds;
            continue;
        }
        BBox2d extent;
        const std::wstring name = L"Culvert " + std::to_wstring(++lastNumber);
        if (insertCulvert(db, rule, roadGuid, name, entrance, exit, extent)) {
            note(db->GetClassIDs(ClassType_Culvert).front(), extent);
            ++found.placed;
        } else {
            --lastNumber;
            ++found.notStored;
        }
    }
    return count > 0;
}

} // namespace kvon::WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils
