/*
 * Checks the small vector type: access by name and by index, arithmetic, products, length and
 * conversion between component types. Integer vectors get cases of their own, because scaling by a
 * fraction and taking a length both need real numbers on the way.
 */
#include <Oriv_Platform/Math/Vec.h>

#include <gtest/gtest.h>

#include <type_traits>

using kvon::Vec;
using kvon::Vec2d;
using kvon::Vec2i;
using kvon::Vec3d;
using kvon::Vec3f;

namespace {

TEST(Vec, NamedMembersAndIndexAreTheSameComponents)
{
    Vec<4, float> v(1, 2, 3, 4);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.w, 4.0f);
    v[2] = 9.0f;
    EXPECT_EQ(v.z, 9.0f);
    v.y = 7.0f;
    EXPECT_EQ(v[1], 7.0f);

    EXPECT_EQ(Vec3d(), Vec3d(0, 0, 0));
    EXPECT_EQ((Vec<1, double>(5.0).x), 5.0);
    static_assert((std::is_same<Vec2i, Vec<2, int>>::value), "alias");
}

TEST(Vec, Arithmetic)
{
    const Vec3d a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vec3d(5, -3, 9));
    EXPECT_EQ(a - b, Vec3d(-3, 7, -3));
    EXPECT_EQ(a * 2.0, Vec3d(2, 4, 6));
    EXPECT_EQ(2.0 * a, Vec3d(2, 4, 6));
    EXPECT_EQ(b / 2.0, Vec3d(2, -2.5, 3));
    EXPECT_EQ(-a, Vec3d(-1, -2, -3));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.dot(b), 4 - 10 + 18);
    EXPECT_EQ(dot(a, b), 12.0);
    EXPECT_EQ(Vec2i(3, 4) + Vec2i(1, -1), Vec2i(4, 3));
    // The products 3.5 and -4.5 are cut toward zero. A factor converted to int first would be 0
    // and give (0, 0).
    EXPECT_EQ(Vec2i(7, -9) * 0.5, Vec2i(3, -4)); // not 7 * int(0.5)
}

TEST(Vec, CrossIsRightHanded)
{
    EXPECT_EQ(Vec3d(1, 0, 0).cross(Vec3d(0, 1, 0)), Vec3d(0, 0, 1));
    EXPECT_EQ(cross(Vec3d(0, 1, 0), Vec3d(1, 0, 0)), Vec3d(0, 0, -1));
    // By component: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6 and 2*6 - 3*5 = -3.
    EXPECT_EQ(Vec3d(2, 3, 4).cross(Vec3d(5, 6, 7)), Vec3d(-3, 6, -3));
}

TEST(Vec, LengthAndNormalize)
{
    EXPECT_DOUBLE_EQ(Vec3d(2, 3, 6).length(), 7.0);
    // The components are whole but the length need not be, so the static_assert below pins the
    // return type.
    EXPECT_DOUBLE_EQ(Vec2i(3, 4).length(), 5.0); // a double for int vectors
    static_assert(std::is_same<decltype(Vec2i().length()), double>::value, "real length");
    // Beyond int range when squared: still right.
    EXPECT_DOUBLE_EQ(Vec2i(60000, 80000).length(), 100000.0);

    Vec3f v(0, 3, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_EQ(Vec3d().normalized(), Vec3d()); // no NaNs from a zero vector
}

TEST(Vec, ConvertsBetweenComponentTypes)
{
    // These values are exact in float, so the narrowing from double can be compared without a
    // tolerance.
    const Vec3f f(Vec3d(1.5, -2.25, 3));
    EXPECT_EQ(f, Vec3f(1.5f, -2.25f, 3.0f));
    EXPECT_EQ(Vec2d(Vec2i(7, -8)), Vec2d(7, -8));
}

} // namespace
