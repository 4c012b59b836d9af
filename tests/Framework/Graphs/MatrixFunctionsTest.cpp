/*
 * Checks the matrix helpers on points whose images can be worked out by hand, then the box and
 * text helpers. Matrix elements are addressed by their flat index, column after column, and a
 * default Mat4f is the identity, which the later tests build on.
 */
#include <Framework/Graphs/MatrixFunctions.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using kvon::Mat4f;
using kvon::Vec;

namespace {

// The tolerance is needed because the cosine of a float quarter turn is not exactly 0.
void matrixTestNear(const Vec<3, float>& got, float x, float y, float z)
{
    EXPECT_NEAR(got.x, x, 1e-5f);
    EXPECT_NEAR(got.y, y, 1e-5f);
    EXPECT_NEAR(got.z, z, 1e-5f);
}

Mat4f matrixTestSample()
{
    // Gives -2, 1, 4, 0, 3, -1, 2 and then repeats. These small whole numbers are exact in float,
    // so products with the identity can be compared with EXPECT_EQ.
    Mat4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i * 3 % 7) - 2.0f;
    return m;
}

} // namespace

TEST(MatrixFunctions, ProductIsColumnMajorAndAppliesTheSecondFirst)
{
    const Mat4f a = matrixTestSample();
    const Mat4f identity;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(kvon::multiplyMatrix4f(identity, a)[i], a[i]);
        EXPECT_EQ(kvon::multiplyMatrix4f(a, identity)[i], a[i]);
    }
    // Translate after rotating: the rotation turns (1, 0, 0) to (0, 1, 0).
    Mat4f translate;
    // Element 12 is the first row of the fourth column, the x shift. In the other order the point
    // would go to (6, 0, 0) and then to (0, 6, 0).
    translate[12] = 5.0f;
    const Mat4f turn = kvon::rotationMatrix4f(static_cast<float>(M_PI / 2), {0, 0, 1}, {0, 0, 0});
    matrixTestNear(kvon::transformPoint4f(kvon::multiplyMatrix4f(translate, turn), {1, 0, 0}), 5, 1, 0);
}

TEST(MatrixFunctions, RotationAboutAnAxisThroughAPoint)
{
    const Mat4f none = kvon::rotationMatrix4f(0.0f, {1, 2, 3}, {4, 5, 6});
    const Mat4f nan = kvon::rotationMatrix4f(std::nanf(""), {1, 2, 3}, {4, 5, 6});
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(none[i], Mat4f()[i]);
        EXPECT_EQ(nan[i], Mat4f()[i]);
    }
    const float quarter = static_cast<float>(M_PI / 2);
    // Relative to the centre the point is (1, 0, 0), which turns to (0, 1, 0) and moves back to
    // (1, 1, 0).
    matrixTestNear(kvon::transformPoint4f(kvon::rotationMatrix4f(quarter, {0, 0, 1}, {1, 0, 0}), {2, 0, 0}), 1, 1, 0);
    // The axis need not be of unit length; positive turns are counter-clockwise.
    matrixTestNear(kvon::transformPoint4f(kvon::rotationMatrix4f(quarter, {5, 0, 0}, {0, 0, 0}), {0, 1, 0}), 0, 0, 1);
}

TEST(MatrixFunctions, PerspectiveDivide)
{
    Mat4f projection; // w = z
    projection[15] = 0.0f;
    projection[11] = 1.0f;
    // Here w is 2, so (2, 4, 2) is divided to (1, 2, 1).
    matrixTestNear(kvon::transformPoint4f(projection, {2, 4, 2}), 1, 2, 1);
}

TEST(MatrixFunctions, GrowBoxAndWrite)
{
    kvon::BBox3d box(Vec<3, double>(0, 0, 0), Vec<3, double>(1, 1, 1));
    kvon::growBox3d(box, {0.5, 0.5, 0.5});
    EXPECT_EQ(box.min, (Vec<3, double>(0, 0, 0)));
    EXPECT_EQ(box.max, (Vec<3, double>(1, 1, 1)));
    kvon::growBox3d(box, {2, -1, 0.5});
    EXPECT_EQ(box.min, (Vec<3, double>(0, -1, 0)));
    EXPECT_EQ(box.max, (Vec<3, double>(2, 1, 1)));

    std::wostringstream out;
    // Three significant digits, not decimals.
    out.precision(3);
    kvon::writeVec3d(out, 1.5, -2, 1.0 / 3);
    EXPECT_EQ(out.str(), L"1.5, -2, 0.333");
}
