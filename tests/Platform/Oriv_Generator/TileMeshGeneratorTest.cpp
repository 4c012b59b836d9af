// The tile mesh generator over real model files: what each kind of feature
// becomes (prisms, draped and 3-D areas, ribbons, markers), that a feature
// spanning tiles is drawn once, and the ground from an elevation grid.

#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_FeatureStore/DbPool.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Generator/TileModelPlacements.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/RenderList.h>

#include "common/TestSupport.h"
#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

// What was drawn of one feature over all tiles.
struct TileMeshDrawn {
    size_t triangles = 0;
    // The two extremes start swapped, so the first vertex added sets both. It has to be lowest()
    // here: min() of a double is the smallest positive number, and a feature lying wholly below 0,
    // such as the pipe at -3 to -2 m, would then keep a wrong zMax.
    double zMin = std::numeric_limits<double>::max(), zMax = std::numeric_limits<double>::lowest();
    std::set<int64_t> layers;
    // A set, so its size is the number of different tiles that drew the feature. A size of 1 shows
    // that a feature reaching into several tiles was left to a single one.
    std::set<TileCoords> tiles;
    // Three entries per triangle, in drawing order and not shared between triangles. The volume
    // and edge checks and the ribbon width check step through this list by threes, sixes and
    // twelves, so sorting it or removing duplicates would break them.
    std::vector<Vec3d> vertices;
    // Each triangle overwrites this flag and the colour, so after a run they hold what the last
    // mesh drawing the feature said. The tests that read them expect a feature to come from one
    // tile.
    bool closed = false;
    Color color;
};

// Visits the meshes through forEachMesh and files each triangle under the object it names. The
// ground gets entries too, under an object with feature ID -1, so callers that want only features
// have to leave those out.
std::map<ObjectInfo, TileMeshDrawn> tileMeshCollect(Database* db, const TileMeshGenerator& generator)
{
    std::map<ObjectInfo, TileMeshDrawn> drawn;
    TileMeshModel::forEachMesh(db, generator, [&](const TileSetInfo& set, const TileCoords& tile, const SceneMesh& mesh) {
        EXPECT_TRUE(mesh.isValid());
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const ObjectInfo& object = mesh.triangleObject(t);
            // Every triangle names a feature of its tile set's classes (the ground names none).
            if (object.featureID() != -1) {
                // The object's class must be one of the classes of the tile set being generated.
                // This catches a feature that was drawn as part of another layer.
                const auto& ids = set.classIds();
                EXPECT_NE(std::find(ids.begin(), ids.end(), object.classID()), ids.end());
            }
            // operator[] makes the record on the first triangle of an object. A feature that was
            // not drawn therefore has no entry at all, and tests look it up with find() to tell
            // that from one drawn with nothing to show.
            TileMeshDrawn& d = drawn[object];
            ++d.triangles;
            d.layers.insert(set.layerId());
            d.tiles.insert(tile);
            d.closed = mesh.closed;
            for (int k = 0; k < 3; ++k) {
                // Triangle t owns the entries 3t, 3t+1 and 3t+2 of the index list. Positions and
                // colours are both stored per vertex, so both are looked up with v and not with t.
                const uint32_t v = mesh.indices[3 * t + k];
                const Vec3d p = mesh.position(v);
                d.zMin = std::min(d.zMin, p.z);
                d.zMax = std::max(d.zMax, p.z);
                d.vertices.push_back(p);
                d.color = mesh.colors[v];
            }
        }
    });
    return drawn;
}

// The triangles of the ground (from the elevation grid class `grid`) and of
// one feature over all tiles.
void tileMeshGroundAndFeature(Database* db, ClassID grid, const ObjectInfo& feature,
                              std::vector<std::array<Vec3d, 3>>& ground, std::vector<std::array<Vec3d, 3>>& drawn)
{
    // Makes its own generator with the default tile level on each call, so the model has to hold
    // its final features before this is called. Triangles are appended to both lists, which are
    // not cleared first.
    TileMeshGenerator generator(db);
    TileMeshModel::forEachMesh(db, generator, [&](const TileSetInfo&, const TileCoords&, const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const std::array<Vec3d, 3> tri = {mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                                              mesh.position(mesh.indices[3 * t + 2])};
            // The ground is told by its class alone, since its triangles name the grid class
            // without a feature. The feature needs the full match of class and ID. Other
            // triangles, such as those of a second area in the model, are dropped.
            if (mesh.triangleObject(t).classID() == grid)
                ground.push_back(tri);
            else if (mesh.triangleObject(t) == feature)
                drawn.push_back(tri);
        }
    });
}

// Plan distance of p from the segment a-b.
// The height of the drawn ground triangle under a plan point.
bool tileMeshGroundAt(const std::vector<std::array<Vec3d, 3>>& ground, double x, double y, double& z)
{
    // Takes the first triangle that covers the point. On an edge shared by two triangles either
    // gives the same height as long as the surface has no step there. When none covers the point,
    // z keeps the caller's value.
    for (const auto& tri : ground) {
        const Vec3d &a = tri[0], &b = tri[1], &c = tri[2];
        // Twice the signed plan area; u and v are divided by it, so its sign cancels and either
        // winding works. A triangle without plan area gives a zero here, u and v become infinite
        // or NaN, and the range test below turns it down.
        const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        const double u = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / det;
        const double v = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
        // With a = (0,0), b = (10,0), c = (0,10) and the point (2,3), det is 100, u is 0.2 and v
        // is 0.3, so the height is a.z plus 0.2 of the rise to b and 0.3 of the rise to c. The
        // small tolerance keeps points lying exactly on an edge from falling between two
        // triangles.
        if (u >= -1e-9 && v >= -1e-9 && u + v <= 1 + 1e-9) {
            z = a.z + u * (b.z - a.z) + v * (c.z - a.z);
            return true;
        }
    }
    return false;
}

// Heights are ignored. The ends must differ in plan, because the squared length is the divisor.
// For a = (0,0), b = (10,0) and p = (13,4) the projection is 1.3, clamped to 1, so the distance is
// taken from b and comes to hypot(3,4) = 5.
double tileMeshSegmentDistance(const Vec3d& p, const Vec3d& a, const Vec3d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether a plan point lies inside a footprint (even-odd over all its rings).
bool tileMeshInside(const GeometryBuffer& footprint, double x, double y)
{
    // One flag is flipped by the edges of all rings together, so a courtyard needs no special
    // case. A point in the courtyard passes one edge of the outer ring and one of the inner ring
    // on its way to the right: two flips, and it counts as outside, whichever way the rings are
    // wound.
    bool inside = false;
    for (int c = 0; c < footprint.cntr_count(); ++c) {
        const size_t s = footprint.cntr_start(c), n = footprint.cntr_size(c);
        // j trails i by one and starts at the last point, which brings in the edge closing the
        // ring. If the first point is stored again at the end, that edge has no height and is
        // skipped by the test below.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec3d a = footprint.GetPoint(s + i), b = footprint.GetPoint(s + j);
            // An edge counts when exactly one of its ends lies above y. A corner exactly at height
            // y is thus counted once and not twice, and a horizontal edge, whose height would be a
            // zero divisor, does not reach the division.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

// Checks that a prism's triangles (three vertices each) close a solid over
// its footprint with every face wound outwards: each edge is met by its
// reverse, a wall has the footprint behind it and not in front, the top
// faces up and the bottom down. Returns the volume they enclose.
double tileMeshCheckSolid(const std::vector<Vec3d>& vertices, const GeometryBuffer& footprint)
{
    // Counts directed edges, keyed by the exact coordinates of both ends. Corners are compared
    // without tolerance, so two faces meet only if they store the very same numbers for the
    // corners they share.
    std::map<std::pair<std::tuple<double, double, double>, std::tuple<double, double, double>>, int> edges;
    const auto key = [](const Vec3d& p) { return std::make_tuple(p.x, p.y, p.z); };
    double zMax = std::numeric_limits<double>::lowest();
    for (const Vec3d& p : vertices)
        zMax = std::max(zMax, p.z);
    // The volume is summed from tetrahedra between this point and each triangle. For a closed
    // surface any point gives the same sum; one on the solid itself keeps the products small and
    // the rounding low. The list must not be empty.
    const Vec3d o = vertices.front();
    double volume = 0.0;
    for (size_t t = 0; t + 2 < vertices.size(); t += 3) {
        const Vec3d a = vertices[t], b = vertices[t + 1], c = vertices[t + 2];
        for (int k = 0; k < 3; ++k)
            ++edges[{key(vertices[t + k]), key(vertices[t + (k + 1) % 3])}];
        const Vec3d u = b - a, v = c - a;
        // The cross product of two sides points out of the face when its corners run
        // counter-clockwise seen from outside. Its length is twice the area of the triangle, which
        // is what the limits below are measured against.
        const Vec3d n(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const Vec3d ra = a - o, rb = b - o, rc = c - o;
        // Signed volume of the tetrahedron o, a, b, c. Faces wound outwards add up to a positive
        // total and faces wound inwards to a negative one, so a 20 x 20 m prism 9 m high gives
        // +3600 and the same prism turned inside out gives -3600.
        volume += (ra.x * (rb.y * rc.z - rb.z * rc.y) - ra.y * (rb.x * rc.z - rb.z * rc.x)
                   + ra.z * (rb.x * rc.y - rb.y * rc.x)) / 6.0;
        // Skipped only after its edges and volume were counted: leaving its edges out would make
        // the neighbouring faces look open. It has no usable normal, and the wall test below
        // divides by len.
        if (len < 1e-6)
            continue; // a wall of no height
        const Vec3d centre = (a + b + c) / 3.0;
        if (std::abs(n.z) < 1e-6 * len) {
            // Two probes, 1 cm to either side of the wall's centre along its normal. With an
            // outward normal the one behind must lie in the footprint and the one in front must
            // not. For a courtyard wall, in front means in the courtyard, which the even-odd test
            // counts as outside.
            const double hx = 0.01 * n.x / len, hy = 0.01 * n.y / len;
            EXPECT_TRUE(tileMeshInside(footprint, centre.x - hx, centre.y - hy)) << "wall at " << centre.x << " " << centre.y;
            EXPECT_FALSE(tileMeshInside(footprint, centre.x + hx, centre.y + hy)) << "wall at " << centre.x << " " << centre.y;
        } else {
            // A face that is not a wall is the roof only if its three corners lie exactly at the
            // greatest height of the solid; the rest must then be floor and face down. This suits
            // flat roofs over ground that may slope.
            const bool top = a.z == zMax && b.z == zMax && c.z == zMax;
            EXPECT_EQ(n.z > 0.0, top) << "roof up, floor down at " << centre.z;
        }
    }
    for (const auto& edge : edges) {
        // In a closed surface with one winding, neighbouring faces run along their common edge in
        // opposite directions, so the edge p to q needs as many partners q to p. A missing wall
        // leaves edges without a partner, and a face wound the wrong way makes the counts differ.
        const auto back = edges.find({edge.first.second, edge.first.first});
        EXPECT_TRUE(back != edges.end() && back->second == edge.second) << "an open edge";
    }
    return volume;
}

} // namespace

// The model has no elevation grid, so the ground is flat at 0 and the expected heights and
// triangle counts can be worked out by hand. The features are also kept apart in plan, one for
// each way of drawing.
TEST(TileMeshGenerator, EachKindOfFeature)
{
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID parcels = m.addClass(L"Parcel", 4);
    const ClassID buildings = m.addClass(L"Building", 208, {{L"Height", fdo::DataType_Double}, {L"RoofHeight", fdo::DataType_Double}});
    const ClassID roads = m.addClass(L"Road", 205, {{L"Lanes", fdo::DataType_Int32}});
    const ClassID pipes = m.addClass(L"Pipe", 209);
    const ClassID slabs = m.addClass(L"Slab", 300);
    const ClassID manholes = m.addClass(L"Manhole", 210);
    ASSERT_GE(manholes, 0) << m.error.toStdString();

    const int64_t parcel = m.add(parcels, TileMeshModel::square(100, 100, 20));
    const int64_t building = m.add(buildings, TileMeshModel::square(200, 200, 10), [](CityObject& r) {
        r.set(L"Height", 9.0);
        r.set(L"RoofHeight", 12.0);
    });
    // Height only: the roof stands that far above the ground.
    const int64_t shed = m.add(buildings, TileMeshModel::square(260, 200, 4), [](CityObject& r) { r.set(L"Height", 3.0); });
    // A 3-D area without height keeps its own z.
    const int64_t slab = m.add(slabs, TileMeshModel::square(300, 100, 8, 5.0, true));
    // The road runs 1500 m along x and then 850 m along y, so it has exactly one bend and
    // therefore one join. It is 2-D and gets its height from draping, unlike the pipe below, which
    // carries its own z values.
    GeometryBuffer road(3, GeometryBuffer::Dim_XY, false);
    road.SetGeometryType(GeometryBuffer::GT_LineString);
    road.MoveTo(TileMeshModel::X0, TileMeshModel::Y0 + 50);
    road.LineTo(TileMeshModel::X0 + 1500, TileMeshModel::Y0 + 50); // over several tiles
    road.LineTo(TileMeshModel::X0 + 1500, TileMeshModel::Y0 + 900);
    const int64_t roadId = m.add(roads, road, [](CityObject& r) { r.set(L"Lanes", 2); });
    GeometryBuffer pipe(2, GeometryBuffer::Dim_XYZ, false);
    pipe.SetGeometryType(GeometryBuffer::GT_LineString);
    pipe.MoveTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 10, -2.0);
    pipe.LineTo(TileMeshModel::X0 + 60, TileMeshModel::Y0 + 10, -3.0);
    const int64_t pipeId = m.add(pipes, pipe);
    GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
    point.SetGeometryType(GeometryBuffer::GT_Point);
    point.MoveTo(TileMeshModel::X0 + 30, TileMeshModel::Y0 + 30, 2.0);
    const int64_t manhole = m.add(manholes, point);
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    TileMeshGenerator generator(m.db.get());
    // The check on the road needs tiles much smaller than the road. At this level its 1500 m cross
    // several of them, so a coarser default would leave the check for a single drawing tile
    // without meaning.
    ASSERT_EQ(generator.tileLevel(), 16);
    const auto drawn = tileMeshCollect(m.db.get(), generator);
    const double r = TileMeshGenerator::MarkerRadius, drape = TileMeshGenerator::DrapeOffset;

    // The expected layer is the class ID plus one for the classes that have a layer of their own,
    // and 0, the layer of the ground, for the draped parcel.
    struct Case {
        const char* what;
        ObjectInfo object;
        size_t triangles;
        double zMin, zMax;
        int64_t layer;
        bool closed;
    } cases[] = {
        {"draped area", ObjectInfo(parcels, parcel), 2, drape, drape, 0, false},
        // Roof, floor and four walls: closed, so their back faces are culled.
        {"prism to its roof", ObjectInfo(buildings, building), 2 + 2 + 4 * 2, 0.0, 12.0, buildings + 1, true},
        {"prism of its height", ObjectInfo(buildings, shed), 2 + 2 + 4 * 2, 0.0, 3.0, buildings + 1, true},
        {"3-D area", ObjectInfo(slabs, slab), 2, 5.0, 5.0, slabs + 1, false},
        // Two segments and the join at their bend.
        {"draped ribbon", ObjectInfo(roads, roadId), 2 * 2 + 2, drape, drape, roads + 1, false},
        {"3-D ribbon", ObjectInfo(pipes, pipeId), 2, -3.0, -2.0, pipes + 1, false},
        {"marker", ObjectInfo(manholes, manhole), 8, 2.0 - r, 2.0 + r, manholes + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto it = drawn.find(c.object);
        // An assertion and not an expectation, since the lines below use the iterator and a
        // missing feature would leave it at the end of the map.
        ASSERT_NE(it, drawn.end());
        // Drawn once, by one tile, though the road crosses several.
        EXPECT_EQ(it->second.triangles, c.triangles);
        EXPECT_EQ(it->second.tiles.size(), 1u);
        EXPECT_EQ(it->second.layers, std::set<int64_t>{c.layer});
        EXPECT_NEAR(it->second.zMin, c.zMin, 1e-4);
        EXPECT_NEAR(it->second.zMax, c.zMax, 1e-4);
        EXPECT_EQ(it->second.closed, c.closed);
        // No colour provider is set on this generator and the classes have no style column, so a
        // feature shows the plain colour of its class type.
        EXPECT_EQ(it->second.color, TileMeshGenerator::ClassColor(m.db->GetClassType(c.object.classID())));
    }

    // Ribbons: every corner half the width off its segment (two triangles
    // each, in order, the two of a join between them); 3.5 m a lane.
    const auto ribbonHalfWidth = [&](const ObjectInfo& object, const GeometryBuffer& line) {
        // Follows the order in which a ribbon is written. For the road, vertices 0-5 are the first
        // segment, 6-11 the join and 12-17 the second segment: v / 6 is odd just for the join, and
        // v / 12 gives segment 0 or 1 of the line.
        double lo = 1e9, hi = 0.0;
        const std::vector<Vec3d>& corners = drawn.at(object).vertices;
        for (size_t v = 0; v < corners.size(); ++v) {
            if ((v / 6) % 2 == 1)
                continue; // a join
            const size_t segment = v / 12;
            const double dist = tileMeshSegmentDistance(corners[v], line.GetPoint(segment), line.GetPoint(segment + 1));
            lo = std::min(lo, dist);
            hi = std::max(hi, dist);
        }
        // The nearest and the farthest corner must agree, which shows that both sides of the
        // ribbon are equally far from the line along its whole length. The returned value then
        // stands for all corners.
        EXPECT_NEAR(lo, hi, 1e-3);
        return hi;
    };
    // Two lanes of 3.5 m make a ribbon 7 m wide, so its corners lie 3.5 m from the line.
    EXPECT_NEAR(ribbonHalfWidth(ObjectInfo(roads, roadId), road), 3.5, 1e-3);
    // The outer side of the bend is closed: no wedge of ground between the
    // two segments' ends.
    const auto covered = [&](const ObjectInfo& object, double x, double y) {
        // The point is covered when it lies on the same side of the three edges of a triangle.
        // Both signs are accepted, so the winding does not matter, and a point on an edge counts
        // as covered.
        const std::vector<Vec3d>& v = drawn.at(object).vertices;
        for (size_t t = 0; t + 2 < v.size(); t += 3) {
            const auto side = [&](const Vec3d& a, const Vec3d& b) {
                return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            };
            const double d0 = side(v[t], v[t + 1]), d1 = side(v[t + 1], v[t + 2]), d2 = side(v[t + 2], v[t]);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))
                return true;
        }
        return false;
    };
    // The bend lies at (1500, 50) and turns left, so its outer side is to the lower right. The
    // first segment ends at x = 1500 and the second starts at y = 50; the point (1501.5, 48.5) is
    // past the one and before the other, so only the join can cover it.
    EXPECT_TRUE(covered(ObjectInfo(roads, roadId), TileMeshModel::X0 + 1501.5, TileMeshModel::Y0 + 48.5));
    EXPECT_NEAR(ribbonHalfWidth(ObjectInfo(pipes, pipeId), pipe), TileMeshGenerator::DefaultLineWidth(209) / 2, 1e-3);

    // No elevation grid: a flat ground at 0 over the model, naming no feature.
    const auto ground = drawn.find(ObjectInfo());
    ASSERT_NE(ground, drawn.end());
    EXPECT_EQ(ground->second.layers, std::set<int64_t>{0});
    EXPECT_EQ(ground->second.zMin, 0.0);
    EXPECT_EQ(ground->second.zMax, 0.0);
    EXPECT_EQ(ground->second.color, TileMeshGenerator::GroundColor());
}

// Once a batch is made the generator closes the model's idle readers (their
// page caches); the tiles made after are the same.
TEST(TileMeshGenerator, ClosingTheIdleReadersLeavesTheNextTilesTheSame)
{
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID buildings = m.addClass(L"Building", 208, {{L"Height", fdo::DataType_Double}});
    ASSERT_GE(buildings, 0) << m.error.toStdString();
    for (int i = 0; i < 4; ++i)
        m.add(buildings, TileMeshModel::square(100 + 300 * i, 200, 10), [](CityObject& r) { r.set(L"Height", 6.0); });
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));
    const std::wstring path = (m.dir.path() + QStringLiteral("/Mesh.sqlite")).toStdWString();

    TileMeshGenerator generator(m.db.get());
    const auto before = tileMeshCollect(m.db.get(), generator);
    // The first run must have left idle connections in the pool. Without this check the count of 0
    // after the release would hold even if nothing had been closed.
    ASSERT_GT(fdo::DbPool::FreeConnectionCount(path.c_str()), 0);
    generator.releaseIdleMemory();
    EXPECT_EQ(fdo::DbPool::FreeConnectionCount(path.c_str()), 0);
    // Uses the same generator again, so it has to open new readers for the model. Whatever it
    // keeps between runs must still fit what it then reads.
    const auto after = tileMeshCollect(m.db.get(), generator);
    // Equal sizes together with the lookup of each object below mean that both runs drew the same
    // set of objects. The vertices are then compared exactly and in order, so a mere change in the
    // order of triangles fails as well.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [object, drawn] : before) {
        ASSERT_EQ(after.count(object), 1u);
        EXPECT_EQ(after.at(object).vertices, drawn.vertices);
    }
}

// The footprints cover both windings of the outer ring and of the courtyard, since stored outlines
// may run either way while the prism must face outwards in each case. With no grid the ground is
// 0, so the volume is just area times height.
TEST(TileMeshGenerator, BuildingsAreClosedAndFaceOutwards)
{
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID buildings = m.addClass(L"Building", 208, {{L"Height", fdo::DataType_Double}, {L"RoofHeight", fdo::DataType_Double}});
    ASSERT_GE(buildings, 0) << m.error.toStdString();
    // Rings as offsets from the model's origin, in the order given.
    using Ring = std::vector<Vec2d>;
    // The first point of a ring starts a new contour and Close() ends it, so the first ring
    // becomes the outline and a second one its courtyard. Nothing here puts the rings into a
    // standard order; they are stored as given.
    const auto footprint = [](const std::vector<Ring>& rings) {
        GeometryBuffer g(16, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_Polygon);
        for (const Ring& ring : rings) {
            for (size_t i = 0; i < ring.size(); ++i)
                g.AddPoint(i == 0, Vec3d(TileMeshModel::X0 + ring[i].x, TileMeshModel::Y0 + ring[i].y, 0.0));
            g.Close();
        }
        return g;
    };
    const auto square = [](double x, double y, double side, bool ccw) {
        // Written counter-clockwise and reversed on demand. Reversing changes the corner the ring
        // starts from as well as its direction.
        Ring r{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
        if (!ccw)
            std::reverse(r.begin(), r.end());
        return r;
    };
    // The area is a foot of 25 x 10 m plus an upright of 10 x 20 m, 250 + 200 = 450 m2. With 6 m
    // of height the solid must hold 2700 m3; a floor or roof filled across the inner corner would
    // hold more.
    const Ring lShape{{500, 300}, {500, 330}, {510, 330}, {510, 310}, {525, 310}, {525, 300}}; // clockwise
    struct Case {
        const char* what;
        GeometryBuffer footprint;
        double area, height, roof; // a roof elevation, or NAN for the height
    } cases[] = {
        {"counter-clockwise", footprint({square(100, 100, 20, true)}), 400, 9, NAN},
        {"clockwise", footprint({square(200, 100, 20, false)}), 400, 9, NAN},
        {"counter-clockwise, clockwise courtyard", footprint({square(300, 100, 30, true), square(310, 110, 10, false)}),
         800, 12, NAN},
        {"clockwise, counter-clockwise courtyard", footprint({square(400, 100, 30, false), square(410, 110, 10, true)}),
         800, 12, NAN},
        {"concave, clockwise", footprint({lShape}), 450, 6, NAN},
        {"roof under the ground", footprint({square(100, 300, 20, false)}), 400, 5, -5.0},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases)
        ids.push_back(m.add(buildings, c.footprint, [&](CityObject& r) {
            // One of the two columns is set and the other stays null. A height is measured up from
            // the ground, while the roof at -5 is an elevation: that prism reaches from -5 up to
            // the ground at 0, so it holds 400 x 5 = 2000 m3 and its top face is at the ground.
            if (std::isnan(c.roof))
                r.set(L"Height", c.height);
            else
                r.set(L"RoofHeight", c.roof);
        }));
    ASSERT_TRUE(m.db->CommitChanges("Buildings", 0));

    TileMeshGenerator generator(m.db.get());
    const auto drawn = tileMeshCollect(m.db.get(), generator);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto it = drawn.find(ObjectInfo(buildings, ids[i]));
        ASSERT_NE(it, drawn.end());
        EXPECT_TRUE(it->second.closed);
        // Compares a signed volume, so a prism of the right size wound inwards fails as well. The
        // courtyard case expects (30 x 30 - 10 x 10) x 12 = 9600 m3; a roof drawn over the
        // courtyard would not reach that number with closed walls.
        EXPECT_NEAR(tileMeshCheckSolid(it->second.vertices, cases[i].footprint), cases[i].area * cases[i].height, 1e-2);
    }
}

TEST(TileMeshGenerator, GroundFromElevationGridAndBuildingRoofs)
{
    oriv::test::app();
    QTemporaryDir dir;
    SampleModelOptions options;
    // One feature in five is a grid node here, 395 / 5 = 79. The two nodes missing from the 81 are
    // the last of the top row, which gives the test a hole at a known place to ask for.
    options.features = 395; // 79 grid nodes: a 9 x 9 grid short of two
    options.size = 1200.0;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), QStringLiteral("Grid"), options, &error)) << error.toStdString();
    std::unique_ptr<Database> db = Database::Open((dir.path() + QStringLiteral("/Grid.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const ClassID terrain = db->GetClassID(L"Terrain"), buildings = db->GetClassID(L"Building");

    TileMeshGenerator generator(db.get());
    // On a grid node the ground is the node's height.
    const double step = options.size / 9;
    // The nodes lie at half steps, in the middle of squares of 1200 / 9 = 133.3 m, hence the .5 in
    // each coordinate. At a node no interpolation takes part, so the stored height must come back
    // almost exactly.
    for (const Vec2d& node : {Vec2d(0.5, 0.5), Vec2d(3.5, 2.5), Vec2d(7.5, 6.5), Vec2d(8.5, 7.5)}) {
        const double x = options.originX + node.x * step, y = options.originY + node.y * step;
        EXPECT_NEAR(generator.groundElevation(x, y), SampleModelElevation(options, x, y), 1e-3);
    }
    // A node missing from the grid takes its column's nearest height.
    EXPECT_NEAR(generator.groundElevation(options.originX + 8.5 * step, options.originY + 8.5 * step),
                generator.groundElevation(options.originX + 8.5 * step, options.originY + 7.5 * step), 1e-9);

    // The ground's cells: each in one tile only, and together covering the model.
    std::set<std::pair<long long, long long>> cells;
    double groundArea = 0.0;
    // The lambda is called on the spot, once. Besides returning the features it fills cells and
    // groundArea, so the checks on the ground have to come after it.
    const auto drawn = [&] {
        std::map<ObjectInfo, TileMeshDrawn> all;
        TileMeshModel::forEachMesh(db.get(), generator, [&](const TileSetInfo& set, const TileCoords& tile, const SceneMesh& mesh) {
            for (size_t t = 0; t < mesh.triangleCount(); ++t) {
                const ObjectInfo& object = mesh.triangleObject(t);
                const Vec3d a = mesh.position(mesh.indices[3 * t]), b = mesh.position(mesh.indices[3 * t + 1]),
                            c = mesh.position(mesh.indices[3 * t + 2]);
                if (object == ObjectInfo(terrain, -1)) {
                    EXPECT_TRUE(set.isGround());
                    // The area keeps its sign: a ground triangle facing down would take away from
                    // the sum, and the covering check after the loop would fall short.
                    groundArea += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
                    const Vec3d centre = (a + b + c) / 3.0;
                    // A triangle is recognised by its plan centre rounded to centimetres. Cells
                    // are over 100 m wide, so two different triangles cannot share a centre, and a
                    // failed insert means that two tiles drew the same one.
                    EXPECT_TRUE(cells.insert({std::llround(centre.x * 100), std::llround(centre.y * 100)}).second)
                        << "ground triangle drawn twice";
                    continue;
                }
                TileMeshDrawn& d = all[object];
                ++d.triangles;
                d.tiles.insert(tile);
                d.closed = mesh.closed;
                for (const Vec3d& p : {a, b, c}) {
                    d.zMax = std::max(d.zMax, p.z);
                    d.vertices.push_back(p);
                }
            }
        });
        return all;
    }();
    // The ground has to cover at least the 1200 x 1200 m of the model. It may go past the edge by
    // up to two cells on each side, 4 x 133.3 m in each direction together, so an area drawn twice
    // or a runaway margin is still caught.
    EXPECT_GE(groundArea, options.size * options.size);
    EXPECT_LT(groundArea, (options.size + 4 * step) * (options.size + 4 * step));

    // Every building once, its top at the roof height it stores.
    DatabaseTable table(db.get(), buildings);
    ASSERT_TRUE(table.querySequential());
    int count = 0;
    while (table.readNext()) {
        ++count;
        const auto it = drawn.find(ObjectInfo(buildings, table.getID()));
        ASSERT_NE(it, drawn.end()) << table.getID();
        EXPECT_EQ(it->second.tiles.size(), 1u);
        EXPECT_NEAR(it->second.zMax, table.get(L"RoofHeight").AsReal(), 1e-3);
        // Closed and wound outwards on sloping ground too, courtyards included.
        GeometryBuffer footprint;
        ASSERT_TRUE(table.getGeometryBuffer(footprint));
        EXPECT_TRUE(it->second.closed);
        // On sloping ground there is no simple expected volume, so only its sign is asked for:
        // positive means wound outwards. The open edges and the direction of each face are checked
        // inside the call.
        EXPECT_GT(tileMeshCheckSolid(it->second.vertices, footprint), 0.0) << table.getID();
    }
    // Half of the features are buildings, rounded down: 395 / 2 = 197. The count also makes sure
    // that the loop above did not end early and pass with few rows checked.
    EXPECT_EQ(count, options.features / 2);
    // The grid's nodes are the ground, not features of their own.
    for (const auto& entry : drawn)
        EXPECT_NE(entry.first.classID(), terrain);
}

// Where the class has the absolute flag, a roof not flagged absolute stands
// that high above the ground (an imported building's height), one flagged
// absolute at its elevation.
TEST(TileMeshGenerator, ARoofNotFlaggedAbsoluteStandsAboveTheGround)
{
    oriv::test::app();
    QTemporaryDir dir;
    SampleModelOptions options;
    options.features = 40;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), QStringLiteral("Roofs"), options, &error)) << error.toStdString();
    std::unique_ptr<Database> db = Database::Open((dir.path() + QStringLiteral("/Roofs.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const ClassID buildings = db->GetClassID(L"Building");
    const struct {
        const char* what;
        fdo::Value absolute;
        double roof; // NAN: as the sample stored it
    } cases[] = {
        {"flagged relative", fdo::Value(false), 10.0},
        {"not flagged", fdo::Value(), 7.0},
        {"flagged absolute", fdo::Value(true), NAN},
    };
    std::vector<int64_t> ids;
    std::vector<double> stored;
    {
        // The inner block ends the table query before the same rows are updated further down, so
        // no read of the class is still open by then.
        DatabaseTable table(db.get(), buildings);
        ASSERT_TRUE(table.querySequential());
        // The size is tested before readNext(), so reading stops after three rows and does not
        // fetch a fourth. If the model had fewer buildings, the assertion after the block would
        // stop the test.
        for (size_t i = 0; i < std::size(cases) && table.readNext(); ++i)
            ids.push_back(table.getID());
    }
    ASSERT_EQ(ids.size(), std::size(cases));
    for (size_t i = 0; i < ids.size(); ++i) {
        CityObject row(db.get(), buildings);
        ASSERT_TRUE(row.queryID(ids[i]));
        // A null value is written on purpose for the second case: a building that has the column
        // but no answer in it must be treated like one flagged false.
        row.set(Building::_RoofHeightAbsolute(), cases[i].absolute);
        if (!std::isnan(cases[i].roof))
            row.set(Building::_RoofHeight(), fdo::Value(cases[i].roof));
        ASSERT_TRUE(row.update());
        // Read back after the update, so for the third building this is the roof elevation that
        // the sample itself stored, the number its drawn top is compared with.
        stored.push_back(row.get(Building::_RoofHeight()).AsReal());
    }
    ASSERT_TRUE(db->CommitChanges("Roofs", 0));

    TileMeshGenerator generator(db.get());
    const auto drawn = tileMeshCollect(db.get(), generator);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        CityObject row(db.get(), buildings);
        ASSERT_TRUE(row.queryID(ids[i]));
        GeometryBuffer footprint;
        ASSERT_TRUE(row.getGeometryBuffer(footprint));
        const BBox2d box = footprint.GetBBox2d();
        // A roof given above the ground is measured from the ground at the middle of the
        // footprint's bounding box. With ground at 120 m there, a relative roof of 10 must end at
        // 130 m, and the unflagged one of 7 at 127 m.
        const double ground = generator.groundElevation((box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2);
        const auto it = drawn.find(ObjectInfo(buildings, ids[i]));
        ASSERT_NE(it, drawn.end());
        EXPECT_NEAR(it->second.zMax, std::isnan(cases[i].roof) ? stored[i] : ground + cases[i].roof, 1e-3);
        // Keeps the two readings of a roof height apart. With the ground above 100 m, a roof of 10
        // m taken as an elevation would end far below the ground, so the comparison above cannot
        // pass by chance.
        EXPECT_GT(ground, 100.0) << "the sample's ground lies well above zero";
    }
}

TEST(TileMeshGenerator, FlatAreasLieOnTheDrawnGroundAtEveryCornerAndBetween)
{
    // A concave area over hills whose grid cells are drawn as two flat
    // triangles each: nowhere may the area be under the ground drawn there.
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID grid = m.addElevationGrid([](double x, double y) {
        return 20.0 + 6.0 * std::sin(x / 9.0) * std::cos(y / 7.0) + 0.05 * x;
    });
    const ClassID areas = m.addClass(L"Areas", ClassType_Coverage);
    ASSERT_GE(areas, 0);
    GeometryBuffer shape(8, GeometryBuffer::Dim_XY, false);
    shape.SetGeometryType(GeometryBuffer::GT_Polygon);
    // The corner at (47, 31) points inwards. A triangulation that ignored it would fill the notch
    // between (88, 46) and (31, 83), which the centre test and the total area both catch.
    const double corners[][2] = {{12, 8}, {88, 8}, {88, 46}, {47, 31}, {31, 83}, {12, 83}};
    for (size_t i = 0; i < std::size(corners); ++i)
        shape.AddPoint(i == 0, TileMeshModel::X0 + corners[i][0], TileMeshModel::Y0 + corners[i][1], 0.0);
    shape.Close();
    const int64_t area = m.add(areas, shape);
    ASSERT_TRUE(m.db->CommitChanges("Areas", 0));

    std::vector<std::array<Vec3d, 3>> ground, drawn;
    tileMeshGroundAndFeature(m.db.get(), grid, ObjectInfo(areas, area), ground, drawn);
    ASSERT_FALSE(ground.empty());
    ASSERT_FALSE(drawn.empty());
    const auto groundAt = [&](double x, double y, double& z) { return tileMeshGroundAt(ground, x, y, z); };
    double area2 = 0.0;
    int checked = 0;
    for (const auto& tri : drawn) {
        // Twice the signed plan area. Pieces facing down would subtract, so the final comparison
        // checks the cover and the direction at once, provided the pieces do not overlap.
        area2 += (tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) - (tri[2].x - tri[0].x) * (tri[1].y - tri[0].y);
        // Corners, edge middles and the centre.
        const Vec3d points[] = {tri[0], tri[1], tri[2], (tri[0] + tri[1]) * 0.5, (tri[1] + tri[2]) * 0.5,
                                (tri[2] + tri[0]) * 0.5, (tri[0] + tri[1] + tri[2]) / 3.0};
        // Corners alone are not enough: a flat piece can rest on the ground at its three corners
        // and still run under a ridge between them. The edge middles and the centre find a piece
        // that spans a fold of the ground.
        for (const Vec3d& p : points) {
            double z = 0.0;
            if (!groundAt(p.x, p.y, z))
                continue;
            // Counts the points that had ground under them. Points without any are passed over, so
            // the count is needed to show that the comparison really took place.
            ++checked;
            EXPECT_GE(p.z - z, 0.0) << "under the ground at " << p.x - TileMeshModel::X0 << ", "
                                    << p.y - TileMeshModel::Y0;
        }
        const Vec3d centre = (tri[0] + tri[1] + tri[2]) / 3.0;
        EXPECT_TRUE(tileMeshInside(shape, centre.x, centre.y)) << "a piece outside the outline";
    }
    EXPECT_GT(checked, 100);
    // The pieces cover the concave outline (3459.5 m2), facing up.
    EXPECT_NEAR(area2 / 2.0, 3459.5, 0.5);
}

TEST(TileMeshGenerator, AnEditedAreaWithItsCornersOnTheGroundCoversItsWholeFootprintOverTheGround)
{
    // A vertex drag gives a 2-D building a 3-D outline, each corner at the
    // terrain's height there, one corner moved off the square. Between its
    // corners the hills rise over a flat triangle: every point of the
    // footprint must still show the area, over the ground drawn there.
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const auto terrain = [](double x, double y) { return 20.0 + 6.0 * std::sin(x / 9.0) * std::cos(y / 7.0) + 0.05 * x; };
    const ClassID grid = m.addElevationGrid(terrain);
    const ClassID buildings = m.addClass(L"Buildings", ClassType_Building);
    ASSERT_GE(buildings, 0);
    GeometryBuffer shape(8, GeometryBuffer::Dim_XYZ, false);
    shape.SetGeometryType(GeometryBuffer::GT_Polygon);
    const double corners[][2] = {{34, 20}, {80, 20}, {80, 70}, {20, 70}};
    for (size_t i = 0; i < std::size(corners); ++i)
        shape.AddPoint(i == 0, TileMeshModel::X0 + corners[i][0], TileMeshModel::Y0 + corners[i][1],
                       terrain(corners[i][0], corners[i][1]));
    shape.Close();
    const int64_t building = m.add(buildings, shape);
    ASSERT_TRUE(m.db->CommitChanges("Buildings", 0));

    std::vector<std::array<Vec3d, 3>> ground, drawn;
    tileMeshGroundAndFeature(m.db.get(), grid, ObjectInfo(buildings, building), ground, drawn);
    ASSERT_FALSE(ground.empty());
    ASSERT_FALSE(drawn.empty());
    int checked = 0, hidden = 0, uncovered = 0;
    // Off the slanted edge's points, which either side may claim.
    for (double x = 20.25; x < 80.0; x += 1.0)
        for (double y = 20.5; y < 70.0; y += 1.0) {
            // Samples the footprint on a 1 m raster, 60 x 50 = 3000 points over its bounding box.
            // The footprint is a trapezoid of (46 + 60) / 2 x 50 = 2650 m2, so well over 2000 of
            // them must be inside and have ground.
            const double wx = TileMeshModel::X0 + x, wy = TileMeshModel::Y0 + y;
            double below = 0.0, z = 0.0;
            if (!tileMeshInside(shape, wx, wy) || !tileMeshGroundAt(ground, wx, wy, below))
                continue;
            ++checked;
            // The same lookup is used on the area's own triangles: failing to find one means the
            // footprint has a hole at this point. The results are counted and reported once, since
            // a missing piece would otherwise print a failure for each point.
            if (!tileMeshGroundAt(drawn, wx, wy, z))
                ++uncovered;
            else if (z < below)
                ++hidden;
        }
    EXPECT_GT(checked, 2000);
    EXPECT_EQ(uncovered, 0) << "footprint points with no triangle over them";
    EXPECT_EQ(hidden, 0) << "footprint points where the area lies under the ground";
}

TEST(TileMeshGenerator, RoadsLieOnTheDrawnGroundAcrossTheirWidthAndBetweenTheirPoints)
{
    // The sample's roads are 3-D, 0.3 m over the terrain at their points,
    // up to 14 m wide, on slopes: every corner of their ribbons must stay
    // over the ground mesh drawn under it (never less than a draped line,
    // never more than the road's own height and what the grid misses of the
    // terrain), or the ground stripes through the road.
    oriv::test::app();
    QTemporaryDir dir;
    SampleModelOptions options;
    // 1500 features give 300 grid nodes, laid 18 to a row. 16 rows are full with 288 nodes and the
    // last 12 start a row that does not reach across.
    options.features = 1500;
    options.size = 600.0;
    QString error;
    ASSERT_TRUE(CreateSampleModel(dir.path(), QStringLiteral("Roads"), options, &error)) << error.toStdString();
    std::unique_ptr<Database> db = Database::Open((dir.path() + QStringLiteral("/Roads.sqlite")).toStdWString(), &error);
    ASSERT_TRUE(db) << error.toStdString();
    const ClassID terrain = db->GetClassID(L"Terrain"), roads = db->GetClassID(L"Road");
    TileMeshGenerator generator(db.get());

    std::vector<std::array<Vec3d, 3>> ground;
    std::vector<Vec3d> roadCorners;
    TileMeshModel::forEachMesh(db.get(), generator, [&](const TileSetInfo&, const TileCoords&, const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const std::array<Vec3d, 3> tri = {mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                                              mesh.position(mesh.indices[3 * t + 2])};
            if (mesh.triangleObject(t) == ObjectInfo(terrain, -1))
                ground.push_back(tri);
            else if (mesh.triangleObject(t).classID() == roads)
                roadCorners.insert(roadCorners.end(), tri.begin(), tri.end());
        }
    });
    ASSERT_FALSE(ground.empty());
    ASSERT_FALSE(roadCorners.empty());
    const auto groundAt = [&](double x, double y, double& z) { return tileMeshGroundAt(ground, x, y, z); };
    // Within the terrain's full rows of nodes (300 nodes: 16 rows of 18;
    // elsewhere the ground is filler); the mesh's corners are single
    // precision.
    const double step = options.size / 18;
    // Node k of a row lies at k + 0.5 steps, so the 16th full row is at 15.5 steps. With steps of
    // 600 / 18 = 33.3 m the box reaches from 16.7 to 583.3 m along x but only up to 516.7 m along
    // y.
    const BBox2d terrainReach(Vec2d(options.originX + step / 2, options.originY + step / 2),
                              Vec2d(options.originX + options.size - step / 2, options.originY + 15.5 * step));
    int checked = 0;
    for (size_t i = 0; i < roadCorners.size(); i += 7) {
        // Each seventh corner is enough. Seven has no factor in common with the three corners of a
        // triangle, so the sample moves through first, second and third corners instead of keeping
        // to one of them.
        const Vec3d& p = roadCorners[i];
        double z = 0.0;
        if (!terrainReach.contains(Vec2d(p.x, p.y)) || !groundAt(p.x, p.y, z))
            continue;
        ++checked;
        EXPECT_GE(p.z - z, TileMeshGenerator::DrapeOffset - 1e-3) << "at " << p.x << ", " << p.y;
        // The upper limit matters as much as the lower one: lifting the whole road high enough to
        // clear each slope would pass the check above but leave it floating.
        EXPECT_LE(p.z - z, 1.0) << "at " << p.x << ", " << p.y;
    }
    EXPECT_GT(checked, 100);
}

TEST(TileMeshGenerator, ALongStraightLineOverCellsWiderThanItStaysOverTheGroundBetweenItsPoints)
{
    // A dome drawn as flat cell triangles (10 m cells) under a 2 m wide
    // line of two points: between them the line crosses folds of the mesh,
    // where pieces cut only at a fixed spacing pass under the ground. Both a
    // draped line and a 3-D one on the ground.
    oriv::test::app();
    // At the ends of the line the dome is about 6.8 and 11.9 m high, so a straight piece between
    // them is at 9.3 m in the middle, where the dome stands at 29.9 m. Resting only on its two
    // points, the line would be 20 m under the ground.
    const auto dome = [](double x, double y) { return 30.0 - ((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 150.0; };
    for (const bool is3D : {false, true}) {
        SCOPED_TRACE(is3D ? "3-D" : "2-D");
        TileMeshModel m;
        ASSERT_TRUE(m.db) << m.error.toStdString();
        const ClassID grid = m.addElevationGrid(dome);
        const ClassID lines = m.addClass(L"Paths", ClassType_Road, {{L"Width", fdo::DataType_Double}});
        ASSERT_GE(lines, 0) << m.error.toStdString();
        GeometryBuffer line(2, is3D ? GeometryBuffer::Dim_XYZ : GeometryBuffer::Dim_XY, false);
        line.SetGeometryType(GeometryBuffer::GT_LineString);
        line.MoveTo(TileMeshModel::X0 + 4, TileMeshModel::Y0 + 13, dome(4, 13));
        line.LineTo(TileMeshModel::X0 + 94, TileMeshModel::Y0 + 78, dome(94, 78));
        const int64_t id = m.add(lines, line, [](CityObject& r) { r.set(L"Width", 2.0); });
        ASSERT_TRUE(m.db->CommitChanges("Path", 0));

        std::vector<std::array<Vec3d, 3>> ground, drawn;
        tileMeshGroundAndFeature(m.db.get(), grid, ObjectInfo(lines, id), ground, drawn);
        ASSERT_FALSE(ground.empty());
        ASSERT_FALSE(drawn.empty());
        int checked = 0;
        double lowest = 1e300;
        for (const auto& tri : drawn)
            for (int i = 0; i <= 6; ++i)
                for (int j = 0; i + j <= 6; ++j) {
                    // Walks over the triangle in sixths of two of its sides, 28 points with
                    // corners and edges included. The fine raster is needed because a fold may
                    // cross a piece anywhere, not just at its middle.
                    const Vec3d p = tri[0] + (tri[1] - tri[0]) * (i / 6.0) + (tri[2] - tri[0]) * (j / 6.0);
                    double z = 0.0;
                    if (!tileMeshGroundAt(ground, p.x, p.y, z))
                        continue;
                    ++checked;
                    // Keeps the smallest clearance over all samples, so one check after the loop
                    // covers the whole line and a failure shows how deep the worst point lies.
                    lowest = std::min(lowest, p.z - z);
                }
        EXPECT_GT(checked, 500);
        // The mesh's corners are single precision.
        EXPECT_GE(lowest, TileMeshGenerator::DrapeOffset - 1e-3);
    }
}

// The counterpart of the test before it: keeping over the ground could be had by cutting at each
// cell edge, and this one limits the number of pieces.
TEST(TileMeshGenerator, ALineOverAPlaneOfCellsIsOneFlatQuadAndOverAHillOnlyCutWhereTheGroundBends)
{
    // A 2 m line across 10 m cells: over a tilted plane no fold bends the
    // ground, so nothing cuts it; over a hill it keeps over the ground
    // with far fewer triangles than one per piece of every cell it crosses.
    oriv::test::app();
    // The triangles of all cells lie in one plane here. Their common edges are folds by the
    // lattice but bend nothing, so the whole line can stay a single quad of two triangles.
    const auto plane = [](double x, double y) { return 12.0 + 0.3 * x - 0.2 * y; };
    // A gentle hill: the slope changes by 10 / 1000 = 0.01 from one 10 m cell to the next. The
    // folds do bend, but so little that not each one has to cut the line.
    const auto hill = [](double x, double y) { return 8.0 - ((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 2000.0; };
    for (const bool onPlane : {true, false}) {
        SCOPED_TRACE(onPlane ? "plane" : "hill");
        TileMeshModel m;
        ASSERT_TRUE(m.db) << m.error.toStdString();
        const ClassID grid = onPlane ? m.addElevationGrid(plane) : m.addElevationGrid(hill);
        const ClassID lines = m.addClass(L"Paths", ClassType_Road, {{L"Width", fdo::DataType_Double}});
        ASSERT_GE(lines, 0) << m.error.toStdString();
        GeometryBuffer line(2, GeometryBuffer::Dim_XY, false);
        line.SetGeometryType(GeometryBuffer::GT_LineString);
        line.MoveTo(TileMeshModel::X0 + 4, TileMeshModel::Y0 + 13);
        line.LineTo(TileMeshModel::X0 + 94, TileMeshModel::Y0 + 78);
        const int64_t id = m.add(lines, line, [](CityObject& r) { r.set(L"Width", 2.0); });
        ASSERT_TRUE(m.db->CommitChanges("Path", 0));
        std::vector<std::array<Vec3d, 3>> ground, drawn;
        tileMeshGroundAndFeature(m.db.get(), grid, ObjectInfo(lines, id), ground, drawn);
        ASSERT_FALSE(drawn.empty());
        if (onPlane)
            EXPECT_EQ(drawn.size(), 2u);
        else
            EXPECT_LT(drawn.size(), 40u); // not a piece per cell and fold crossed
        double lowest = 1e300;
        for (const auto& tri : drawn)
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; i + j <= 8; ++j) {
                    const Vec3d p = tri[0] + (tri[1] - tri[0]) * (i / 8.0) + (tri[2] - tri[0]) * (j / 8.0);
                    double z = 0.0;
                    if (tileMeshGroundAt(ground, p.x, p.y, z))
                        lowest = std::min(lowest, p.z - z);
                }
        // Few triangles may not be bought with a line that dips: the clearance of a draped line
        // holds over the whole surface, less the millimetre allowed for corners in single
        // precision.
        EXPECT_GE(lowest, TileMeshGenerator::DrapeOffset - 1e-3);
    }
}

// The ground drawn coarser covers what it covers in full, on nodes of the
// same lattice at their heights, with about a quarter and a tenth of the
// triangles (a sixteenth inside; the cells along the tile's edge are only
// joined along their rows).
TEST(TileMeshGenerator, AGroundTileOnEverySecondOrFourthNodeCoversTheSameGroundWithFewerTriangles)
{
    oriv::test::app();
    TileMeshModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const ClassID grid = model.addClass(L"Grid", TileMeshGenerator::ElevationGridType,
                                        {{L"Elevation", fdo::DataType_Double}});
    ASSERT_GE(grid, 0) << model.error.toStdString();
    const auto hill = [](double x, double y) { return 20.0 * std::sin(x / 40.0) * std::cos(y / 55.0); };
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
            g.SetGeometryType(GeometryBuffer::GT_Point);
            // The point's own z is 0, and the height goes into the Elevation column. The ground
            // must be built from the column: heights taken from the geometry would make it flat.
            g.MoveTo(TileMeshModel::X0 + 5 * i, TileMeshModel::Y0 + 5 * j, 0.0);
            model.add(grid, g, [&](CityObject& row) { row.set(L"Elevation", fdo::Value(hill(5 * i, 5 * j))); });
        }

    // Tiles of about 800 m: the model's 200 m in one to four of them.
    TileMeshGenerator generator(model.db.get(), 15);
    // The ground is asked for directly, as a tile set with the ground's layer, no classes and the
    // ground flag set, so no features are mixed into the triangles counted here.
    const TileSetInfo ground(Layer::GroundLayerID, L"Ground", {}, true, nullptr);
    const std::vector<TileCoords> tiles = generator.tiles(ground);
    ASSERT_FALSE(tiles.empty());
    std::map<int, size_t> triangles;
    std::map<int, double> area;
    for (const TileCoords& tile : tiles) {
        // Spacing 1 stands for the full lattice, so it must give as many meshes as the ordinary
        // call for the same tile. The triangle counts at 2 and 4 are measured against it.
        EXPECT_EQ(generator.generateGroundTile(ground, tile, 1).size(), generator.generateTile(ground, tile).size());
        for (const int spacing : {1, 2, 4})
            for (const auto& mesh : generator.generateGroundTile(ground, tile, spacing)) {
                ASSERT_TRUE(mesh->isValid());
                triangles[spacing] += mesh->triangleCount();
                for (size_t t = 0; t < mesh->triangleCount(); ++t) {
                    const Vec3d a = mesh->position(mesh->indices[3 * t]), b = mesh->position(mesh->indices[3 * t + 1]),
                                c = mesh->position(mesh->indices[3 * t + 2]);
                    // Positive for a triangle that faces up. As each one is checked for its sign,
                    // the sum is a true cover and cannot hide an overlap turned upside down.
                    const double plan = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
                    EXPECT_GT(plan, 0.0) << "faces up";
                    area[spacing] += plan;
                }
                for (size_t v = 0; v < mesh->positions.size(); ++v) {
                    const Vec3d p = mesh->position(uint32_t(v));
                    // Compares each corner of a coarse mesh with the height the generator reports
                    // for that place. A corner moved off the surface, for instance to an average
                    // of the nodes left out, would show here.
                    EXPECT_NEAR(p.z, generator.groundElevation(p.x, p.y), 1e-3) << spacing;
                }
            }
    }
    // The 200 m of nodes 5 m apart make 40 x 40 cells of two triangles, 3200 in all, without the
    // margin around them. The check makes sure the hill was drawn before the ratios are taken.
    ASSERT_GT(triangles[1], 3000u); // 40 x 40 cells and a margin
    EXPECT_NEAR(area[2], area[1], 1e-6 * area[1]);
    EXPECT_NEAR(area[4], area[1], 1e-6 * area[1]);
    // Inside a tile the ideal would be a quarter, and a sixteenth at spacing 4. The limits of a
    // third and an eighth leave room for the finer cells along the edges of the tiles.
    EXPECT_LE(triangles[2], triangles[1] / 3);
    EXPECT_LE(triangles[4], triangles[1] / 8);
}

// The surface layers dialog switches a data source off or hides the sketched
// features of a class; what it hides is not drawn, the rest is.
TEST(TileMeshGenerator, FeaturesOfSwitchedOffSourcesAndHiddenSketchesAreNotDrawn)
{
    TileMeshModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const fdo::ColumnDef source(CityObject::_DataSourceID(), fdo::DataType_String);
    const ClassID land = model.addClass(L"Land", 216, {source});
    const ClassID water = model.addClass(L"Water", 201, {source});
    // This class lacks the data source column, so none of its rows can name a source. Hiding the
    // sketches of the class must therefore hide its only feature, which the last case expects.
    const ClassID roads = model.addClass(L"Road", 205); // no data sources: all sketched
    ASSERT_GE(land, 0);
    ASSERT_GE(water, 0);
    ASSERT_GE(roads, 0);
    // The test makes the table of sources itself and fills it with one visible source and one
    // switched off. Features refer to a source by its guid text, 'on' or 'off'.
    ASSERT_TRUE(model.db->WriterConnection().Exec(
        "CREATE TABLE kvon_datasource(id INTEGER PRIMARY KEY, guid TEXT NOT NULL UNIQUE, visible INTEGER NOT NULL)"));
    ASSERT_TRUE(model.db->WriterConnection().Exec("INSERT INTO kvon_datasource(guid, visible) VALUES('on', 1), ('off', 0)"));
    const auto add = [&](ClassID cls, double x, const wchar_t* source) {
        return ObjectInfo(cls, model.add(cls, TileMeshModel::square(x, 0, 10), [&](CityObject& row) {
            // Without a source the column is left null, and that is what makes a feature a
            // sketched one in a class that has the column.
            if (source)
                row.set(CityObject::_DataSourceID(), std::wstring(source));
        }));
    };
    const ObjectInfo sketchedLand = add(land, 0, nullptr), onLand = add(land, 20, L"on"), offLand = add(land, 40, L"off");
    const ObjectInfo sketchedWater = add(water, 60, nullptr);
    const ObjectInfo road(roads, model.add(roads, TileMeshModel::square(80, 0, 10)));

    // offLand is in none of the expected sets, since its source is off whatever the sketches do.
    // Hiding the sketches of Land takes sketchedLand away and leaves onLand, which comes from a
    // source.
    const struct {
        std::unordered_set<ClassID> hiddenSketches;
        std::set<ObjectInfo> drawn;
    } cases[] = {
        {{}, {sketchedLand, onLand, sketchedWater, road}},
        {{land}, {onLand, sketchedWater, road}},
        {{land, water, roads}, {onLand}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(model.db->GetModelSettings()->setExcludedSketchedAssetClassIdCollection(c.hiddenSketches));
        std::set<ObjectInfo> drawn;
        // The generator is made anew in each round, after the setting was changed, so what an
        // earlier one may have read about hidden classes plays no part.
        for (const auto& [object, mesh] : tileMeshCollect(model.db.get(), TileMeshGenerator(model.db.get())))
            if (object.featureID() != -1 && mesh.triangles > 0)
                drawn.insert(ObjectInfo(object.classID(), object.featureID()));
        EXPECT_EQ(drawn, c.drawn) << c.hiddenSketches.size() << " classes with hidden sketches";
        EXPECT_EQ(drawn.count(offLand), 0u);
    }
}

// A design road whose definition keeps several style zones is drawn zone by
// zone in the zones' styles; with one zone it keeps its row's style.
TEST(TileMeshGenerator, ADesignRoadIsDrawnInTheStylesOfItsStyleZones)
{
    TileMeshModel model;
    ASSERT_TRUE(model.db) << model.error.toStdString();
    const ClassID roads = model.addClass(L"Road", ClassType_Road,
                                         {{CityFeature::_ManualStyle(), fdo::DataType_String},
                                          {CityObject::_ParentTable(), fdo::DataType_String},
                                          {CityObject::_ParentGuid(), fdo::DataType_String}});
    const ClassID definitions = model.addClass(L"ConstrainedDefinition", ClassType_ConstrainedDefinition,
                                               {{L"AssetType", fdo::DataType_String},
                                                {L"DesignGeometry", fdo::DataType_String}});
    ASSERT_GE(roads, 0);
    ASSERT_GE(definitions, 0);
    // Stores two rows for a road: the definition with the zones as JSON, and the road itself,
    // which points to it by parent table and parent guid. The road's own style is grey, so any
    // grey on a road with several zones means that its zones were not used.
    const auto road = [&](double y, const char* zones) {
        const std::wstring guid = L"road-" + std::to_wstring(int(y));
        CityObject definition(model.db.get(), definitions);
        definition.setGuid(guid);
        definition.set(L"AssetType", std::wstring(L"Road"));
        definition.set(L"DesignGeometry", fdo::Value(std::string(R"({"Guid":"x","StartStation":10,"Zones":{"ManualStyle":)") + zones + "}}"));
        EXPECT_GT(definition.insert(), 0);
        GeometryBuffer line(3, GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(GeometryBuffer::GT_LineString);
        line.MoveTo(TileMeshModel::X0, TileMeshModel::Y0 + y, 0.0);
        // The line's points are at 0, 60 and 100 m, while the zones change at station 50, which is
        // 50 - 10 = 40 m along. No point of the line lies there, so the ribbon has to be cut
        // within its first segment.
        line.LineTo(TileMeshModel::X0 + 60, TileMeshModel::Y0 + y, 0.0);
        line.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + y, 0.0);
        return ObjectInfo(roads, model.add(roads, line, [&](CityObject& row) {
            row.set(CityFeature::_ManualStyle(), std::wstring(L"grey"));
            row.set(CityObject::_ParentTable(), std::wstring(L"ConstrainedDefinition"));
            row.setParentGuid(guid);
        }));
    };
    // Stations from 10 (the first zone's stored 0 is the road's start): red to
    // 50 (40 m along), blue past the bend to the end.
    const ObjectInfo zoned = road(0, R"([{"Station":0,"Value":"red","Id":0},{"Station":50,"Value":"blue","Id":3}])");
    const ObjectInfo single = road(40, R"([{"Station":0,"Value":"red","Id":0}])");

    TileMeshGenerator generator(model.db.get());
    const std::map<std::wstring, Color> palette = {
        {L"grey", Color(128, 128, 128)}, {L"red", Color(255, 0, 0)}, {L"blue", Color(0, 0, 255)}};
    // A style that is not in the palette gives black, which no check accepts. A wrong or empty
    // style name therefore fails instead of passing as some default colour.
    generator.setColorProvider([&](ClassType, const std::wstring& style) {
        const auto known = palette.find(style);
        return known == palette.end() ? Color(0, 0, 0) : known->second;
    });
    // The colour of each drawn vertex by its distance along the road.
    std::map<ObjectInfo, std::vector<std::pair<double, Color>>> drawn;
    TileMeshModel::forEachMesh(model.db.get(), generator, [&](const TileSetInfo&, const TileCoords&, const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t)
            for (int k = 0; k < 3; ++k) {
                const uint32_t v = mesh.indices[3 * t + k];
                // The road runs straight along x from the origin, so the distance along it is
                // simply the vertex's x offset.
                drawn[mesh.triangleObject(t)].emplace_back(mesh.position(v).x - TileMeshModel::X0, mesh.colors[v]);
            }
    });
    ASSERT_FALSE(drawn[zoned].empty());
    for (const auto& [x, color] : drawn[zoned]) {
        // The vertices from 39 to 41 m are left out, because both zones have corners at the change
        // at 40 m and either colour is right there.
        if (x < 39.0) {
            EXPECT_EQ(color, palette.at(L"red")) << x;
        } else if (x > 41.0) {
            EXPECT_EQ(color, palette.at(L"blue")) << x;
        }
    }
    // Looks for a vertex within 2 m of a place. The colour checks alone would pass for a road
    // drawn only in part; this asks for vertices at both ends and at the change of zones.
    const auto reaches = [&](const ObjectInfo& o, double x) {
        return std::any_of(drawn[o].begin(), drawn[o].end(), [x](const auto& d) { return std::fabs(d.first - x) < 2.0; });
    };
    EXPECT_TRUE(reaches(zoned, 0.0) && reaches(zoned, 40.0) && reaches(zoned, 100.0));
    ASSERT_FALSE(drawn[single].empty());
    for (const auto& d : drawn[single])
        EXPECT_EQ(d.second, palette.at(L"grey"));
}

TEST(TileMeshGenerator, AWatershedLiesUnderTheRoadOnItAndAClickOnTheRoadPicksTheRoad)
{
    // A watershed drawn over a street: its area lies under the street's
    // ribbon and a pick through the street finds the street, beside it the
    // watershed; land uses, soils and sites alike.
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID roads = m.addClass(L"Road", ClassType_Road, {{L"Lanes", fdo::DataType_Int32}});
    const ClassID sheds = m.addClass(L"Watershed", ClassType_Watershed);
    const ClassID soils = m.addClass(L"Soil", ClassType_Soil);
    const ClassID parcels = m.addClass(L"Parcel", 4);
    ASSERT_GE(parcels, 0) << m.error.toStdString();
    GeometryBuffer street(2, GeometryBuffer::Dim_XY, false);
    street.SetGeometryType(GeometryBuffer::GT_LineString);
    street.MoveTo(TileMeshModel::X0, TileMeshModel::Y0 + 50);
    street.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 50);
    const ObjectInfo road(roads, m.add(roads, street, [](CityObject& r) { r.set(L"Lanes", 2); }));
    const ObjectInfo shed(sheds, m.add(sheds, TileMeshModel::square(0, 0, 100)));
    // Half over the watershed, half beyond it.
    const ObjectInfo soil(soils, m.add(soils, TileMeshModel::square(60, 10, 80)));
    const ObjectInfo parcel(parcels, m.add(parcels, TileMeshModel::square(60, 60, 10)));
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    TileMeshGenerator generator(m.db.get());
    RenderList list;
    std::map<ObjectInfo, bool> underlay;
    for (const Layer& layer : Layer::GetLayers(m.db.get())) {
        const TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(), nullptr);
        for (const TileCoords& tile : generator.tiles(set)) {
            const auto meshes = generator.generateTile(set, tile);
            bool other = false;
            int rank = 0;
            for (size_t i = 0; i < meshes.size(); ++i) {
                for (const ObjectInfo& object : meshes[i]->objects)
                    underlay[object] = meshes[i]->underlay;
                // Set before the check below and kept for the rest of the tile, so an underlay
                // mesh that follows any ordinary mesh fails.
                other = other || !meshes[i]->underlay;
                if (meshes[i]->underlay) {
                    EXPECT_FALSE(other) << "drawn before the other features of its tile";
                    // The rank must rise strictly from mesh to mesh, starting above 0, so a tile
                    // has at most one underlay mesh per rank and they come in the order in which
                    // they are to cover each other.
                    EXPECT_GT(meshes[i]->underlayRank, rank) << "the higher ranks drawn over the lower";
                    rank = meshes[i]->underlayRank;
                    for (size_t v = 0; v < meshes[i]->positions.size(); ++v)
                        EXPECT_NEAR(meshes[i]->position(uint32_t(v)).z, TileMeshGenerator::UnderlayOffset, 1e-4);
                }
            }
            // The list is filled tile by tile with the meshes in the order the generator gave, so
            // the picks below test the generator's ranks together with the list's use of them.
            list.setTile(set.layerId(), tile, meshes, set.isGround());
        }
    }
    EXPECT_TRUE(underlay[shed]);
    EXPECT_TRUE(underlay[soil]);
    EXPECT_FALSE(underlay[road]);
    EXPECT_FALSE(underlay[parcel]) << "a parcel is a feature of its own, drawn with the rest";

    // The ray is slanted: on its way from 100 m down to 0 it moves 20 m along x and 10 m along y.
    // The loop below starts it that much earlier, so the pick at (30, 50) starts above (10, 40).
    const auto down = [](double x, double y) {
        return Ray(Vec3d(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, 100.0), Vec3d(0.2, 0.1, -1.0));
    };
    // The street covers y from 46.5 to 53.5, the watershed 0 to 100 both ways, the soil x from 60
    // to 140 and y from 10 to 90. At (70, 20) watershed and soil overlap at the same height, so
    // only the rank can decide; at (120, 20) the soil is alone.
    const struct {
        double x, y;
        ObjectInfo picked;
    } picks[] = {{30, 50, road},  {80, 50, road},   {5, 20, shed}, {70, 20, shed} /* over the soil */,
                 {120, 20, soil}, {62, 62, parcel}};
    for (const auto& p : picks) {
        ScenePick pick;
        ASSERT_TRUE(list.pick(down(p.x - 20, p.y - 10), nullptr, pick)) << p.x << ", " << p.y;
        EXPECT_EQ(pick.object, p.picked) << p.x << ", " << p.y;
    }
}

TEST(TileMeshGenerator, AWaterAreasSurfaceIsMarkedAsWaterAndPickedAsItsFeature)
{
    // The renderer draws realistic water on meshes marked as water: a pond
    // gets its own mesh so marked, a building pad beside it does not, and a
    // pick still finds the pond.
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID waters = m.addClass(L"Water", ClassType_Water);
    const ClassID areas = m.addClass(L"Parcel", 4);
    ASSERT_GE(areas, 0) << m.error.toStdString();
    const ObjectInfo pond(waters, m.add(waters, TileMeshModel::square(0, 0, 40)));
    const ObjectInfo parcel(areas, m.add(areas, TileMeshModel::square(60, 0, 20)));
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    TileMeshGenerator generator(m.db.get());
    RenderList list;
    // Keeps the water mark for each triangle and not for each feature, so a pond whose triangles
    // were split between marked and unmarked meshes is found out.
    std::map<ObjectInfo, std::vector<bool>> water;
    for (const Layer& layer : Layer::GetLayers(m.db.get())) {
        const TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(), nullptr);
        for (const TileCoords& tile : generator.tiles(set)) {
            const auto meshes = generator.generateTile(set, tile);
            for (const auto& mesh : meshes)
                for (size_t t = 0; t < mesh->triangleCount(); ++t)
                    water[mesh->triangleObject(t)].push_back(mesh->water);
            list.setTile(set.layerId(), tile, meshes, set.isGround());
        }
    }
    // Both lists must hold something first: the loops over the marks below would pass on an empty
    // list.
    ASSERT_FALSE(water[pond].empty());
    ASSERT_FALSE(water[parcel].empty());
    for (const bool marked : water[pond])
        EXPECT_TRUE(marked);
    for (const bool marked : water[parcel])
        EXPECT_FALSE(marked);
    ScenePick pick;
    ASSERT_TRUE(list.pick(Ray(Vec3d(TileMeshModel::X0 + 20, TileMeshModel::Y0 + 20, 100.0), Vec3d(0, 0, -1)), nullptr,
                          pick));
    EXPECT_EQ(pick.object, pond);
}

TEST(TileMeshGenerator, AWatershedTooLargeToCutWholeLiesInThePlaneOfTheLandUseOnIt)
{
    // Over 80 x 80 hilly cells a watershed's two triangles each span more
    // cells than one cut takes at once; a small land use on it is cut cell
    // by cell. Both must lie on the drawn ground at the underlay height, so
    // the renderer's rank decides which shows: chords between cut halves
    // would sink the watershed under the land use in places.
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const auto hills = [](double x, double y) { return 20.0 + 6.0 * std::sin(x / 9.0) * std::cos(y / 7.0); };
    const ClassID grid = m.addClass(L"Grid", 102, {{L"Elevation", fdo::DataType_Double}});
    // 81 x 81 nodes make 6400 cells, and the watershed covers every one of them. The land use
    // takes 20 x 20 = 400 cells, small enough for the two to go different ways through the
    // cutting.
    for (int i = 0; i <= 80; ++i)
        for (int j = 0; j <= 80; ++j) {
            GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
            g.SetGeometryType(GeometryBuffer::GT_Point);
            g.MoveTo(TileMeshModel::X0 + 10 * i, TileMeshModel::Y0 + 10 * j, 0.0);
            m.add(grid, g, [&](CityObject& row) { row.set(L"Elevation", fdo::Value(hills(10 * i, 10 * j))); });
        }
    const ClassID sheds = m.addClass(L"Watershed", ClassType_Watershed);
    const ClassID uses = m.addClass(L"LandUse", ClassType_LandUse);
    ASSERT_GE(uses, 0) << m.error.toStdString();
    const ObjectInfo shed(sheds, m.add(sheds, TileMeshModel::square(0, 0, 800)));
    const ObjectInfo use(uses, m.add(uses, TileMeshModel::square(100, 100, 200)));
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    std::vector<std::array<Vec3d, 3>> ground, shedDrawn, unused, useDrawn;
    tileMeshGroundAndFeature(m.db.get(), grid, shed, ground, shedDrawn);
    // The model is the same, so the ground of this run matches that of the first and goes into a
    // list that is not read. Both features are then measured against one ground.
    tileMeshGroundAndFeature(m.db.get(), grid, use, unused, useDrawn);
    ASSERT_FALSE(ground.empty());
    for (const auto* drawn : {&shedDrawn, &useDrawn}) {
        ASSERT_FALSE(drawn->empty());
        int checked = 0;
        double worst = 0.0;
        // A sample of the pieces: corners, edge middles and centres.
        for (size_t t = 0; t < drawn->size(); t += std::max<size_t>(1, drawn->size() / 150)) {
            // Takes about 150 pieces spread over the whole feature: with 1000 of them the step is
            // 1000 / 150 = 6. The lower limit of 1 keeps the loop moving when there are fewer than
            // 150.
            const auto& tri = (*drawn)[t];
            const Vec3d points[] = {tri[0], tri[1], tri[2], (tri[0] + tri[1]) * 0.5, (tri[1] + tri[2]) * 0.5,
                                    (tri[2] + tri[0]) * 0.5, (tri[0] + tri[1] + tri[2]) / 3.0};
            for (const Vec3d& p : points) {
                double z = 0.0;
                if (!tileMeshGroundAt(ground, p.x, p.y, z))
                    continue;
                ++checked;
                // Measures the distance from the exact underlay height, both above and below.
                // Staying over the ground is not enough here, because two areas that differ by a
                // few centimetres would show through each other whatever their rank.
                worst = std::max(worst, std::abs(p.z - z - TileMeshGenerator::UnderlayOffset));
            }
        }
        EXPECT_GT(checked, 100);
        EXPECT_LT(worst, 1e-3) << (drawn == &shedDrawn ? "the watershed" : "the land use")
                               << " leaves the drawn ground's plane";
    }
}

TEST(TileMeshGenerator, AnAreaAcrossTilesIsCutIntoTheirOwnParts)
{
    // A watershed over many tiles: each tile draws the part over its own
    // cells (those on its edges shared, so the parts meet), not the tile
    // holding its centre the whole area, and the parts cover all of it.
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID grid = m.addClass(L"Grid", 102, {{L"Elevation", fdo::DataType_Double}});
    // 60 cells of 50 m give a model of 3000 m each way. The heights rise evenly along both axes,
    // so the ground is one tilted plane and its relief gives no reason for cuts; the tiles must
    // divide the area all the same.
    constexpr int cells = 60, step = 50;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
            g.SetGeometryType(GeometryBuffer::GT_Point);
            g.MoveTo(TileMeshModel::X0 + step * i, TileMeshModel::Y0 + step * j, 0.0);
            m.add(grid, g, [&](CityObject& row) { row.set(L"Elevation", fdo::Value(20.0 + 0.05 * i + 0.1 * j)); });
        }
    const ClassID sheds = m.addClass(L"Watershed", ClassType_Watershed);
    ASSERT_GE(sheds, 0) << m.error.toStdString();
    const double side = cells * step - 200.0;
    const ObjectInfo shed(sheds, m.add(sheds, TileMeshModel::square(100, 100, side)));
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    TileMeshGenerator generator(m.db.get());
    double drawn = 0.0;
    std::set<std::pair<int, int>> tiles;
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const TileSetInfo&, const TileCoords& tile,
                                                          const SceneMesh& mesh) {
        // The tile's own area, widened by one cell on each side: a cell lying across the border is
        // drawn whole, so its triangles may reach up to 50 m beyond the tile. Anything farther out
        // belongs to another tile.
        BBox2d own = generator.tileArea(tile);
        own.min = own.min - Vec2d(step, step);
        own.max = own.max + Vec2d(step, step);
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            if (!(mesh.triangleObject(t) == shed))
                continue;
            tiles.insert({tile.x, tile.y});
            const Vec3d a = mesh.position(mesh.indices[3 * t]), b = mesh.position(mesh.indices[3 * t + 1]),
                        c = mesh.position(mesh.indices[3 * t + 2]);
            for (const Vec3d& p : {a, b, c})
                ASSERT_TRUE(p.x >= own.min.x - 1e-6 && p.x <= own.max.x + 1e-6 && p.y >= own.min.y - 1e-6
                            && p.y <= own.max.y + 1e-6)
                    << "tile " << tile.x << "," << tile.y << " draws the area at " << p.x - TileMeshModel::X0
                    << ", " << p.y - TileMeshModel::Y0 << ", outside " << own.min.x - TileMeshModel::X0 << ", "
                    << own.min.y - TileMeshModel::Y0 << " - " << own.max.x - TileMeshModel::X0 << ", "
                    << own.max.y - TileMeshModel::Y0;
            // Adds up the plan area of the pieces from all tiles. The side is 3000 - 200 = 2800 m,
            // so the sum has to reach nearly 7.84 km2. Only a lower limit is asked for, as cells
            // on a border may be drawn by both tiles.
            drawn += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
        }
    });
    ASSERT_GE(tiles.size(), 4u) << "the area lies in several tiles";
    EXPECT_GE(drawn, side * side * 0.999) << "the parts cover the area";
}

// A watershed cut over the cells of the many tiles it meets, its outline off
// the lattice in places and along its lines and diagonals in others, with a
// hole: the pieces meet without a gap, a step or a T-junction, on both
// sides of every edge inside it.
TEST(TileMeshGenerator, AnAreaCutIntoCellsAndTilesIsWatertight)
{
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    // Rolling, with a ripple from node to node.
    m.addElevationGrid(
        [](double x, double y) {
            // At the nodes the last term is (7i + 3j) % 5 times 0.3 m: 0 at the origin, 0.6 m at
            // the next node along x, 1.2 m at the one after. Neighbouring nodes thus differ, and a
            // cut that left the drawn ground would show as a step.
            return 20.0 + 6.0 * std::sin(x / 230.0) * std::cos(y / 170.0) + (int(x * 7 + y * 3) / 50 % 5) * 0.3;
        },
        60, 50.0);
    const ClassID sheds = m.addClass(L"Watershed", ClassType_Watershed);
    ASSERT_GE(sheds, 0) << m.error.toStdString();
    // Off the lattice, along a lattice line (x = 200), along cell diagonals
    // from nodes, and a hole.
    const std::vector<std::vector<Vec2d>> rings = {
        {{200, 200}, {1200, 1200}, {2317.1, 402.9}, {2561.3, 2209.4}, {1204.6, 2688.8}, {200, 1900}},
        {{1000, 1800}, {1400, 1800}, {1400, 2100}, {1000, 2100}},
    };
    GeometryBuffer area(16, GeometryBuffer::Dim_XY, false);
    area.SetGeometryType(GeometryBuffer::GT_Polygon);
    // Each ring is closed by adding its first point again, not by Close(). The second ring becomes
    // the hole, whose four sides run along lattice lines, as its coordinates are multiples of 50.
    for (const auto& ring : rings) {
        for (size_t i = 0; i < ring.size(); ++i)
            area.AddPoint(i == 0, Vec3d(TileMeshModel::X0 + ring[i].x, TileMeshModel::Y0 + ring[i].y, 0.0));
        area.AddPoint(false, Vec3d(TileMeshModel::X0 + ring[0].x, TileMeshModel::Y0 + ring[0].y, 0.0));
    }
    m.add(sheds, area);
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    // Corners are stored as offsets from the model's origin, which puts them in the same numbers
    // as the rings above. The tile is kept because the search for T-junctions compares only pieces
    // of one tile.
    struct Piece {
        Vec3d p[3];
        std::pair<int, int> tile;
    };
    std::vector<Piece> pieces;
    std::set<std::pair<int, int>> tiles;
    TileMeshGenerator generator(m.db.get());
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const TileSetInfo&, const TileCoords& tile,
                                                          const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t)
            if (mesh.triangleObject(t).classID() == sheds) {
                tiles.insert({tile.x, tile.y});
                Piece piece;
                piece.tile = {tile.x, tile.y};
                for (int k = 0; k < 3; ++k)
                    piece.p[k] = mesh.position(mesh.indices[3 * t + k]) - Vec3d(TileMeshModel::X0, TileMeshModel::Y0, 0);
                pieces.push_back(piece);
            }
    });
    ASSERT_GE(tiles.size(), 4u) << "the area lies in several tiles";

    // Pieces by the 25 m squares they reach, to find those over a point.
    std::map<std::pair<int, int>, std::vector<size_t>> near;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& t = pieces[i];
        // A piece is entered in each square its bounding box touches; one reaching from x = 10 to
        // x = 60 goes into columns 0, 1 and 2. A lookup at a point then needs a single square and
        // still finds every piece that can cover the point.
        const double x0 = std::min({t.p[0].x, t.p[1].x, t.p[2].x}), x1 = std::max({t.p[0].x, t.p[1].x, t.p[2].x});
        const double y0 = std::min({t.p[0].y, t.p[1].y, t.p[2].y}), y1 = std::max({t.p[0].y, t.p[1].y, t.p[2].y});
        for (int x = int(std::floor(x0 / 25)); x <= int(std::floor(x1 / 25)); ++x)
            for (int y = int(std::floor(y0 / 25)); y <= int(std::floor(y1 / 25)); ++y)
                near[{x, y}].push_back(i);
    }
    const auto heightsAt = [&](double x, double y, double& low, double& high) {
        // Starting from crossed limits, high stays below low until a piece is found, so the final
        // comparison also tells whether there was one. Unlike tileMeshGroundAt, this looks at all
        // pieces over the point and keeps the range of their heights.
        low = 1e9;
        high = -1e9;
        for (size_t i : near[{int(std::floor(x / 25)), int(std::floor(y / 25))}]) {
            const Vec3d &a = pieces[i].p[0], &b = pieces[i].p[1], &c = pieces[i].p[2];
            const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            // Leaves out slivers with almost no plan area, whose u and v would be mostly rounding
            // error. Written as a negated comparison, it also skips a NaN.
            if (!(std::abs(det) > 1e-12))
                continue;
            const double u = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / det;
            const double v = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
            if (u < -1e-9 || v < -1e-9 || u + v > 1 + 1e-9)
                continue;
            const double z = a.z + u * (b.z - a.z) + v * (c.z - a.z);
            low = std::min(low, z);
            high = std::max(high, z);
        }
        return high >= low;
    };
    // Inside the area by more than a few centimetres.
    const auto inside = [&](double x, double y) {
        bool in = false;
        for (const auto& ring : rings)
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const Vec2d a = ring[j], b = ring[i], d = b - a;
                if ((a.y > y) != (b.y > y) && x < a.x + d.x * (y - a.y) / d.y)
                    in = !in;
                const double s = std::clamp(((x - a.x) * d.x + (y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
                // Points within 5 cm of any outline edge are turned down, even if they are inside.
                // The probes lie only 1 mm beside the edges of pieces, and along the outline one
                // of the two has nothing under it by right.
                if (std::hypot(x - a.x - d.x * s, y - a.y - d.y * s) < 0.05)
                    return false;
            }
        return in;
    };
    int probes = 0, gaps = 0, steps = 0;
    for (const Piece& t : pieces)
        for (int e = 0; e < 3; ++e) {
            const Vec3d a = t.p[e], b = t.p[(e + 1) % 3], d = b - a;
            const double length = std::hypot(d.x, d.y);
            if (length < 1e-3)
                continue;
            for (double side : {-1e-3, 1e-3}) {
                // A point 1 mm to either side of the middle of the edge, along its normal. For an
                // edge from (0, 0) to (10, 0) the probes are (5, -0.001) and (5, 0.001). Where two
                // pieces meet properly, each probe has a piece under it.
                const double x = (a.x + b.x) / 2 - d.y / length * side, y = (a.y + b.y) / 2 + d.x / length * side;
                if (!inside(x, y))
                    continue;
                ++probes;
                double low = 0, high = 0;
                // No piece under the probe is a gap. Several pieces may cover it, as tiles share
                // the cells on their borders, but then they must agree in height within 1 mm. Only
                // the first five of each kind are printed, and the totals are checked at the end.
                if (!heightsAt(x, y, low, high)) {
                    if (++gaps <= 5)
                        ADD_FAILURE() << "a gap at " << x << ", " << y;
                } else if (high - low > 1e-3) {
                    if (++steps <= 5)
                        ADD_FAILURE() << "a step of " << high - low << " m at " << x << ", " << y;
                }
            }
        }
    // Nor does a piece's corner lie inside another's edge in its tile (a
    // T-junction: drawn, its pixels and those of the edge may miss a row).
    int junctions = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (int e = 0; e < 3; ++e) {
            const Vec3d a = pieces[i].p[e], b = pieces[i].p[(e + 1) % 3], d = b - a;
            const double length = std::hypot(d.x, d.y);
            if (length < 1e-9)
                continue;
            // Dividing the sum of the ends by 50 gives the square of the edge's middle, as (a + b)
            // / 2 / 25 is the same. The search covers the pieces that reach this square.
            for (size_t j : near[{int(std::floor((a.x + b.x) / 50)), int(std::floor((a.y + b.y) / 50))}])
                for (int k = 0; j != i && pieces[j].tile == pieces[i].tile && k < 3; ++k) {
                    const Vec3d p = pieces[j].p[k];
                    // The place of the corner along the edge, 0 at a and 1 at b. Values at the
                    // very ends are the shared corners of proper neighbours; a corner strictly
                    // between them and within a hundredth of a millimetre of the edge is a
                    // T-junction.
                    const double s = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (length * length);
                    if (s > 1e-6 && s < 1 - 1e-6 && std::abs((p.x - a.x) * d.y - (p.y - a.y) * d.x) / length < 1e-5)
                        ++junctions;
                }
        }
    EXPECT_GT(probes, 1000);
    EXPECT_EQ(junctions, 0);
    EXPECT_EQ(gaps, 0) << "of " << probes;
    EXPECT_EQ(steps, 0) << "of " << probes;
}

TEST(TileMeshGenerator, RowsAndStandsOfTreesPlaceTheirModelAtTheirMarkupsSpacing)
{
    // A row of trees drawn with a spacing of 10 m stands a tree every 10 m
    // from its start; a stand over a 40 m square one in each 10 m cell, none
    // in its clearing; a row whose markup keeps no spacing, and one drawn
    // without a markup, stay lines.
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    ASSERT_GE(m.addClass(Markup::DbTableName(), ClassType_Markup, Markup::Columns()), 0) << m.error.toStdString();
    const ClassID trees = m.addClass(L"Tree", ClassType_Tree,
                                     {{CityFeature::_ManualStyle(), fdo::DataType_String},
                                      {CityObject::_ParentTable(), fdo::DataType_String},
                                      {CityObject::_ParentGuid(), fdo::DataType_String}});
    ASSERT_GE(trees, 0) << m.error.toStdString();
    const auto line = [](double x0, double y0, double x1, double y1) {
        GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + x0, TileMeshModel::Y0 + y0);
        g.LineTo(TileMeshModel::X0 + x1, TileMeshModel::Y0 + y1);
        return g;
    };
    // Makes the markup first, as the tree row has to carry its guid. The markup is queried again
    // after the insert, before its guid is read. With a spacing of 0 none is set, which gives the
    // row whose markup keeps no spacing.
    const auto drawn = [&](const GeometryBuffer& g, double spacing, bool withMarkup) {
        std::wstring guid;
        if (withMarkup) {
            Markup markup(m.db.get());
            markup.setGeometryBuffer(g);
            markup.set(Markup::_AssetClassID(), fdo::Value(int(trees)));
            if (spacing > 0.0)
                markup.setSpacing(spacing);
            const int64_t id = markup.insert();
            EXPECT_GT(id, 0);
            EXPECT_TRUE(markup.queryID(id));
            guid = markup.getGuid();
        }
        return ObjectInfo(trees, m.add(trees, g, [&](CityObject& row) {
            row.set(CityFeature::_ManualStyle(), fdo::Value(std::wstring(L"Oak")));
            if (!guid.empty()) {
                row.set(CityObject::_ParentTable(), fdo::Value(Markup::DbTableName()));
                row.setParentGuid(guid);
            }
        }));
    };
    // The outer ring is the square from (0, 40) to (40, 80). The points added after it form a
    // second ring, the clearing of 20 x 20 m from (10, 50) to (30, 70), which lines up with the 10
    // m cells.
    GeometryBuffer stand = TileMeshModel::square(0, 40, 40);
    stand.MoveTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 50);
    stand.LineTo(TileMeshModel::X0 + 30, TileMeshModel::Y0 + 50);
    stand.LineTo(TileMeshModel::X0 + 30, TileMeshModel::Y0 + 70);
    stand.LineTo(TileMeshModel::X0 + 10, TileMeshModel::Y0 + 70);
    stand.Close();
    const ObjectInfo row = drawn(line(0, 10, 55, 10), 10.0, true);
    const ObjectInfo grove = drawn(stand, 10.0, true);
    const ObjectInfo unspaced = drawn(line(0, 20, 50, 20), 0.0, true);
    const ObjectInfo loose = drawn(line(0, 30, 50, 30), 0.0, false);
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    auto cube = std::make_shared<SceneMesh>();
    cube->addFeature(ObjectInfo(), {Vec3d(-1, -1, 0), Vec3d(1, -1, 0), Vec3d(1, 1, 0), Vec3d(-1, 1, 0)}, {0, 1, 2, 0, 2, 3},
                     Color(50, 150, 50));
    cube->origin = Vec3d();
    const auto model = InstanceModel::Make(cube);
    TileMeshGenerator generator(m.db.get());
    // Only the style Oak has a model, and the trees below all have that style. Whether a feature
    // is drawn as models or as a line therefore depends on its markup alone.
    generator.setPlacedModelProvider([&](ClassType, const std::wstring& style, TileMeshGenerator::PlacedModel& placed) {
        placed.model = style == L"Oak" ? model : nullptr;
        return placed.model != nullptr;
    });
    std::map<ObjectInfo, std::vector<Vec3d>> places;
    std::set<ObjectInfo> meshed;
    for (const Layer& layer : Layer::GetLayers(m.db.get())) {
        const TileSetInfo set(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(), nullptr);
        for (const TileCoords& tile : generator.tiles(set)) {
            std::vector<std::shared_ptr<const ModelInstances>> placed;
            for (const auto& mesh : generator.generateTileWithInstances(set, tile, placed))
                for (size_t t = 0; t < mesh->triangleCount(); ++t)
                    meshed.insert(mesh->triangleObject(t));
            for (const auto& instances : placed)
                for (size_t i = 0; i < instances->count(); ++i) {
                    // The last column of the placement matrix is the translation, that is the
                    // place where the model stands. It is stored less the model's origin, to be
                    // compared with the offsets used above.
                    const Mat4d& at = instances->placement(i);
                    places[instances->object(i)].push_back(
                        Vec3d(at(0, 3) - TileMeshModel::X0, at(1, 3) - TileMeshModel::Y0, at(2, 3)));
                }
        }
    }
    ASSERT_EQ(places[row].size(), 6u) << "0, 10, ... 50 m along the 55 m row";
    // The i-th place must be 10 x i metres along, so the order of the instances is checked too.
    // The row is 55 m long: the sixth tree is at 50 m and a seventh at 60 m would be past the end.
    for (size_t i = 0; i < places[row].size(); ++i) {
        EXPECT_NEAR(places[row][i].x, 10.0 * double(i), 1e-6);
        EXPECT_NEAR(places[row][i].y, 10.0, 1e-6);
    }
    EXPECT_EQ(places[grove].size(), 12u) << "16 cells less the clearing's 4";
    // Trees in a stand need not be at the centre of their cell, so each is only asked to be inside
    // the square and outside the clearing. 4 x 4 cells less the 2 x 2 of the clearing leave the 12
    // counted above.
    for (const Vec3d& p : places[grove]) {
        EXPECT_TRUE(p.x > 0 && p.x < 40 && p.y > 40 && p.y < 80) << p.x << ", " << p.y;
        EXPECT_FALSE(p.x > 10 && p.x < 30 && p.y > 50 && p.y < 70) << "in the clearing: " << p.x << ", " << p.y;
    }
    // A feature shown by its models must not be drawn as a line or an area as well, or both would
    // be seen in the same place.
    EXPECT_EQ(meshed.count(row) + meshed.count(grove), 0u) << "their models stand in for them";
    EXPECT_TRUE(places[unspaced].empty());
    EXPECT_TRUE(places[loose].empty());
    EXPECT_EQ(meshed.count(unspaced) + meshed.count(loose), 2u) << "drawn as lines";
}

TEST(TileModelPlacements, SpacedPlacesStayWithinTheirCapAndAreTheSameForTheSameSeed)
{
    // One place per metre over 1000 x 1000 m would be a million, more than the cap allows. The
    // number must come close to the cap without passing it, which a wider grid does while still
    // covering the whole field.
    const GeometryBuffer field = TileMeshModel::square(0, 0, 1000);
    const auto places = TileModelPlacements::SpacedPlaces(field, 1.0, 7);
    EXPECT_LE(places.size(), TileModelPlacements::MaxSpacedPlaces);
    EXPECT_GT(places.size(), TileModelPlacements::MaxSpacedPlaces * 9 / 10) << "the grid widened, not cut short";
    // The same seed must give the same places, so that a tile generated again shows its trees
    // where they were. The next check makes sure that the seed has an effect at all.
    EXPECT_EQ(places, TileModelPlacements::SpacedPlaces(field, 1.0, 7));
    EXPECT_NE(places, TileModelPlacements::SpacedPlaces(field, 1.0, 8));
    // A spacing of zero, or one that is not a number, gives no places: there is no grid to lay
    // with it. NaN needs its own check, since a comparison such as spacing <= 0 is false for it.
    EXPECT_TRUE(TileModelPlacements::SpacedPlaces(field, 0.0, 7).empty());
    EXPECT_TRUE(TileModelPlacements::SpacedPlaces(field, std::nan(""), 7).empty());
}
