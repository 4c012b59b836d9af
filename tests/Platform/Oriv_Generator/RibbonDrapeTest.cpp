// Where a draped ribbon is cut across: flat quads over folds that bend the
// ground less than the tolerance, every fold cut where they bend it more,
// and a quad's reported distance from the ground covering every point of it.

#include <Oriv_Generator/RibbonDrape.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

using namespace kvon;

namespace {

// A lattice mesh of 5 m cells at the origin over `f`, each cell cut along
// its diagonal from the lower-left corner.
RibbonDrape::Height ribbonLattice(std::function<double(double, double)> f)
{
    return [f](double x, double y) {
        const double step = 5.0, i = std::floor(x / step), j = std::floor(y / step);
        const double u = x / step - i, v = y / step - j, x0 = i * step, y0 = j * step;
        const double za = f(x0, y0), zc = f(x0 + step, y0 + step);
        if (u >= v)
            return za + u * (f(x0 + step, y0) - za) + v * (zc - f(x0 + step, y0));
        return za + v * (f(x0, y0 + step) - za) + u * (zc - f(x0, y0 + step));
    };
}

struct RibbonCase {
    const char* name;
    std::function<double(double, double)> ground;
    Vec2d a, b;
    double half, tolerance;
    enum { OneFlat, FewCuts, OneExact } expect;
};

} // namespace

TEST(RibbonDrape, FlatPiecesStayWithinTheToleranceOfTheGroundAndCoverTheRibbon)
{
    const auto dome = [](double x, double y) { return 20.0 - ((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 100.0; };
    const auto hill = [](double x, double y) { return 5.0 - ((x - 50) * (x - 50) + (y - 50) * (y - 50)) / 1000.0; };
    const auto plane = [](double x, double y) { return 3.0 + 0.2 * x - 0.1 * y; };
    const RibbonCase cases[] = {
        {"hill, 2 cm", hill, {3, 11}, {97, 80}, 1.0, 0.02, RibbonCase::FewCuts},
        {"dome, 50 cm", dome, {3, 11}, {97, 80}, 1.5, 0.5, RibbonCase::FewCuts},
        // The mesh's ridge along the nodes' row under the ribbon's middle
        // bends it by 5 cm across: cut along every fold, in one run.
        {"dome along a row of nodes", dome, {0, 50}, {100, 50}, 1.0, 0.02, RibbonCase::OneExact},
        {"plane", plane, {3, 11}, {97, 80}, 2.0, 0.02, RibbonCase::OneFlat},
    };
    for (const RibbonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RibbonDrape::Height ground = ribbonLattice(c.ground);
        const RibbonDrape drape(Vec2d(0, 0), 5.0, ground);
        const double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y, len = std::hypot(dx, dy);
        const auto above = [](double, double) { return 0.07; };
        const auto corner = [&](double t, double side) {
            const double x = c.a.x + dx * t - dy / len * c.half * side, y = c.a.y + dy * t + dx / len * c.half * side;
            return Vec3d(x, y, ground(x, y) + above(x, y));
        };
        const std::vector<RibbonDrape::Piece> pieces = drape.pieces(c.a, c.b, c.half, corner, above, c.tolerance);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.front().t0, 0.0);
        EXPECT_EQ(pieces.back().t1, 1.0);
        int flat = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_LT(pieces[i].t0, pieces[i].t1);
            if (i > 0) {
                EXPECT_EQ(pieces[i].t0, pieces[i - 1].t1);
            }
            if (pieces[i].exact)
                continue;
            ++flat;
            // Sampled densely, a flat quad lies within the tolerance.
            const Vec3d r0 = corner(pieces[i].t0, -1), r1 = corner(pieces[i].t1, -1);
            const Vec3d l0 = corner(pieces[i].t0, 1), l1 = corner(pieces[i].t1, 1);
            for (const auto& tri : {std::array<Vec3d, 3>{r0, r1, l1}, std::array<Vec3d, 3>{r0, l1, l0}})
                for (int u = 0; u <= 40; ++u)
                    for (int v = 0; u + v <= 40; ++v) {
                        const Vec3d p = tri[0] + (tri[1] - tri[0]) * (u / 40.0) + (tri[2] - tri[0]) * (v / 40.0);
                        EXPECT_NEAR(p.z, ground(p.x, p.y) + 0.07, c.tolerance + 1e-9) << p.x << ", " << p.y;
                    }
        }
        std::vector<double> crossings;
        drape.foldCrossings(c.a, c.b, crossings);
        if (c.expect == RibbonCase::OneFlat) {
            ASSERT_EQ(pieces.size(), 1u) << "a plane needs no cut";
            EXPECT_FALSE(pieces[0].exact);
        } else if (c.expect == RibbonCase::OneExact) {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_TRUE(pieces[0].exact);
        } else {
            EXPECT_GT(flat, 0);
            // Far fewer cuts than the folds the middle alone crosses.
            EXPECT_LT(pieces.size() * 2, crossings.size());
        }
    }
}

TEST(RibbonDrape, AFoldThatBendsTheGroundMoreThanTheToleranceIsCut)
{
    // A ridge along x = 50 (a row of nodes): a ribbon across it cannot lie
    // flat over it; on either side the ground is a plane.
    const RibbonDrape::Height ground = ribbonLattice([](double x, double) { return -std::abs(x - 50.0); });
    const RibbonDrape drape(Vec2d(0, 0), 5.0, ground);
    const auto above = [](double, double) { return 0.0; };
    const auto corner = [&](double t, double side) {
        const double x = 20.0 + 60.0 * t, y = 12.0 + side;
        return Vec3d(x, y, ground(x, y));
    };
    const auto pieces = drape.pieces(Vec2d(20, 12), Vec2d(80, 12), 1.0, corner, above, 0.02);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].t1, 0.5, 1e-12);
    EXPECT_FALSE(pieces[0].exact);
    EXPECT_FALSE(pieces[1].exact);
}

TEST(RibbonDrape, TheDeviationOfATriangleIsFoundAtANodeOrAFoldInsideIt)
{
    // One raised node at (10, 10) on flat ground: a triangle round it, its
    // corners on the flat, lies 1 m under the node.
    const RibbonDrape::Height ground =
        ribbonLattice([](double x, double y) { return x == 10.0 && y == 10.0 ? 1.0 : 0.0; });
    const RibbonDrape drape(Vec2d(0, 0), 5.0, ground);
    const auto none = [](double, double) { return 0.0; };
    double lowest = 0.0, highest = 0.0;
    drape.deviation(Vec3d(1, 1, 0), Vec3d(19, 1, 0), Vec3d(10, 19, 0), none, lowest, highest);
    EXPECT_DOUBLE_EQ(lowest, -1.0);
    EXPECT_DOUBLE_EQ(highest, 0.0);
    // The edge from (7, 13.5) to (13, 7.5) passes the node 0.35 m off:
    // the ground along it is highest, 0.95 m, where it crosses the cell's
    // diagonal; the node lies outside the triangle.
    drape.deviation(Vec3d(7, 13.5, 0), Vec3d(13, 7.5, 0), Vec3d(14, 14, 0), none, lowest, highest);
    EXPECT_NEAR(lowest, -0.95, 1e-12);
}
