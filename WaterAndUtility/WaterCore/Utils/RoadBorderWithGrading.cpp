// The border of a road with its grading. A road that files its side
// gradings: its outline joined with each grading from the road's edge out to
// its daylight line, where its cut or fill slope meets the ground. Else where
// the model's ground as graded (the terrain with its operations) differs from
// the ground as surveyed, joined with the road's own outline; that ground is
// compared on its own lattice, the grid the drawn ground follows, so on a
// coarse grid it takes whole cells.

#include "RoadUtils.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/PolygonClip.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvon {

namespace {

// Heights closer than this are the same ground (model units).
constexpr double rbgSameGround = 1e-3;
// More lattice cells than this in one region is no road's neighbourhood.
constexpr double rbgMaxCells = 4e6;

PlanPolygon rbgRing(const GeometryBuffer& polygon)
{
    PlanPolygon p;
    for (size_t i = 0; i < polygon.point_count(); ++i) {
        const Vec3d v = polygon.GetPoint(i);
        p.ring.push_back({v.x, v.y});
    }
    if (p.ring.size() > 1 && p.ring.front() == p.ring.back())
        p.ring.pop_back();
    return p;
}

// The piece of `pieces` the road lies in (else the largest) as a closed
// ring on the graded ground.
bool rbgBorderOf(const TileMeshGenerator& ground, const PlanPolygonSet& pieces, const PlanPolygon& road,
                 GeometryBuffer& border)
{
    const PlanPolygonSet joined = unionPolygons(pieces);
    const PlanPolygon* best = nullptr;
    double bestArea = 0.0;
    for (const PlanPolygon& piece : joined) {
        double area = getClipperPolygonArea(piece);
        if (!road.ring.empty()) {
            area = 0.0;
            for (const PlanPolygon& common : clipPolygon(PolygonClip_Intersection, piece, road))
                area += getClipperPolygonArea(common);
        }
        if (area > bestArea) {
            bestArea = area;
            best = &piece;
        }
    }
    if (!best || best->ring.size() < 3)
        return false;
    const auto at = [&ground](const Vec2d& p) {
        double z = 0.0;
        if (!ground.terrainElevation(p.x, p.y, z))
            ground.surveyedElevation(p.x, p.y, z);
        return Vec3d{p.x, p.y, z};
    };
    border = GeometryBuffer(static_cast<int>(best->ring.size() + 1), GeometryBuffer::Dim_XYZ, false);
    border.SetGeometryType(GeometryBuffer::GT_Polygon);
    border.MoveTo(at(best->ring.front()));
    for (size_t i = 1; i < best->ring.size(); ++i)
        border.LineTo(at(best->ring[i]));
    border.LineTo(at(best->ring.front()));
    return true;
}

// The border out to the daylight lines of the gradings the road's rows
// filed, within `region`; false when they file none.
bool rbgDaylightBorder(Database* db, const ModelCore::IRoadModel& road, const GeometryBuffer& region,
                       const GeometryBuffer& outline, GeometryBuffer& border)
{
    std::vector<ClassFeatureID> rows;
    if (!road.getAssociatedFeatures(rows))
        rows = {road.id()};
    // One read of the operations meeting the region; what lies beyond it is
    // clipped away below.
    std::vector<StoredTerrainOperation> filed;
    if (!TerrainOperationTable::Read(*db, region.GetBBox2d(), filed))
        return false;
    PlanPolygonSet slopes;
    for (const StoredTerrainOperation& row : filed) {
        if (row.kind != TerrainOperation::GradingKind
            || std::find(rows.begin(), rows.end(), row.owner.classFeatureID()) == rows.end())
            continue;
        const auto grading = std::dynamic_pointer_cast<const Grading>(row.operation());
        if (!grading)
            continue;
        // The tied edge and the daylight line run section by section: a
        // quadrilateral between two sections never crosses itself.
        const std::vector<Vec3d>& edge = grading->tiedEdge();
        const std::vector<Vec3d>& daylight = grading->boundaries().daylight;
        if (edge.size() < 2 || daylight.size() != edge.size())
            continue;
        for (size_t i = 0; i + 1 < edge.size(); ++i) {
            PlanPolygon quad;
            quad.ring = {{edge[i].x, edge[i].y}, {edge[i + 1].x, edge[i + 1].y},
                         {daylight[i + 1].x, daylight[i + 1].y}, {daylight[i].x, daylight[i].y}};
            if (planRingSignedArea(quad.ring) < 0.0)
                std::reverse(quad.ring.begin(), quad.ring.end());
            if (std::abs(planRingSignedArea(quad.ring)) > 1e-9)
                slopes.push_back(std::move(quad));
        }
    }
    if (slopes.empty())
        return false;
    const PlanPolygon surface = rbgRing(outline);
    slopes.push_back(surface);
    const PlanPolygonSet within = clipPolygon(PolygonClip_Intersection, rbgRing(region), unionPolygons(slopes));
    return rbgBorderOf(TileMeshGenerator(db), within, surface, border);
}

} // namespace

bool computeBoundaryOfRoadWithGrading(const api::CoreModel* model, const GeometryBuffer& region,
                                      const std::set<int>& /*excludedTypes*/, GeometryBuffer& border,
                                      const GeometryBuffer* also)
{
    Database* db = model ? model->Db() : nullptr;
    if (!db || region.point_count() < 3)
        return false;
    BBox2d box;
    for (size_t i = 0; i < region.point_count(); ++i) {
        const Vec3d p = region.GetPoint(i);
        box.extend(Vec2d{p.x, p.y});
    }
    const TileMeshGenerator ground(db);
    Vec2d anchor;
    double step = 0.0;
    if (box.isEmpty() || !ground.groundLattice(anchor, step) || !(step > 0.0))
        return false;
    const double i0 = std::floor((box.min.x - anchor.x) / step), i1 = std::ceil((box.max.x - anchor.x) / step);
    const double j0 = std::floor((box.min.y - anchor.y) / step), j1 = std::ceil((box.max.y - anchor.y) / step);
    if (!((i1 - i0) * (j1 - j0) <= rbgMaxCells)) {
        KVON_LOG(Log::Warning, "The region is too large to compare its ground on the terrain's lattice: "
                                   << (i1 - i0) * (j1 - j0) << " cells");
        return false;
    }
    const int nx = static_cast<int>(i1 - i0), ny = static_cast<int>(j1 - j0);
    const auto nodeX = [&](int i) { return anchor.x + (i0 + i) * step; };
    const auto nodeY = [&](int j) { return anchor.y + (j0 + j) * step; };
    std::vector<char> changed(static_cast<size_t>(nx + 1) * (ny + 1), 0);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            double graded = 0.0, surveyed = 0.0;
            const bool hasGraded = ground.terrainElevation(nodeX(i), nodeY(j), graded);
            const bool hasSurveyed = ground.surveyedElevation(nodeX(i), nodeY(j), surveyed);
            // A cut-out takes the ground away: that changes it too.
            changed[static_cast<size_t>(j) * (nx + 1) + i] =
                hasSurveyed ? !hasGraded || std::abs(graded - surveyed) > rbgSameGround : hasGraded;
        }
    const auto isChanged = [&](int i, int j) { return changed[static_cast<size_t>(j) * (nx + 1) + i] != 0; };
    // A triangle of the graded ground differs where any of its corners does;
    // each row's run of such cells is one rectangle.
    PlanPolygonSet pieces;
    bool any = false;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx;) {
            const auto marked = [&](int c) {
                return (isChanged(c, j) || isChanged(c + 1, j) || isChanged(c, j + 1) || isChanged(c + 1, j + 1))
                       && region.PointInPolygon(nodeX(c) + step / 2.0, nodeY(j) + step / 2.0);
            };
            if (!marked(i)) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < nx && marked(end))
                ++end;
            pieces.push_back({{{nodeX(i), nodeY(j)}, {nodeX(end), nodeY(j)}, {nodeX(end), nodeY(j + 1)},
                               {nodeX(i), nodeY(j + 1)}},
                              {}});
            any = true;
            i = end;
        }
    if (!any)
        return false;
    PlanPolygon road;
    if (also && also->point_count() >= 3) {
        road = rbgRing(*also);
        pieces.push_back(road);
    }
    return rbgBorderOf(ground, pieces, road, border);
}

} // namespace kvon

namespace kvon::WaterCore::RoadUtils {

double roadBorderMargin(double roadWidth, bool imperial)
{
    return (roadWidth * 1.1 + 50.0) * (imperial ? 3.0 : 1.0);
}

bool getRoadBorderByRoadModel(const api::CoreModel* model, const ModelCore::IRoadModel& road, double start,
                              double end, bool excludeBuildings, GeometryBuffer& border)
{
    if (!model || !model->Db())
        return false;
    const auto outline = road.getStationRangeOutline(start, end);
    double left = 0.0, right = 0.0;
    if (!outline || outline->point_count() < 3 || !road.getRoadWidths(start, end, left, right))
        return false;
    BBox2d box;
    for (size_t i = 0; i < outline->point_count(); ++i) {
        const Vec3d p = outline->GetPoint(i);
        box.extend(Vec2d{p.x, p.y});
    }
    const auto services = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const double margin = roadBorderMargin(left + right, services && services->unitCulture() == UC_Imperial);
    GeometryBuffer region(5, GeometryBuffer::Dim_XYZ, false);
    region.SetGeometryType(GeometryBuffer::GT_Polygon);
    region.MoveTo(box.min.x - margin, box.min.y - margin, 0.0);
    region.LineTo(box.min.x - margin, box.max.y + margin, 0.0);
    region.LineTo(box.max.x + margin, box.max.y + margin, 0.0);
    region.LineTo(box.max.x + margin, box.min.y - margin, 0.0);
    region.LineTo(box.min.x - margin, box.min.y - margin, 0.0);
    if (rbgDaylightBorder(model->Db(), road, region, *outline, border))
        return true;
    std::set<int> excluded{222, 220, 225};
    if (excludeBuildings)
        excluded.insert(201);
    return computeBoundaryOfRoadWithGrading(model, region, excluded, border, outline.get());
}

bool getRoadBorderByRoadModel(const api::CoreModel* model, const std::shared_ptr<const ModelCore::IRoadModel>& road,
                              double start, double end, bool excludeBuildings, GeometryBuffer& border)
{
    return road && getRoadBorderByRoadModel(model, *road, start, end, excludeBuildings, border);
}

} // namespace kvon::WaterCore::RoadUtils
