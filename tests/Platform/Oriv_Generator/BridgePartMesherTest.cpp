// The solids of a bridge's (and a tunnel's) parts: closed, wound outwards, where the rows
// put them; rows of no bridge go to the wrapped mesher.

#include <Oriv_Generator/BridgePartMesher.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/SceneMesh.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace kvon;

namespace {

GeometryBuffer bridgeMesherLine(std::vector<Vec3d> points)
{
    GeometryBuffer g(points.size(), GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(points.size() > 1 ? GeometryBuffer::GT_LineString : GeometryBuffer::GT_Point);
    for (size_t i = 0; i < points.size(); ++i)
        g.AddPoint(i == 0, points[i]);
    return g;
}

// Every edge is met by exactly one other triangle running it the other way,
// and the signed volume is positive.
double bridgeMesherClosedVolume(const TilePartMesher::Mesh& mesh)
{
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    double volume = 0.0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        for (const auto& e : {std::make_pair(a, b), std::make_pair(b, c), std::make_pair(c, a)})
            ++edges[e];
        const Vec3d &p = mesh.positions[a], &q = mesh.positions[b], &r = mesh.positions[c];
        volume += (p.x * (q.y * r.z - q.z * r.y) - p.y * (q.x * r.z - q.z * r.x) + p.z * (q.x * r.y - q.y * r.x)) / 6.0;
    }
    for (const auto& [e, n] : edges) {
        EXPECT_EQ(n, 1) << "edge used twice the same way";
        const auto back = edges.find({e.second, e.first});
        EXPECT_TRUE(back != edges.end() && back->second == 1) << "open edge";
    }
    return volume;
}

struct MarkerMesher : TilePartMesher {
    bool drawsClass(ClassType) const override { return true; }
    std::vector<std::wstring> numberColumns(ClassType) const override { return {L"Own"}; }
    std::vector<std::wstring> textColumns(ClassType) const override { return {}; }
    std::vector<Mesh> meshRows(ClassType, const std::vector<Row>& rows) const override
    {
        std::vector<Mesh> out(rows.size());
        for (Mesh& m : out)
            m.indices = {7};
        return out;
    }
};

} // namespace

TEST(BridgePartMesher, EachPartIsAClosedSolidOfItsDimensions)
{
    const GeometryBuffer deckLine = bridgeMesherLine({{0, 0, 100}, {10, 0, 100.1}, {20, 0, 100}});
    const GeometryBuffer girderLine = bridgeMesherLine({{0, 4, 99.6}, {35, 4, 99.6}});
    const GeometryBuffer point = bridgeMesherLine({{50, 0, 97.6}});
    const GeometryBuffer roadLine = bridgeMesherLine({{0, 0, 100}, {25, 0, 100}, {40, 0, 100}});
    struct Case {
        ClassType type;
        const GeometryBuffer* geometry;
        std::map<std::wstring, double> numbers;
        std::wstring definition;
        double volume, zMin, zMax;
    } cases[] = {
        // Two halves of a 12 m slab 0.3 m thick falling at 2 %.
        {ClassType_Deck, &deckLine, {{L"Width", 12.0}, {L"Thickness", 0.3}}, L"{\"crossSlope\":0.02}", 72.0, 99.58,
         100.1},
        // An I-section: 2 x 0.8 x 0.192 + 0.2 x 1.216 = 0.5504 m2 over 35 m.
        {ClassType_Girder, &girderLine, {{L"Depth", 1.6}, {L"Width", 0.8}},
         L"{\"parametricValues\":{\"TopFlangeThickness\":0.192,\"BotFlangeThickness\":0.192,\"WebThickness\":0.2}}",
         0.5504 * 35, 98.0, 99.6},
        // A cap 2.5 x 12 x 2 over a square column 2 x 2 x 14.3.
        {ClassType_Pier, &point, {{L"Height", 14.3}, {L"Diameter", 2.0}, {L"CapWidth", 12.0}},
         L"{\"capHeight\":2.0,\"capDepth\":2.5,\"columnRound\":false}", 60.0 + 4.0 * 14.3, 97.6 - 16.3, 97.6},
        {ClassType_PierFoundation, &point, {{L"Length", 3.0}, {L"Width", 10.0}, {L"Thickness", 2.0}}, L"{}", 60.0,
         95.6, 97.6},
        {ClassType_Abutment, &point, {{L"Height", 5.0}, {L"Width", 12.0}, {L"Thickness", 4.0}, {L"ModelRotateZ", 30}},
         L"{}", 240.0, 92.6, 97.6},
        {ClassType_Bearing, &point, {{L"Height", 0.3}, {L"Width", 0.5}, {L"Depth", 0.5}}, L"{}", 0.075, 97.6, 97.9},
        // "Box 14 m" over 40 m, its floor under the road: roof and floor
        // 2 x 14 x 0.8, walls 2 x 0.8 x (7 - 1.6): 31.04 m2; a portal at each
        // end 0.8 m thick, 1 m past each wall from the floor's underside to
        // 1 m over the roof (2 x 1 x 8 m2) and 1 m over the roof (14 x 1):
        // 0.8 x 30 m3 each.
        {ClassType_TunnelComponent, &roadLine, {{L"Length", 40.0}},
         L"{\"partSizeId\":\"TS-BOX-14\",\"parametricValues\":{\"Height\":7.0,\"Width\":14.0,\"WallTh\":0.8}}",
         31.04 * 40 + 2 * 0.8 * 30, 99.2, 107.2},
        // Without a size, at the section it was laid out with: 8 x 6 m, walls
        // 0.5 m: 2 x 8 x 0.5 + 2 x 0.5 x 5 = 13 m2, portals 0.5 x (2 x 1 x
        // 7 + 8 x 1) m3 each.
        {ClassType_TunnelComponent, &roadLine, {{L"Length", 40.0}},
         L"{\"section\":{\"Height\":6.0,\"Width\":8.0,\"WallTh\":0.5}}", 13.0 * 40 + 2 * 0.5 * 22, 99.5,
         106.5},
    };
    for (const Case& c : cases) {
        TilePartMesher::Row row;
        row.geometry = c.geometry;
        row.numbers = c.numbers;
        row.texts = {{CityObject::_ParentGuid(), L"{bridge}"}, {L"Definition", c.definition}};
        const TilePartMesher::Mesh mesh = BridgePartMesher::MeshPart(c.type, row);
        ASSERT_FALSE(mesh.indices.empty()) << c.type;
        const double volume = bridgeMesherClosedVolume(mesh);
        EXPECT_GT(volume, 0.0) << c.type;
        EXPECT_NEAR(volume, c.volume, 1e-6 * c.volume) << c.type;
        double lo = INFINITY, hi = -INFINITY;
        for (const Vec3d& p : mesh.positions) {
            lo = std::min(lo, p.z);
            hi = std::max(hi, p.z);
        }
        EXPECT_NEAR(lo, c.zMin, 1e-9) << c.type;
        EXPECT_NEAR(hi, c.zMax, 1e-9) << c.type;
    }

    // A segment of no size keeps the line it is drawn with.
    TilePartMesher::Row unsized;
    unsized.geometry = &roadLine;
    unsized.texts = {{CityObject::_ParentGuid(), L"{tunnel}"}, {L"Definition", L"{\"startStation\":10}"}};
    EXPECT_TRUE(BridgePartMesher::MeshPart(ClassType_TunnelComponent, unsized).indices.empty());
}

// A round tube of radius 4 m, lining 0.6 m, its centre 0.5 m over the road
// (at 100 m), 40 m long: its lining pi (4.6^2 - 4^2) = 16.2106 m2 and its
// deck inside 4.6982 m2; a headwall at each end 0.6 m thick, from the
// tube's underside (95.9 m) to 1 m over its top (106.1 m) and 4.6 + 1 m
// either side: 11.2 x 10.2 - pi 4.6^2 = 47.7639 m2. So 40 x 20.9088 +
// 2 x 0.6 x 47.7639 = 893.67 m3, drawn within 1 %; every corner of the tube
// across its middle lies on one of its circles within 1 %, or on the deck.
TEST(BridgePartMesher, ARoundTunnelIsDrawnOnItsCircles)
{
    const GeometryBuffer roadLine = bridgeMesherLine({{0, 0, 100}, {20, 0, 100}, {40, 0, 100}});
    TilePartMesher::Row row;
    row.geometry = &roadLine;
    row.texts = {{CityObject::_ParentGuid(), L"{tunnel}"},
                 {L"Definition", L"{\"section\":{\"Radius\":4.0,\"WallTh\":0.6,\"CenterOffset\":0.5}}"}};
    const TilePartMesher::Mesh mesh = BridgePartMesher::MeshPart(ClassType_TunnelComponent, row);
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_NEAR(bridgeMesherClosedVolume(mesh), 893.67, 0.01 * 893.67);
    double lo = INFINITY, hi = -INFINITY;
    int onInner = 0, onOuter = 0, onDeck = 0, across = 0;
    for (const Vec3d& p : mesh.positions) {
        lo = std::min(lo, p.z);
        hi = std::max(hi, p.z);
        if (std::abs(p.x - 20.0) > 1e-9)
            continue;
        ++across;
        const double r = std::hypot(p.y, p.z - 100.5);
        if (std::abs(r - 4.0) <= 0.04)
            ++onInner;
        else if (std::abs(r - 4.6) <= 0.046)
            ++onOuter;
        else if (p.z >= 99.4 - 1e-9 && p.z <= 100.0 + 1e-9)
            ++onDeck;
        else
            ADD_FAILURE() << "a corner off the tube at " << p.y << ", " << p.z;
    }
    EXPECT_GT(onInner, 40);
    EXPECT_GT(onOuter, 40);
    EXPECT_EQ(onInner + onOuter + onDeck, across);
    EXPECT_NEAR(lo, 95.9, 1e-9);
    EXPECT_NEAR(hi, 106.1, 1e-9);
}

// A portal's wing walls stand on its face from the headwall's side, from
// its foot (the floor's underside, 99.5 m) to their tops, no higher than
// the headwall's (106.5 m), 0.5 m thick into the tunnel. At the start of an
// 8 x 6 m box: 0.5 x (3.5 + 3) / 2 + 0.5 x (3 + 2.5) / 2 = 3 m2, at its end
// one capped at the headwall: 0.5 x 7 m2, each 0.5 m thick; a wall of one
// point or below its foot is none. 542 m3 of tube and headwalls besides.
TEST(BridgePartMesher, APortalsWingWallsStandOnItsFace)
{
    const GeometryBuffer roadLine = bridgeMesherLine({{0, 0, 100}, {40, 0, 100}});
    TilePartMesher::Row row;
    row.geometry = &roadLine;
    row.texts = {{CityObject::_ParentGuid(), L"{tunnel}"},
                 {L"Definition", L"{\"section\":{\"Height\":6.0,\"Width\":8.0,\"WallTh\":0.5},\"wingWalls\":["
                                 L"[[0,5,103],[0,5.5,102.5],[0,6,102]],"
                                 L"[[40,-5,110],[40,-5.5,112]],"
                                 L"[[0,-5,103]],[[40,5,99],[40,5.5,99.2]]]}"}};
    const TilePartMesher::Mesh mesh = BridgePartMesher::MeshPart(ClassType_TunnelComponent, row);
    EXPECT_NEAR(bridgeMesherClosedVolume(mesh), 542.0 + 0.5 * 3.0 + 0.5 * 3.5, 1e-6);
    for (const Vec3d& p : mesh.positions) {
        EXPECT_LE(p.z, 106.5 + 1e-9);
        if (std::abs(p.y) > 5.0 + 1e-9)
            EXPECT_TRUE((p.x >= 0.0 && p.x <= 0.5 + 1e-9) || (p.x >= 39.5 - 1e-9 && p.x <= 40.0)) << p.x;
    }
}

// A deck, girder or tunnel segment is drawn at its own size at its ends and
// at each slice's own size where the slice stands, straight between; values
// a slice does not keep are the part's. A tunnel's portals are at its ends'
// size.
TEST(BridgePartMesher, ASlicedDeckOrGirderIsDrawnAtEachSlicesOwnSize)
{
    const GeometryBuffer deckLine = bridgeMesherLine({{0, 0, 100}, {20, 0, 100}});
    const GeometryBuffer girderLine = bridgeMesherLine({{0, 4, 99.6}, {35, 4, 99.6}});
    const std::map<std::wstring, double> slab = {{L"Width", 12.0}, {L"Thickness", 0.3}};
    const std::map<std::wstring, double> beam = {{L"Depth", 1.6}, {L"Width", 0.8}};
    const GeometryBuffer tunnelLine = bridgeMesherLine({{0, 0, 100}, {40, 0, 100}});
    const std::wstring flanges = L"\"TopFlangeThickness\":0.192,\"BotFlangeThickness\":0.192,\"WebThickness\":0.2";
    struct Case {
        const char* what;
        ClassType type;
        const GeometryBuffer* geometry;
        std::map<std::wstring, double> numbers;
        std::wstring definition;
        double volume, zMin;
    } cases[] = {
        // 0.3 m at the ends, 0.6 m at the middle (relative 50 %): 12 x 20 x 0.45.
        {"deck sliced thicker", ClassType_Deck, &deckLine, slab,
         L"{\"slices\":[{\"kind\":268435457,\"offset\":50,\"parametricValues\":{\"Thickness\":0.6}}]}", 108.0,
         99.4},
        // A slice of its haunches alone is drawn at the deck's own size.
        {"deck slice of other values", ClassType_Deck, &deckLine, slab,
         L"{\"slices\":[{\"kind\":1,\"offset\":5,\"parametricValues\":{\"NominalHaunchHeight\":0.1}}]}", 72.0,
         99.7},
        // 2.0 m deep 10 m from the end (at 25 m): the web is 0.2 x (d - 0.384)
        // along a straight change of depth, the flanges as they were.
        {"girder sliced deeper", ClassType_Girder, &girderLine, beam,
         L"{\"parametricValues\":{" + flanges
             + L"},\"slices\":[{\"kind\":16,\"offset\":10,\"parametricValues\":{\"Depth\":2.0}}]}",
         2 * 0.8 * 0.192 * 35 + (0.2432 + 0.3232) / 2 * 35, 97.6},
        // A 40 m box segment 9 m high at its middle (relative 50 %), 7 m at
        // its ends: roof and floor 2 x 14 x 0.8, the walls 2 x 0.8 x (h - 1.6)
        // with h 8 m on average.
        {"tunnel segment sliced higher", ClassType_TunnelComponent, &tunnelLine, {{L"Length", 40.0}},
         L"{\"parametricValues\":{\"Height\":7.0,\"Width\":14.0,\"WallTh\":0.8},"
         L"\"slices\":[{\"kind\":268435472,\"offset\":50,\"parametricValues\":{\"Height\":9.0}}]}",
         (2 * 14 * 0.8 + 2 * 0.8 * 6.4) * 40 + 2 * 0.8 * 30, 99.2},
        // Walls, roof and floor 1.2 m thick 20 m back from its end, 0.8 m at
        // both ends: roof and floor 2 x 14 x t, the walls 2 x t x (7 - 2 t),
        // t straight from 0.8 to 1.2 and back (its mean 1.0, that of its
        // square 1 + 0.4^2 / 12); the floor's underside 1.2 m under the road.
        {"tunnel segment sliced thicker", ClassType_TunnelComponent, &tunnelLine, {{L"Length", 40.0}},
         L"{\"parametricValues\":{\"Height\":7.0,\"Width\":14.0,\"WallTh\":0.8},"
         L"\"slices\":[{\"kind\":257,\"offset\":20,\"parametricValues\":{\"WallTh\":1.2}}]}",
         2 * 14 * 1.0 * 40 + 2 * 40 * (7.0 * 1.0 - 2 * (1.0 + 0.16 / 12)) + 2 * 0.8 * 30, 98.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TilePartMesher::Row row;
        row.geometry = c.geometry;
        row.numbers = c.numbers;
        row.texts = {{CityObject::_ParentGuid(), L"{bridge}"}, {L"Definition", c.definition}};
        const TilePartMesher::Mesh mesh = BridgePartMesher::MeshPart(c.type, row);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_NEAR(bridgeMesherClosedVolume(mesh), c.volume, 1e-6 * c.volume);
        double lo = INFINITY;
        for (const Vec3d& p : mesh.positions)
            lo = std::min(lo, p.z);
        EXPECT_NEAR(lo, c.zMin, 1e-9);
    }
}

// A deck the road's superelevation reaches banks along its length: a 12 m
// deck 20 m long running east, crowned at -2 % at its start, its left
// (north) side level at 10 m (a critical station between its points) and
// both sides at 4 % (left up, right down) at its end. The deck's top edges
// stand at 100 + slope x 6 m.
TEST(BridgePartMesher, ASuperelevatedDeckBanksAlongItsLength)
{
    const GeometryBuffer line = bridgeMesherLine({{0, 0, 100}, {20, 0, 100}});
    TilePartMesher::Row row;
    row.geometry = &line;
    row.numbers = {{L"Width", 12.0}, {L"Thickness", 0.3}};
    row.texts = {{CityObject::_ParentGuid(), L"{bridge}"},
                 {L"Definition", L"{\"crossSlope\":0.02,\"crossSlopeLeft\":-0.02,\"crossSlopeRight\":-0.02,"
                                 L"\"crossSlopes\":[{\"offset\":0,\"left\":-0.02,\"right\":-0.02},"
                                 L"{\"offset\":10,\"left\":0.0,\"right\":-0.02},"
                                 L"{\"offset\":20,\"left\":0.04,\"right\":-0.04}]}"}};
    const TilePartMesher::Mesh mesh = BridgePartMesher::MeshPart(ClassType_Deck, row);
    ASSERT_FALSE(mesh.indices.empty());
    // A closed solid of about 240 m2 by 0.3 m (its twisted faces are drawn
    // as two triangles each, which keeps a few cubic metres off).
    EXPECT_NEAR(bridgeMesherClosedVolume(mesh), 72.0, 7.2);
    const auto topAt = [&mesh](double x, double y) {
        double top = -INFINITY;
        for (const Vec3d& p : mesh.positions)
            if (std::abs(p.x - x) < 1e-6 && std::abs(p.y - y) < 1e-6)
                top = std::max(top, p.z);
        return top;
    };
    const struct {
        double x, left, right; // metres east; top of the north and south edges, m
    } cases[] = {{0, 99.88, 99.88}, {10, 100.0, 99.88}, {20, 100.24, 99.76}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(topAt(c.x, 6.0), c.left, 1e-9);
        EXPECT_NEAR(topAt(c.x, -6.0), c.right, 1e-9);
    }
}

TEST(BridgePartMesher, RowsOfNoBridgeGoToTheWrappedMesher)
{
    const BridgePartMesher mesher(std::make_shared<MarkerMesher>());
    const GeometryBuffer point = bridgeMesherLine({{0, 0, 10}});
    TilePartMesher::Row bridged, family;
    bridged.geometry = family.geometry = &point;
    bridged.numbers = {{L"Length", 3.0}, {L"Width", 10.0}, {L"Thickness", 2.0}};
    bridged.texts = {{CityObject::_ParentGuid(), L"{bridge}"}};
    family.numbers = bridged.numbers;
    const auto meshes = mesher.meshRows(ClassType_PierFoundation, {family, bridged, family});
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0].indices, std::vector<uint32_t>{7});
    EXPECT_EQ(meshes[1].indices.size(), 36u);
    EXPECT_EQ(meshes[2].indices, std::vector<uint32_t>{7});
    const auto numbers = mesher.numberColumns(ClassType_PierFoundation);
    EXPECT_TRUE(std::count(numbers.begin(), numbers.end(), L"Own"));
    EXPECT_TRUE(std::count(numbers.begin(), numbers.end(), L"Thickness"));
    const auto texts = mesher.textColumns(ClassType_PierFoundation);
    EXPECT_TRUE(std::count(texts.begin(), texts.end(), CityObject::_ParentGuid()));
    EXPECT_TRUE(BridgePartMesher().drawsClass(ClassType_Bearing));
    EXPECT_TRUE(BridgePartMesher().drawsClass(ClassType_TunnelComponent));
    EXPECT_FALSE(BridgePartMesher().drawsClass(ClassType_Building));
}

// A road carried by a bridge from 40 to 60 m along it is not drawn over the
// deck; a bridge laid out into parts is drawn by them, not by its own line.
TEST(BridgePartMesher, TheRoadIsCutOverItsBridgeAndTheBridgeDrawsItsPartsOnly)
{
    oriv::test::TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    using oriv::test::TileMeshModel;
    const ClassID roads = m.addClass(L"Road", ClassType_Road);
    const ClassID bridges = m.addClass(L"Bridge", ClassType_Bridge, Bridge::Columns());
    const ClassID decks = m.addClass(L"Deck", ClassType_Deck, Bridge::PartColumns(ClassType_Deck));
    // A point every 5 m, so the ribbon's triangles are short.
    const auto line = [](double from, double to) {
        std::vector<Vec3d> points;
        for (double x = from; x <= to + 1e-9; x += 5.0)
            points.emplace_back(TileMeshModel::X0 + x, TileMeshModel::Y0 + 50, 30);
        return bridgeMesherLine(points);
    };
    const int64_t road = m.add(roads, line(0, 100));
    for (const bool laidOut : {false, true})
        m.add(bridges, line(40, 60), [&](CityObject& row) {
            row.set(L"HostRoadClass", fdo::Value(int(roads)));
            row.set(L"HostRoadID", fdo::Value(static_cast<long long>(road)));
            row.set(L"StartStation", fdo::Value(40.0));
            row.set(L"EndStation", fdo::Value(60.0));
            if (laidOut)
                row.set(L"RecordGuid", std::wstring(L"0b2f4a1e-7c3d-4e5f-8a9b-0c1d2e3f4a5b"));
        });
    ASSERT_GE(decks, 0);

    TileMeshGenerator generator(m.db.get());
    generator.setPartMesher(std::make_shared<BridgePartMesher>());
    double roadOver = 0, roadBefore = 0, roadAfter = 0;
    std::map<int64_t, int> bridgeTriangles;
    TileMeshModel::forEachMesh(m.db.get(), generator, [&](const auto&, const auto&, const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            const ObjectInfo object = mesh.triangleObject(t);
            const double x = (mesh.position(mesh.indices[3 * t]).x + mesh.position(mesh.indices[3 * t + 1]).x
                              + mesh.position(mesh.indices[3 * t + 2]).x)
                                 / 3.0
                             - TileMeshModel::X0;
            if (object.classID() == roads && x < 39)
                ++roadBefore;
            else if (object.classID() == roads && x > 61)
                ++roadAfter;
            else if (object.classID() == roads && x > 41 && x < 59)
                ++roadOver;
            else if (object.classID() == bridges)
                ++bridgeTriangles[object.featureID()];
        }
    });
    EXPECT_GT(roadBefore, 0);
    EXPECT_GT(roadAfter, 0);
    EXPECT_EQ(roadOver, 0) << "the road drawn over its bridge";
    EXPECT_GT(bridgeTriangles[1], 0) << "a bridge without parts keeps its line";
    EXPECT_EQ(bridgeTriangles[2], 0) << "a bridge laid out into parts is drawn by them";
}
