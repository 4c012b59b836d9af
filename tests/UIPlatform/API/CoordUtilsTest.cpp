#include <UIPlatform/API/CoordUtils.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::BBox2i;
using kvon::Vec2i;
using kvon::uiplatform::coordinates::CoordUtils;

namespace {

BBox2i coordBox(int x0, int y0, int x1, int y1)
{
    return BBox2i(Vec2i(x0, y0), Vec2i(x1, y1));
}

} // namespace

TEST(CoordUtilsTest, ToBBox2i32HasExclusiveMaximum)
{
    EXPECT_EQ(CoordUtils::ToBBox2i32(QRect(0, 0, 1920, 1080)), coordBox(0, 0, 1920, 1080));
    EXPECT_EQ(CoordUtils::ToBBox2i32(QRect(-100, 20, 10, 5)), coordBox(-100, 20, -90, 25));
}

TEST(CoordUtilsTest, OverlapAndDistances)
{
    struct Case {
        BBox2i a, b;
        double overlap, squared;
    };
    const Case cases[] = {
        {coordBox(0, 0, 10, 10), coordBox(5, 5, 20, 20), 25, 0},     // overlapping
        {coordBox(0, 0, 10, 10), coordBox(10, 0, 20, 10), 0, 0},     // touching edge
        {coordBox(0, 0, 10, 10), coordBox(13, 14, 20, 20), 0, 25},   // diagonal gap 3, 4
        {coordBox(13, 14, 20, 20), coordBox(0, 0, 10, 10), 0, 25},   // the other way round
        {coordBox(0, 0, 10, 10), coordBox(2, 30, 4, 40), 0, 400},    // above/below only
        {coordBox(0, 0, 100, 100), coordBox(10, 10, 20, 20), 100, 0}, // contained
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.min.x << "," << c.b.min.y);
        EXPECT_DOUBLE_EQ(CoordUtils::OverlapArea(c.a, c.b), c.overlap);
        EXPECT_DOUBLE_EQ(CoordUtils::SquaredDistance(c.a, c.b), c.squared);
        EXPECT_DOUBLE_EQ(CoordUtils::Distance(c.a, c.b), std::sqrt(c.squared));
    }
}

TEST(CoordUtilsTest, PointDistanceCountsMaximumAsInside)
{
    const BBox2i box = coordBox(0, 0, 10, 10);
    struct Case {
        int x, y;
        double squared;
    } const cases[] = {{5, 5, 0}, {10, 10, 0}, {0, 0, 0}, {-3, 5, 9}, {13, 14, 9 + 16}, {5, -2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_DOUBLE_EQ(CoordUtils::SquaredDistance(box, Vec2i(c.x, c.y)), c.squared);
    }
    EXPECT_DOUBLE_EQ(CoordUtils::Distance(box, Vec2i(13, 14)), 5.0);
}

TEST(CoordUtilsTest, MoveBoxIntoBox)
{
    const BBox2i bounds = coordBox(0, 0, 1000, 800);
    struct Case {
        BBox2i box, expected;
    } const cases[] = {
        {coordBox(750, 10, 1050, 110), coordBox(700, 10, 1000, 110)},  // 50 beyond the right
        {coordBox(-20, -5, 80, 95), coordBox(0, 0, 100, 100)},        // beyond the top-left
        {coordBox(100, 100, 200, 200), coordBox(100, 100, 200, 200)}, // already inside
        {coordBox(300, 10, 1500, 50), coordBox(0, 10, 1200, 50)},     // wider than the bounds
        {coordBox(-900, 10, 300, 50), coordBox(0, 10, 1200, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.min.x << "," << c.box.min.y);
        EXPECT_EQ(CoordUtils::MoveBoxIntoBox(c.box, bounds), c.expected);
    }
}

TEST(CoordUtilsTest, MovePointIntoBoxIncludesMaximum)
{
    const BBox2i box = coordBox(0, 0, 10, 10);
    EXPECT_EQ(CoordUtils::MovePointIntoBox(Vec2i(15, -3), box), Vec2i(10, 0));
    EXPECT_EQ(CoordUtils::MovePointIntoBox(Vec2i(4, 7), box), Vec2i(4, 7));
}

TEST(CoordUtilsTest, SnapBoxToInsideOfBox)
{
    const BBox2i bounds = coordBox(0, 0, 1000, 800);
    struct Case {
        BBox2i box;
        unsigned tx, ty;
        BBox2i expected;
    } const cases[] = {
        {coordBox(6, 300, 106, 400), 10, 10, coordBox(0, 300, 100, 400)},    // 6 inside: left
        {coordBox(-6, 300, 94, 400), 10, 10, coordBox(0, 300, 100, 400)},    // 6 outside: right
        {coordBox(20, 300, 120, 400), 10, 10, coordBox(20, 300, 120, 400)},  // too far
        {coordBox(10, 300, 110, 400), 10, 10, coordBox(0, 300, 100, 400)},   // at the threshold
        {coordBox(890, 795, 995, 805), 10, 10, coordBox(895, 790, 1000, 800)}, // far edges
        {coordBox(6, 4, 106, 104), 10, 3, coordBox(0, 4, 100, 104)},         // per-axis threshold
        // Equal shifts both ways: the near (left/top) edge wins.
        {coordBox(5, 3, 995, 797), 10, 10, coordBox(0, 0, 990, 794)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.min.x << "," << c.box.min.y);
        EXPECT_EQ(CoordUtils::SnapBoxToInsideOfBox(c.box, bounds, c.tx, c.ty), c.expected);
    }
}
