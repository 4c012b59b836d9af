/*
 * Checks the fixed-size matrix type: storage layout, products, transforms, the divide by w, and
 * inversion. Matrices written out in the source go through matFromRows in reading order, while raw
 * element indices and plain arrays are column by column. Comparisons are exact where the
 * arithmetic stays on small whole numbers, and take a tolerance where sines, cosines or
 * elimination bring rounding; expectMatNear does this for whole matrices.
 */
#include <Oriv_Platform/Math/Mat.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::Mat;
using kvon::Mat3d;
using kvon::Mat4d;
using kvon::Mat4f;
using kvon::Vec;
using kvon::Vec2d;
using kvon::Vec3d;
using kvon::Vec3f;

namespace {

const double kMatTestPi = 3.14159265358979323846;

// Writes through m(row, column), so the caller need not know the storage order. With N = 3 the
// sixth value has i = 5 and lands in row 5 / 3 = 1, column 5 % 3 = 2. The list must hold exactly N
// * N values.
template <int N, typename T>
Mat<N, T> matFromRows(std::initializer_list<T> values)
{
    Mat<N, T> m;
    int i = 0;
    for (T v : values) {
        m(i / N, i % N) = v;
        ++i;
    }
    return m;
}

// The tolerance is absolute, per element. EXPECT_NEAR does not end the loop, so one run lists all
// elements that are off.
template <int N, typename T>
void expectMatNear(const Mat<N, T>& a, const Mat<N, T>& b, double tolerance)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "row " << r << " col " << c;
}

TEST(Mat, StorageIsColumnMajorWithTranslationInTheLastColumn)
{
    Mat4d m;
    m(1, 2) = 7.0;
    // Column 2 starts after two columns of four, at 8, so its row 1 is element 9.
    EXPECT_EQ(m.data()[2 * 4 + 1], 7.0);
    EXPECT_EQ(m[9], 7.0);

    const Mat4f t = Mat4f::translation(Vec3f(1, 2, 3));
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_EQ(t[14], 3.0f);
    EXPECT_EQ(t[15], 1.0f);
    EXPECT_EQ(t.column(3), (Vec<4, float>(1, 2, 3, 1)));

    const double values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Mat3d c = Mat3d::fromColumnMajor(values);
    EXPECT_EQ(c(0, 1), 4.0); // first row, second column
    EXPECT_EQ(c.transposed()(0, 1), 2.0);
    EXPECT_EQ(Mat3d(), Mat3d::identity());
}

TEST(Mat, ProductsMatchHandComputedValues)
{
    const Mat3d a = matFromRows<3, double>({1, 2, 0, 0, 1, 3, 4, 0, 1});
    const Mat3d b = matFromRows<3, double>({2, 0, 1, 1, 3, 0, 0, 1, 2});
    // The first element is 1*2 + 2*1 + 0*0 = 4. The extra parentheses keep the macro from
    // splitting its argument at the commas.
    EXPECT_EQ(a * b, (matFromRows<3, double>({4, 6, 1, 1, 6, 6, 8, 1, 6})));

    const Mat3d m = matFromRows<3, double>({1, 2, 3, 4, 5, 6, 7, 8, 10});
    EXPECT_EQ(m * Vec3d(1, -1, 2), Vec3d(5, 11, 19));

    // The right operand applies first.
    const Vec3d v(3, -2, 5);
    EXPECT_EQ((a * b) * v, a * (b * v));
}

TEST(Mat, RightOperandAppliesFirstForTransforms)
{
    const Mat4d r = Mat4d::rotation(Vec3d(0, 0, 2), kMatTestPi / 2); // axis need not be unit
    const Vec3d turned = r.transformPoint(Vec3d(1, 0, 0));
    EXPECT_NEAR(turned.x, 0.0, 1e-15);
    EXPECT_NEAR(turned.y, 1.0, 1e-15); // right-handed: x turns to y

    // The rotation takes (1, 0, 0) to (0, 1, 0) and the translation then gives (10, 1, 0). In the
    // other order (11, 0, 0) would turn to (0, 11, 0).
    const Vec3d p = (Mat4d::translation(Vec3d(10, 0, 0)) * r).transformPoint(Vec3d(1, 0, 0));
    EXPECT_NEAR(p.x, 10.0, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);

    // Directions ignore the translation.
    const Mat4d s = Mat4d::translation(Vec3d(5, 5, 5)) * Mat4d::scaling(Vec3d(2, 3, 4));
    EXPECT_EQ(s.transformVector(Vec3d(1, 1, 1)), Vec3d(2, 3, 4));
    EXPECT_EQ(s.transformPoint(Vec3d(1, 1, 1)), Vec3d(7, 8, 9));
    // A zero axis has no direction to turn about, so the result is the identity although the angle
    // is 1.
    EXPECT_EQ(Mat4d::rotation(Vec3d(), 1.0), Mat4d());
}

TEST(Mat, PointIsDividedByItsW)
{
    Mat4d m;
    // The bottom row becomes (0, 0, 1, 0). The point (2, 4, 2) therefore gets w = 2 and is halved
    // to (1, 2, 1).
    m(3, 2) = 1.0; // w = z
    m(3, 3) = 0.0;
    EXPECT_EQ(m.transformPoint(Vec3d(2, 4, 2)), Vec3d(1, 2, 1));
    // w = 0 leaves the point undivided instead of producing infinities.
    EXPECT_EQ(m.transformPoint(Vec3d(2, 4, 0)), Vec3d(2, 4, 0));
}

TEST(Mat, AffineTwoDimensionalMapIsTranslationRotationScale)
{
    const double theta = 30.0 * 0.017453292519943295, sx = 2, sy = 3;
    const Mat3d m = Mat3d::translation(Vec2d(5, 6)) * Mat3d::rotation(theta)
        * Mat3d::scaling(Vec2d(sx, sy));
    // In storage order, so each source line is one column. Scaling applies first, which is why sx
    // multiplies the whole first column and sy the whole second.
    const double expected[9] = {sx * std::cos(theta), sx * std::sin(theta), 0,
                                -sy * std::sin(theta), sy * std::cos(theta), 0,
                                5, 6, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-15) << i;
    EXPECT_EQ(Mat3d::rotation(0.0), Mat3d());
}

TEST(Mat, InverseTimesMatrixIsIdentity)
{
    const Mat4d general = matFromRows<4, double>(
        {2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -1, 6, 0, 2, 1});
    // Offsets of 1e5 sit beside entries near 1. Rounding in double grows to about 1e-11 in such
    // products, which the 1e-9 below leaves room for.
    const Mat4d rigid = Mat4d::translation(Vec3d(1e5, -2e5, 30))
        * Mat4d::rotation(Vec3d(1, 2, 3), 0.7) * Mat4d::scaling(Vec3d(2, 2, 0.5));
    for (const Mat4d& m : {general, rigid}) {
        bool ok = false;
        const Mat4d inv = m.inverted(&ok);
        EXPECT_TRUE(ok);
        expectMatNear(inv * m, Mat4d(), 1e-9);
        expectMatNear(m * inv, Mat4d(), 1e-9);
    }

    const Mat4f f(general);
    bool ok = false;
    expectMatNear(f.inverted(&ok) * f, Mat4f(), 1e-5);
    EXPECT_TRUE(ok);

    // The top left element is 0 but the determinant is 11, so an inverse exists once rows are
    // swapped.
    const Mat3d m3 = matFromRows<3, double>({0, 2, 1, 3, 0, 4, 1, 1, 0}); // needs pivoting
    expectMatNear(m3.inverted(&ok) * m3, Mat3d(), 1e-12);
    EXPECT_TRUE(ok);
}

TEST(Mat, SingularMatrixReportsItAndGivesIdentity)
{
    // The middle row is the mean of the other two, so the rank is 2. Tenths have no exact binary
    // form, and elimination may leave a tiny pivot where a zero belongs.
    const Mat3d rankTwo = matFromRows<3, double>({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9});
    for (const Mat3d& m : {rankTwo, Mat3d::zero(), Mat3d(Mat3d::scaling(Vec2d(1, 0)))}) {
        // Starts as true, so that the check below fails unless inverted() writes the flag.
        bool ok = true;
        EXPECT_EQ(m.inverted(&ok), Mat3d());
        EXPECT_FALSE(ok);
    }
}

} // namespace
