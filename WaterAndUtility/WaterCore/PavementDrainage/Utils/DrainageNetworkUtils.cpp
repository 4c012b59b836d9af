#include "DrainageNetworkUtils.h"

#include "../ComponentRoad/ComponentRoadDrainageHelper.h"
#include "../ComponentRoad/SuperelevatedSections.h"
#include "../PavementDrainageGraph.h"
#include "KeyPositions.h"
#include "ManholesAndPipeRuns.h"
#include "PavementDrainageUtils.h"
#include "../RoadXSectionHelper.h"
#include "../../Workflow/PavementInletSpacingWorkflow.h"
#include "../../Utils/TransformUtils.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/Pipeline.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ModelWater/DrainageCreationContext.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelManip.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelManip.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelManip.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/ComponentRoadCurbs.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProviderFactory.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>
#include <Oriv_UtilityModelAPI/UtilHelper.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Styles/ComponentRoadSectionSource.h>
#include <Styles/PipelineStyle.h>
#include <Styles/StyleManager.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace kvon::WaterModelAPI::DrainageDesignUtils {

using namespace WaterCore::RoadUtils;
using namespace UtilityModelAPI::ConnectivityUtils;
using WaterCore::PavementDrainageRuleInfo;
using ModelCore::ModelWater::IDrainageConnectorModelManip;
using ModelCore::ModelWater::IDrainageEndStructureModelManip;
using ModelCore::ModelWater::IDrainagePipelineModelManip;

namespace InletsUtils {

bool calculateInletPositionsBetweenStations(double a, double b, double spacing, std::vector<RoadLocation>& positions)
{
    if (spacing == 0.0)
        return false;
    if (a == b)
        return true;
    const double quotient = std::ceil(std::abs(b - a) / spacing);
    const int n = quotient >= 2147483648.0 || !(quotient == quotient) ? std::numeric_limits<int>::min()
                                                                      : static_cast<int>(quotient);
    if (n == 0)
        return false;
    if (n < 2)
        return true;
    const double low = std::min(a, b), step = std::abs(b - a) / n;
    for (int k = 1; k < n; ++k)
        positions.emplace_back(OnGrade, Vec2d{low + k * step, 0.0});
    return true;
}

bool placeAndResizeInletsByAnalysis(api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                    const PavementDrainageRuleInfo& rule, std::vector<RoadLocation>& points,
                                    std::vector<std::pair<double, std::string>>& partSizes,
                                    std::vector<DefectiveDrainageRegion>& defects,
                                    std::shared_ptr<const DrainageContentManager> content)
{
    using Bypass = std::vector<PavementInletSpacingWorkflow::BypassInformation>;
    if (points.empty() || !road || !road->horizontalGeometry() || !model
        || !DynamicServiceManager::getService<ModelCore::IModelCoreServices>())
        return false;
    PavementInletSpacingWorkflow spacing(model, road, rule, std::move(content));
    std::vector<RoadLocation> collected;
    const auto resizeSag = [&](const RoadLocation& sag, double from, double to, const Bypass& before,
                               const Bypass& after) {
        PavementInletSpacingWorkflow::SagInletResizingInfo info;
        info.sagPoint = sag;
        info.rangeStart = from;
        info.rangeEnd = to;
        info.startSideBypass = before;
        info.endSideBypass = after;
        spacing.calculateSagInletResizing(info);
        if (info.resized || !info.partSizeId.empty())
            partSizes.emplace_back(sag.second.x, info.partSizeId);
        for (const auto& [placed, station] : {info.firstFlankingInlet, info.secondFlankingInlet})
            if (placed)
                collected.emplace_back(OnGrade, Vec2d{station, 0.0});
    };
    Bypass previous;
    double lastInlet = points.front().second.x;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const RoadLocation &start = points[i], &end = points[i + 1];
        if (start.first == OnGrade)
            continue;
        std::vector<RoadLocation> positions;
        Bypass bypass;
        if (!spacing.calculateInletPositionsBetweenStations(start, end, positions, defects, bypass))
            KVON_LOG(Log::Warning, "Failed to generate inlet positions driven by analysis on one of Grades between "
                                   "stations: ("
                                       << start.second.x << ", " << end.second.x << ")");
        if (start.first == LowPoint || start.first == StartLowPoint) {
            resizeSag(start, lastInlet, positions.empty() ? end.second.x : positions.front().second.x, previous,
                      bypass);
            lastInlet = end.second.x;
        } else if (end.first == EndLowPoint) {
            if (!positions.empty())
                lastInlet = positions.back().second.x;
            resizeSag(end, lastInlet, end.second.x, bypass, Bypass());
            lastInlet = end.second.x;
        } else if (!positions.empty()) {
            lastInlet = positions.back().second.x;
        }
        previous = bypass;
        collected.insert(collected.end(), positions.begin(), positions.end());
    }
    const auto byStation = [](const RoadLocation& a, const RoadLocation& b) { return a.second.x < b.second.x; };
    points.insert(points.end(), collected.begin(), collected.end());
    std::stable_sort(points.begin(), points.end(), byStation);
    return true;
}

} // namespace InletsUtils

namespace DrainageNetworkUtils {

namespace {

// A crowned lane falls this much towards its gutter.
constexpr double NormalCrossFall = 0.02;
// The geometric design's pipe size where the rule's pipeline style gives
// none; the analysis sizes them later.
constexpr double DefaultPipeDiameter = 0.45;
// How far beyond the road's edge an outfall pipe first aims, and how far
// its side-slope search looks.
constexpr double OutfallReach = 6.0;
constexpr double OutfallSearch = 30.0;
constexpr double FeetToMetres = 0.3048;

struct StationFrame {
    Vec3d centre;
    Vec2d tangent, right;
};

bool frameAt(const ModelCore::IRoadModel& road, double station, double start, double end, StationFrame& frame)
{
    if (!road.centrelinePoint(station, frame.centre))
        return false;
    const double a = std::max(start, station - 0.5), b = std::min(end, station + 0.5);
    Vec3d p, q;
    if (!(b > a) || !road.centrelinePoint(a, p) || !road.centrelinePoint(b, q))
        return false;
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    if (length == 0.0)
        return false;
    frame.tangent = {(q.x - p.x) / length, (q.y - p.y) / length};
    frame.right = {frame.tangent.y, -frame.tangent.x};
    return true;
}

Vec3d offsetPoint(const StationFrame& frame, double offset)
{
    return {frame.centre.x + frame.right.x * offset, frame.centre.y + frame.right.y * offset,
            frame.centre.z - NormalCrossFall * std::abs(offset)};
}

double degrees(const Vec2d& v) { return std::atan2(v.y, v.x) * 180.0 / M_PI; }

// Where a structure stands on the road, as its row keeps it: in a vertical
// curve, at a low point (its depression), and the road's slopes there in
// the structure's own frame (rise over run along its turn and across it,
// towards its curb).
struct ProfilePlace {
    bool inVerticalCurve = false, lowPoint = false;
    double crossSlope = 0.0, longitudinalSlope = 0.0;
};

ProfilePlace placeOf(const LocAndDirInfo& at, bool lowPoint)
{
    ProfilePlace place;
    place.inVerticalCurve = at.inVerticalCurve;
    place.lowPoint = lowPoint;
    if (std::abs(at.gradeDir.x) > 1e-4)
        place.longitudinalSlope = at.gradeDir.y / at.gradeDir.x;
    if (at.crossSlopeDir.x * at.crossSlopeDir.x > 1e-8)
        place.crossSlope = at.crossSlopeDir.y / at.crossSlopeDir.x;
    return place;
}

// The ground from `from` outwards along `direction`, stations from `from`.
SectionLine groundSection(const GroundElevation& ground, const Vec3d& from, const Vec2d& direction, double length)
{
    SectionLine line;
    if (!ground)
        return line;
    for (double s = 0.0; s <= length + 1e-9; s += 1.0) {
        const double x = from.x + direction.x * s, y = from.y + direction.y * s;
        double z = 0.0;
        // The road cuts the terrain out under it: the line spans the gap.
        if (ground(x, y, z))
            line.push_back({x, y, z, s});
    }
    return line;
}

int addStructure(DrainageGraph& graph, const Vec3d& position, eVertexType type, const Vec2d& direction,
                 double station)
{
    VertexInfo vertex;
    vertex.position = position;
    vertex.vertexType = type;
    vertex.direction = direction;
    vertex.value2 = station;
    bool added = false;
    const int index = graph.AddFeature(vertex, added);
    // The structure is kept out of the network and its adjustment.
    if (index < 0)
        KVON_LOG(Log::Warning, "Failed to AddFeature VertexInfo to Graph...");
    return index;
}

bool addPipe(DrainageGraph& graph, int from, int to, const Vec2d& size)
{
    if (from < 0 || to < 0)
        return false;
    EdgeInfo edge;
    edge.start = graph.getVertexProperties(from).info.position;
    edge.end = graph.getVertexProperties(to).info.position;
    edge.size = size;
    edge.value1 = 2.0;
    bool added = false;
    if (graph.AddFeature(edge, false, added) >= 0)
        return true;
    // The pipe is left out of the network and its adjustment.
    KVON_LOG(Log::Warning, "Failed to EdgeInfo VertexInfo to Graph...");
    return false;
}

// The direction (+1 up the stations, -1 down) water runs from point i of
// the list: towards the sag of the stretch it lies in; 0 for none.
int flowDirection(const std::vector<RoadLocation>& points, size_t i)
{
    int before = -1, after = -1;
    for (int k = static_cast<int>(i) - 1; k >= 0 && before < 0; --k)
        if (points[k].first != OnGrade)
            before = k;
    for (size_t k = i + 1; k < points.size() && after < 0; ++k)
        if (points[k].first != OnGrade)
            after = static_cast<int>(k);
    const bool sagBefore = before >= 0 && IsSag(points[before].first);
    const bool sagAfter = after >= 0 && IsSag(points[after].first);
    if (sagBefore && sagAfter)
        return points[after].second.y <= points[before].second.y ? 1 : -1;
    return sagAfter ? 1 : sagBefore ? -1 : 0;
}

// Where the inlets sit across the road at a station: per side (left,
// right) whether there is one, its offset and its rim above the profile.
struct CurbLines {
    bool has[2] = {false, false};
    double offset[2] = {0.0, 0.0};
    double rise[2] = {0.0, 0.0};
};

// A component road's gutters; a styled road's edges, the lanes falling
// to them at the normal cross fall.
bool curbLinesAt(const ComponentRoadSectionSource* sections, const RoadWidthSolver* widths, double station,
                 CurbLines& lines)
{
    if (sections) {
        vrex::api::ComponentModel::AssemblyCrossSection section;
        ComponentRoadCurbs::Gutter gutters[2];
        if (!sections->sectionAt(station, section) || !ComponentRoadCurbs::guttersOf(section, gutters))
            return false;
        for (int side = 0; side < 2; ++side) {
            lines.has[side] = gutters[side].found;
            lines.offset[side] = gutters[side].offset;
            lines.rise[side] = gutters[side].height;
        }
        return true;
    }
    double wl = 0.0, wr = 0.0;
    if (!widths || !widths->getRoadWidths(station, wl, wr))
        return false;
    lines.has[0] = lines.has[1] = true;
    lines.offset[0] = -std::abs(wl);
    lines.offset[1] = std::abs(wr);
    lines.rise[0] = -NormalCrossFall * std::abs(wl);
    lines.rise[1] = -NormalCrossFall * std::abs(wr);
    return true;
}

Vec3d onSection(const StationFrame& frame, double offset, double rise)
{
    return {frame.centre.x + frame.right.x * offset, frame.centre.y + frame.right.y * offset, frame.centre.z + rise};
}

// Inlets between the high and low points where the gutter's spread reaches
// the allowable spread, analysed on the active model, and each sag's inlet
// size; false (nothing added) where the analysis cannot run, so the rule's
// spacing is taken instead.
bool addInletStationsByAnalysis(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                const PavementDrainageRuleInfo& rule, std::vector<RoadLocation>& points,
                                std::vector<std::pair<double, std::string>>& sagSizes,
                                const std::shared_ptr<DrainageContentManager>& content)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    api::CoreModel* model = modelCore ? modelCore->activeModel() : nullptr;
    if (!model || !road || points.size() < 2)
        return false;
    // Gutter flow needs a grade: a level road keeps the rule's spacing.
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(), [](const RoadLocation& a, const RoadLocation& b) { return a.second.y < b.second.y; });
    if (highest->second.y - lowest->second.y <= 1e-6)
        return false;
    std::vector<DefectiveDrainageRegion> defects;
    if (!InletsUtils::placeAndResizeInletsByAnalysis(model, road, rule, points, sagSizes, defects, content))
        return false;
    for (const DefectiveDrainageRegion& region : defects)
        KVON_LOG(Log::Warning, "No inlet keeps the spread within the allowable spread between stations "
                                   << region.startStation << " and " << region.endStation);
    return true;
}

// The road's outer edges between two stations, every 2 m, in model
// coordinates: the section's outermost points of a component road, the
// widths of a styled one; the alignment's directions at the first and last.
void roadEdgesBetween(const ComponentRoadSectionSource* sections, const RoadWidthSolver* widths,
                      const ModelCore::IRoadModel& road, double from, double to, double start, double end,
                      std::vector<Vec3d>& left, std::vector<Vec3d>& right, Vec2d& firstTangent, Vec2d& lastTangent)
{
    for (double s = from;; s = std::min(to, s + 2.0)) {
        StationFrame frame;
        if (frameAt(road, s, start, end, frame)) {
            double offset[2] = {0.0, 0.0}, rise[2] = {0.0, 0.0};
            bool found = false;
            if (sections) {
                vrex::api::ComponentModel::AssemblyCrossSection section;
                if (sections->sectionAt(s, section)) {
                    const auto edges = section.getGradingPolyline();
                    if (edges.size() >= 2) {
                        offset[0] = edges.front().first, rise[0] = edges.front().second;
                        offset[1] = edges.back().first, rise[1] = edges.back().second;
                        found = offset[0] < offset[1];
                    }
                }
            } else {
                double wl = 0.0, wr = 0.0;
                if (widths && widths->getRoadWidths(s, wl, wr)) {
                    offset[0] = -std::abs(wl), offset[1] = std::abs(wr);
                    rise[0] = -NormalCrossFall * std::abs(wl), rise[1] = -NormalCrossFall * std::abs(wr);
                    found = offset[0] < offset[1];
                }
            }
            if (found) {
                if (left.empty())
                    firstTangent = frame.tangent;
                lastTangent = frame.tangent;
                left.push_back(onSection(frame, offset[0], rise[0]));
                right.push_back(onSection(frame, offset[1], rise[1]));
            }
        }
        if (s >= to)
            break;
    }
}

// A component road's edges as the lines its manholes keep inside (negative
// side, positive side); false when its sections give none.
bool componentRoadBoundaries(const ComponentRoadSectionSource& sections, const ModelCore::IRoadModel& road,
                             GeometryBuffer (&boundaries)[2])
{
    const auto alignment = road.horizontalGeometry();
    if (!alignment)
        return false;
    const double start = alignment->getStartStation(), end = alignment->getEndStation();
    std::vector<Vec3d> edges[2];
    Vec2d first, last;
    roadEdgesBetween(&sections, nullptr, road, start, end, start, end, edges[0], edges[1], first, last);
    if (edges[0].size() < 2)
        return false;
    for (int side = 0; side < 2; ++side) {
        GeometryBuffer line(static_cast<int>(edges[side].size()), GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(GeometryBuffer::GT_LineString);
        line.MoveTo(edges[side].front());
        for (size_t i = 1; i < edges[side].size(); ++i)
            line.LineTo(edges[side][i]);
        boundaries[side] = std::move(line);
    }
    return true;
}

// The road's outer edges between two stations as a closed ring in model
// coordinates.
bool roadBorderBetween(const ComponentRoadSectionSource* sections, const RoadWidthSolver* widths,
                       const ModelCore::IRoadModel& road, double from, double to, double start, double end,
                       GeometryBuffer& border)
{
    std::vector<Vec3d> left, right;
    Vec2d firstTangent, lastTangent;
    roadEdgesBetween(sections, widths, road, from, to, start, end, left, right, firstTangent, lastTangent);
    if (left.size() < 2)
        return false;
    // Ends moved out a little, so a structure at the road's very end still
    // sees both sides of its section.
    const auto moved = [](Vec3d p, const Vec2d& t, double d) { return Vec3d{p.x + t.x * d, p.y + t.y * d, p.z}; };
    left.front() = moved(left.front(), firstTangent, -0.5);
    right.front() = moved(right.front(), firstTangent, -0.5);
    left.back() = moved(left.back(), lastTangent, 0.5);
    right.back() = moved(right.back(), lastTangent, 0.5);
    border = GeometryBuffer(static_cast<int>(2 * left.size() + 1), GeometryBuffer::Dim_XYZ, false);
    border.SetGeometryType(GeometryBuffer::GT_Polygon);
    border.MoveTo(left.front());
    for (size_t i = 1; i < left.size(); ++i)
        border.LineTo(left[i]);
    for (size_t i = right.size(); i-- > 0;)
        border.LineTo(right[i]);
    border.LineTo(left.front());
    return true;
}

// The border an outfall pipe leaves the road through, between two stations
// (clamped to the road's stretch): the foot of the road's graded slopes
// where its earthwork changed the ground, else its outer edges.
bool outfallBorderBetween(const api::CoreModel* model, const ComponentRoadSectionSource* sections,
                          const RoadWidthSolver* widths, const ModelCore::IRoadModel& road, double from, double to,
                          double start, double end, GeometryBuffer& border)
{
    from = std::max(start, from);
    to = std::min(end, to);
    if (!roadBorderBetween(sections, widths, road, from, to, start, end, border))
        return false;
    GeometryBuffer graded;
    if (model && WaterCore::RoadUtils::getRoadBorderByRoadModel(model, road, from, to, false, graded))
        border = std::move(graded);
    return true;
}

// The outfall through the road's cross-section at the structure: the pipe
// end on the chosen side and the proposed ground there (model coordinates),
// from the active model; false where it has none.
bool outfallSectionOfRoad(const ComponentRoadSectionSource* sections, const RoadWidthSolver* widths,
                          const ModelCore::IRoadModel& road, double station, double start, double end,
                          const Vec3d& structure, const Vec2d& along, double roadOffset, Vec3d& pipeEnd,
                          std::vector<SectionLine>& near, std::vector<SectionLine>& other)
{
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const api::CoreModel* model = modelCore ? modelCore->activeModel() : nullptr;
    GeometryBuffer border;
    if (!model || !outfallBorderBetween(model, sections, widths, road, station - 10.0, station + 10.0, start, end, border))
        return false;
    const auto cs = TransformUtils::CreateLocalCS(model->Db(), structure);
    if (!cs)
        return false;
    TransformUtils::world2Local(*cs, border);
    WaterCore::OutfallUtils::RoadXSectionHelper section(structure, along, cs, nullptr, nullptr, roadOffset, false);
    if (!section.initComputation(border))
        return false;
    pipeEnd = section.getOutFallPipeEndPt();
    // The outfall handler works in the network's frame, the model's.
    const auto toModel = [&cs](std::vector<SectionLine> lines) {
        for (SectionLine& line : lines)
            for (auto& p : line) {
                const Vec3d world = cs->local2WorldPoint({p.x, p.y, p.z});
                p = {world.x, world.y, world.z, p.w};
            }
        return lines;
    };
    near = toModel(section.getVecXYZStaVecLCS());
    other = toModel(section.getVecXYZStaVecOtherSideLCS());
    return true;
}

// A point moved onto the component road's surface above it (pipes find
// their structures by plan position).
void placeOnSurface(const ModelCore::IRoadModel& road, const ComponentRoadDrainageHelper& components,
                    LocAndDirInfo& at)
{
    const auto alignment = road.horizontalGeometry();
    ModelCore::HorizLocation foot;
    Vec3d centre;
    Vec2d cross, grade;
    bool curve = false;
    double surface = 0.0;
    if (!alignment || !alignment->getGeomDataNearPoint(at.point, foot)
        || !locationAtStation(road, foot.station, centre, cross, curve, grade)
        || !components.getSurfaceElevationAtOffset(foot.station, foot.offset, surface))
        return;
    at.point.z = centre.z + surface;
    // Its top falls as the face it now stands on, not where it was first put.
    Vec2d slope;
    if (components.getCrossDirAtStation(foot.station, foot.offset, slope))
        at.crossSlopeDir = slope;
}

// A road's network graph: its outfalls are those of a pavement drainage
// graph, through the road's cross-section. Where the model gives none there
// (no proposed ground, no frame) the outfall pipe aims at the side whose
// ground 6 m beyond the curb lies lower.
class RoadNetworkGraph : public PavementDrainageGraph {
public:
    RoadNetworkGraph(const PavementDrainageRuleInfo& rule, const std::shared_ptr<DrainageContentManager>& content,
                     const Database* db, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                     const Vec2d& pipeSize, const ComponentRoadSectionSource* sections, const RoadWidthSolver* widths,
                     const GroundElevation& ground, double start, double end)
        : PavementDrainageGraph(rule, content, true, db, road, nullptr, nullptr, pipeSize), m_road(road),
          m_sections(sections), m_widths(widths), m_ground(ground), m_start(start), m_end(end)
    {
        setRoadBorder([=](double from, double to, GeometryBuffer& border) {
            // Without the active model there is no proposed ground to
            // daylight on: the side rule below places the outfall.
            const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
            const api::CoreModel* model = modelCore ? modelCore->activeModel() : nullptr;
            return model && outfallBorderBetween(model, sections, widths, *road, from, to, start, end, border);
        });
    }

protected:
    bool outfallSection(const Vec3d& point, const Vec2d& direction, double station, double roadOffset,
                        bool /*inlet*/, Vec3d& pipeEnd, std::vector<SectionLine>& near,
                        std::vector<SectionLine>& other, bool& borderFound) override
    {
        // The section is cut across the road's forward direction: a right
        // curb's inlet faces back along the road, which would swap its sides.
        // An inlet's pipe leaves as a manhole's does, out to the foot of the
        // slopes on the structure's side, not to its own grate.
        StationFrame frame;
        const bool framed = frameAt(*m_road, station, m_start, m_end, frame);
        Vec3d from = point;
        double offset = roadOffset;
        for (const auto& [structure, origin] : m_sectionOrigins)
            if (std::hypot(structure.x - point.x, structure.y - point.y) < 1e-6) {
                from = origin;
                offset = PavementDrainageUtils::getOffsetFromRoad(m_road, origin);
            }
        if (PavementDrainageGraph::outfallSection(from, framed ? frame.tangent : direction, station, offset, false,
                                                  pipeEnd, near, other, borderFound)) {
            // The pipe leaves from the structure: the sections' stations
            // are counted from it, so its fall is measured over its length.
            for (std::vector<SectionLine>* lines : {&near, &other})
                for (SectionLine& line : *lines) {
                    if (line.size() < 2)
                        continue;
                    const double ux = line.back().x - line.front().x, uy = line.back().y - line.front().y;
                    const double length = std::hypot(ux, uy);
                    if (length <= 0.0)
                        continue;
                    const double shift = ((point.x - from.x) * ux + (point.y - from.y) * uy) / length;
                    for (auto& q : line)
                        q.w -= shift;
                }
            return true;
        }
        // One structure without a section leaves the others theirs.
        borderFound = true;
        CurbLines curbs;
        if (!framed || !curbLinesAt(m_sections, m_widths, station, curbs))
            return false;
        const double wl = std::abs(curbs.offset[0]), wr = std::abs(curbs.offset[1]);
        const Vec3d l = offsetPoint(frame, -(wl + OutfallReach)), r = offsetPoint(frame, wr + OutfallReach);
        double gl = 0.0, gr = 0.0;
        const bool toLeft = m_ground && m_ground(l.x, l.y, gl) && m_ground(r.x, r.y, gr) && gl < gr;
        pipeEnd = toLeft ? l : r;
        const Vec2d outward = toLeft ? Vec2d{-frame.right.x, -frame.right.y} : frame.right;
        double groundZ = 0.0;
        if (m_ground && m_ground(pipeEnd.x, pipeEnd.y, groundZ))
            pipeEnd.z = groundZ;
        near = {groundSection(m_ground, point, outward, OutfallSearch + wr + wl)};
        other.clear();
        return true;
    }

public:
    // The place a structure's outfall section is cut from, when not its own.
    void setSectionOrigin(const Vec3d& structure, const Vec3d& origin)
    {
        m_sectionOrigins.emplace_back(structure, origin);
    }

private:
    std::vector<std::pair<Vec3d, Vec3d>> m_sectionOrigins;
    std::shared_ptr<const ModelCore::IRoadModel> m_road;
    const ComponentRoadSectionSource* m_sections;
    const RoadWidthSolver* m_widths;
    GroundElevation m_ground;
    double m_start, m_end;
};

bool layOutZone(const FlowZone& zone, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                const ComponentRoadSectionSource* sections, const ComponentRoadDrainageHelper* components,
                const RoadWidthSolver* widths, const PavementDrainageRuleInfo& rule, const Vec2d& pipeSize,
                const std::wstring& pipeStyle,
                const GroundElevation& ground, const Database* db,
                const std::shared_ptr<DrainageContentManager>& content, const GeometryBuffer (&boundaries)[2],
                NetworkLayout& layout)
{
    const double zoneStart = std::get<0>(zone), zoneEnd = std::get<1>(zone);
    std::vector<RoadLocation> points;
    if (!getHighAndLowPointsFromConstrainedRoad(zoneStart, zoneEnd, road, points))
        return false;
    std::vector<std::pair<double, std::string>> sagSizes;
    // With inlet analysis switched off the rule's spacing places the inlets;
    // as with the catalogue, no service is no refusal.
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    const bool analysis = !water || water->isInletAnalysisEnabled();
    if (!analysis || !addInletStationsByAnalysis(road, rule, points, sagSizes, content))
        addInletStationsBySpacing(points, rule.maxInletSpacing);
    const auto sagSizeAt = [&](double station) {
        for (const auto& [at, size] : sagSizes)
            if (std::abs(at - station) < 1e-6)
                return Utf8ToW(size);
        return std::wstring();
    };

    // Inlets and manholes stand at their key positions: a styled road's
    // from its widths, a component road's from its gutters.
    std::vector<KeyPosInfo> keys;
    if (!sections || components) {
        double negative = 0.0, positive = 0.0;
        createKeyPositionsInfo(rule, road, content, widths, negative, positive, std::get<2>(zone), std::get<3>(zone),
                               points, keys, nullptr, components);
    }
    const auto keyAt = [&keys](double station) -> const KeyPosInfo* {
        for (const KeyPosInfo& key : keys)
            if (!key.negativeSideInlets.empty() && key.negativeSideInlets.front().station == station)
                return &key;
        return nullptr;
    };
    RoadNetworkGraph graph(rule, content, db, road, pipeSize, sections, widths, ground, zoneStart, zoneEnd);
    // Each structure's place on the profile: (in a vertical curve, at a low
    // point), which sets its depression.
    std::map<int, ProfilePlace> profilePlaces;
    if (!keys.empty()) {
        std::vector<ConnectorBaseInfo> inlets, manholes;
        std::vector<PipesUtils::PipeInfo> pipes;
        double negative = keys.back().negativeSideInlets.empty() ? 0.0 : keys.back().negativeSideInlets.front().offset;
        double positive = keys.back().positiveSideInlets.empty() ? 0.0 : keys.back().positiveSideInlets.back().offset;
        createDrainageComponentsInfo(rule, road, zoneEnd, widths, boundaries[0], boundaries[1], negative, positive,
                                     std::get<2>(zone), std::get<3>(zone), keys, inlets, manholes, pipes);
        // A manhole pulled inside a component road's edge keeps its rim on
        // the section's surface where it now stands.
        if (components)
            for (ConnectorBaseInfo& manhole : manholes)
                placeOnSurface(*road, *components, manhole.locAndDir);
        // A structure's turn follows the road; a grate's gutter edge lies to
        // the left of it, so the right curb's inlets face back along the road.
        const auto along = [](const LocAndDirInfo& at) { return Vec2d{-at.crossDir.y, at.crossDir.x}; };
        const auto vertexAt = [&graph](const Vec3d& p) {
            for (int v = 0; v < graph.GetVertexCount(); ++v) {
                const Vec3d& q = graph.getVertexProperties(v).info.position;
                if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) <= 1e-10)
                    return v;
            }
            return -1;
        };
        const auto place = [&profilePlaces](int vertex, const ConnectorBaseInfo& at) {
            if (vertex >= 0)
                profilePlaces[vertex] = placeOf(at.locAndDir, at.locationType == LowPoint);
        };
        for (const ConnectorBaseInfo& inlet : inlets)
            if (vertexAt(inlet.locAndDir.point) < 0)
                place(addStructure(graph, inlet.locAndDir.point, VertexType_Inlet, along(inlet.locAndDir),
                                   inlet.locAndDir.station),
                      inlet);
        for (const ConnectorBaseInfo& manhole : manholes)
            if (vertexAt(manhole.locAndDir.point) < 0)
                place(addStructure(graph, manhole.locAndDir.point, VertexType_Manhole, along(manhole.locAndDir),
                                   manhole.locAndDir.station),
                      manhole);
        for (const PipesUtils::PipeInfo& pipe : pipes)
            addPipe(graph, vertexAt(pipe.start), vertexAt(pipe.end), pipeSize);
        // A sag whose manhole gave way to the inlet on its flow line: that
        // inlet stands on the road's edge, and its outfall leaves through the
        // section where the manhole would have stood.
        for (const KeyPosInfo& key : keys) {
            if (!IsSag(key.locationType)
                || std::any_of(manholes.begin(), manholes.end(), [&key](const ConnectorBaseInfo& m) {
                       return m.locationType == key.locationType && m.locAndDir.station == key.manholeLoc.station;
                   }))
                continue;
            graph.setSectionOrigin(std::get<0>(GetManholeLocationIfConflictWithFlowLine(
                                                   key.manholeLoc, key.negativeSideInlets, key.positiveSideInlets))
                                       .point,
                                   key.manholeLoc.point);
        }
    } else {
    // Per point: the inlets on the left and right curb lines, the manhole.
    std::vector<int> left(points.size(), -1), right(points.size(), -1);
    std::vector<std::pair<int, StationFrame>> sags;
    std::vector<double> sideWidths(2 * points.size(), 0.0);
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].first == HighPoint)
            continue;
        const double station = points[i].second.x;
        StationFrame frame;
        CurbLines curbs;
        if (!frameAt(*road, station, zoneStart, zoneEnd, frame) || !curbLinesAt(sections, widths, station, curbs)) {
            KVON_LOG(Log::Warning, "No inlets at station " << station << ": the road has no curb line there");
            continue;
        }
        const KeyPosInfo* key = keyAt(station);
        // A grate's gutter edge lies on its across axis at rotation 0 to
        // the left of the direction it is turned to: the right curb's
        // inlets face back along the road.
        if (!sections && !key)
            continue; // logged where the key positions are made
        if (curbs.has[0])
            left[i] = addStructure(graph,
                                   key ? key->negativeSideInlets.front().point
                                       : onSection(frame, curbs.offset[0], curbs.rise[0]),
                                   VertexType_Inlet, frame.tangent, station);
        if (curbs.has[1])
            right[i] = addStructure(graph,
                                    key ? key->positiveSideInlets.front().point
                                        : onSection(frame, curbs.offset[1], curbs.rise[1]),
                                    VertexType_Inlet, Vec2d{-frame.tangent.x, -frame.tangent.y}, station);
        Vec3d centre;
        Vec2d cross, grade;
        bool curve = false;
        locationAtStation(*road, station, centre, cross, curve, grade);
        // The road's fall where each stands, in its own frame: the right
        // curb's inlets face back along the road and across to their curb.
        double sideSlopes[2];
        styledRoadSideSlopes(*road, station, sideSlopes);
        const auto at = [&](double offset, bool backwards) {
            LocAndDirInfo place;
            place.inVerticalCurve = curve;
            place.gradeDir = grade;
            place.crossSlopeDir =
                sections ? getCrossDirFromRoad(road, station, offset) : styledRoadCrossDir(sideSlopes, offset);
            if (backwards) {
                place.gradeDir.y = -place.gradeDir.y;
                place.crossSlopeDir.y = -place.crossSlopeDir.y;
            }
            return placeOf(place, points[i].first == LowPoint);
        };
        if (left[i] >= 0)
            profilePlaces[left[i]] = at(curbs.offset[0], false);
        if (right[i] >= 0)
            profilePlaces[right[i]] = at(curbs.offset[1], true);
        if (!IsSag(points[i].first))
            continue;
        const int manhole = addStructure(graph, key ? key->manholeLoc.point : offsetPoint(frame, rule.horizontalOffset),
                                         VertexType_Manhole, frame.tangent, key ? key->manholeLoc.station : station);
        profilePlaces[manhole] = at(rule.horizontalOffset, false);
        addPipe(graph, left[i], manhole, pipeSize);
        addPipe(graph, right[i], manhole, pipeSize);
    }
    // Each gutter runs down to its stretch's sag.
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].first != OnGrade)
            continue;
        const int direction = flowDirection(points, i);
        if (direction == 0)
            continue;
        const size_t next = i + direction;
        addPipe(graph, left[i], left[next], pipeSize);
        addPipe(graph, right[i], right[next], pipeSize);
    }
    }
    if (graph.GetEdgeCount() == 0 || !graph.ApplyPartsAdjustment())
        return false;

    // The slab under each structure's sump: with catalogue content the
    // rule's part's floor (six inches under a manhole, none under an inlet,
    // where the part gives none); without, the structure's depression.
    const bool catalog = !water || water->isCatalogContentEnabled();
    const auto partFloor = [&](int kind) {
        double floor = structureFloorThickness(kind);
        std::string sizeId, familyId;
        std::vector<std::pair<std::string, std::string>> none;
        if (catalog && PavementDrainageUtils::getContentParamsFromRuleInfo(ClassType_PipeConnector, kind, content,
                                                                           rule, sizeId, familyId, none))
            content->getPartSizeBaseFloorThickness(sizeId, familyId, floor);
        return floor;
    };
    const double partFloors[] = {partFloor(1), partFloor(2)};
    // With catalogue content a structure's row names its part by the
    // content's family and size ids; an inlet the analysis resized keeps
    // its own size.
    struct PartIds {
        std::wstring family, size;
    };
    const auto partIds = [&](int kind) {
        std::string sizeId, familyId;
        std::vector<std::pair<std::string, std::string>> none;
        if (!PavementDrainageUtils::getContentParamsFromRuleInfo(ClassType_PipeConnector, kind, content, rule, sizeId,
                                                                 familyId, none))
            return PartIds();
        return PartIds{Utf8ToW(familyId), Utf8ToW(sizeId)};
    };
    const PartIds parts[] = {catalog ? partIds(1) : PartIds(), catalog ? partIds(2) : PartIds()};
    const double sump = rule.getSumpDepth();
    for (int v = 0; v < graph.GetVertexCount(); ++v) {
        const VertexInfo& info = graph.getVertexProperties(v).info;
        if (info.vertexType != VertexType_Inlet && info.vertexType != VertexType_Manhole)
            continue;
        // A lone inlet (no pipe) is no part of the network.
        const VertexProperties& props = graph.getVertexProperties(v);
        if (props.incoming.empty() && props.outgoing.empty())
            continue;
        NetworkStructure s;
        s.position = info.position;
        s.kind = info.vertexType == VertexType_Inlet ? 1 : 2;
        if (catalog) {
            s.partFamilyId = parts[s.kind - 1].family;
            s.partSizeId = parts[s.kind - 1].size;
            const std::wstring resized = s.kind == 1 && analysis ? sagSizeAt(info.value2) : std::wstring();
            if (!resized.empty())
                s.partSizeId = resized;
        }
        s.depth = info.number;
        s.sump = sump;
        const auto found = profilePlaces.find(v);
        const ProfilePlace place = found != profilePlaces.end() ? found->second : ProfilePlace();
        s.floor = catalog ? partFloors[s.kind - 1] : structureDepression(place.inVerticalCurve, place.lowPoint);
        s.station = info.value2;
        s.rotation = degrees(info.direction);
        s.crossSlope = place.crossSlope;
        s.longitudinalSlope = place.longitudinalSlope;
        layout.structures.push_back(s);
    }
    for (int e = 0; e < graph.GetEdgeCount(); ++e) {
        const EdgeProperties& edge = graph.getEdgeProperties(e);
        const double r = std::max(edge.info.size.x, edge.info.size.y) / 2.0;
        NetworkPipe pipe;
        pipe.start = {edge.info.start.x, edge.info.start.y, edge.info.start.z - r};
        pipe.end = {edge.info.end.x, edge.info.end.y, edge.info.end.z - r};
        pipe.diameter = 2.0 * r;
        pipe.size = edge.info.size;
        pipe.style = pipeStyle;
        layout.pipes.push_back(pipe);
    }
    for (const DrainageEndStructuresUtils::DrainageEndStructureHandlerHelper& end : graph.endStructureHandlers()) {
        const EdgeProperties& edge = graph.getEdgeProperties(end.pipeId);
        const double r = std::max(edge.info.size.x, edge.info.size.y) / 2.0;
        NetworkOutfall outfall;
        outfall.point = {end.point.x, end.point.y, end.point.z - r};
        outfall.rotation = degrees({edge.info.start.x - edge.info.end.x, edge.info.start.y - edge.info.end.y});
        outfall.badLocation = end.handler->badOutfallStructureLoc();
        outfall.pipeSize = 2.0 * r;
        if (const auto& structure = end.handler->getOutfallAssetInfo()) {
            outfall.type = structure->partType;
            outfall.structure = structure->info;
        }
        layout.outfalls.push_back(outfall);
    }
    return true;
}

} // namespace

std::vector<FlowZone> GetContinousFlowZoneInfo(const std::vector<RoadZone>& zones)
{
    std::vector<FlowZone> flow;
    bool endedAtBridge = false;
    size_t i = 0;
    while (i < zones.size()) {
        if (std::get<2>(zones[i]) != CurbZone) {
            ++i;
            continue;
        }
        FlowZone run{std::get<0>(zones[i]), std::get<1>(zones[i]), endedAtBridge, false};
        size_t k = i + 1;
        while (k < zones.size() && std::get<2>(zones[k]) == CurbZone)
            std::get<1>(run) = std::get<1>(zones[k++]);
        if (k < zones.size()) {
            const bool bridge = std::get<2>(zones[k]) == BridgeZone;
            std::get<3>(run) = bridge;
            endedAtBridge = bridge;
        }
        flow.push_back(run);
        i = k;
    }
    return flow;
}

bool addInletStationsBySpacing(std::vector<RoadLocation>& points, double spacing)
{
    if (points.empty())
        return false;
    if (spacing == 0.0)
        return true;
    std::vector<RoadLocation> added;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].first != OnGrade)
            InletsUtils::calculateInletPositionsBetweenStations(points[i].second.x, points[i + 1].second.x, spacing,
                                                                added);
    if (!added.empty()) {
        points.insert(points.end(), added.begin(), added.end());
        std::stable_sort(points.begin(), points.end(),
                         [](const RoadLocation& a, const RoadLocation& b) { return a.second.x < b.second.x; });
    }
    return true;
}

Vec2d getPipelineStyleSize(const StyleManager* styles, const PavementDrainageRuleInfo& rule, bool* found)
{
    if (found)
        *found = false;
    const auto* style = styles && !rule.pipelineStyle.empty()
                            ? dynamic_cast<const PipelineStyle*>(
                                  styles->styleCache().getStyle(rule.pipelineStyle, PipelineStyle::GetType(), false))
                            : nullptr;
    if (!style || !(style->size.x > 0.0) || !(style->size.y > 0.0)) {
        KVON_LOG(Log::Info, "No pipeline style " << QString::fromStdWString(rule.pipelineStyle)
                                                 << ": pipes are " << DefaultPipeDiameter << " m");
        return {DefaultPipeDiameter, DefaultPipeDiameter};
    }
    if (found)
        *found = true;
    // A round pipe is as wide as its larger extent.
    if (style->type == PipelineStyle::Circle) {
        const double d = std::max(style->size.x, style->size.y);
        return {d, d};
    }
    return style->size;
}

PavementDrainageRuleInfo metricRuleInfo(const PavementDrainageRuleInfo& rule)
{
    PavementDrainageRuleInfo metric = rule;
    if (rule.getUnitCulture() == UC_Metric)
        return metric;
    for (double* length : {&metric.minPipeCover, &metric.inletSumpDepth, &metric.pipeDrop, &metric.horizontalOffset,
                           &metric.longitudinalOffset, &metric.maxInletSpacing})
        *length *= FeetToMetres;
    for (PipeSlopeValues& entry : metric.pipeSizeSlopes)
        entry.pipeSize *= FeetToMetres;
    return metric;
}

bool outfallSectionAtStructure(const std::shared_ptr<const ModelCore::IRoadModel>& road, const Database* db,
                               const StyleManager* styles, const Vec3d& structure, double& roadOffset,
                               Vec3d& pipeEnd, std::vector<SectionLine>& near, std::vector<SectionLine>& other)
{
    const auto alignment = road ? road->horizontalGeometry() : nullptr;
    ModelCore::HorizLocation at;
    if (!alignment || !alignment->getGeomDataNearPoint({structure.x, structure.y, 0.0}, at))
        return false;
    std::shared_ptr<RoadWidthSolver> widths;
    std::wstring styleName;
    std::shared_ptr<ComponentRoadSectionSource> sections;
    if (road->isComponentRoad()) {
        sections = styles ? SuperelevatedSectionSource::forRoad(*road, *styles, db) : nullptr;
        if (!sections)
            return false;
    } else if (!getRoadWidthSolver(db, road, widths, styleName, true) || !widths) {
        return false;
    }
    roadOffset = PavementDrainageUtils::getOffsetFromRoad(road, structure);
    const Vec2d along{at.direction.x, at.direction.y};
    return outfallSectionOfRoad(sections.get(), widths.get(), *road, at.station, alignment->getStartStation(),
                                alignment->getEndStation(), structure, along, roadOffset, pipeEnd, near, other);
}

bool layOutNetworkAlongRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road, const Database* db,
                            const StyleManager* styles, const PavementDrainageRuleInfo& rule,
                            const GroundElevation& ground, NetworkLayout& layout)
{
    if (!road || !road->horizontalGeometry())
        return false;
    std::shared_ptr<RoadWidthSolver> widths;
    std::wstring styleName;
    const bool component = road->isComponentRoad();
    if ((!getRoadWidthSolver(db, road, widths, styleName, true) || !widths) && !component)
        return false;
    std::vector<RoadZone> zones;
    std::shared_ptr<ComponentRoadSectionSource> sections;
    if (component) {
        // A component road's curbs are its sections' curb components.
        sections = styles ? SuperelevatedSectionSource::forRoad(*road, *styles, db) : nullptr;
        if (!sections)
            return false;
        const auto alignment = road->horizontalGeometry();
        const double start = alignment->getStartStation(), end = alignment->getEndStation();
        vrex::api::ComponentModel::AssemblyCrossSection section;
        const int bits = sections->sectionAt(start + 0.5 * (end - start), section)
                             ? ComponentRoadCurbs::curbBits(section)
                             : 0;
        zones.emplace_back(start, end, bits ? CurbZone : NoCurbZone, bits);
        // Its decks drain on their own, as a street's do.
        AddRoadBridgeZones(*road, zones);
    } else {
        zones = GetZoneInfo(db, road, styles, styleName);
    }
    bool styled = false;
    const Vec2d pipeSize = getPipelineStyleSize(styles, rule, &styled);
    const std::wstring pipeStyle = styled ? rule.pipelineStyle : std::wstring();
    // The graph reads the rule's end-structure family from it, every size:
    // each outfall takes the size of its pipe.
    const auto content = std::make_shared<DrainageContentManager>(db, rule.getUnitCulture());
    // Manhole runs stay inside the design road's edges.
    GeometryBuffer boundaries[2];
    if (component ? !componentRoadBoundaries(*sections, *road, boundaries)
                  : !RoadLineProviderFactory::getDesignRoadBufferBoundary(db, road->id(), boundaries[0], boundaries[1]))
        boundaries[0] = boundaries[1] = GeometryBuffer();
    const auto components = ComponentRoadDrainageHelper::create(road, sections);
    bool any = false;
    for (const FlowZone& zone : GetContinousFlowZoneInfo(zones))
        any = layOutZone(zone, road, sections.get(), components.get(), widths.get(), rule, pipeSize, pipeStyle, ground,
                         db, content, boundaries, layout)
              || any;
    return any;
}

namespace {

void setIfPresent(CityFeature& row, const std::wstring& column, const fdo::Value& value)
{
    if (row.getTableDef() && row.getTableDef()->IndexOf(column) >= 0)
        row.set(column, value);
}

} // namespace

double structureDepression(bool inVerticalCurve, bool lowPoint)
{
    return inVerticalCurve ? (lowPoint ? 0.08 : 0.04) : 0.02;
}

double structureFloorThickness(int kind) { return kind == 2 ? UnitConverter::UnitToMeters(UOM_Inch, 6.0) : 0.0; }

void setConnectorDepth(CityFeature& row, double rim, double depth, double floor)
{
    const double height = depth + floor;
    setIfPresent(row, DrainageConnectorColumns::_Height(), height);
    setIfPresent(row, DrainageConnectorColumns::_BottomElevation(), rim - height);
    setIfPresent(row, DrainageConnectorColumns::_BaseFloorThickness(), floor);
}

double connectorFloor(const CityFeature& row)
{
    const std::wstring& column = DrainageConnectorColumns::_BaseFloorThickness();
    if (!row.getTableDef() || row.getTableDef()->IndexOf(column) < 0)
        return 0.0;
    const fdo::Value floor = row.get(column);
    return floor.IsNull() || !std::isfinite(floor.AsReal()) ? 0.0 : floor.AsReal();
}

double connectorInvert(const CityFeature& row)
{
    const fdo::Value bottom = row.get(DrainageConnectorColumns::_BottomElevation());
    if (bottom.IsNull())
        return std::numeric_limits<double>::quiet_NaN();
    return bottom.AsReal() + connectorFloor(row) + row.get(DrainageConnectorColumns::_SumpDepth()).AsReal();
}

void setEndStructureColumns(CityFeature& row, const DrainageEndStructureInfo& s, double connectionDiameter)
{
    using C = DrainageConnectorColumns;
    setIfPresent(row, C::_ConnectionDiameter(), connectionDiameter);
    setIfPresent(row, C::_ConnectionCount(), s.barrelCount);
    const std::pair<const std::wstring&, double> measures[] = {
        {C::_HeadWallBaseHeight(), s.HBaseHeight},       {C::_HeadWallHeight(), s.HHeight},
        {C::_HeadWallWidth(), s.HWidth},                 {C::_HeadWallConnectionOffset(), s.HBarrelOffset},
        {C::_HeadWallThickness(), s.HThickness},         {C::_HeadWallConnectionSpacing(), s.HBarrelSpacing},
        {C::_FlareAngle(), s.FlareAngle},                {C::_FlareAngle2(), s.FlareAngle2},
        {C::_WingWallFrontHeight(), s.WWFrontHeight},    {C::_WingWallFrontHeight2(), s.WWFrontHeight2},
        {C::_WingWallLength(), s.WWLength},              {C::_WingWallLength2(), s.WWLength2},
        {C::_WingWallTopLength(), s.WWTopLength},
    };
    for (const auto& [column, value] : measures)
        setIfPresent(row, column, value);
}

namespace {

// A new feature of the network through the cache and its creation context
// (`what` names it in the warning when none is made).
template <typename Manip, typename Context>
std::shared_ptr<Manip> makeNetworkFeature(Database* db, const NetworkTarget& target, std::wstring name,
                                          const char* what)
{
    Context context;
    context.name = std::move(name);
    context.parentTable = target.parentTable;
    context.parentGuid = target.parentGuid;
    const auto feature = std::dynamic_pointer_cast<Manip>(ModelCore::CacheManager::Instance()->createFeature(
        ModelCore::CacheManager::GenerateContext(db), &context));
    if (!feature)
        KVON_LOG(Log::Warning, "A drainage " << what << " could not be made in the model");
    return feature;
}

// Stores a feature made through its creation context and keeps it in the
// cache as the one every caller edits; its box joins the regions.
template <typename Feature>
bool storeCreated(Database* db, const std::shared_ptr<Feature>& feature, const NetworkTarget& target,
                  std::vector<std::shared_ptr<Feature>>& features)
{
    if (!feature->commit())
        return false;
    ModelCore::CacheManager::Instance()->cacheStoredFeature(ModelCore::CacheManager::GenerateContext(db), feature);
    const BBox2d box = feature->extent();
    if (target.regions && !box.isEmpty())
        (*target.regions)[feature->id().classID].push_back(box);
    features.push_back(feature);
    return true;
}

// Inlets (kind 1) or manholes (kind 2) of the layout as connector features.
bool addConnectorsToModel(Database* db, const PavementDrainageRuleInfo& rule, const NetworkLayout& layout, int kind,
                          const NetworkTarget& target, std::vector<std::shared_ptr<IDrainageConnectorModelManip>>& out)
{
    if (!db)
        return false;
    const bool inlet = kind == 1;
    const std::wstring prefix = inlet ? (rule.inletNamePrefix.empty() ? L"Inlet" : rule.inletNamePrefix)
                                      : (rule.manholeNamePrefix.empty() ? L"Manhole" : rule.manholeNamePrefix);
    int number = 0;
    for (const NetworkStructure& s : layout.structures) {
        if (s.kind != kind)
            continue;
        const auto connector =
            makeNetworkFeature<IDrainageConnectorModelManip, ModelCore::ModelWater::DrainageConnectorCreationContext>(
                db, target, prefix + L" " + std::to_wstring(++number), "structure");
        if (!connector)
            return false;
        connector->setPosition(s.position.x, s.position.y, s.position.z);
        // A catalogue part is drawn by its family; without catalogue content
        // the structure takes the rule's style and keeps the rule's family,
        // which the sizing and the panels read.
        connector->setPartFamilyName(!s.partFamilyId.empty() ? s.partFamilyId
                                     : inlet                 ? rule.inletGlobalFamilyName
                                                             : rule.manholeGlobalFamilyName);
        if (s.partFamilyId.empty())
            connector->setStyleName(inlet ? rule.inletStyle : rule.manholeStyle);
        connector->setPartSizeId(!s.partSizeId.empty() ? s.partSizeId
                                 : inlet                 ? rule.inletGlobalSizeName
                                                         : rule.manholeGlobalSizeName);
        connector->setRotation(s.rotation);
        connector->setConnectorKind(kind);
        connector->setUtilityType(1);
        connector->setRimElevation(s.position.z);
        // The structure's height is its depth to the sump's bottom and its
        // floor; the row keeps the floor, so the invert a pipe meets stays.
        connector->setStructureHeight(s.depth + s.floor);
        connector->setBottomElevation(s.position.z - (s.depth + s.floor));
        connector->setBaseFloorThickness(s.floor);
        connector->setSumpDepth(s.sump);
        connector->setCrossSlope(s.crossSlope);
        connector->setLongitudinalSlope(s.longitudinalSlope);
        connector->setNetworkName(rule.defaultNetworkName);
        if (!storeCreated(db, connector, target, out))
            return false;
    }
    return true;
}

} // namespace

} // namespace DrainageNetworkUtils

namespace InletsUtils {
bool addInletsToModel(Database* db, const PavementDrainageRuleInfo& rule,
                      const DrainageNetworkUtils::NetworkLayout& layout,
                      const DrainageNetworkUtils::NetworkTarget& target,
                      std::vector<std::shared_ptr<IDrainageConnectorModelManip>>& features)
{
    return DrainageNetworkUtils::addConnectorsToModel(db, rule, layout, 1, target, features);
}
} // namespace InletsUtils

namespace ManholesUtils {
bool addManholesToModel(Database* db, const PavementDrainageRuleInfo& rule,
                        const DrainageNetworkUtils::NetworkLayout& layout,
                        const DrainageNetworkUtils::NetworkTarget& target,
                        std::vector<std::shared_ptr<IDrainageConnectorModelManip>>& features)
{
    return DrainageNetworkUtils::addConnectorsToModel(db, rule, layout, 2, target, features);
}
} // namespace ManholesUtils

namespace PipesUtils {
bool addPipelinesToModel(Database* db, const PavementDrainageRuleInfo& rule,
                         const DrainageNetworkUtils::NetworkLayout& layout,
                         const DrainageNetworkUtils::NetworkTarget& target,
                         std::vector<std::shared_ptr<IDrainagePipelineModelManip>>& features)
{
    if (layout.pipes.empty())
        return true;
    if (!db)
        return false;
    const DrainageNetworkUtils::NetworkTarget targettarget;
    const std::wstring prefix = rule.pipeNamePrefix.empty() ? L"Pipe" : rule.pipeNamePrefix;
    int number = 0;
    for (const DrainageNetworkUtils::NetworkPipe& p : layout.pipes) {
        const auto pipeline
            = DrainageNetworkUtils::makeNetworkFeature<IDrainagePipelineModelManip,
                                                       ModelCore::ModelWater::DrainagePipelineCreationContext>(
                db, target, prefix + L" " + std::to_wstring(++number), "pipeline");
        if (!pipeline)
            return false;
        pipeline->setPoints(p.start, p.end);
        const bool round = p.size.x == p.size.y;
        pipeline->setSize(round ? Vec2d(p.diameter, p.diameter) : p.size);
        pipeline->setPipeType(round ? PipelineType_Circular
                                    : PipelineType_Box);
        pipeline->setUtilityType(1);
        pipeline->setMaterial(rule.pipelineMaterial);
        pipeline->setNetworkName(rule.defaultNetworkName);
        // Only a style the library has: another would be drawn in no colour.
        pipeline->setStyleName(p.style);
        if (!DrainageNetworkUtils::storeCreated(db, pipeline, target, features))
            return false;
    }
    return true;
}
} // namespace PipesUtils

namespace DrainageEndStructuresUtils {
bool addEndStructuresToModel(Database* db, const PavementDrainageRuleInfo& rule,
                             const DrainageNetworkUtils::NetworkLayout& layout,
                             const DrainageNetworkUtils::NetworkTarget& target,
                             std::vector<std::shared_ptr<IDrainageEndStructureModelManip>>& features)
{
    if (layout.outfalls.empty())
        return true;
    if (!db)
        return false;
    const DrainageNetworkUtils::NetworkTarget targettarget;
    const bool hasClass = !db->GetClassIDs(ClassType_DrainageEndStructure).empty();
    int number = 0;
    for (const DrainageNetworkUtils::NetworkOutfall& o : layout.outfalls) {
        // A bad location gets its pipe only (off the terrain, say): said so,
        // since nothing in the view shows why its end is bare; a model
        // without terrain is no fault, so no warning.
        if (o.badLocation) {
            KVON_LOG(Log::Info, "The outfall at (" << o.point.x << ", " << o.point.y
                                                      << ") gets no end structure: no ground was found where its "
                                                         "pipe leaves the road");
            continue;
        }
        if (o.type == EndStructure_None && !o.writeWithoutForm)
            continue;
        if (!hasClass) {
            KVON_LOG(Log::Warning, "The model has no class for drainage end structures: the outfall is left out");
            break;
        }
        const auto end = DrainageNetworkUtils::makeNetworkFeature<
            IDrainageEndStructureModelManip, ModelCore::ModelWater::DrainageEndStructureCreationContext>(
            db, target, L"End Structure " + std::to_wstring(++number), "end structure");
        if (!end)
            return false;
        IDrainageEndStructureModelManip::Part part =
            PavementDrainageUtils::endStructurePart(o.structure, static_cast<int>(o.type), o.pipeSize, o.rotation);
        if (part.family.empty()) {
            KVON_LOG(Log::Warning, "getContentParamsFromRuleInfo failed.");
            part.family = rule.endStructureGlobalFamilyName;
        }
        end->setPart(part);
        end->setInsertionPoint(o.point);
        end->setUtilityType(1);
        end->setNetworkName(rule.defaultNetworkName);
        if (!DrainageNetworkUtils::storeCreated(db, end, target, features))
            return false;
    }
    return true;
}
} // namespace DrainageEndStructuresUtils

namespace DrainageNetworkUtils {

bool writeNetworkLayout(Database* db, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                        const NetworkLayout& layout, const PavementDrainageRuleInfo& rule,
                        WaterCore::DirtyRegionMap& regions, NetworkWritten* written)
{
    if (!db || db->IsReadOnly())
        return false;
    if (db->GetClassIDs(ClassType_PipeConnector).empty() || db->GetClassIDs(ClassType_Pipeline).empty()) {
        KVON_LOG(Log::Warning, "The model has no class for drainage structures or pipelines");
        return false;
    }
    // A sketched network belongs to no road.
    NetworkTarget target;
    if (road) {
        target.parentTable = db->GetDBClassName(road->id().classID);
        target.parentGuid = road->guid();
    }
    target.regions = &regions;
    std::vector<std::shared_ptr<IDrainageConnectorModelManip>> inlets, manholes;
    std::vector<std::shared_ptr<IDrainagePipelineModelManip>> pipelines;
    std::vector<std::shared_ptr<IDrainageEndStructureModelManip>> ends;
    const bool ok = InletsUtils::addInletsToModel(db, rule, layout, target, inlets)
                    && ManholesUtils::addManholesToModel(db, rule, layout, target, manholes)
                    && PipesUtils::addPipelinesToModel(db, rule, layout, target, pipelines)
                    && DrainageEndStructuresUtils::addEndStructuresToModel(db, rule, layout, target, ends);
    if (written)
        *written = {inlets.size(), manholes.size(), pipelines.size(), ends.size()};
    return ok;
}

int removeNetworkOfRoad(Database* db, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                        WaterCore::DirtyRegionMap& regions)
{
    if (!db || !road || road->guid().empty() || db->IsReadOnly())
        return -1;
    namespace Util = UtilityModelAPI::UtilHelper;
    const Util::FeatureIdMap parts = Util::GetDrainageComponentsCFIDsWithinRoadBoundary(db, road->guid());
    if (!Util::BulkRemoveExistingFeatures(db, parts, &regions))
        return -1;
    int removed = 0;
    for (const auto& entry : parts)
        removed += static_cast<int>(entry.second.size());
    return removed;
}

} // namespace DrainageNetworkUtils
} // namespace kvon::WaterModelAPI::DrainageDesignUtils
