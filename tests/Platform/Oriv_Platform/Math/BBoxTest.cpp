#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/BBoxQt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kvon::BBox;
using kvon::BBox2d;
using kvon::BBox2i;
using kvon::BBox3d;
using kvon::Vec2d;
using kvon::Vec2i;
using kvon::Vec3d;
using kvon::Vec3f;
using kvon::toBBox2i;
using kvon::toQRect;

namespace {

TEST(BBox, EmptyBoxHasExtremeCorners)
{
    const BBox2i i;
    EXPECT_EQ(i.min, Vec2i(2147483647, 2147483647));
    EXPECT_EQ(i.max, Vec2i(-2147483647 - 1, -2147483647 - 1));
    EXPECT_TRUE(i.isEmpty());
    EXPECT_FALSE(i.isValid());

    const BBox<3, float> f;
    EXPECT_EQ(f.min.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(f.max.z, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(f.size(), Vec3f());
}

TEST(BBox, EmptinessIsPerAxis)
{
    EXPECT_FALSE(BBox2d(Vec2d(1, 1), Vec2d(1, 1)).isEmpty()); // one point
    EXPECT_TRUE(BBox2d(Vec2d(0, 2), Vec2d(5, 1)).isEmpty());  // y inverted
    const double nan = std::nan("");
    EXPECT_TRUE(BBox2d(Vec2d(0, nan), Vec2d(1, 1)).isEmpty());
}

TEST(BBox, ExtendFromEmptyGivesExactlyWhatWasAdded)
{
    BBox2i box;
    box.extend(Vec2i(3, -4));
    EXPECT_EQ(box, BBox2i(Vec2i(3, -4), Vec2i(3, -4)));
    box.extend(Vec2i(-1, 6));
    EXPECT_EQ(box, BBox2i(Vec2i(-1, -4), Vec2i(3, 6)));
    box.extend(BBox2i()); // an empty box adds nothing
    EXPECT_EQ(box, BBox2i(Vec2i(-1, -4), Vec2i(3, 6)));

    BBox3d all;
    all.extend(BBox3d(Vec3d(0, 0, 0), Vec3d(1, 1, 1)));
    all.extend(BBox3d(Vec3d(-2, 5, 0.5), Vec3d(-1, 6, 0.5)));
    EXPECT_EQ(all, BBox3d(Vec3d(-2, 0, 0), Vec3d(1, 6, 1)));
}

TEST(BBox, ContainsAndIntersectsIncludeTheEdges)
{
    const BBox2d box(Vec2d(0, 0), Vec2d(10, 5));
    EXPECT_TRUE(box.contains(Vec2d(10, 5)));
    EXPECT_TRUE(box.contains(Vec2d(0, 2)));
    EXPECT_FALSE(box.contains(Vec2d(10.001, 2)));
    EXPECT_TRUE(box.contains(BBox2d(Vec2d(1, 1), Vec2d(10, 5))));
    EXPECT_FALSE(box.contains(BBox2d()));

    EXPECT_TRUE(box.intersects(BBox2d(Vec2d(10, 5), Vec2d(20, 20)))); // touching corner
    EXPECT_FALSE(box.intersects(BBox2d(Vec2d(10.5, 0), Vec2d(20, 5))));
    EXPECT_FALSE(box.intersects(BBox2d()));
    EXPECT_FALSE(BBox2d().intersects(BBox2d()));
}

TEST(BBox, CenterAndSize)
{
    const BBox2d d(Vec2d(-1, 2), Vec2d(3, 8));
    EXPECT_EQ(d.center(), Vec2d(1, 5));
    EXPECT_EQ(d.size(), Vec2d(4, 6));
    // The integer centre does not overflow on wide boxes.
    const BBox2i wide(Vec2i(2000000000, -7), Vec2i(2100000000, 8));
    EXPECT_EQ(wide.center(), Vec2i(2050000000, 0));
}

TEST(BBox, QRectGivesExclusiveMaximumAndBack)
{
    const QRect rect(10, 20, 30, 40);
    const BBox2i box = toBBox2i(rect);
    EXPECT_EQ(box, BBox2i(Vec2i(10, 20), Vec2i(40, 60)));
    EXPECT_EQ(rect.right(), 39); // QRect's own maximum is inclusive
    EXPECT_EQ(toQRect(box), rect);

    EXPECT_TRUE(toQRect(BBox2i()).isNull());
    EXPECT_EQ(toBBox2i(QRect(5, 5, 0, 0)), BBox2i(Vec2i(5, 5), Vec2i(5, 5)));
    EXPECT_EQ(toQRect(BBox2i(Vec2i(-5, -5), Vec2i(-5, -5))), QRect(-5, -5, 0, 0));
}

} // namespace
