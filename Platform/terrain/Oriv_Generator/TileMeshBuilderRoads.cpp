// TileMeshBuilder's roads: ribbons along lines, graded roads and their slopes, swept sections,
// stretches whose section changes, and the models placed along them.

#include "TileMeshBuilder.h"

#include "GradedRoadMesh.h"
#include "RibbonDrape.h"
#include "RoadSectionSweep.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/TerrainOperation.h>
#include <Oriv_Tin/TerrainOperationTable.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace kvon {

namespace {

// How far a flat piece of a draped ribbon may lie off the ground mesh under
// it: folds that bend the ground less are not cut.
constexpr double kRibbonTolerance = 0.02;

} // namespace

namespace tilemeshgen {

// Works contour by contour and segment by segment, in one of three ways. A segment off the ground
// becomes one flat quad between its points. One on the ground is cut at the lattice's folds where
// the cells are at least as wide as the line, else into equal pieces with their corners on the
// ground mesh. The triangles of all contours are gathered and emitted once, as a single feature of
// the open surfaces.
void TileMeshBuilder::addLine(const ObjectInfo& object, const GeometryBuffer& line, const Color& color, double width,
                              const MeshRibbonTaper* taper, const MeshRibbonSides* sides)
{
    std::vector<Vec3d> corners;
    std::vector<uint32_t> indices;
    // A tapered ribbon is cut where its tapers end, so its width is
    // linear along each segment; one with side widths where they bend.
    const bool sided = sides && !sides->empty() && line.cntr_count() == 1;
    // Side widths win over tapers. Both are measured from the start of one line, so a geometry
    // with several contours is drawn at the constant `width` and is not cut.
    const bool tapered = !sided && taper && taper->tapers() && line.cntr_count() == 1;
    const GeometryBuffer cut = sided ? sides->cutAtBreaks(line) : tapered ? taper->cutAtBreaks(line) : GeometryBuffer();
    // `g` is a reference, so `cut` has to stay a named local that lives as long as the loops
    // below.
    const GeometryBuffer& g = sided || tapered ? cut : line;
    const double widest = sided    ? std::max(width, sides->widest())
                          : tapered ? std::max({width, taper->startWidth, taper->endWidth})
                                    : width;
    // `along` is in plan metres from the contour's start, not a share of the way. Both halves are
    // the same except with side widths, where the ribbon may reach further to one side than the
    // other.
    const auto halves = [&](double along, double& left, double& right) {
        if (sided) {
            sides->at(along, left, right);
            return;
        }
        left = right = (tapered ? taper->widthAt(along) : width) / 2.0;
    };
    // Pieces no longer than a lattice cell (nor shorter than the line is
    // wide), so the ribbon bends with the ground drawn under it.
    const double spacing =
        m_ground.hasGrid() || !m_ground.rasters.empty() ? std::max({m_ground.step, widest, 0.5}) : 0.0;
    for (int c = 0; c < g.cntr_count(); ++c) {
        const size_t s = g.cntr_start(c), n = g.cntr_size(c);
        double walked = 0.0; // plan metres to the segment's start
        // The end of the last segment drawn (left, middle, right): at a
        // bend the next one's start is joined to it, or the ground shows
        // through a wedge on the outer side.
        bool joined = false;
        Vec3d endLeft, endMiddle, endRight;
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vec3d a = at(g, s + i), b = at(g, s + i + 1);
            const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            // Points that coincide in plan have no direction, and `len` is divided by below. A
            // skipped segment leaves `walked` and the stored end alone, so the next one still
            // joins to the last segment drawn. The negated test catches NaN too.
            if (!(len > 0.0))
                continue;
            double leftA = 0.0, rightA = 0.0, leftB = 0.0, rightB = 0.0;
            halves(walked, leftA, rightA);
            halves(walked + len, leftB, rightB);
            // The farthest reach of this segment to either side, handed to RibbonDrape as one half
            // width for the whole segment.
            const double half = std::max({leftA, rightA, leftB, rightB});
            walked += len;
            // The direction turned a quarter counter-clockwise: for a segment from (0,0) to (10,0)
            // it is (0,1), so with a left half of 3 the left corner halfway along is (5,3).
            const Vec3d unit(-dy / len, dx / len, 0.0); // to the left
            // A line lying on the ground keeps its height above the
            // terrain over the ground mesh at every corner: its edges do
            // not sink into a side slope and its middle does not cut
            // through a rise between its points. (The mesh only nears the
            // terrain between its nodes: on it, a line is never drawn
            // lower than a draped one.)
            double aboveA = 0.0, aboveB = 0.0;
            // Both ends must lie on the ground. If one is higher, the whole segment keeps its own
            // straight heights and is not split, as on a ramp leaving the ground. When the first
            // test fails `aboveB` stays 0, which does no harm since the heights above are used on
            // the ground alone.
            const bool onGround = lineAboveGround(g, a, aboveA) && lineAboveGround(g, b, aboveB);
            // Also raises a line lying a little under the terrain, whose height above it is
            // negative, to the draping height.
            aboveA = std::max(aboveA, TileMeshGenerator::DrapeOffset);
            aboveB = std::max(aboveB, TileMeshGenerator::DrapeOffset);
            // Over cells wider than the ribbon, pieces of a fixed length
            // cross the mesh's folds and pass under the ground between
            // them (a long straight line showed only near its points):
            // the ribbon is cut where the folds bend the ground by more
            // than kRibbonTolerance, and lifted by that much, so a flat
            // quad over gentle folds never sinks below its height.
            const bool alongFolds = onGround && spacing > 0.0 && m_ground.step >= width;
            if (alongFolds) {
                aboveA += kRibbonTolerance;
                aboveB += kRibbonTolerance;
            }
            // A segment of 25 m at a spacing of 10 gives 3 pieces of about 8.3 m. The cap bounds
            // the triangle count: 5120 m at 10 would need 512 pieces but gets 256 of 20 m.
            // Clamping comes before the cast, so a huge length cannot overflow the int. The count
            // is not used when cutting along folds.
            const int pieces = onGround && spacing > 0.0 ? int(std::clamp(std::ceil(len / spacing), 1.0, 256.0)) : 1;
            // `t` is the share of the segment, `toLeft` is 1 for the left edge, -1 for the right
            // and 0 for the middle. The reach is linear between the ends: 3 at the start and 5 at
            // the end give 4 at t = 0.5.
            const auto corner = [&](double t, double toLeft) {
                const double reach = toLeft > 0.0 ? leftA + (leftB - leftA) * t
                                     : toLeft < 0.0 ? rightA + (rightB - rightA) * t
                                                    : 0.0;
                Vec3d p = a + (b - a) * t + unit * (toLeft * reach);
                // The ground is sampled under the corner itself, after it was moved sideways, so
                // the two edges follow a cross slope at different heights.
                if (onGround)
                    p.z = drawnGroundZ(p.x, p.y) + aboveA + (aboveB - aboveA) * t;
                return p;
            };
            if (alongFolds) {
                const auto aboveAt = [&](double x, double y) {
                    // Projects the plan point onto the segment: from (0,0) to (10,0), x = 4 gives
                    // 40 / 100 = 0.4 whatever y is. The clamp matters for the joining wedge and
                    // the edges, whose points may fall before the start or past the end; they take
                    // that end's height.
                    const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (len * len), 0.0, 1.0);
                    return aboveA + (aboveB - aboveA) * t;
                };
                // Hides the member function emit() inside this block. Corners are not shared here,
                // because draped() returns a plain list of triangles, three points after another.
                const auto emit = [&](const Vec3d& p) {
                    indices.push_back(uint32_t(corners.size()));
                    corners.push_back(p);
                };
                // One triangle on each side of the bend, from the old end to the new start. On a
                // left turn the right one fills the open wedge while the left one overlaps the
                // ribbon; on a right turn it is the other way round. On a straight run at equal
                // widths both have no area.
                if (joined)
                    for (const Vec3d& p : draped({endMiddle, endRight, corner(0.0, -1.0), endMiddle,
                                                  corner(0.0, 1.0), endLeft},
                                                 aboveAt))
                        emit(p);
                // Given the ground mesh's own anchor and step, so that its cells coincide with the
                // lattice the ground is drawn with.
                const RibbonDrape drape(m_ground.anchor, m_ground.step,
                                        [this](double x, double y) { return drawnGroundZ(x, y); });
                for (const RibbonDrape::Piece& piece :
                     drape.pieces(Vec2d(a.x, a.y), Vec2d(b.x, b.y), half, corner, aboveAt, kRibbonTolerance)) {
                    // Two triangles wound counter-clockwise seen from above, right edge first,
                    // like the quads of the other branch.
                    const std::vector<Vec3d> quad = {corner(piece.t0, -1), corner(piece.t1, -1), corner(piece.t1, 1),
                                                     corner(piece.t0, -1), corner(piece.t1, 1), corner(piece.t0, 1)};
                    // An `exact` piece is cut further along the cells and diagonals by draped().
                    // The others stay one flat quad, whose corners corner() has already set over
                    // the ground.
                    for (const Vec3d& p : piece.exact ? draped(quad, aboveAt) : quad)
                        emit(p);
                }
            } else {
                // The same two wedge triangles as above, but with the corners as they are: the old
                // end keeps the height it was drawn at, so the wedge bridges any step between the
                // two segments.
                if (joined) {
                    const uint32_t base = uint32_t(corners.size());
                    corners.insert(corners.end(), {endMiddle, endRight, corner(0.0, -1.0), endLeft, corner(0.0, 1.0)});
                    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 4, base + 3});
                }
                for (int k = 0; k < pieces; ++k) {
                    // One piece's t1 and the next one's t0 come from the same division, so
                    // neighbouring quads meet at identical corners and leave no crack.
                    const double t0 = double(k) / pieces, t1 = double(k + 1) / pieces;
                    const uint32_t base = uint32_t(corners.size());
                    corners.insert(corners.end(), {corner(t0, -1.0), corner(t1, -1.0), corner(t1, 1.0), corner(t0, 1.0)});
                    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                }
            }
            // Kept for segments off the ground as well, so a bend is closed there too. The flag is
            // declared per contour, so separate contours are never joined.
            joined = true;
            endLeft = corner(1.0, 1.0);
            endMiddle = corner(1.0, 0.0);
            endRight = corner(1.0, -1.0);
        }
    }
    if (!indices.empty())
        emit(open, object, corners, indices, color);
}

// Goes by the stored row's kind and owner alone and, unlike gradingsOf, does not fetch the
// operation. The owner's part is ignored, since gradings may be filed under a part of the road.
// Without operation rows the answer is false.
bool TileMeshBuilder::anyGraded(const std::wstring& junction) const
{
    if (!m_ground.operationRows)
        return false;
    const std::vector<ClassFeatureID> roads = JunctionCutBacks::RoadsOf(junction);
    for (const StoredTerrainOperation& row : *m_ground.operationRows)
        if (row.kind == TerrainOperation::GradingKind
            && std::any_of(roads.begin(), roads.end(), [&row](const ClassFeatureID& road) {
                   return row.owner.classID() == road.classID && row.owner.featureID() == road.featureID;
               }))
            return true;
    return false;
}

// Matches rows by class and feature, whatever their part, and keeps the order of the rows. As a
// side effect it notes the part of each grading found, which gradingPart reads later, so call this
// first. Rows whose operation is not a Grading are left out.
std::vector<std::shared_ptr<const Grading>> TileMeshBuilder::gradingsOf(const ObjectInfo& object) const
{
    std::vector<std::shared_ptr<const Grading>> found;
    if (!m_ground.operationRows)
        return found;
    for (const StoredTerrainOperation& row : *m_ground.operationRows)
        if (row.kind == TerrainOperation::GradingKind && row.owner.classID() == object.classID()
            && row.owner.featureID() == object.featureID())
            if (auto grading = std::dynamic_pointer_cast<const Grading>(row.operation())) {
                // Has to come before the move below, which empties `grading`. The key is a bare
                // pointer that keeps nothing alive; the caller's shared pointers do.
                m_gradingParts[grading.get()] = row.owner.featurePartID();
                found.push_back(std::move(grading));
            }
    return found;
}

// Falls back to the whole feature when the grading was not found through gradingsOf or its row
// names no part (an id of 0 or less).
ObjectInfo TileMeshBuilder::gradingPart(const ObjectInfo& object, const Grading& grading) const
{
    const auto it = m_gradingParts.find(&grading);
    return it == m_gradingParts.end() || it->second <= 0 ? object
                                                         : ObjectInfo(object.classID(), object.featureID(), it->second);
}

// `themed` reaches just the slopes and walls here; the surface is painted in `color`, or in its
// zone's colour when there are zones.
bool TileMeshBuilder::addGradedRoad(const ObjectInfo& object,
                                    const std::vector<std::shared_ptr<const Grading>>& gradings, const Color& color,
                                    const Color* themed, const GeometryBuffer& line,
                                    const std::vector<std::pair<double, Color>>& zones,
                                    const std::vector<std::pair<double, double>>& cuts,
                                    const std::function<Color(const std::wstring&)>& materialColor)
{
    std::vector<double> starts;
    for (const auto& zone : zones)
        starts.push_back(zone.first);
    // The pieces come back in the order of `starts`, which is why the index z below also picks the
    // zone's colour. Without zones `starts` is empty and `color` is used.
    const auto pieces = GradedRoadMesh::Surface(gradings, TileMeshGenerator::DrapeOffset, line, starts, cuts);
    bool drawn = false;
    for (size_t z = 0; z < pieces.size(); ++z)
        if (!pieces[z].indices.empty()) {
            emit(open, object, pieces[z].corners, pieces[z].indices, zones.empty() ? color : zones[z].second);
            drawn = true;
        }
    // Slopes follow only a surface that was drawn. When this returns false nothing has been added,
    // so the caller can draw the road another way without leaving slopes behind.
    if (drawn)
        addGradingFaces(object, gradings, themed, &line, cuts, materialColor);
    return drawn;
}

// Takes the gradings one at a time rather than all together, because each has its own part to be
// picked by and its own wall material. Null entries are skipped. The faces go straight to
// `earthwork`, not through emit(), so the feature's texture is not involved.
void TileMeshBuilder::addGradingFaces(const ObjectInfo& object,
                                      const std::vector<std::shared_ptr<const Grading>>& gradings, const Color* themed,
                                      const GeometryBuffer* line, const std::vector<std::pair<double, double>>& cuts,
                                      const std::function<Color(const std::wstring&)>& materialColor)
{
    for (const auto& grading : gradings) {
        if (!grading)
            continue;
        const ObjectInfo part = gradingPart(object, *grading);
        GradedRoadMesh::Piece cut, fill;
        GradedRoadMesh::Faces({grading}, cut, fill, line, cuts);
        if (!cut.indices.empty())
            earthwork.addFeature(part, cut.corners, cut.indices, themed ? *themed : TileMeshGenerator::CutColor());
        if (!fill.indices.empty())
            earthwork.addFeature(part, fill.corners, fill.indices, themed ? *themed : TileMeshGenerator::FillColor());
        GradedRoadMesh::Piece walls;
        GradedRoadMesh::Walls({grading}, walls, line, cuts);
        if (walls.indices.empty())
            continue;
        // Null when the component is of another kind; the material then stays empty and the
        // default wall colour applies.
        const auto* wall = dynamic_cast<const RetainingWall*>(grading->component().get());
        const std::wstring material = wall ? wall->wallMaterial() : std::wstring();
        // The order of the cases counts: a theme wins over the material, and `materialColor` is
        // tested before the call because calling an empty std::function throws.
        const Color color = themed                               ? *themed
                            : material.empty() || !materialColor ? TileMeshGenerator::WallColor()
                                                                 : materialColor(material);
        earthwork.addFeature(part, walls.corners, walls.indices, color);
    }
}

// The result tells whether the style has a section, not whether something was drawn: once a
// section is known it is true, even if no part could be swept.
bool TileMeshBuilder::addRoadSection(const ObjectInfo& object, const GeometryBuffer& g, const std::wstring& styleId,
                                     const Color* themed, const std::vector<std::shared_ptr<const Grading>>& gradings)
{
    if (!roadSections)
        return false;
    // Failures are remembered as an empty optional, so a style that throws or has no parts is
    // asked for, and logged, once per builder instead of once per road.
    auto known = m_sections.find(styleId);
    if (known == m_sections.end()) {
        TileMeshGenerator::RoadSection section;
        bool ok = false;
        // A provider that throws costs this style its section, not the tile: the caller falls back
        // to a ribbon.
        try {
            ok = (*roadSections)(styleId, section) && !section.parts.empty();
        } catch (const std::exception& e) {
            KVON_LOG(Log::Error, L"The section of style \"" << styleId << L"\" failed: " << QString::fromUtf8(e.what()));
        }
        known = m_sections.emplace(styleId, ok ? std::make_optional(std::move(section)) : std::nullopt).first;
    }
    if (!known->second)
        return false;
    // A draped road is raised so that the lowest of its top surfaces (a
    // lane's edge, a gutter) stays over the ground: nothing grades the
    // ground under it.
    double lift = 0.0;
    // A part whose lowest top is at -0.15 asks for a lift of 0.15; one at or above 0 asks for
    // none. The largest demand is applied to the shared centreline, so the parts keep their places
    // relative to each other.
    for (const auto& part : known->second->parts)
        lift = std::max(lift, -RoadSectionSweep::LowestTop(part.outline));
    for (int c = 0; c < g.cntr_count(); ++c) {
        const std::vector<Vec3d> centreline =
            sweptCentreline(g, g.cntr_start(c), g.cntr_size(c), g.Is3D(), lift, nullptr);
        // A superelevated curve tilts its sides.
        const std::vector<Vec2d> bank =
            GradedRoadMesh::Bank(centreline, gradings, TileMeshGenerator::RoadCrossSlope);
        for (const auto& part : known->second->parts) {
            std::vector<Vec3d> corners;
            std::vector<uint32_t> indices;
            // An empty bank means no tilt and is passed as null. The part's texture is dropped
            // under a theme, as it belongs to the part's own colour.
            if (RoadSectionSweep::Sweep(part.outline, centreline, corners, indices, bank.empty() ? nullptr : &bank))
                emit(open, object, corners, indices, themed ? *themed : part.color,
                     themed ? nullptr : &part.texture);
        }
    }
    return true;
}

// Fewer than two points give an empty result. A 3-D point keeps its own height wherever there is a
// grid or raster, and `lift` is then ignored.
std::vector<Vec3d> TileMeshBuilder::sweptCentreline(const GeometryBuffer& g, size_t first, size_t count, bool is3D,
                                                    double lift, std::vector<double>* along) const
{
    const bool surveyed = m_ground.hasGrid() || !m_ground.rasters.empty();
    const double spacing = surveyed ? std::max(m_ground.step, 0.5) : 0.0;
    std::vector<Vec3d> centreline;
    std::vector<double> walkedTo;
    double walked = 0.0;
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vec3d a = g.GetPoint(first + i), b = g.GetPoint(first + i + 1);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const int pieces = spacing > 0.0 ? int(std::clamp(std::ceil(len / spacing), 1.0, 256.0)) : 1;
        // The first segment starts at k = 0 and the later ones at 1, so a shared point is not
        // added twice: two segments of 2 pieces give 3 + 2 = 5 points. A segment of no length
        // still adds its end, so a point repeated in the input stays repeated.
        for (int k = i == 0 ? 0 : 1; k <= pieces; ++k) {
            Vec3d p = a + (b - a) * (double(k) / pieces);
            if (!is3D) {
                p.z = drawnGroundZ(p.x, p.y) + TileMeshGenerator::DrapeOffset + lift;
            } else if (!surveyed) {
                // The lift is a minimum, not an addition: a point already higher over the plane
                // than the offset plus `lift` stays where it is. Points up to kMeshOnGround below
                // the plane are raised as well; beyond that distance either way the height is left
                // alone.
                const double ground = drawnGroundZ(p.x, p.y);
                if (std::abs(p.z - ground) <= kMeshOnGround)
                    p.z = ground + std::max(p.z - ground, TileMeshGenerator::DrapeOffset + lift);
            }
            centreline.push_back(p);
            walkedTo.push_back(walked + len * double(k) / pieces);
        }
        walked += len;
    }
    // The shares need the total length, known only after the loop, hence the second pass. A line
    // without plan length gives 0 throughout rather than dividing by zero.
    if (along) {
        along->clear();
        for (double t : walkedTo)
            along->push_back(walked > 0.0 ? t / walked : 0.0);
    }
    return centreline;
}

bool TileMeshBuilder::addRoadStretches(const ObjectInfo& object, const Database* db, const GeometryBuffer& g,
                                       const Color* themed, int64_t definitionRow,
                                       const std::vector<std::pair<double, double>>& cuts,
                                       const std::vector<std::shared_ptr<const Grading>>& gradings)
{
    // Stretches are given by distances along one line, so a geometry with several contours is left
    // to the caller's other ways of drawing.
    if (!roadStretches || g.cntr_count() != 1)
        return false;
    std::vector<TileMeshGenerator::RoadStretch> stretches;
    // A provider that throws is logged and treated as giving no stretches; nothing has been drawn
    // yet, so the caller can still sweep the style's section.
    try {
        if (!(*roadStretches)(db, definitionRow >= 0 ? definitionRow : object.featureID(), stretches)
            || stretches.empty())
            return false;
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, L"The sections of road " << object.featureID() << L" failed: "
                                                      << QString::fromUtf8(e.what()));
        return false;
    }
    // One lift for the whole road, over both ends of all its stretches. A lift per stretch would
    // leave a step in a draped road where two stretches meet.
    double lift = 0.0;
    for (const auto& stretch : stretches)
        for (const auto* section : {&stretch.atFrom, &stretch.atTo})
            for (const auto& part : section->parts)
                lift = std::max(lift, -RoadSectionSweep::LowestTop(part.outline));
    for (const auto& stretch : stretches)
        for (const auto& [from, to] : meshUncut(stretch.from, stretch.to, cuts)) {
        const GeometryBuffer piece = meshLineStretch(g, from, to);
        // Parts are blended in pairs by index, so both ends need the same number of them; the
        // outlines are matched the same way below.
        if (piece.point_count() < 2 || stretch.atFrom.parts.size() != stretch.atTo.parts.size())
            continue;
        std::vector<double> along;
        const std::vector<Vec3d> centreline = sweptCentreline(piece, 0, piece.point_count(), g.Is3D(), lift, &along);
        // A superelevated curve tilts its sides, as its gradings' footprints do.
        const std::vector<Vec2d> bank =
            GradedRoadMesh::Bank(centreline, gradings, TileMeshGenerator::RoadCrossSlope);
        // A piece left between cuts blends as its share of the stretch.
        const double span = stretch.to - stretch.from;
        // Turns shares of the piece into shares of the stretch. With a stretch from 100 to 200 and
        // a piece left from 150 to 200, the piece's start becomes (50 + 0) / 100 = 0.5 and its end
        // 1, so the blend goes on as if nothing had been cut out.
        if (span > 0.0)
            for (double& t : along)
                t = (from - stretch.from + t * (to - from)) / span;
        for (size_t p = 0; p < stretch.atFrom.parts.size(); ++p) {
            // From here `from` and `to` are the parts at the two ends and hide the distances of
            // the same names, so the shares must be worked out before this loop.
            const auto& from = stretch.atFrom.parts[p];
            const auto& to = stretch.atTo.parts[p];
            if (from.outline.size() != to.outline.size())
                continue;
            std::vector<Vec3d> corners;
            std::vector<uint32_t> indices;
            // Filed under the component's own id so that a pick names it; without one it stands
            // for the road.
            const ObjectInfo drawn = from.component > 0
                                         ? ObjectInfo(object.classID(), object.featureID(), from.component)
                                         : object;
            // Only the outline blends along the stretch; colour and texture are those of the part
            // at its start.
            if (RoadSectionSweep::SweepBlended(from.outline, to.outline, centreline, along, corners, indices,
                                               bank.empty() ? nullptr : &bank))
                emit(open, drawn, corners, indices, themed ? *themed : from.color,
                     themed ? nullptr : &from.texture);
        }
    }
    // Models get the whole line, not the pieces left between the cuts, and a centreline without
    // the lift.
    addRoadModels(object, db, definitionRow >= 0 ? definitionRow : object.featureID(),
                  sweptCentreline(g, 0, g.point_count(), g.Is3D(), 0.0, nullptr));
    return true;
}

// Drawn instances carry the id of the road being drawn, while `definitionRow` serves just to ask
// the provider for its models. The provider is not called when nothing can be placed or the line
// has no segment.
void TileMeshBuilder::addRoadModels(const ObjectInfo& object, const Database* db, int64_t definitionRow,
                                    const std::vector<Vec3d>& line)
{
    if (!roadModels || !placing() || line.size() < 2)
        return;
    std::vector<TileMeshGenerator::RoadModel> models;
    try {
        if (!(*roadModels)(db, definitionRow, line, models))
            return;
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, L"The decorations of road " << object.featureID() << L" failed: "
                                                         << QString::fromUtf8(e.what()));
        return;
    }
    // Without a database the class type is unknown, but the models are still placed.
    const ClassType type = db ? db->GetClassType(object.classID()) : ClassType_Unknown;
    for (const TileMeshGenerator::RoadModel& model : models)
        placements->addPlaced(model.component > 0
                                  ? ObjectInfo(object.classID(), object.featureID(), model.component)
                                  : object,
                              type, model.style, {model.placement});
}

// Points of all contours are taken together. A 3-D point keeps its height, while a 2-D one gets
// groundZ, not the drawn mesh's height that ribbons and swept sections use.
bool TileMeshBuilder::addPlacedModels(const ObjectInfo& object, ClassType type, const GeometryBuffer& g,
                                      const std::wstring& style, const Mat4d& own)
{
    if (!placing() || style.empty())
        return false;
    std::vector<Vec3d> points;
    for (size_t i = 0; i < g.point_count(); ++i) {
        Vec3d p = g.GetPoint(i);
        if (!g.Is3D())
            p.z = groundZ(p.x, p.y);
        points.push_back(p);
    }
    return placements->add(object, type, style, points, own);
}

} // namespace tilemeshgen

} // namespace kvon
