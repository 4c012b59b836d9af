/*
 * Checks the quaternion functions against the 3x3 matrices they stand for and against values
 * worked out by hand. A rotation goes from matrix to quaternion and back, and products are
 * compared with the plain matrix product, so both conversions have to hold before the product test
 * means anything. Normalize works in place and returns the length from before the call, which is
 * why the tests pass it named, non-const quaternions. Components are given in the order w, x, y,
 * z.
 */
#include <GyrantUI/GyrantOriv/Core/Quaternion.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Gyrant;

namespace {

Matrix3 quaternionTestRows(const double (&rows)[3][3])
{
    Matrix3 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = rows[r][c];
    return m;
}

void quaternionTestExpectMatrix(const Matrix3& actual, const Matrix3& expected)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-12) << "row " << r << " column " << c;
}

} // namespace

TEST(QuaternionTest, FromMatrixRoundTripsTheRows)
{
    // With s = sqrt(1/2) the rows of the last case have unit length and determinant 1, so it is a
    // proper rotation, with trace s, about 0.71. The second case has trace 0 and three equal
    // diagonal elements.
    const double s = std::sqrt(0.5);
    // Each branch of FromMatrix: positive trace, and the largest diagonal
    // element in each of the three places.
    const double cases[][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{s, s, 0}, {0, 0, 1}, {s, -s, 0}},
    };
    for (const auto& rows : cases) {
        const Matrix3 m = quaternionTestRows(rows);
        Quaternion q = FromMatrix(m);
        // The returned length shows that FromMatrix itself already gives a unit quaternion.
        EXPECT_NEAR(Normalize(q), 1.0, 1e-12);
        // Matrices are compared, not quaternions, because q and -q are the same rotation and
        // either sign would be right.
        quaternionTestExpectMatrix(ToMatrix(q), m);
    }
    const Quaternion identity = FromMatrix(quaternionTestRows(cases[0]));
    EXPECT_EQ(identity.w, 1.0);
    EXPECT_EQ(identity.x, 0.0);
    EXPECT_EQ(identity.y, 0.0);
    EXPECT_EQ(identity.z, 0.0);
}

TEST(QuaternionTest, ProductInverseAndNormalize)
{
    Quaternion a(0.3, -0.5, 0.7, 0.1), b(-0.2, 0.4, 0.1, 0.9);
    Normalize(a);
    Normalize(b);
    // The product is the matrix product, in the same order.
    const Matrix3 ma = ToMatrix(a), mb = ToMatrix(b);
    // The loop below adds into the elements, so it needs a default Matrix3 that starts at zero.
    Matrix3 product;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                product.m[r][c] += ma.m[r][k] * mb.m[k][c];
    quaternionTestExpectMatrix(ToMatrix(Multiply(a, b)), product);

    const Quaternion one = Multiply(a, Inverse(a));
    EXPECT_NEAR(one.w, 1.0, 1e-12);
    EXPECT_NEAR(std::fabs(one.x) + std::fabs(one.y) + std::fabs(one.z), 0.0, 1e-12);

    // A NaN from dividing by a zero length would make this sum unequal to 0 and fail the check.
    const Quaternion zero = Inverse(Quaternion());
    EXPECT_EQ(zero.w + zero.x + zero.y + zero.z, 0.0);
    // A length of 1e-6 is still returned, but counts as zero: z becomes 0 and is not scaled up to
    // 1.
    Quaternion tiny(0, 0, 0, 1e-6);
    EXPECT_NEAR(Normalize(tiny), 1e-6, 1e-18);
    EXPECT_EQ(tiny.z, 0.0);
}

TEST(QuaternionTest, SlerpTakesTheShorterArc)
{
    const double h = std::sqrt(0.5);
    const Quaternion a(1, 0, 0, 0);
    const Quaternion quarterTurn(h, 0, 0, h);
    // The same rotation as quarterTurn with the opposite sign. Its dot product with a is -h, so
    // Slerp has to flip one end to reach the same half-way result, a turn of 45 degrees with w =
    // cos(pi/8).
    const Quaternion negated(-h, 0, 0, -h);
    struct Case {
        Quaternion b;
        double t;
        Quaternion expected;
    } cases[] = {
        {quarterTurn, 0.5, {std::cos(M_PI / 8), 0, 0, std::sin(M_PI / 8)}},
        {negated, 0.5, {std::cos(M_PI / 8), 0, 0, std::sin(M_PI / 8)}},
        {quarterTurn, 1.0, quarterTurn},
        {Quaternion(-1, 0, 0, 0), 0.3, a},
        // Closer than 1e-5 radians: the linear blend.
        {Quaternion(1, 0, 0, 1e-7), 0.5, {1, 0, 0, 0.5e-7}},
    };
    for (const Case& c : cases) {
        const Quaternion r = Slerp(a, c.b, c.t);
        EXPECT_NEAR(r.w, c.expected.w, 1e-12);
        EXPECT_NEAR(r.x, c.expected.x, 1e-12);
        EXPECT_NEAR(r.y, c.expected.y, 1e-12);
        EXPECT_NEAR(r.z, c.expected.z, 1e-12);
    }
}
