// The border of a road with its grading: where the model's ground as graded
// (the terrain with its operations, the roads' earthwork among them) differs
// from the ground as surveyed, joined with the road's own outline. The ground
// is compared on its own lattice, the grid the drawn ground and the terrain
// heights follow, so the border is as fine as the ground the user sees.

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
    const PlanPolygonSet joined = unionPolygons(pieces);
    // The piece the road lies in, else the largest.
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
