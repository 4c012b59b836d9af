// TileMeshBuilder's areas, junctions and roundabouts, points, prisms and the draping of triangles on the ground.

#include "TileMeshBuilder.h"

#include "TurnArrowMarkings.h"

#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_Data/RoundaboutLayout.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace kvon {

namespace {

// How far an underlay's pieces on a road's slopes reach past each of the
// slopes' triangles.
constexpr double kOnSlopesWidening = 0.01;


// The part of a convex plan polygon inside a convex ring (counter-clockwise).
std::vector<Vec2d> meshClipConvex(std::vector<Vec2d> piece, const Vec2d* ring, size_t count)
{
    // Each ring edge in turn cuts away what lies to its right, so the ring must run
    // counter-clockwise. The piece keeps its own winding through the cuts, and the loop ends early
    // once fewer than three corners are left.
    for (size_t e = 0; e < count && piece.size() >= 3; ++e) {
        const Vec2d p = ring[e], q = ring[(e + 1) % count];
        const auto side = [&](const Vec2d& v) { return (q.x - p.x) * (v.y - p.y) - (q.y - p.y) * (v.x - p.x); };
        std::vector<Vec2d> kept;
        for (size_t k = 0; k < piece.size(); ++k) {
            const Vec2d& u = piece[k];
            const Vec2d& w = piece[(k + 1) % piece.size()];
            const double su = side(u), sw = side(w);
            // A corner exactly on the edge counts as inside. If the next corner is outside, the
            // crossing point below falls on that same corner and it is stored twice; the fans
            // built later drop the resulting triangle for having no area.
            if (su >= 0.0)
                kept.push_back(u);
            // One end is inside and the other is not, so su and sw differ and the division never
            // meets zero. With su = 3 and sw = -1 the crossing lies 3 / 4 of the way from u to w.
            if ((su >= 0.0) != (sw >= 0.0))
                kept.push_back(u + (w - u) * (su / (su - sw)));
        }
        piece.swap(kept);
    }
    // The result can have fewer than three corners when nothing is left. The fan loops then run
    // zero times, so callers need no separate test before making a fan.
    return piece;
}

// A convex plan piece as a fan of triangles (slivers of no area left out)
// in the plane of the plan triangle p, q, r (counter-clockwise), each
// corner `over(x, y)` above it.
template <typename Over>
void meshFanOnPlane(const std::vector<Vec2d>& piece, const Vec3d& p, const Vec3d& q, const Vec3d& r,
                    const Over& over, std::vector<Vec3d>& out)
{
    // Twice the plan area of p, q, r. The negated comparison turns away clockwise and upright
    // triangles as well as a NaN, any of which would make the weights below meaningless.
    const double whole = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    if (!(whole > 1e-12))
        return;
    // a and b are the weights of p and q, and r gets the remainder. Midway between p and q they
    // are 0.5, 0.5 and 0, so heights 10 and 12 give 11. A point outside the triangle gets a
    // negative weight and continues the same plane, which the widened rings of addOnSlopes rely
    // on.
    const auto at = [&](const Vec2d& v) {
        const double a = ((q.x - v.x) * (r.y - v.y) - (q.y - v.y) * (r.x - v.x)) / whole;
        const double b = ((r.x - v.x) * (p.y - v.y) - (r.y - v.y) * (p.x - v.x)) / whole;
        return Vec3d(v.x, v.y, a * p.z + b * q.z + (1.0 - a - b) * r.z + over(v.x, v.y));
    };
    for (size_t k = 1; k + 1 < piece.size(); ++k) {
        const Vec2d &u = piece[0], &v = piece[k], &w = piece[k + 1];
        // Besides slivers this drops clockwise triangles, whose cross product is negative. A piece
        // must therefore arrive counter-clockwise or nothing of it is drawn.
        if ((v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x) <= 1e-9)
            continue;
        out.insert(out.end(), {at(u), at(v), at(w)});
    }
}

// The most lattice cells a draped triangle is cut along one by one; a
// larger one is cut in halves instead.
constexpr double kMeshCutCells = 1 << 18;

// A triangle cut in halves of its edges until none is longer than
// `longest` in plan (at most `depth` times); `emit` gets each piece.
template <typename Emit>
void meshHalves(const Vec3d& a, const Vec3d& b, const Vec3d& c, double longest, int depth, const Emit& emit)
{
    const auto plan = [](const Vec3d& p, const Vec3d& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    // One edge that is too long splits the whole triangle into four of half its size. With
    // `longest` 1.5 and a longest edge of 10, the lengths go 5, 2.5, 1.25: three rounds and 64
    // pieces. `depth` bounds the work at 4 to the power of `depth` pieces, even if they are still
    // too long.
    if (depth > 0 && std::max({plan(a, b), plan(b, c), plan(c, a)}) > longest) {
        const Vec3d ab = (a + b) * 0.5, bc = (b + c) * 0.5, ca = (c + a) * 0.5;
        meshHalves(a, ab, ca, longest, depth - 1, emit);
        meshHalves(ab, b, bc, longest, depth - 1, emit);
        meshHalves(ca, bc, c, longest, depth - 1, emit);
        // The middle piece. Like the three corner pieces it keeps the winding of a, b, c.
        meshHalves(ab, bc, ca, longest, depth - 1, emit);
        return;
    }
    emit(a, b, c);
}

// Triangles of a polygon, counter-clockwise from above.
bool meshTessellate(const GeometryBuffer& polygon, std::vector<Vec3d>& corners)
{
    return polygon.TessellateTriangles(corners);
}

} // namespace

namespace tilemeshgen {

void TileMeshBuilder::emit(SceneMesh& mesh, const ObjectInfo& object, const std::vector<Vec3d>& corners,
                           const std::vector<uint32_t>& indices, const Color& color, const SceneTexture* own)
{
    // A texture handed in by the caller wins. The builder's current texture is taken only when the
    // asked colour is the texture's own, so an object in a different colour is drawn plain.
    const SceneTexture* laid = own ? own : texture && color == texture->color ? texture : nullptr;
    if (!laid || laid->imagePath.empty()) {
        mesh.addFeature(object, corners, indices, color);
        return;
    }
    // A copy, because the colour is replaced for this object and the shared texture must keep its
    // own: the comparison above depends on it for the next object.
    SceneTexture drawn = *laid;
    drawn.color = color;
    mesh.addFeature(object, corners, indices, drawn);
}

void TileMeshBuilder::addArea(const ObjectInfo& object, const GeometryBuffer& g, const Color& color, double top,
                              int underlay)
{
    // Each part becomes a polygon of its own, so its holes stay with its outer ring. A geometry
    // that counts no parts is taken as one part with all its contours: 0 parts and 3 contours give
    // one pass over contours 0 to 2.
    for (int part = 0; part < std::max(1, g.geom_count()); ++part) {
        GeometryBuffer polygon(16, g.dimensionality(), false);
        polygon.SetGeometryType(GeometryBuffer::GT_Polygon);
        const int first = g.geom_count() > 0 ? g.geom_cntr_start(part) : 0;
        const int count = g.geom_count() > 0 ? g.geom_cntr_count(part) : g.cntr_count();
        // The contour order is kept because addWalls takes contour 0 of a polygon for the outer
        // ring and the others for holes.
        for (int c = first; c < first + count; ++c)
            for (size_t i = 0; i < g.cntr_size(c); ++i)
                polygon.AddPoint(i == 0, g.GetPoint(g.cntr_start(c) + i));
        addPolygon(object, polygon, color, top, underlay);
    }
}

double TileMeshBuilder::lieOnGround(double x, double y, double z) const
{
    // The height is judged against the measured terrain but laid on the drawn ground, which can
    // differ from it. With terrain at 50, drawn ground at 50.3 and z at 50, the result is 50.3
    // plus DrapeOffset. Without a measured elevation the drawn ground serves for both.
    double terrain = 0.0;
    if (!m_ground.measuredElevation(x, y, terrain))
        terrain = drawnGroundZ(x, y);
    const double above = z - terrain;
    // A height further from the terrain than kMeshOnGround, above or below, is deliberate and
    // comes back unchanged. A nearer one keeps its distance above the terrain, but at least
    // DrapeOffset, so that it does not sink into the drawn ground.
    return std::abs(above) <= kMeshOnGround ? drawnGroundZ(x, y) + std::max(above, TileMeshGenerator::DrapeOffset) : z;
}

bool TileMeshBuilder::addJunction(const ObjectInfo& object, const GeometryBuffer& g, const JunctionSurface& surface,
                                  const Color& color, bool onGround)
{
    // Unlike in addArea, all contours go into one polygon, whatever parts the geometry counts.
    // False means that it gave no triangles and nothing was added to the mesh.
    GeometryBuffer polygon(16, g.dimensionality(), false);
    polygon.SetGeometryType(GeometryBuffer::GT_Polygon);
    for (int c = 0; c < g.cntr_count(); ++c)
        for (size_t i = 0; i < g.cntr_size(c); ++i)
            polygon.AddPoint(i == 0, g.GetPoint(g.cntr_start(c) + i));
    std::vector<Vec3d> triangles;
    if (!meshTessellate(polygon, triangles))
        return false;
    return addOnSurface(object, triangles, &surface, onGround, 0.0, color);
}

// Lays plan triangles on the junction's surface, or on the drawn ground when `surface` is null.
// The triangles' own heights are not read. addJunction, addTurnArrows and addRoundabout all end
// here, and `rise` keeps what they stack on one surface apart.
bool TileMeshBuilder::addOnSurface(const ObjectInfo& object, const std::vector<Vec3d>& triangles,
                                   const JunctionSurface* surface, bool onGround, double rise, const Color& color)
{
    const auto ground = [this](double x, double y) { return drawnGroundZ(x, y); };
    const auto lie = [this](double x, double y, double z) { return lieOnGround(x, y, z); };
    std::vector<Vec3d> corners;
    const auto lay = [&](const Vec3d& p) {
        double z = surface ? surface->heightAt(p.x, p.y, ground, lie) : drawnGroundZ(p.x, p.y);
        // Needed only with a surface, since without one the height already is the drawn ground's.
        if (surface && onGround)
            z = lie(p.x, p.y, z);
        corners.push_back(Vec3d(p.x, p.y, z + rise + TileMeshGenerator::DrapeOffset));
    };
    // Between its corners a triangle is flat, so it is cut small enough to follow the surface.
    // Seven rounds divide an edge by 128: edges up to 192 reach the 1.5 limit, longer ones stay
    // coarser. One triangle gives at most 16384 pieces.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        meshHalves(triangles[t], triangles[t + 1], triangles[t + 2], 1.5, 7, [&](const Vec3d& a, const Vec3d& b,
                                                                                 const Vec3d& c) {
            lay(a);
            lay(b);
            lay(c);
        });
    std::vector<uint32_t> indices(corners.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint32_t(i);
    // No feature is added for an empty result, and the caller learns that nothing was drawn.
    if (indices.empty())
        return false;
    emit(open, object, corners, indices, color);
    return true;
}

bool TileMeshBuilder::addTurnArrows(const ObjectInfo& object, const std::wstring& record,
                                    const JunctionSurface* surface, bool onGround, bool keepRight)
{
    std::vector<Vec3d> triangles;
    // The triangles of all arrows are gathered first, so the object gets one feature however many
    // arrows its record holds.
    for (const TurnArrowMarkings::Arrow& arrow : TurnArrowMarkings::FromRecord(record, keepRight)) {
        const std::vector<Vec3d> shape = TurnArrowMarkings::Triangles(arrow);
        triangles.insert(triangles.end(), shape.begin(), shape.end());
    }
    return !triangles.empty()
           && addOnSurface(object, triangles, surface, onGround, TileMeshGenerator::TurnArrowRise,
                           TileMeshGenerator::TurnArrowColor());
}

bool TileMeshBuilder::addRoundabout(const ObjectInfo& object, const RoundaboutLayout& layout,
                                    const std::optional<JunctionSurface>& surface, const Color& color, bool themed, bool onGround)
{
    bool drawn = false;
    // Each part is a feature of its own, with the rise of its piece. A theme's colour replaces the
    // pieces' different colours.
    for (const RoundaboutLayout::Part& part : layout.parts())
        drawn = addOnSurface(object, part.triangles, surface ? &*surface : nullptr, onGround,
                             RoundaboutLayout::RiseOf(part.piece),
                             themed ? color : TileMeshGenerator::RoundaboutColor(part.piece, color))
                || drawn;
    return drawn;
}

void TileMeshBuilder::addPoints(const ObjectInfo& object, const GeometryBuffer& g, const Color& color)
{
    std::vector<Vec3d> corners;
    std::vector<uint32_t> indices;
    const double r = TileMeshGenerator::MarkerRadius;
    for (size_t i = 0; i < g.point_count(); ++i) {
        const Vec3d p = at(g, i);
        const uint32_t b = uint32_t(corners.size());
        // An octahedron around the point: corners 0 to 3 run counter-clockwise at its height, 4 is
        // the tip above and 5 the tip below.
        corners.insert(corners.end(), {p + Vec3d(r, 0, 0), p + Vec3d(0, r, 0), p + Vec3d(-r, 0, 0),
                                       p + Vec3d(0, -r, 0), p + Vec3d(0, 0, r), p + Vec3d(0, 0, -r)});
        // Four faces up, four down, wound outwards.
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t next = (k + 1) % 4;
            // For k = 3, next wraps to 0, which closes the ring with the faces 3, 0, 4 and 0, 3,
            // 5. The lower face takes the shared edge in the opposite direction so that it too
            // faces outwards.
            indices.insert(indices.end(), {b + k, b + next, b + 4, b + next, b + k, b + 5});
        }
    }
    if (!indices.empty())
        closed.addFeature(object, corners, indices, color);
}

bool TileMeshBuilder::lineAboveGround(const GeometryBuffer& g, const Vec3d& p, double& above) const
{
    // A 2-D geometry has no height to compare, so it counts as lying on the ground at the usual
    // offset. For a 3-D one `above` is the signed distance from the terrain, and it is set even
    // when the result is false.
    above = TileMeshGenerator::DrapeOffset;
    if (!g.Is3D())
        return true;
    double terrain = 0.0;
    if (!m_ground.measuredElevation(p.x, p.y, terrain))
        terrain = drawnGroundZ(p.x, p.y);
    above = p.z - terrain;
    return std::abs(above) <= kMeshOnGround;
}

Vec3d TileMeshBuilder::at(const GeometryBuffer& g, size_t i) const
{
    Vec3d p = g.GetPoint(i);
    // Only a 2-D point takes its height from the ground; a 3-D one keeps its own z, even when that
    // is below the ground.
    if (!g.Is3D())
        p.z = groundZ(p.x, p.y) + TileMeshGenerator::DrapeOffset;
    return p;
}

void TileMeshBuilder::addPolygon(const ObjectInfo& object, const GeometryBuffer& polygon, const Color& color,
                                 double top, int underlay)
{
    std::vector<Vec3d> corners;
    if (!meshTessellate(polygon, corners))
        return;
    // A finite `top` asks for a solid up to that height; infinity or NaN stands for a flat area.
    if (std::isfinite(top)) {
        addPrism(object, polygon, color, top, corners);
        return;
    }
    // A 3-D area whose corners all lie on the ground (as a vertex drag
    // leaves a 2-D one) is draped like such a line: flat between its
    // corners, it would sink under the ground wherever that rises.
    bool ownZ = false, onGround = true;
    if (polygon.Is3D())
        for (size_t i = 0; i < polygon.point_count(); ++i) {
            const Vec3d p = polygon.GetPoint(i);
            double above = 0.0;
            // A 3-D area whose heights are all exactly 0 counts as having none and is draped like
            // a 2-D one.
            ownZ = ownZ || p.z != 0.0;
            onGround = onGround && lineAboveGround(polygon, p, above);
        }
    // An underlay follows the ground whatever heights it has of its own. addOnSlopes comes first
    // because it works on the tessellated triangles, which the draped pieces then replace. A 3-D
    // area that matches none of these branches stays at its own heights.
    if (underlay > 0) {
        addOnSlopes(object, corners, color, underlay);
        corners = draped(
            corners, [](double, double) { return TileMeshGenerator::UnderlayOffset; }, true);
    }
    else if (addingOwnLevel && polygon.Is3D())
        for (Vec3d& corner : corners)
            corner.z += TileMeshGenerator::DrapeOffset;
    else if (!ownZ || onGround)
        corners = draped(corners);
    std::vector<uint32_t> indices(corners.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint32_t(i);
    // Underlays count from 1, with 0 for none, so underlay 1 goes to under[0]. Being an underlay
    // takes precedence over being water.
    emit(underlay > 0 ? under[underlay - 1] : addingWater ? water : open, object, corners, indices, color);
}

void TileMeshBuilder::addOnSlopes(const ObjectInfo& object, const std::vector<Vec3d>& triangles, const Color& color,
                                  int underlay)
{
    // Pieces are made only for a tile's box, and only where the ground has graded parts.
    if (!graded || cutBox.isEmpty())
        return;
    const Vec2d tile[4] = {{cutBox.min.x, cutBox.min.y}, {cutBox.max.x, cutBox.min.y},
                           {cutBox.max.x, cutBox.max.y}, {cutBox.min.x, cutBox.max.y}};
    std::vector<Vec3d> slopes, corners;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::vector<Vec2d> area = {{triangles[t].x, triangles[t].y},
                                   {triangles[t + 1].x, triangles[t + 1].y},
                                   {triangles[t + 2].x, triangles[t + 2].y}};
        const double turn = (area[1].x - area[0].x) * (area[2].y - area[0].y)
                            - (area[1].y - area[0].y) * (area[2].x - area[0].x);
        if (!(std::abs(turn) > 1e-12))
            continue;
        // The clipping keeps the winding and the fan drops clockwise triangles, so a clockwise
        // area would vanish without this swap.
        if (turn < 0.0)
            std::swap(area[1], area[2]);
        area = meshClipConvex(area, tile, 4);
        if (area.size() < 3)
            continue;
        // The box covers the area after it is cut to the tile, so slopes are asked for no further
        // out than the tile reaches.
        BBox2d box;
        for (const Vec2d& v : area)
            box.extend(v);
        graded->slopes(box, slopes);
        for (size_t s = 0; s + 2 < slopes.size(); s += 3) {
            const Vec3d &p = slopes[s], &q = slopes[s + 1], &r = slopes[s + 2];
            const double whole = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            if (!(whole > 1e-12))
                continue;
            // A hair wider, so that no pixel on an edge between two
            // slopes' triangles is left out; beyond the slopes the
            // renderer draws nothing of it.
            Vec2d ring[3] = {{p.x, p.y}, {q.x, q.y}, {r.x, r.y}};
            {
                // The old corners are kept aside because each new one is worked out from its two
                // neighbours, which the loop may already have moved.
                const Vec2d corner[3] = {ring[0], ring[1], ring[2]};
                for (int k = 0; k < 3; ++k) {
                    const Vec2d v = corner[k], a = corner[(k + 2) % 3], b = corner[(k + 1) % 3];
                    const double la = std::hypot(v.x - a.x, v.y - a.y), lb = std::hypot(v.x - b.x, v.y - b.y);
                    if (!(la > 0.0) || !(lb > 0.0))
                        continue;
                    // The sum of the unit vectors from both neighbours towards the corner. It
                    // points outwards along the bisector, and its length is twice the cosine of
                    // half the corner's angle.
                    const Vec2d out((v.x - a.x) / la + (v.x - b.x) / lb, (v.y - a.y) / la + (v.y - b.y) / lb);
                    const double length = std::hypot(out.x, out.y);
                    if (!(length > 0.0))
                        continue;
                    // The edges move out by the widening: the corner by
                    // that over sin(half its angle), cos being length / 2.
                    const double half = std::sqrt(std::max(0.0, 1.0 - 0.25 * length * length));
                    // At a right angle the length is 1.414 and half is 0.707, so the corner moves
                    // by 0.01 / 0.707, about 0.014. The shift grows without bound as the corner
                    // gets sharper, so it is capped at five widenings, 0.05, for angles below
                    // about 23 degrees.
                    const double by = half * 5.0 > 1.0 ? kOnSlopesWidening / half : 5.0 * kOnSlopesWidening;
                    ring[k] = Vec2d(v.x + out.x / length * by, v.y + out.y / length * by);
                }
            }
            // The ring is the widened one but the plane is still that of p, q, r, so the extra rim
            // continues the slope without a step. The pieces lie exactly at the slope's height,
            // with no offset.
            meshFanOnPlane(meshClipConvex(area, ring, 3), p, q, r, [](double, double) { return 0.0; }, corners);
        }
    }
    if (corners.empty())
        return;
    std::vector<uint32_t> indices(corners.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint32_t(i);
    onSlopes[underlay - 1].addFeature(object, corners, indices, color);
}

// Cuts triangles along the ground's lattice so that each piece lies over a single ground triangle
// and can follow it exactly. The input must be counter-clockwise in plan, since pieces without
// positive area are dropped. An empty `above` means DrapeOffset everywhere.
std::vector<Vec3d> TileMeshBuilder::draped(const std::vector<Vec3d>& triangles,
                                           const std::function<double(double, double)>& above, bool asGround) const
{
    const auto over = [&above](double x, double y) {
        return above ? above(x, y) : TileMeshGenerator::DrapeOffset;
    };
    const double step = m_ground.step;
    // Without a grid or raster, or with an unusable step, there are no cells to cut along. The
    // triangles then stay whole and just their corners are set on the ground.
    const bool lattice = (m_ground.hasGrid() || !m_ground.rasters.empty()) && step > 0.0 && std::isfinite(step);
    std::vector<Vec3d> out;
    out.reserve(triangles.size());
    const auto lie = [&](double x, double y) {
        const double z = lattice ? drawnGroundZ(x, y) : groundZ(x, y);
        out.push_back(Vec3d(x, y, z + over(x, y)));
    };
    const auto halves = [&](const Vec3d& a, const Vec3d& b, const Vec3d& c) {
        meshHalves(a, b, c, step, 5, [&](const Vec3d& p, const Vec3d& q, const Vec3d& r) {
            // These pieces do not match the cells, so each corner takes the higher of the two
            // ground heights in order not to lie under either.
            for (const Vec3d* v : {&p, &q, &r})
                out.push_back(Vec3d(v->x, v->y, std::max(groundZ(v->x, v->y), drawnGroundZ(v->x, v->y))
                                                    + over(v->x, v->y)));
        });
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vec3d &a = triangles[t], &b = triangles[t + 1], &c = triangles[t + 2];
        if (!lattice) {
            for (const Vec3d* p : {&a, &b, &c})
                lie(p->x, p->y);
            continue;
        }
        // Cell indices count from the anchor. With anchor 100, step 10 and x from 103 to 127, i
        // runs from 0 to 2. A triangle ending exactly on a lattice line also visits the next cell,
        // where its pieces have no area and are left out.
        double i0 = std::floor((std::min({a.x, b.x, c.x}) - m_ground.anchor.x) / step);
        double i1 = std::floor((std::max({a.x, b.x, c.x}) - m_ground.anchor.x) / step);
        double j0 = std::floor((std::min({a.y, b.y, c.y}) - m_ground.anchor.y) / step);
        double j1 = std::floor((std::max({a.y, b.y, c.y}) - m_ground.anchor.y) / step);
        if (!cutBox.isEmpty()) {
            // Only the cells meeting the tile (those on its edges drawn
            // by both neighbours, so they meet without a gap): other
            // tiles draw the rest. Cut on the
            // lattice, two areas over one place lie in one plane, which
            // halves between the cells would not give them.
            i0 = std::max(i0, std::floor((cutBox.min[0] - m_ground.anchor.x) / step));
            i1 = std::min(i1, std::floor((cutBox.max[0] - m_ground.anchor.x) / step));
            j0 = std::max(j0, std::floor((cutBox.min[1] - m_ground.anchor.y) / step));
            j1 = std::min(j1, std::floor((cutBox.max[1] - m_ground.anchor.y) / step));
            if (i1 < i0 || j1 < j0)
                continue;
        }
        // The count is tested before any cell is visited, as a huge triangle on a fine lattice
        // would take too long. 512 by 512 cells is exactly the limit and is still cut one by one.
        if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMeshCutCells) {
            halves(a, b, c);
            continue;
        }
        std::vector<Vec3d> rest;
        for (double i = i0; i <= i1; ++i)
            for (double j = j0; j <= j1; ++j) {
                const double x0 = m_ground.anchor.x + i * step, y0 = m_ground.anchor.y + j * step;
                const BBox2d box(Vec2d(x0, y0), Vec2d(x0 + step, y0 + step));
                // Where graded ground covers part of the cell, the drawn ground there is no longer
                // two plain triangles. The underlay takes the uncovered pieces instead, while
                // addOnSlopes supplies what lies on the slopes.
                if (asGround && graded && graded->meets(box) && graded->uncovered(box, rest)) {
                    // Read a hair inside each piece, as the ground reads them.
                    for (size_t k = 0; k + 2 < rest.size(); k += 3) {
                        const Vec3d centre = (rest[k] + rest[k + 1] + rest[k + 2]) * (1.0 / 3.0);
                        Vec3d corner[3];
                        for (int v = 0; v < 3; ++v) {
                            const Vec3d& p = rest[k + size_t(v)];
                            const double toCentre = std::hypot(centre.x - p.x, centre.y - p.y);
                            // The reading point moves 0.001 towards the centre, but never more
                            // than halfway: at a distance of 2 the fraction is 0.0005. Only the
                            // height is read there; the corner itself stays in place, so
                            // neighbouring pieces still meet.
                            const double f = toCentre > 0.0 ? std::min(0.5, 1e-3 / toCentre) : 0.0;
                            corner[v] = Vec3d(p.x, p.y, groundZ(p.x + (centre.x - p.x) * f, p.y + (centre.y - p.y) * f));
                        }
                        // The piece serves as the clipping ring and as the plane's triangle, and
                        // both need it counter-clockwise.
                        if ((corner[1].x - corner[0].x) * (corner[2].y - corner[0].y)
                                - (corner[1].y - corner[0].y) * (corner[2].x - corner[0].x)
                            < 0.0)
                            std::swap(corner[1], corner[2]);
                        const Vec2d ring[3] = {{corner[0].x, corner[0].y}, {corner[1].x, corner[1].y},
                                               {corner[2].x, corner[2].y}};
                        meshFanOnPlane(meshClipConvex({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}, ring, 3), corner[0],
                                       corner[1], corner[2], over, out);
                    }
                    continue;
                }
                // The cell's two ground triangles, split as drawnElevation does.
                const Vec2d cell[2][3] = {{{x0, y0}, {x0 + step, y0}, {x0 + step, y0 + step}},
                                          {{x0, y0}, {x0 + step, y0 + step}, {x0, y0 + step}}};
                for (const auto& g : cell) {
                    // Clipping to each half separately also cuts along the diagonal, where the
                    // ground can fold. A piece crossing it would bridge the fold or sink below it.
                    const std::vector<Vec2d> piece = meshClipConvex({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}, g, 3);
                    // Convex: a fan; slivers of no area are left out.
                    for (size_t k = 1; k + 1 < piece.size(); ++k) {
                        const Vec2d &u = piece[0], &v = piece[k], &w = piece[k + 1];
                        if ((v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x) <= 1e-9)
                            continue;
                        lie(u.x, u.y);
                        lie(v.x, v.y);
                        lie(w.x, w.y);
                    }
                }
            }
    }
    return out;
}

Vec3d TileMeshBuilder::prismBase(const Vec3d& p, double top, bool sunk) const
{
    // With top at 5, ground at 3 gives a base at 3. Ground at 7 gives 5 for a prism that is not
    // sunk, so the wall shrinks to nothing there instead of turning over; a sunk prism keeps 7 and
    // reaches up to the ground.
    const double ground = groundZ(p.x, p.y);
    return Vec3d(p.x, p.y, sunk ? ground : std::min(ground, top));
}

void TileMeshBuilder::addPrism(const ObjectInfo& object, const GeometryBuffer& polygon, const Color& color, double top,
                               const std::vector<Vec3d>& roof)
{
    // Sunk means that the ground is at or above the top at every corner of the outline. One lower
    // corner is enough to end the loop and make it an ordinary prism.
    bool sunk = true;
    for (size_t i = 0; i < polygon.point_count() && sunk; ++i) {
        const Vec3d p = polygon.GetPoint(i);
        sunk = groundZ(p.x, p.y) >= top;
    }
    const size_t roofCorners = roof.size();
    std::vector<Vec3d> corners;
    corners.reserve(2 * roofCorners + 4 * polygon.point_count());
    for (const Vec3d& p : roof)
        corners.push_back(Vec3d(p.x, p.y, top));
    // The base repeats the roof's triangles with two corners exchanged, so that it faces down.
    // `roof` must hold whole triangles, as three corners are read at a time.
    for (size_t i = 0; i < roofCorners; i += 3)
        for (size_t k : {i, i + 2, i + 1})
            corners.push_back(prismBase(roof[k], top, sunk));
    // The plain numbering covers roof and base only, so it has to be done before addWalls, which
    // appends its corners together with their own indices.
    std::vector<uint32_t> indices(corners.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint32_t(i);
    addWalls(polygon, top, sunk, corners, indices);
    // Under the ground the roof is the prism's bottom: all turns over.
    if (sunk)
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            std::swap(indices[t + 1], indices[t + 2]);
    emit(closed, object, corners, indices, color);
}

void TileMeshBuilder::addWalls(const GeometryBuffer& polygon, double top, bool sunk, std::vector<Vec3d>& corners,
                               std::vector<uint32_t>& indices) const
{
    for (int c = 0; c < polygon.cntr_count(); ++c) {
        const size_t s = polygon.cntr_start(c), n = polygon.cntr_size(c);
        if (n < 3)
            continue;
        // Outer ring counter-clockwise, holes clockwise: outside lies to
        // the right of every edge.
        const bool ccw = polygon.PolygonSignedArea(c) > 0.0;
        // True for a clockwise outer ring and for a counter-clockwise hole, the two cases that run
        // the wrong way. Swapping the ends of each edge is enough, since every wall is built
        // separately.
        const bool reverse = (c == 0) != ccw;
        for (size_t i = 0; i < n; ++i) {
            Vec3d a = polygon.GetPoint(s + i), b = polygon.GetPoint(s + (i + 1) % n);
            if (reverse)
                std::swap(a, b);
            const Vec3d a0 = prismBase(a, top, sunk), b0 = prismBase(b, top, sunk);
            // An edge without length, as when a contour repeats its first point at the end, has no
            // wall. Nor has one whose base is at the top at both ends; if just one end is, the
            // wall is still drawn and tapers to it.
            if ((a.x == b.x && a.y == b.y) || (a0.z == top && b0.z == top))
                continue;
            const uint32_t base = uint32_t(corners.size());
            corners.insert(corners.end(), {a0, b0, Vec3d(b.x, b.y, top), Vec3d(a.x, a.y, top)});
            // With base 12 the wall is the triangles 12, 13, 14 and 12, 14, 15, facing outwards
            // for an ordinary prism. The four corners are the wall's own and are not shared with
            // the roof or the next wall.
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

} // namespace tilemeshgen

} // namespace kvon
