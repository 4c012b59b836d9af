// The coarser forms of a tile's meshes: closed objects as boxes turned with
// them (wound outwards) or left out when smaller than a cell, the ground
// merged per cell, other open meshes collapsed, each level's error covering
// how far its surface moved.

#include <Oriv_Visualization/MeshSimplifier.h>

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace kvon;

namespace {

// The corners of a rectangle turned `angle` about z, counter-clockwise
// seen from above.
std::vector<Vec3d> simplifierRing(const Vec3d& centre, double hu, double hv, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<Vec3d> corners;
    for (const auto& uv : {std::pair<double, double>{-hu, -hv}, {hu, -hv}, {hu, hv}, {-hu, hv}})
        corners.push_back(centre + Vec3d(uv.first * c - uv.second * s, uv.first * s + uv.second * c, 0.0));
    return corners;
}

// A box on that rectangle, its top a fan of four triangles and each wall in
// two strips: 4 + 4 * 4 = 20 triangles, wound outwards, no bottom.
void simplifierAddTurnedBox(SceneMesh& mesh, const ObjectInfo& object, const Vec3d& centre, double hu, double hv,
                            double height, double angle)
{
    const std::vector<Vec3d> ring = simplifierRing(centre, hu, hv, angle);
    std::vector<Vec3d> p;
    std::vector<uint32_t> t;
    const Vec3d up(0, 0, height);
    p.push_back(centre + up); // 0: the top's centre
    for (const Vec3d& r : ring)
        p.push_back(r + up); // 1..4
    for (uint32_t i = 0; i < 4; ++i)
        t.insert(t.end(), {0, 1 + i, 1 + (i + 1) % 4});
    for (size_t i = 0; i < 4; ++i) {
        const Vec3d a = ring[i], b = ring[(i + 1) % 4];
        const Vec3d mid = (a + b) * 0.5;
        for (const auto& [from, to] : {std::pair<Vec3d, Vec3d>{a, mid}, {mid, b}}) {
            const auto base = uint32_t(p.size());
            p.insert(p.end(), {from, to, to + up, from + up});
            t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    mesh.addFeature(object, p, t, Color(200, 100, 50));
}

// A square lattice of `n` x `n` cells of one unit, gently sloped, open;
// the cells from `holeFrom` to before `holeTo` along both axes left out.
std::shared_ptr<SceneMesh> simplifierLattice(int n, int holeFrom = 0, int holeTo = 0)
{
    auto mesh = std::make_shared<SceneMesh>();
    std::vector<Vec3d> p;
    std::vector<uint32_t> t;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            p.push_back(Vec3d(1000.0 + i, 2000.0 + j, 0.1 * i));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (i >= holeFrom && i < holeTo && j >= holeFrom && j < holeTo)
                continue;
            const auto a = uint32_t(j * (n + 1) + i), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            t.insert(t.end(), {a, b, d, a, d, c});
        }
    mesh->addFeature(ObjectInfo(102, 1), p, t, Color(80, 150, 70));
    return mesh;
}

// The distance of a point from a triangle.
double simplifierPointTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    const Vec3d ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return (p - a).length();
    const Vec3d bp = p - b;
    const double d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return (p - b).length();
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return (p - (a + ab * (d1 / (d1 - d3)))).length();
    const Vec3d cp = p - c;
    const double d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return (p - c).length();
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return (p - (a + ac * (d2 / (d2 - d6)))).length();
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).length();
    const double denom = 1.0 / (va + vb + vc);
    return (p - (a + ab * (vb * denom) + ac * (vc * denom))).length();
}

} // namespace

TEST(MeshSimplifier, ClosedObjectsBecomeTurnedBoxesOrGoWhenSmall)
{
    auto mesh = std::make_shared<SceneMesh>();
    const Vec3d centre(500.0, 300.0, 10.0);
    simplifierAddTurnedBox(*mesh, ObjectInfo(208, 1), centre, 8.0, 5.0, 12.0, 0.5);
    simplifierAddTurnedBox(*mesh, ObjectInfo(208, 2), Vec3d(530.0, 300.0, 10.0), 0.3, 0.3, 0.5, 0.0);
    mesh->closed = true;
    ASSERT_EQ(mesh->triangleCount(), 40u);

    const MeshDetailLevel level = MeshSimplifier::Simplify({mesh}, 2.0);
    ASSERT_EQ(level.meshes.size(), 1u);
    const SceneMesh& box = *level.meshes.front();
    EXPECT_TRUE(box.isValid());
    EXPECT_TRUE(box.closed);
    // The small one is left out; its size is the level's error. The large
    // one's box fits it exactly: turned with it, not around it.
    ASSERT_EQ(box.objects.size(), 1u);
    EXPECT_EQ(box.objects.front(), ObjectInfo(208, 1));
    EXPECT_EQ(box.triangleCount(), 12u);
    EXPECT_NEAR(level.error, std::sqrt(0.6 * 0.6 * 2 + 0.5 * 0.5), 1e-3);
    const BBox3d simplified = box.bounds();
    const BBox3d big = [&] {
        SceneMesh only;
        simplifierAddTurnedBox(only, ObjectInfo(208, 1), centre, 8.0, 5.0, 12.0, 0.5);
        return only.bounds();
    }();
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(simplified.min[a], big.min[a], 1e-3) << "axis " << a;
        EXPECT_NEAR(simplified.max[a], big.max[a], 1e-3) << "axis " << a;
    }
    // Its corners are the turned rectangle's, at the foot and the top.
    const std::vector<Vec3d> ring = simplifierRing(centre, 8.0, 5.0, 0.5);
    for (uint32_t v : box.indices) {
        const Vec3d p = box.position(v);
        double nearest = 1e9;
        for (const Vec3d& r : ring)
            for (const double z : {0.0, 12.0})
                nearest = std::min(nearest, (p - (r + Vec3d(0, 0, z))).length());
        EXPECT_LT(nearest, 1e-3) << p.x << ", " << p.y << ", " << p.z;
    }
    // Every face faces away from the box's centre.
    const Vec3d middle = (simplified.min + simplified.max) * 0.5;
    for (size_t t = 0; t < box.triangleCount(); ++t) {
        const Vec3d a = box.position(box.indices[3 * t]), b = box.position(box.indices[3 * t + 1]),
                    c = box.position(box.indices[3 * t + 2]);
        EXPECT_GT(dot(cross(b - a, c - a), (a + b + c) * (1.0 / 3.0) - middle), 0.0) << "triangle " << t;
    }
}

TEST(MeshSimplifier, GroundMeshesMergePerCellWithinTheirError)
{
    const auto lattice = simplifierLattice(32);
    struct Case {
        double cell;
        bool merges;
    };
    for (const Case c : {Case{0.5, false}, Case{4.0, true}, Case{16.0, true}}) {
        SCOPED_TRACE(c.cell);
        const MeshDetailLevel level = MeshSimplifier::Simplify({lattice}, c.cell, true);
        ASSERT_EQ(level.meshes.size(), 1u);
        const SceneMesh& coarse = *level.meshes.front();
        EXPECT_TRUE(coarse.isValid());
        if (!c.merges) {
            // Nothing merges: the full mesh itself, no copy to upload.
            EXPECT_EQ(level.meshes.front().get(), lattice.get());
            EXPECT_EQ(level.error, 0.0);
            continue;
        }
        EXPECT_LT(coarse.triangleCount() * 4, lattice->triangleCount());
        EXPECT_GT(level.error, 0.0);
        EXPECT_LE(level.error, c.cell * std::sqrt(3.0));
        // Still covers the lattice's plan, to within the error.
        const BBox3d full = lattice->bounds(), box = coarse.bounds();
        for (int a = 0; a < 2; ++a) {
            EXPECT_LE(box.min[a], full.min[a] + level.error);
            EXPECT_GE(box.max[a], full.max[a] - level.error);
        }
    }
}

TEST(MeshSimplifier, LevelsOnlyWhereTheySaveTriangles)
{
    // A big quad does not simplify: no levels.
    auto quad = std::make_shared<SceneMesh>();
    quad->addFeature(ObjectInfo(102, 1), {Vec3d(0, 0, 0), Vec3d(100, 0, 0), Vec3d(100, 100, 0), Vec3d(0, 100, 0)},
                     {0, 1, 2, 0, 2, 3}, Color(1, 2, 3));
    EXPECT_TRUE(MeshSimplifier::Levels({quad}).empty());
    EXPECT_TRUE(MeshSimplifier::Levels({}).empty());

    // A fine lattice: coarser levels with fewer triangles and larger errors.
    const std::vector<MeshDetailLevel> levels = MeshSimplifier::Levels({simplifierLattice(192)}, true);
    ASSERT_FALSE(levels.empty());
    size_t triangles = 192 * 192 * 2;
    double error = 0.0;
    for (const MeshDetailLevel& level : levels) {
        EXPECT_LT(level.triangles, triangles);
        EXPECT_GT(level.error, error);
        EXPECT_EQ(level.meshes.size(), level.bounds.size());
        triangles = level.triangles;
        error = level.error;
    }
}

// An open surface that is no ground (a road's ribbon, an area): each level
// is made from the one before, and its error still bounds how far every
// point of the full surface lies from it.
// An open lattice of 40 x 40 unit cells over a round hill on a slope.
static std::shared_ptr<SceneMesh> simplifierHill(const ObjectInfo& object, std::vector<Vec3d>& p)
{
    const int n = 40;
    auto hill = std::make_shared<SceneMesh>();
    std::vector<uint32_t> t;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = i - n / 2.0, y = j - n / 2.0;
            p.push_back(Vec3d(500.0 + i, 700.0 + j, 6.0 * std::exp(-(x * x + y * y) / 60.0) + 0.05 * i));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const auto a = uint32_t(j * (n + 1) + i), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            t.insert(t.end(), {a, b, d, a, d, c});
        }
    hill->addFeature(object, p, t, Color(70, 72, 80));
    return hill;
}

TEST(MeshSimplifier, OpenLevelsBoundTheirDistanceFromTheFullSurface)
{
    std::vector<Vec3d> p;
    const auto hill = simplifierHill(ObjectInfo(104, 1), p);
    const std::vector<MeshDetailLevel> levels = MeshSimplifier::Levels({hill});
    ASSERT_GE(levels.size(), 2u);
    size_t triangles = hill->triangleCount();
    double error = 0.0;
    for (size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE(k);
        const MeshDetailLevel& level = levels[k];
        EXPECT_LT(level.triangles, triangles);
        EXPECT_GE(level.error, error);
        triangles = level.triangles;
        error = level.error;
        double worst = 0.0;
        for (const Vec3d& q : p) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& mesh : level.meshes)
                for (size_t i = 0; i < mesh->triangleCount(); ++i) {
                    const auto at = [&](size_t c) {
                        const Vec3f& v = mesh->positions[mesh->indices[3 * i + c]];
                        return mesh->origin + Vec3d(v.x, v.y, v.z);
                    };
                    nearest = std::min(nearest, simplifierPointTriangle(q, at(0), at(1), at(2)));
                }
            worst = std::max(worst, nearest);
        }
        EXPECT_LE(worst, level.error + 1e-3);
    }
}

TEST(MeshSimplifier, AThinOpenSlabMergesIntoOneSurface)
{
    // A swept slab 0.2 thick (its top, its bottom, two sides), 1 unit a
    // piece: at cells of 2 its top and bottom merge, and each merged
    // triangle is kept once.
    auto slab = std::make_shared<SceneMesh>();
    std::vector<Vec3d> p;
    std::vector<uint32_t> t;
    const int pieces = 20;
    for (int i = 0; i <= pieces; ++i)
        for (const Vec3d& c : {Vec3d(i, 0.1, 0.1), Vec3d(i, 3.9, 0.1), Vec3d(i, 3.9, 0.3), Vec3d(i, 0.1, 0.3)})
            p.push_back(c);
    for (uint32_t i = 0; i < uint32_t(pieces); ++i)
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t a = 4 * i + k, b = 4 * i + (k + 1) % 4, c = a + 4, d = b + 4;
            t.insert(t.end(), {a, b, d, a, d, c});
        }
    slab->addFeature(ObjectInfo(104, 1), p, t, Color(70, 72, 80));
    const MeshDetailLevel level = MeshSimplifier::Simplify({slab}, 2.0);
    ASSERT_EQ(level.meshes.size(), 1u);
    const SceneMesh& coarse = *level.meshes.front();
    std::set<std::array<uint32_t, 3>> corners;
    for (size_t i = 0; i < coarse.triangleCount(); ++i) {
        std::array<uint32_t, 3> k{coarse.indices[3 * i], coarse.indices[3 * i + 1], coarse.indices[3 * i + 2]};
        std::sort(k.begin(), k.end());
        EXPECT_TRUE(corners.insert(k).second) << "triangle " << i << " repeats one kept before";
    }
    EXPECT_GT(coarse.triangleCount(), 0u);
    EXPECT_LE(coarse.triangleCount(), size_t(2 * pieces)); // at most the top's
    EXPECT_LE(level.error, 2.0 * std::sqrt(3.0));
}

TEST(MeshSimplifier, ARibbonCutAlongAPlaneCollapsesToItsEnds)
{
    // A ribbon 14 wide on a plane, cut across every 2 units as a draped
    // road is, each piece's triangles with their own corners; then bent
    // up by 3 in its middle. On the plane it is two triangles, nothing
    // moved; bent, the cuts near the bend stay and the error covers it.
    for (const double bend : {0.0, 3.0}) {
        SCOPED_TRACE(bend);
        auto ribbon = std::make_shared<SceneMesh>();
        std::vector<Vec3d> p;
        std::vector<uint32_t> t;
        const int pieces = 30;
        const auto at = [&](int i, double x) {
            const double y = 2.0 * i, z = 0.063 * y + (i == pieces / 2 ? bend : 0.0);
            return Vec3d(100.0 + x, -120.0 + y, z);
        };
        for (int i = 0; i < pieces; ++i) {
            const auto base = uint32_t(p.size());
            p.insert(p.end(), {at(i, 0.0), at(i, 14.0), at(i + 1, 14.0), at(i, 0.0), at(i + 1, 14.0), at(i + 1, 0.0)});
            t.insert(t.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
        }
        ribbon->addFeature(ObjectInfo(104, 1), p, t, Color(70, 72, 80));
        const MeshDetailLevel level = MeshSimplifier::Simplify({ribbon}, 1.0);
        ASSERT_EQ(level.meshes.size(), 1u);
        const SceneMesh& coarse = *level.meshes.front();
        EXPECT_TRUE(coarse.isValid());
        if (bend == 0.0) {
            EXPECT_EQ(coarse.triangleCount(), 2u);
            EXPECT_LT(level.error, 1e-3);
        } else {
            EXPECT_GT(coarse.triangleCount(), 2u);
            EXPECT_LT(coarse.triangleCount(), 12u);
            EXPECT_LE(level.error, 1.0 + 1e-9);
        }
        // Still the ribbon's outline.
        const BBox3d full = ribbon->bounds(), box = coarse.bounds();
        for (int a = 0; a < 2; ++a) {
            EXPECT_NEAR(box.min[a], full.min[a], 1e-3);
            EXPECT_NEAR(box.max[a], full.max[a], 1e-3);
        }
    }
}

TEST(MeshSimplifier, ColoursSideBySideStayJoinedWhenAThinOneGoes)
{
    // A road's parts side by side along x: 5 wide, a 0.1 wide marking, 5
    // wide, each its own colour and corners, cut every 2 along y. At a limit
    // of 1 the marking may go, but the parts either side must still meet:
    // no ground shows between them.
    auto road = std::make_shared<SceneMesh>();
    const double edges[] = {0.0, 5.0, 5.1, 10.1};
    const Color colours[] = {Color(70, 72, 80), Color(240, 240, 240), Color(90, 90, 95)};
    for (int part = 0; part < 3; ++part) {
        std::vector<Vec3d> p;
        std::vector<uint32_t> t;
        for (int i = 0; i <= 20; ++i)
            for (const double x : {edges[part], edges[part + 1]})
                p.push_back(Vec3d(x, 2.0 * i, 0.01 * i));
        for (uint32_t i = 0; i < 20; ++i) {
            const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
            t.insert(t.end(), {a, b, d, a, d, c});
        }
        road->addFeature(ObjectInfo(104, 1), p, t, colours[part]);
    }
    const MeshDetailLevel level = MeshSimplifier::Simplify({road}, 1.0);
    ASSERT_EQ(level.meshes.size(), 1u);
    const SceneMesh& coarse = *level.meshes.front();
    EXPECT_LT(coarse.triangleCount(), road->triangleCount() / 4);
    const auto covered = [&](double x, double y) {
        for (size_t i = 0; i < coarse.triangleCount(); ++i) {
            const Vec3d a = coarse.position(coarse.indices[3 * i]), b = coarse.position(coarse.indices[3 * i + 1]),
                        c = coarse.position(coarse.indices[3 * i + 2]);
            const auto side = [&](const Vec3d& u, const Vec3d& v) {
                return (v.x - u.x) * (y - u.y) - (v.y - u.y) * (x - u.x);
            };
            const double s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
            if ((s1 >= -1e-9 && s2 >= -1e-9 && s3 >= -1e-9) || (s1 <= 1e-9 && s2 <= 1e-9 && s3 <= 1e-9))
                return true;
        }
        return false;
    };
    for (const double y : {1.0, 13.0, 27.0})
        for (double x = 0.01; x < 10.1; x += 0.02)
            EXPECT_TRUE(covered(x, y)) << "a gap at " << x << ", " << y;
}

TEST(MeshSimplifier, UnderlaysKeepTheirFullSurfaceAtEveryLevel)
{
    // A watershed draped over a hill beside a road on it: the road's levels
    // may move its surface within their error, but the watershed lies one
    // depth offset over the land uses under it at every distance, so each
    // level draws it as it is, rank and all.
    std::vector<Vec3d> p, q;
    auto shed = simplifierHill(ObjectInfo(220, 1), p);
    shed->underlay = true;
    shed->underlayRank = 2;
    const auto road = simplifierHill(ObjectInfo(104, 1), q);
    const std::vector<MeshDetailLevel> levels = MeshSimplifier::Levels({shed, road});
    ASSERT_FALSE(levels.empty()) << "the road's coarser forms save triangles";
    for (size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE(k);
        const auto kept = std::find_if(levels[k].meshes.begin(), levels[k].meshes.end(),
                                       [](const auto& mesh) { return mesh->underlay; });
        ASSERT_NE(kept, levels[k].meshes.end());
        const SceneMesh& under = **kept;
        EXPECT_EQ(under.underlayRank, 2);
        ASSERT_EQ(under.triangleCount(), shed->triangleCount());
        for (size_t v = 0; v < under.positions.size(); ++v)
            EXPECT_LT((under.position(uint32_t(v)) - shed->position(uint32_t(v))).length(), 1e-6);
    }
}

TEST(MeshSimplifier, AMeshKeptWholeIsTheSameAtEveryLevel)
{
    // A model file shown by Direct Display beside a road on a hill: the
    // road coarsens, the model's mesh is drawn as it is.
    std::vector<Vec3d> p, q;
    auto model = simplifierHill(ObjectInfo(300, 1), p);
    model->whole = true;
    const auto road = simplifierHill(ObjectInfo(104, 1), q);
    const std::vector<MeshDetailLevel> levels = MeshSimplifier::Levels({model, road});
    ASSERT_FALSE(levels.empty());
    for (const MeshDetailLevel& level : levels)
        EXPECT_NE(std::find(level.meshes.begin(), level.meshes.end(), model), level.meshes.end());
    EXPECT_TRUE(MeshSimplifier::Levels({model}).empty()) << "nothing of it to save";
}

TEST(MeshSimplifier, AHoleInAPlaneStaysOpenAtEveryCell)
{
    // A lattice of 8 x 8 cells on one plane with its middle 2 x 2 cut out:
    // whatever the cell, no edge of the hole's rim collapses across it (its
    // ends share a neighbour that no triangle on the edge has), so no
    // triangle covers the hole's centre.
    const std::shared_ptr<SceneMesh> mesh = simplifierLattice(8, 3, 5);
    const Vec3d centre(1004.0, 2004.0, 0.0);
    for (const double cell : {0.5, 1.0, 2.0, 4.0, 20.0}) {
        const MeshDetailLevel level = MeshSimplifier::Simplify({mesh}, cell);
        for (const auto& coarse : level.meshes)
            for (size_t i = 0; i < coarse->triangleCount(); ++i) {
                Vec3d k[3];
                for (int c = 0; c < 3; ++c)
                    k[c] = coarse->origin + Vec3d(coarse->positions[coarse->indices[3 * i + size_t(c)]]);
                const auto side = [&](const Vec3d& a, const Vec3d& b) {
                    return (b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x);
                };
                const double s0 = side(k[0], k[1]), s1 = side(k[1], k[2]), s2 = side(k[2], k[0]);
                EXPECT_FALSE((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0))
                    << "cell " << cell << ": triangle " << i << " covers the hole";
            }
    }
}

namespace {

// `n` x `n` point markers one unit apart, laid out as the point-cloud mesher
// lays them: a flat square and two upright ones of radius 0.2 each.
std::shared_ptr<SceneMesh> simplifierMarkers(int n, double thinning)
{
    auto mesh = std::make_shared<SceneMesh>();
    mesh->markerThinning = thinning;
    const double r = 0.2;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const Vec3d c(1000.0 + i, 2000.0 + j, 5.0);
            const std::vector<Vec3d> corners = {
                c + Vec3d(-r, -r, 0), c + Vec3d(r, -r, 0), c + Vec3d(r, r, 0),  c + Vec3d(-r, r, 0),
                c + Vec3d(-r, 0, -r), c + Vec3d(r, 0, -r), c + Vec3d(r, 0, r),  c + Vec3d(-r, 0, r),
                c + Vec3d(0, -r, -r), c + Vec3d(0, r, -r), c + Vec3d(0, r, r),  c + Vec3d(0, -r, r),
            };
            std::vector<uint32_t> indices;
            for (uint32_t q = 0; q < 3; ++q)
                indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
            mesh->addFeature(ObjectInfo(7, 1), corners, indices, Color(10, 200, 10));
        }
    return mesh;
}

} // namespace

// Far clouds thin out: one whole marker per cell of the thinning times the
// level's cell, again at the next level; a mesh that is not markers alone
// stays as it is.
TEST(MeshSimplifier, PointMarkersThinOutPerCellAndStayWhole)
{
    const struct {
        const char* label;
        int n;
        double thinning;
        double cell;
        size_t markers;
    } cases[] = {
        {"cells of two units", 20, 2.0, 1.0, 100},
        {"cells of four units", 20, 2.0, 2.0, 25},
        {"cells smaller than the spacing keep all", 20, 0.5, 0.5, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const MeshDetailLevel level = MeshSimplifier::Simplify({simplifierMarkers(c.n, c.thinning)}, c.cell);
        ASSERT_EQ(level.meshes.size(), 1u);
        const SceneMesh& thin = *level.meshes.front();
        EXPECT_EQ(thin.positions.size(), c.markers * SceneMesh::MarkerPositions);
        EXPECT_EQ(thin.triangleCount(), c.markers * SceneMesh::MarkerTriangles);
        EXPECT_TRUE(thin.isValid());
        EXPECT_EQ(thin.markerThinning, c.thinning) << "the next level thins it again";
        if (c.markers < size_t(c.n * c.n)) {
            EXPECT_GE(level.error, c.cell * c.thinning * std::sqrt(3.0) - 1e-9);
        }
        // Every kept marker is its 0.4-unit square, unmoved.
        for (size_t m = 0; m < c.markers; ++m) {
            const Vec3d a = thin.position(uint32_t(m * SceneMesh::MarkerPositions));
            const Vec3d b = thin.position(uint32_t(m * SceneMesh::MarkerPositions + 2));
            EXPECT_NEAR((b - a).length(), 0.4 * std::sqrt(2.0), 1e-4);
            EXPECT_NEAR(std::remainder(a.x + 0.2, 1.0), 0.0, 1e-3);
        }
    }
    // Levels from one another: each coarser one has fewer points.
    const std::vector<MeshDetailLevel> levels = MeshSimplifier::Levels({simplifierMarkers(40, 4.0)});
    ASSERT_GE(levels.size(), 2u);
    EXPECT_LT(levels[1].triangles, levels[0].triangles);
    EXPECT_GT(levels[1].error, levels[0].error);

    const auto lattice = simplifierLattice(8);
    lattice->markerThinning = 2.0;
    const MeshDetailLevel same = MeshSimplifier::Simplify({lattice}, 1.0);
    ASSERT_EQ(same.meshes.size(), 1u);
    EXPECT_EQ(same.meshes.front(), lattice);
}
