#include "RoadSideGradings.h"

#include "ConstraintUtils.h"
#include "RoadLaneWidths.h"
#include "RoadWidthTapers.h"
#include "RoadZones.h"

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/SideSlopeProfile.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

using DesignGeom::HAlignment;

RoadSideGradings::SideWidthProvider& sideWidthProvider()
{
    static RoadSideGradings::SideWidthProvider provider;
    return provider;
}

// One station across the road: the centre and the edge of a side, and
// which way is out.
struct RsgSection {
    Vec3d centre;
    Vec3d edge;
    Vec2d out;
};

struct RsgZone {
    int64_t part = 0;
    double start = 0.0, end = 0.0;
    std::shared_ptr<GradingComponent> component;
    SideSlopeProfile profile; // its benches or wall
    int side = 0;
    std::wstring key; // the zone's key text, for the ids of its pieces
};

// The zones cut where the road has no ground under it (`openings`, sorted
// station ranges): each piece keeps its zone's grading, the first its id,
// the others the zone's id of their index.
std::vector<RsgZone> rsgPieces(const std::vector<RsgZone>& zones,
                               const std::vector<std::pair<double, double>>& openings)
{
    if (openings.empty())
        return zones;
    std::vector<RsgZone> pieces;
    for (const RsgZone& zone : zones) {
        int index = 0;
        double from = zone.start;
        const auto add = [&](double a, double b) {
            if (!(b - a > 1e-6))
                return;
            RsgZone piece = zone;
            piece.start = a;
            piece.end = b;
            if (index > 0)
                piece.part = roadSideGradingFeaturePartID(zone.side + 1, zone.key, index);
            ++index;
            pieces.push_back(piece);
        };
        for (const auto& [a, b] : openings) {
            if (b <= from || a >= zone.end)
                continue;
            add(from, std::min(a, zone.end));
            from = std::max(from, b);
        }
        add(from, zone.end);
    }
    return pieces;
}

// A side's zones in station order; one zone of the default grading when
// the road keeps none.
std::vector<RsgZone> rsgZones(const ModelCore::IZoneReader* reader, int side, double start, double end)
{
    std::vector<RsgZone> zones;
    const std::wstring& property = RoadZones::gradingSideProperty(side);
    const std::vector<RoadZones::TransitionKey> keys = RoadZones::gradingZoneKeys(reader, side);
    for (size_t i = 0; i < keys.size(); ++i) {
        RsgZone zone;
        zone.part = RoadZones::gradingPartOfKey(side, keys[i]);
        zone.side = side;
        zone.key = keys[i].first + L"/" + keys[i].second;
        if (!reader->zoneStationRange(property, int64_t(i), zone.start, zone.end))
            continue;
        Dom value;
        if (reader->zoneValue(property, int64_t(i), value) && value.isObject() && value.has("gradingComponent"))
            zone.component = GradingComponent::Create(value["gradingComponent"]);
        // Benches on a sloped side, a wall where the side is graded with one.
        if (zone.component) {
            const bool wall = zone.component->type() == GradingComponent::RetainingWallType;
            const bool sloped = dynamic_cast<const SlopedGrading*>(zone.component.get()) != nullptr;
            zone.profile = SideSlopeProfile::FromZoneValue(value, sloped && !wall, wall);
        }
        zones.push_back(zone);
    }
    if (zones.empty()) {
        RsgZone zone;
        zone.part = RoadZones::gradingPartOfKey(side, RoadZones::TransitionKey(property, L"0"));
        zone.side = side;
        zone.key = property + L"/0";
        zone.start = start;
        zone.end = end;
        zones.push_back(zone);
    }
    for (RsgZone& zone : zones)
        if (!zone.component) // the road's default grading, as a side without its own has
            zone.component = std::make_shared<FixedWidthGrading>(10.0, std::wstring());
    return zones;
}

// Stations from `start` to `end`, none further apart than the spacing,
// with those of `bends` between them.
std::vector<double> rsgStations(double start, double end, const std::vector<double>& bends = {})
{
    const int pieces = std::clamp(int(std::ceil((end - start) / RoadSideGradings::Spacing)), 1, 4000);
    std::vector<double> stations;
    for (int i = 0; i <= pieces; ++i)
        stations.push_back(i == pieces ? end : start + (end - start) * i / pieces);
    if (bends.empty())
        return stations;
    for (double b : bends)
        if (b > start && b < end)
            stations.push_back(b);
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end(),
                               [](double a, double b) { return std::abs(a - b) < 1e-6; }),
                   stations.end());
    return stations;
}

// Where the slope from the edge meets the ground, going out: the cut slope
// where the ground stands above the edge, the fill slope where it lies
// below; at the grading limit where they do not meet (on the ground for a
// grading of no slopes). False where there is no ground at the edge.
bool rsgDaylight(const RsgSection& s, const GradingComponent& component, const SideSlopeProfile& profile,
                 const std::function<bool(double, double, double&)>& ground, Vec3d& daylight)
{
    const double limit = std::max(0.0, component.gradingLimit());
    const auto groundAt = [&](double d, double& z) {
        return ground(s.edge.x + s.out.x * d, s.edge.y + s.out.y * d, z);
    };
    const auto at = [&](double d, double z) { return Vec3d(s.edge.x + s.out.x * d, s.edge.y + s.out.y * d, z); };
    double z0 = 0.0;
    if (!groundAt(0.0, z0))
        return false;
    const auto* sloped = dynamic_cast<const SlopedGrading*>(&component);
    if (!sloped) {
        double z = 0.0;
        daylight = groundAt(limit, z) ? at(limit, z) : at(limit, s.edge.z);
        return true;
    }
    const bool cut = z0 > s.edge.z;
    const double slope = std::abs(cut ? sloped->cutSlope() : sloped->fillSlope());
    // The slope's face, with its benches or wall, out from the edge.
    const auto faceAt = [&](double d) {
        const double h = profile.face(d, cut, slope);
        return cut ? s.edge.z + h : s.edge.z - h;
    };
    // Height of the slope over the ground: its sign changes where they meet.
    const auto gap = [&](double d, double& z) {
        if (!groundAt(d, z))
            return 0.0;
        const double face = faceAt(d);
        return cut ? face - z : z - face;
    };
    const double step = 0.5;
    for (double d = step; d <= limit + 1e-9; d += step) {
        double zd = 0.0;
        const double g = gap(d, zd);
        if (g >= 0.0) {
            // Between the last step and this one, as the gap runs.
            double lo = d - step, hi = d;
            for (int i = 0; i < 20; ++i) {
                const double mid = (lo + hi) / 2.0;
                double zm = 0.0;
                (gap(mid, zm) >= 0.0 ? hi : lo) = mid;
            }
            // Where the ground ends on the way the slope stops on its face.
            double zm = 0.0;
            if (!groundAt(hi, zm))
                zm = faceAt(hi);
            daylight = at(hi, zm);
            return true;
        }
    }
    daylight = at(limit, faceAt(limit));
    return true;
}

std::vector<Vec3d> rsgEdge(const std::vector<RsgSection>& sections, bool reversed)
{
    std::vector<Vec3d> edge;
    for (const RsgSection& s : sections)
        edge.push_back(s.edge);
    if (reversed)
        std::reverse(edge.begin(), edge.end());
    return edge;
}

} // namespace

std::vector<RoadSideGradings::Made> RoadSideGradings::Make(const DesignGeometryDef& geometry, const SideWidths& widths,
                                                             const ModelCore::IZoneReader* zones,
                                                             const std::function<bool(double, double, double&)>& ground,
                                                             const std::vector<ModelCore::Superelevation::CurveData>& superelevation,
                                                             const std::vector<std::pair<double, double>>& openings)
{
    std::vector<Made> made;
    const auto manager = geometry.getConstraintManager();
    const HAlignment& h = manager->horizontal();
    if (!(widths.left > 0.0) || !(widths.right > 0.0) || h.vertexCount() < 2 || !(h.length() > 0.0) || !ground)
        return made;
    const Vec3d origin = geometry.getReferencePoint();
    // The section at a station on one side; false off the alignment.
    const auto section = [&](double station, int side, RsgSection& s) {
        Vec2d p, ahead, back;
        const double d = std::min(0.5, h.length() / 4.0);
        if (!h.pointAt(station, p) || !h.pointAt(std::min(station + d, h.endStation()), ahead)
            || !h.pointAt(std::max(station - d, h.startStation()), back))
            return false;
        const double tx = ahead.x - back.x, ty = ahead.y - back.y, len = std::hypot(tx, ty);
        if (!(len > 0.0))
            return false;
        const Vec2d left(-ty / len, tx / len);
        s.out = side == 0 ? left : Vec2d(-left.x, -left.y);
        double z = 0.0;
        // The row is stored at the profile's heights, so the road lies there.
        if (!manager->hasProfile() || !manager->getElevationAtStation(station, z))
            if (!ground(origin.x + p.x, origin.y + p.y, z))
                z = origin.z;
        s.centre = Vec3d(origin.x + p.x, origin.y + p.y, z);
        double slopes[2] = {-NormalCrossSlope, -NormalCrossSlope};
        ModelCore::Superelevation::ISuperelevation::SideSlopesAt(superelevation, station, slopes[0], slopes[1]);
        double toLeft = widths.left, toRight = widths.right;
        if (widths.along)
            widths.along(station, toLeft, toRight);
        const double half = side == 0 ? toLeft : toRight;
        s.edge = Vec3d(s.centre.x + s.out.x * half, s.centre.y + s.out.y * half, z + slopes[side] * half);
        return true;
    };
    for (int side = 0; side < 2; ++side) {
        // The whole side's edge: the path a zone's boundaries slide along.
        std::vector<RsgSection> whole;
        for (double station : rsgStations(h.startStation(), h.endStation(), widths.bends)) {
            RsgSection s;
            if (section(station, side, s))
                whole.push_back(s);
        }
        const std::vector<Vec3d> sideEdge = rsgEdge(whole, side == 1);
        const std::vector<RsgZone> sideZones =
            rsgPieces(rsgZones(zones, side, h.startStation(), h.endStation()), openings);
        for (size_t z = 0; z < sideZones.size(); ++z) {
            const RsgZone& zone = sideZones[z];
            const double start = std::max(zone.start, h.startStation()), end = std::min(zone.end, h.endStation());
            if (!(end - start > 1e-6))
                continue;
            std::vector<RsgSection> sections;
            std::vector<Vec3d> daylight;
            bool grades = false;
            for (double station : rsgStations(start, end, widths.bends)) {
                RsgSection s;
                Vec3d point;
                if (!section(station, side, s))
                    continue;
                // Off the terrain the road keeps its surface and grades nothing.
                if (rsgDaylight(s, *zone.component, zone.profile, ground, point))
                    grades = true;
                else
                    point = s.edge;
                sections.push_back(s);
                daylight.push_back(point);
            }
            if (sections.size() < 2 || !grades)
                continue;
            // The tied edge runs with the graded side on its left: forward
            // on the left side of the road, backward on the right.
            if (side == 1)
                std::reverse(daylight.begin(), daylight.end());
            GeometryBuffer footprint(int(2 * sections.size()), GeometryBuffer::Dim_XYZ, false);
            footprint.SetGeometryType(GeometryBuffer::GT_Polygon);
            bool first = true;
            for (const RsgSection& s : sections) {
                footprint.AddPoint(first, s.centre);
                first = false;
            }
            for (auto it = sections.rbegin(); it != sections.rend(); ++it)
                footprint.AddPoint(false, it->edge);
            auto grading = std::make_shared<Grading>(footprint, zone.component);
            grading->setTiedEdge(rsgEdge(sections, side == 1));
            grading->setProfile(zone.profile);
            Grading::Boundaries b;
            b.startMovingLine = sideEdge;
            b.endMovingLine = sideEdge;
            b.daylight = daylight;
            // Pieces apart across an opening are no neighbours.
            b.previous = z > 0 && sideZones[z - 1].end >= zone.start - 1e-6 ? sideZones[z - 1].part : -1;
            b.next = z + 1 < sideZones.size() && sideZones[z + 1].start <= zone.end + 1e-6 ? sideZones[z + 1].part : -1;
            grading->setBoundaries(b);
            made.push_back({zone.part, grading});
        }
    }
    return made;
}

static RoadSideGradings::SideWidthOverProvider& sideWidthOverProvider()
{
    static RoadSideGradings::SideWidthOverProvider provider;
    return provider;
}

void RoadSideGradings::SetSideWidthOverProvider(SideWidthOverProvider provider)
{
    sideWidthOverProvider() = std::move(provider);
}

bool RoadSideGradings::ProvidedSideWidthsOver(const Database& db, const ClassFeatureID& road, double start,
                                              double end, double& left, double& right)
{
    return sideWidthOverProvider() && sideWidthOverProvider()(db, road, start, end, left, right);
}

void RoadSideGradings::SetSideWidthProvider(SideWidthProvider provider)
{
    sideWidthProvider() = std::move(provider);
}

bool RoadSideGradings::ProvidedSideWidths(const Database& db, const ClassFeatureID& road, double& left,
                                          double& right)
{
    return sideWidthProvider() && sideWidthProvider()(db, road, left, right);
}

void RoadSideGradings::SideWidthsOf(const Database& db, const ClassFeatureID& road, double& left, double& right)
{
    if (!ProvidedSideWidths(db, road, left, right))
        left = right = RowWidth(db, road) / 2.0;
}

double RoadSideGradings::RowWidth(const Database& db, const ClassFeatureID& road)
{
    CityFeature row(&db, road.classID);
    if (!row.isValid() || !row.queryID(road.featureID))
        return 0.0;
    const fdo::TableDef* def = row.getTableDef();
    const auto number = [&](const wchar_t* column) {
        return def && def->IndexOf(column) >= 0 && !row.isNull(column) ? row.get(column).AsReal() : NAN;
    };
    const double width = TileMeshGenerator::LineWidth(number(L"Width"), number(L"Lanes"), NAN,
                                                      db.GetClassType(road.classID));
    row.endQuery();
    return width;
}

bool RoadSideGradings::Update(Database* db, const ClassFeatureID& road, const DesignGeometryDef& geometry,
                              const ModelCore::IZoneReader* zones,
                              const std::vector<ModelCore::Superelevation::CurveData>& superelevation)
{
    if (!db || !road.isValid())
        return false;
    TerrainAPI terrain(db);
    const TerrainAPI::OperationFilter filed(ObjectInfo(road), 0, std::wstring(), BBox2d(), TerrainOperationType_Grading);
    if (!terrain.removeOperations(filed)) {
        KVON_LOG(Log::Warning, L"The gradings of road " << road.featureID << L" could not be removed");
        return false;
    }
    // Graded against the ground as surveyed, never against its own grading.
    const TileMeshGenerator surveyed(db);
    const auto ground = [&surveyed](double x, double y, double& z) { return surveyed.surveyedElevation(x, y, z); };
    SideWidths widths;
    SideWidthsOf(*db, road, widths.left, widths.right);
    // Its lane zones widen or narrow it where their lanes differ from its row's.
    std::wstring style;
    int forward = 1, backward = 1;
    if (const auto* editor = dynamic_cast<const ModelCore::IZoneEditor*>(zones))
        editor->defaultValues(style, forward, backward);
    const auto lanes = std::make_shared<RoadLaneWidths>(
        zones, forward, backward, RoadLaneWidths::LaneWidthOf(widths.left + widths.right, forward, backward));
    // ... and taper to the widths it meets: its bridges' decks, the roads its ends run on into.
    const HAlignment& horizontal = geometry.getConstraintManager()->horizontal();
    RoadWidthTapers::Add(*db, road, horizontal.startStation(), horizontal.endStation(), widths.left, widths.right,
                         *lanes);
    if (!lanes->empty()) {
        widths.along = [lanes](double station, double& left, double& right) { lanes->widen(station, left, right); };
        widths.bends = lanes->bends();
    }
    // Over its bridges the road is carried by their decks, and in its
    // tunnels it runs in the tube under the ground left over it: no
    // earthwork there.
    const std::vector<ClassFeatureID> hosts{road, ConstraintUtils::getConstrainedDefIDFromRoadID(db, road)};
    std::vector<std::pair<double, double>> openings = Bridge::HostedRanges(db, hosts);
    for (const auto& tube : Bridge::HostedRanges(db, hosts, ClassType_Tunnel))
        openings.push_back(tube);
    openings = Bridge::MergedRanges(std::move(openings));
    for (const Made& m : Make(geometry, widths, zones, ground, superelevation, openings))
        if (terrain.addOperation(ObjectInfo(road, m.part), *m.grading, std::wstring(), std::wstring(), std::wstring(), -1)
                .empty()) {
            KVON_LOG(Log::Warning, L"A grading of road " << road.featureID << L" could not be filed");
            return false;
        }
    return true;
}

} // namespace kvon
