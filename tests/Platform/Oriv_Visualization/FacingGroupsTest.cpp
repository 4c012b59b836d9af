// A mesh's triangles grouped by facing, and within a group by place: a
// group said to face away from an eye holds only triangles whose backs that
// eye sees, the order keeps every triangle once and the mesh's order within
// a part, each part's box holds its triangles, and a far camera above
// leaves out the walls behind the buildings and their floors.

#include <Oriv_Visualization/FacingGroups.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace kvon;

namespace {

// A box turned `angle` about z, `side` wide and `height` high from `at`,
// every face wound outwards.
void facingTestBox(SceneMesh& mesh, int64_t feature, const Vec3d& at, double side, double height, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<Vec3d> corners;
    for (int k = 0; k < 8; ++k) {
        const double u = (k & 1) ? side : 0.0, v = (k & 2) ? side : 0.0;
        corners.push_back(at + Vec3d(u * c - v * s, u * s + v * c, (k & 4) ? height : 0.0));
    }
    const std::vector<uint32_t> faces{0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    mesh.addFeature(ObjectInfo(208, feature), corners, faces, Color(200, 120, 60));
}

// A town of boxes at every angle, a pitched roof and a degenerate triangle.
SceneMesh facingTestTown()
{
    SceneMesh mesh;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(0.0, 200.0), turn(0.0, 6.283), size(4.0, 20.0);
    for (int i = 0; i < 60; ++i)
        facingTestBox(mesh, i + 1, Vec3d(place(random), place(random), 0.0), size(random), size(random), turn(random));
    mesh.addFeature(ObjectInfo(208, 100), {Vec3d(0, 0, 10), Vec3d(10, 0, 10), Vec3d(5, 4, 14), Vec3d(0, 8, 10)},
                    {0, 1, 2, 2, 3, 0}, Color(150, 60, 40));
    mesh.addFeature(ObjectInfo(208, 101), {Vec3d(1, 1, 1), Vec3d(2, 2, 2), Vec3d(3, 3, 3)}, {0, 1, 2},
                    Color(150, 60, 40));
    mesh.closed = true;
    return mesh;
}

// Whether the eye sees the triangle's back from every corner of it.
bool facingTestBackSeen(const SceneMesh& mesh, uint32_t t, const Vec3d& eye)
{
    const Vec3d a(mesh.positions[mesh.indices[3 * t]]), b(mesh.positions[mesh.indices[3 * t + 1]]),
        c(mesh.positions[mesh.indices[3 * t + 2]]);
    const Vec3d n = cross(b - a, c - a);
    return n.length() > 0.0 && dot(n, eye - a) < 0.0 && dot(n, eye - b) < 0.0 && dot(n, eye - c) < 0.0;
}

} // namespace

TEST(FacingGroups, AGroupFacesAwayOnlyWhereEveryTriangleOfItDoes)
{
    const SceneMesh town = facingTestTown();
    std::vector<uint32_t> order;
    const std::vector<FacingGroup> groups = FacingGroups::Sort(town, order);

    // Every triangle once, each group a run of the order in the mesh's own order.
    ASSERT_EQ(order.size(), town.triangleCount());
    std::vector<int> seen(town.triangleCount(), 0);
    for (uint32_t t : order)
        ++seen[t];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), long(town.triangleCount()));
    uint32_t next = 0;
    size_t parts = 0;
    for (const FacingGroup& g : groups) {
        EXPECT_EQ(g.first, next);
        ASSERT_FALSE(g.parts.empty());
        for (const FacingGroupPart& p : g.parts) {
            EXPECT_EQ(p.first, next);
            next += p.count;
            for (uint32_t i = p.first; i < p.first + p.count; ++i) {
                if (i > p.first) {
                    EXPECT_LT(order[i - 1], order[i]);
                }
                for (int k = 0; k < 3; ++k)
                    EXPECT_TRUE(p.box.contains(Vec3d(town.positions[town.indices[3 * order[i] + k]])));
            }
        }
        EXPECT_EQ(next, g.first + g.count);
        parts += g.parts.size();
    }
    EXPECT_EQ(next, town.triangleCount());
    // 720 triangles over 200 m: the groups go in parts by place.
    EXPECT_GT(parts, groups.size());

    // From afar most back faces go in whole groups: the floors and the
    // walls turned away (a box shows at most half its faces); looking
    // straight down the walls are edge-on, some seen from behind, some not.
    struct Case {
        const char* name;
        Vec3d eye;
        double share; // of the back faces at least left out
    };
    const Case cases[] = {
        {"far, 35 degrees above", Vec3d(100, 100, 0) + Vec3d(0.57, 0.57, 0.57) * 4000.0, 0.6},
        {"far, low from the west", Vec3d(-3000, 100, 40), 0.5},
        {"straight down from high up", Vec3d(100, 100, 5000), 0.3},
        {"from below the ground", Vec3d(100, 100, -2000), 0.3},
        {"inside the town", Vec3d(100, 100, 5), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t away = 0, backs = 0;
        for (uint32_t t = 0; t < town.triangleCount(); ++t)
            backs += facingTestBackSeen(town, t, c.eye);
        for (const FacingGroup& g : groups) {
            if (!FacingGroups::FacesAway(g, c.eye))
                continue;
            away += g.count;
            for (uint32_t i = g.first; i < g.first + g.count; ++i)
                ASSERT_TRUE(facingTestBackSeen(town, order[i], c.eye)) << "triangle " << order[i];
        }
        EXPECT_GE(double(away), c.share * double(backs)) << away << " of " << backs << " back faces left out";
    }
}

TEST(FacingGroups, AnOpenMeshIsOneGroupThatNeverFacesAwayInPartsByPlace)
{
    // The town's triangles as an open mesh, whose back faces show: one
    // group, never left out, in parts that split the town between them.
    SceneMesh open = facingTestTown();
    open.closed = false;
    std::vector<uint32_t> order;
    const std::vector<FacingGroup> groups = FacingGroups::Sort(open, order);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, open.triangleCount());
    EXPECT_GT(groups[0].parts.size(), 1u);
    for (const Vec3d& eye : {Vec3d(100, 100, 5000), Vec3d(100, 100, -5000), Vec3d(-5000, 100, 10)})
        EXPECT_FALSE(FacingGroups::FacesAway(groups[0], eye));
    double largest = 0.0;
    for (const FacingGroupPart& p : groups[0].parts)
        largest = std::max(largest, std::max(p.box.max.x - p.box.min.x, p.box.max.y - p.box.min.y));
    EXPECT_LT(largest, 150.0); // each part a cell of the town, and what reaches out of it
}

TEST(FacingGroups, NeitherANormalLessTriangleNorAnEyeInsideTheBoxFacesAway)
{
    SceneMesh flat;
    flat.addFeature(ObjectInfo(208, 1), {Vec3d(0, 0, 0), Vec3d(1, 1, 0), Vec3d(2, 2, 0)}, {0, 1, 2}, Color(1, 2, 3));
    facingTestBox(flat, 2, Vec3d(0, 0, 0), 10.0, 10.0, 0.3);
    flat.closed = true;
    std::vector<uint32_t> order;
    const std::vector<FacingGroup> groups = FacingGroups::Sort(flat, order);
    for (const FacingGroup& g : groups) {
        const bool degenerate = g.count == 1 && order[g.first] == 0;
        for (const Vec3d& eye : {Vec3d(5, 5, -1e6), Vec3d(5, 5, 1e6), Vec3d(1e6, 0, 5), Vec3d(-1e6, 0, 5)}) {
            if (degenerate) {
                EXPECT_FALSE(FacingGroups::FacesAway(g, eye));
            }
        }
        // Within reach of its own box no group can tell.
        const Vec3d centre = (g.box.min + g.box.max) * 0.5;
        EXPECT_FALSE(FacingGroups::FacesAway(g, centre));
    }
}
