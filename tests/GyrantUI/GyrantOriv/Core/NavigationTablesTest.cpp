// The constant tables of the navigation UI: resource names by id, and the
// built-in sphere and rings meshes (closed, wound outwards, in place).

#include <GyrantUI/GyrantOriv/Core/NavigationMeshes.h>
#include <GyrantUI/GyrantOriv/Core/ResourceNames.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

using namespace Gyrant;

namespace {

using TablePoint = std::array<double, 3>;

// The coordinates are widened to double without rounding, so a test may compare the result exactly
// with a float literal such as 0.4f.
TablePoint tableVertex(const NavigationMesh& mesh, uint32_t i)
{
    return {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z};
}

double tableLength(const TablePoint& p)
{
    return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
}

// Every triangle's normal (b - a) x (c - a) points away from `inside` of
// its centroid, no triangle is degenerate, every edge has two triangles.
void expectClosedAndOutward(const NavigationMesh& mesh, const std::function<TablePoint(const TablePoint&)>& inside,
                            const char* what)
{
    // Edges are keyed by vertex index and not by position. Two vertices at the same place with
    // different indices would therefore leave a seam that counts as open.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    int inward = 0, degenerate = 0;
    // Writing the bound as t + 2 < size keeps the unsigned arithmetic from wrapping on an empty
    // mesh. An empty mesh would pass all three checks below, so the callers assert the index count
    // first.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        const TablePoint a = tableVertex(mesh, ia), b = tableVertex(mesh, ib), c = tableVertex(mesh, ic);
        const TablePoint u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The length of this cross product is twice the triangle's area, so the limit of 1e-12
        // below is on the doubled area.
        const TablePoint n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        if (tableLength(n) < 1e-12)
            ++degenerate;
        const TablePoint centroid{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        const TablePoint core = inside(centroid);
        // This is the dot product of the normal with the direction from the core point to the
        // centroid. It is positive when the triangle is wound outwards.
        const double outward =
            n[0] * (centroid[0] - core[0]) + n[1] * (centroid[1] - core[1]) + n[2] * (centroid[2] - core[2]);
        // The negated comparison also counts zero and NaN as inward. A triangle with no area can
        // thus show up in both counters.
        if (!(outward > 0))
            ++inward;
        // Sorting the two indices makes 3-7 and 7-3 the same key, so both neighbours of an edge
        // add to one count. Winding is left to the outward test.
        for (auto e : {std::make_pair(ia, ib), std::make_pair(ib, ic), std::make_pair(ic, ia)})
            ++edges[std::minmax(e.first, e.second)];
    }
    EXPECT_EQ(inward, 0) << what;
    EXPECT_EQ(degenerate, 0) << what;
    // A count of 1 is an edge at a hole, and 3 or more means that extra triangles share the edge.
    // Both make the mesh not closed.
    int open = 0;
    for (const auto& e : edges)
        open += e.second != 2;
    EXPECT_EQ(open, 0) << what;
}

} // namespace

// Each table is probed at its first and last id and just outside: 0 to 191 for textures, 0 to 24
// for cursors and 0 to 107 for strings. An id out of range yields a null pointer.
TEST(ResourceNames, LookupsByIdAndTheirRanges)
{
    EXPECT_STREQ(GetTextureName(0), "Nadrixfacemap");
    EXPECT_STREQ(GetTextureName(7), "Nadrixhome@");
    EXPECT_STREQ(GetTextureName(100), "Tillorarewind");
    EXPECT_STREQ(GetTextureName(191), "NavBarWalk");
    EXPECT_EQ(GetTextureName(192), nullptr);
    EXPECT_EQ(GetTextureName(-1), nullptr);

    EXPECT_STREQ(GetCursorName(0), "TilloraBlank");
    EXPECT_STREQ(GetCursorName(24), "NadrixPointer");
    EXPECT_EQ(GetCursorName(25), nullptr);
    const struct {
        int cursor, x, y;
    } hotSpots[] = {{1, 15, 15}, {2, 14, 11}, {4, 15, 21}, {5, 6, 4}, {24, 6, 4}};
    for (const auto& h : hotSpots) {
        // A hot spot comes back as a pointer to two integers, x and then y, so the null check has
        // to stop the test before they are read.
        const int32_t* spot = GetCursorHotSpot(h.cursor);
        ASSERT_NE(spot, nullptr) << h.cursor;
        EXPECT_EQ(spot[0], h.x) << h.cursor;
        EXPECT_EQ(spot[1], h.y) << h.cursor;
    }
    EXPECT_EQ(GetCursorHotSpot(25), nullptr);
    EXPECT_EQ(GetCursorHotSpot(-3), nullptr);

    EXPECT_STREQ(GetStringKey(0), "ID_STR_TILLORA_TIP_FULL_CENTER");
    EXPECT_STREQ(GetStringKey(42), "ID_STR_TILLORA_LBL_BALL_PIVOT");
    EXPECT_STREQ(GetStringKey(107), "ID_STR_3DCONNEXION_HUD_FLY_WARN");
    EXPECT_EQ(GetStringKey(108), nullptr);
    EXPECT_EQ(GetStringKey(-1), nullptr);
    for (int i = 0; i <= 191; ++i)
        ASSERT_NE(GetTextureName(i), nullptr) << i;
    for (int i = 0; i <= 107; ++i)
        ASSERT_EQ(std::strncmp(GetStringKey(i), "ID_STR_", 7), 0) << i;
}

TEST(NavigationMeshes, SphereRowsPolesAndRadius)
{
    // The 182 vertices are two poles and nine rows of 20. The 1080 indices are 360 triangles: 20
    // round each pole and 40 in each of the eight bands between rows, 20 + 8 * 40 + 20.
    const NavigationMesh& sphere = SphereMesh();
    ASSERT_EQ(sphere.vertices.size(), 182u);
    ASSERT_EQ(sphere.indices.size(), 1080u);
    for (uint32_t i : sphere.indices)
        ASSERT_LT(i, 182u);
    // This equality is exact, and it needs the float 0.4f because the double 0.4 is a different
    // number.
    EXPECT_EQ(tableVertex(sphere, 0), (TablePoint{0, 0.4f, 0}));
    EXPECT_EQ(tableVertex(sphere, 181), (TablePoint{0, -0.4f, 0}));
    // Rows and columns are both 18 degrees apart. Row one has y = 0.4 * cos 18 = 0.380423 and
    // radius 0.4 * sin 18 = 0.123607. Index 81 starts the fifth row, the equator, and 91 lies half
    // a turn further on.
    const struct {
        uint32_t index;
        TablePoint at;
    } rows[] = {{1, {0, 0.380423, -0.123607}}, {2, {-0.038197, 0.380423, -0.117557}},
                {81, {0, 0, -0.4}},           {91, {0, 0, 0.4}}};
    for (const auto& r : rows)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(tableVertex(sphere, r.index)[c], r.at[c], 1e-6) << r.index;
    for (uint32_t i = 0; i < 182; ++i)
        EXPECT_NEAR(tableLength(tableVertex(sphere, i)), 0.4, 5e-7) << i;
    const auto triangle = [&](size_t t) {
        return std::array<uint32_t, 3>{sphere.indices[3 * t], sphere.indices[3 * t + 1], sphere.indices[3 * t + 2]};
    };
    EXPECT_EQ(triangle(0), (std::array<uint32_t, 3>{0, 1, 2}));
    // The last triangle of the top fan wraps from vertex 20 back to vertex 1. Triangle 359 closes
    // the bottom fan in the same way, from 180 to 161.
    EXPECT_EQ(triangle(19), (std::array<uint32_t, 3>{0, 20, 1}));
    EXPECT_EQ(triangle(20), (std::array<uint32_t, 3>{1, 21, 22}));
    EXPECT_EQ(triangle(359), (std::array<uint32_t, 3>{181, 161, 180}));
    expectClosedAndOutward(sphere, [](const TablePoint&) { return TablePoint{0, 0, 0}; }, "sphere");
}

TEST(NavigationMeshes, RingsAroundEachAxis)
{
    // Each ring has 448 vertices, 28 sections of 16 points, and 896 triangles, which is 2688
    // indices. Three rings give 1344 and 8064.
    const NavigationMesh& rings = RingsMesh();
    ASSERT_EQ(rings.vertices.size(), 1344u);
    ASSERT_EQ(rings.indices.size(), 8064u);
    for (uint32_t i : rings.indices)
        ASSERT_LT(i, 1344u);
    // Within a section, points 0, 4 and 8 are the inner side, the flat side and the outer side of
    // the tube. Index 16 begins the next section, and 448 and 896 begin the second and third
    // rings.
    const struct {
        uint32_t index;
        TablePoint at;
    } rows[] = {{0, {0, 0, 0.359735}},        {4, {-0.04, 0, 0.4}},   {8, {0, 0, 0.440265}},
                {16, {0, 0.082445, 0.350229}}, {448, {0, 0, 0.359735}}, {452, {0, 0.04, 0.4}},
                {896, {0, 0.359735, 0}},       {900, {0, 0.4, -0.04}}};
    for (const auto& r : rows)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(tableVertex(rings, r.index)[c], r.at[c], 0.00011) << r.index;
    for (uint32_t i = 0; i < 1344; ++i) {
        const TablePoint p = tableVertex(rings, i);
        // The division i / 448 gives the ring number, which is also the coordinate of the ring's
        // own axis: 0 for x, 1 for y, 2 for z.
        EXPECT_LE(std::abs(p[i / 448]), 0.04 + 1e-6) << "flat along its own axis: " << i;
        EXPECT_GE(tableLength(p), 0.3596) << i;
        EXPECT_LE(tableLength(p), 0.4404) << i;
    }
    const std::array<uint32_t, 3> first{rings.indices[0], rings.indices[1], rings.indices[2]};
    EXPECT_EQ(first, (std::array<uint32_t, 3>{0, 1, 17}));
    // Triangle 864 = 27 * 32 is the first of the last section. Its third vertex is 1 and not 449,
    // so the ring closes on its own first section and does not run into the next ring.
    const std::array<uint32_t, 3> t864{rings.indices[3 * 864], rings.indices[3 * 864 + 1], rings.indices[3 * 864 + 2]};
    EXPECT_EQ(t864, (std::array<uint32_t, 3>{432, 433, 1}));
    // The second ring repeats the first one's pattern with 448 added: 0, 1, 17 becomes 448, 449,
    // 465.
    const std::array<uint32_t, 3> t896{rings.indices[3 * 896], rings.indices[3 * 896 + 1], rings.indices[3 * 896 + 2]};
    EXPECT_EQ(t896, (std::array<uint32_t, 3>{448, 449, 465}));

    // Each ring on its own: outward from the tube's centre line.
    for (int ring = 0; ring < 3; ++ring) {
        // The indices count from the start of the whole mesh, so the single ring keeps all the
        // vertices and takes only its own slice of indices.
        NavigationMesh one;
        one.vertices = rings.vertices;
        one.indices.assign(rings.indices.begin() + 2688 * ring, rings.indices.begin() + 2688 * (ring + 1));
        expectClosedAndOutward(
            one,
            [ring](const TablePoint& p) {
                TablePoint inPlane = p;
                inPlane[size_t(ring)] = 0; // the nearest point of the ring's circle
                // The origin would not do as the inside point, because the tube's inner wall faces
                // it. A centroid at (0.03, 0, 0.42) on ring 0 gives the core (0, 0, 0.4) and so
                // the outward direction (0.03, 0, 0.02).
                const double l = tableLength(inPlane);
                return TablePoint{inPlane[0] * 0.4 / l, inPlane[1] * 0.4 / l, inPlane[2] * 0.4 / l};
            },
            ring == 0 ? "ring about x" : ring == 1 ? "ring about y" : "ring about z");
    }
}
