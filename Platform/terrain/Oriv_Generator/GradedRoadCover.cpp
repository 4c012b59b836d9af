/*
 * Collects the triangles that graded roads, pads and junctions cover in plan, and answers box
 * queries about them. The constructor groups the gradings by road, has GradedRoadMesh build
 * surface and faces with the same junction cuts, then adds the pads and the junctions that the
 * drawn roads meet. Each triangle passes through add(), which files it in a grid of buckets;
 * candidates() looks them up for meets(), uncovered() and slopes(), while under() walks the whole
 * list. The queries are const and rely on the lists staying as the constructor left them.
 */
#include "GradedRoadCover.h"

#include "GradedRoadMesh.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kvon {

namespace {

// None is laid under a junction: its surface bends with the roads' crowns
// and ramps between its outline's corners.
constexpr double kRoadBelow = GradedRoadCover::kGradedCoverBelow;
// NaN is the mark by which under() skips these triangles; they still count as cover in meets() and
// uncovered().
constexpr double kJunctionBelow = NAN;

// Twice the signed plan area.
double grcArea2(const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    // Positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives 1, and swapping the
    // last two gives -1.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

GradedRoadCover::GradedRoadCover(const Database* db, const std::vector<StoredTerrainOperation>& rows,
                                 const BBox2d& area, double step, const std::set<std::wstring>& hiddenSources,
                                 const std::unordered_set<ClassID>& hiddenSketched, const Sectioned& sectioned)
    : m_step(step > 0.0 && std::isfinite(step) ? step : 1.0)
{
    // The cover stays empty without a database. The step was already replaced by 1.0 if it was
    // zero, negative or not finite, because the bucket lookups divide by it.
    if (!db)
        return;
    // Each graded road's gradings, in their order.
    std::map<ClassFeatureID, std::vector<std::shared_ptr<const Grading>>> roads;
    for (const StoredTerrainOperation& row : rows) {
        if (row.kind != TerrainOperation::GradingKind || !row.box.intersects(area))
            continue;
        const ClassFeatureID owner(row.owner.classID(), row.owner.featureID());
        if (owner.classID < 0 || db->GetClassType(owner.classID) != ClassType_Road)
            continue;
        // The cast gives null for an operation of another type, so such rows are dropped here.
        if (auto grading = std::dynamic_pointer_cast<const Grading>(row.operation()))
            roads[owner].push_back(std::move(grading));
    }
    const bool junctions = !db->GetClassIDs(ClassType_Intersection).empty();
    std::set<ClassFeatureID> drawn;
    for (const auto& [road, gradings] : roads) {
        DatabaseTable table(db, road.classID);
        GeometryBuffer line;
        if (!table.getTableDef() || !table.queryID(road.featureID) || !table.getGeometryBuffer(line) || !line.Is3D())
            continue;
        // A row that names a data source is judged by that source alone; the class counts only for
        // a row without one. A road from a visible source therefore stays even if its class is in
        // hiddenSketched.
        if (table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0
                    && !table.isNull(CityObject::_DataSourceID())
                ? hiddenSources.count(table.get(CityObject::_DataSourceID()).AsString()) > 0
                : hiddenSketched.count(road.classID) > 0)
            continue;
        // A road drawn by its components' sections is graded as one drawn
        // from its footprints (as wide as its section); only the ground
        // under it lies below the lowest of its section's top.
        double below = kRoadBelow;
        if (sectioned) {
            const auto text = [&](const std::wstring& column) {
                return table.getTableDef()->IndexOf(column) >= 0 && !table.isNull(column)
                           ? table.get(column).AsString()
                           : std::wstring();
            };
            std::wstring style = text(CityFeature::_ManualStyle());
            if (style.empty())
                style = text(CityFeature::_RuleStyle());
            // The manual style wins over the rule's. A dip of 0.15 puts the ground 0.05 + 0.15 =
            // 0.20 below the surface; NaN, zero or a negative dip leaves it at 0.05.
            const double dip = sectioned(road, text(CityObject::_ParentGuid()), style);
            if (std::isfinite(dip) && dip > 0.0)
                below += dip;
        }
        // Where a junction takes the road's place, neither its surface nor
        // its slopes are drawn: the ground stays there.
        const auto cuts = junctions && line.cntr_count() == 1
                              ? JunctionCutBacks::ForRoad(db, road, line.GetBBox2d())
                              : std::vector<std::pair<double, double>>();
        std::vector<GradedRoadMesh::Piece> pieces = GradedRoadMesh::Surface(gradings, 0.0, line, {}, cuts);
        // A road left without any surface triangle is skipped with its slopes and stays out of
        // `drawn`, so it brings in no junction either.
        if (pieces.empty() || std::all_of(pieces.begin(), pieces.end(), [](const auto& p) { return p.indices.empty(); }))
            continue;
        // The last two pieces take the cut and the fill faces, which is what the `k + 2 >=
        // pieces.size()` test below relies on. Both are appended before Faces() gets references to
        // them, since an append can move the vector's storage.
        pieces.emplace_back();
        pieces.emplace_back();
        GradedRoadMesh::Faces(gradings, pieces[pieces.size() - 2], pieces.back(), &line, cuts);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const GradedRoadMesh::Piece& piece = pieces[k];
            const bool slope = k + 2 >= pieces.size();
            for (size_t i = 0; i + 2 < piece.indices.size(); i += 3)
                add(piece.corners[piece.indices[i]], piece.corners[piece.indices[i + 1]],
                    piece.corners[piece.indices[i + 2]], area, slope ? kRoadBelow : below, slope);
        }
        drawn.insert(road);
    }
    // This comes before the early return, so pads are added even where no road is drawn.
    addPads(db, rows, area, hiddenSources, hiddenSketched);
    // The junctions of those roads draw their own surface where the roads
    // are cut back to them.
    if (drawn.empty())
        return;
    static const std::wstring record = L"JunctionData";
    for (const ClassID cls : db->GetClassIDs(ClassType_Intersection)) {
        DatabaseTable table(db, cls);
        if (!table.getTableDef() || table.getTableDef()->IndexOf(record) < 0
            || !table.querySequential(fdo::Expression::CreateExtentFilter(DatabaseTable::_Geometry(), area)))
            continue;
        const bool sourced = table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0;
        while (table.readNext()) {
            if (table.isNull(record)
                || (sourced && !table.isNull(CityObject::_DataSourceID())
                        ? hiddenSources.count(table.get(CityObject::_DataSourceID()).AsString()) > 0
                        : hiddenSketched.count(cls) > 0))
                continue;
            const auto roadsOf = JunctionCutBacks::RoadsOf(table.get(record).AsString());
            GeometryBuffer outline;
            std::vector<Vec3d> corners;
            // The drawn-road test stands first, so the outline is read and tessellated only for a
            // junction with at least one drawn road in its record.
            if (std::none_of(roadsOf.begin(), roadsOf.end(), [&](const ClassFeatureID& r) { return drawn.count(r) > 0; })
                || !table.getGeometryBuffer(outline) || outline.geom_type() != GeometryBuffer::GT_Polygon
                || !outline.TessellateTriangles(corners))
                continue;
            for (size_t i = 0; i + 2 < corners.size(); i += 3)
                add(corners[i], corners[i + 1], corners[i + 2], area, kJunctionBelow);
        }
        table.endQuery();
    }
}

void GradedRoadCover::add(const Vec3d& a, const Vec3d& b, const Vec3d& c, const BBox2d& area, double below,
                          bool slope)
{
    Triangle t{a, b, c, BBox2d(), below, slope};
    // Written as a negated comparison so that a NaN area is dropped along with slivers and upright
    // faces, which cover nothing in plan.
    if (!(std::abs(grcArea2(t.a, t.b, t.c)) > 1e-9))
        return;
    for (const Vec3d& p : {t.a, t.b, t.c})
        t.box.extend(Vec2d(p.x, p.y));
    if (!t.box.intersects(area))
        return;
    const int64_t index = int64_t(m_triangles.size());
    m_triangles.push_back(t);
    // The triangle is filed under each cell its box touches: with a step of 2, a box from x = 1 to
    // 5 goes into columns 0, 1 and 2. floor() rounds down on both sides of zero, where a plain
    // cast would merge the cells next to it. candidates() has to compute its cells in the same
    // way.
    for (int64_t j = int64_t(std::floor(t.box.min.y / m_step)); j <= int64_t(std::floor(t.box.max.y / m_step)); ++j)
        for (int64_t i = int64_t(std::floor(t.box.min.x / m_step)); i <= int64_t(std::floor(t.box.max.x / m_step)); ++i)
            m_buckets[{i, j}].push_back(index);
}

std::vector<int64_t> GradedRoadCover::candidates(const BBox2d& box) const
{
    std::vector<int64_t> found;
    if (m_triangles.empty() || box.isEmpty())
        return found;
    for (int64_t j = int64_t(std::floor(box.min.y / m_step)); j <= int64_t(std::floor(box.max.y / m_step)); ++j)
        for (int64_t i = int64_t(std::floor(box.min.x / m_step)); i <= int64_t(std::floor(box.max.x / m_step)); ++i) {
            const auto bucket = m_buckets.find({i, j});
            if (bucket == m_buckets.end())
                continue;
            // Sharing a cell does not mean meeting the box, so the boxes are compared as well. The
            // triangle's own outline is not tested, only its bounding box.
            for (const int64_t t : bucket->second)
                if (m_triangles[size_t(t)].box.intersects(box))
                    found.push_back(t);
        }
    // A triangle filed in several cells is found once for each of them. Sorting brings the repeats
    // together for unique() and returns the triangles in the order they were added.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool GradedRoadCover::meets(const BBox2d& box) const
{
    return !candidates(box).empty();
}

namespace {

// What is left of `rest` once each of `holes` is taken away, as triangles.
bool grcRestOutside(GeometryBuffer rest, const std::vector<const GeometryBuffer*>& holes,
                    std::vector<Vec3d>& triangles)
{
    // The holes are taken away one after another, each from what the last one left. If nothing
    // remains, the result is true with no triangles, which callers must tell apart from false, a
    // failed operation.
    for (const GeometryBuffer* hole : holes) {
        if (rest.point_count() == 0)
            break;
        GeometryBuffer left;
        if (!rest.Difference(left, *hole))
            return false;
        rest = std::move(left);
    }
    if (rest.point_count() == 0)
        return true;
    if (!rest.TessellateTriangles(triangles))
        return false;
    for (Vec3d& p : triangles)
        p.z = 0.0;
    return true;
}

} // namespace

bool GradedRoadCover::uncovered(const BBox2d& box, std::vector<Vec3d>& triangles,
                                const std::vector<const GeometryBuffer*>& holes) const
{
    triangles.clear();
    const std::vector<int64_t> found = candidates(box);
    // With no road near, only the holes matter; with none of those either, Outside() returns false
    // and the box stays whole.
    if (found.empty())
        return Outside(box, holes, triangles);
    GeometryBuffer cell(box);
    GeometryBuffer cutters(int(found.size() * 4), GeometryBuffer::Dim_XY, false);
    cutters.SetGeometryType(GeometryBuffer::GT_MultiPolygon);
    // The triangles become the parts of one multipolygon, so a single Difference takes them all
    // away.
    for (const int64_t index : found) {
        const Triangle& t = m_triangles[size_t(index)];
        cutters.NewGeometry();
        cutters.MoveTo(t.a.x, t.a.y);
        cutters.LineTo(t.b.x, t.b.y);
        cutters.LineTo(t.c.x, t.c.y);
        cutters.Close();
    }
    GeometryBuffer rest;
    if (!cell.Difference(rest, cutters))
        return false;
    return grcRestOutside(std::move(rest), holes, triangles);
}

bool GradedRoadCover::Outside(const BBox2d& box, const std::vector<const GeometryBuffer*>& holes,
                              std::vector<Vec3d>& triangles)
{
    triangles.clear();
    return !holes.empty() && grcRestOutside(GeometryBuffer(box), holes, triangles);
}

void GradedRoadCover::under(const std::function<bool(double x, double y)>& mine, std::vector<Vec3d>& triangles) const
{
    for (const Triangle& t : m_triangles) {
        // The centroid alone decides, so a triangle lying across a border is taken whole or not at
        // all. The output is appended to, not cleared first as in slopes() and uncovered().
        if (std::isnan(t.below) || !mine((t.a.x + t.b.x + t.c.x) / 3.0, (t.a.y + t.b.y + t.c.y) / 3.0))
            continue;
        const Vec3d down(0.0, 0.0, t.below);
        Vec3d b = t.b, c = t.c;
        // Stored triangles keep the winding they came with; swapping two corners turns a clockwise
        // one round.
        if (grcArea2(t.a, b, c) < 0.0)
            std::swap(b, c);
        triangles.insert(triangles.end(), {t.a - down, b - down, c - down});
    }
}

void GradedRoadCover::slopes(const BBox2d& box, std::vector<Vec3d>& triangles) const
{
    triangles.clear();
    for (const int64_t index : candidates(box)) {
        const Triangle& t = m_triangles[size_t(index)];
        if (!t.slope)
            continue;
        Vec3d b = t.b, c = t.c;
        if (grcArea2(t.a, b, c) < 0.0)
            std::swap(b, c);
        triangles.insert(triangles.end(), {t.a, b, c});
    }
}

} // namespace kvon
