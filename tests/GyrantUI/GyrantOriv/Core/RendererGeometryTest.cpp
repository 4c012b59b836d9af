// The renderer's single-precision geometry helpers.

#include <GyrantUI/GyrantOriv/Core/RendererGeometry.h>

#include <gtest/gtest.h>

namespace renderergeometrytest {

// A device matrix as the graphics system's accessors give it.
struct TestDeviceMatrix {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    float M11() const { return m[0][0]; }
    float M12() const { return m[0][1]; }
    float M13() const { return m[0][2]; }
    float M21() const { return m[1][0]; }
    float M22() const { return m[1][1]; }
    float M23() const { return m[1][2]; }
    float M31() const { return m[2][0]; }
    float M32() const { return m[2][1]; }
    float M33() const { return m[2][2]; }
    float M41() const { return m[3][0]; }
    float M42() const { return m[3][1]; }
    float M43() const { return m[3][2]; }
};

} // namespace renderergeometrytest

TEST(RendererGeometry, TransformPointUsesRowVectors)
{
    Gyrant::Vector3f p;
    Gyrant::SetVector3f(p, 1, 2, 3);
    renderergeometrytest::TestDeviceMatrix m;
    Gyrant::Vector3f r = Gyrant::TransformPoint(m, p);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.z, 3);
    m.m[3][0] = 10, m.m[3][1] = 20, m.m[3][2] = 30;
    m.m[1][0] = 2; // y feeds x
    r = Gyrant::TransformPoint(m, p);
    EXPECT_EQ(r.x, 15);
    EXPECT_EQ(r.y, 22);
    EXPECT_EQ(r.z, 33);
}

TEST(RendererGeometry, AQtMatrixTransformsPointsAsItsDeviceMatrix)
{
    // A quarter turn about z (x to y) then a move by (10, 20, 30), as Qt
    // composes it for column vectors: (1, 2, 3) goes to (-2, 1, 3) + move.
    QMatrix4x4 q;
    q.translate(10, 20, 30);
    q.rotate(90, 0, 0, 1);
    Gyrant::Vector3f p;
    const Gyrant::Vector3f r = Gyrant::TransformPoint(Gyrant::QtDeviceMatrix(q), Gyrant::SetVector3f(p, 1, 2, 3));
    EXPECT_NEAR(r.x, 8.0f, 1e-5);
    EXPECT_NEAR(r.y, 21.0f, 1e-5);
    EXPECT_NEAR(r.z, 33.0f, 1e-5);
    q(3, 0) = 5; // the fourth row (the device matrix's fourth column) is not used
    EXPECT_NEAR(Gyrant::TransformPoint(Gyrant::QtDeviceMatrix(q), p).x, 8.0f, 1e-5);
}

TEST(RendererGeometry, NarrowProjectionFillsTheClipRangeWithTheBox)
{
    struct Case {
        int minX, minY, maxX, maxY;
        bool parallel;
        float xx, yy, tx, ty;
    };
    const Case cases[] = {
        {0, 0, 99, 49, false, 1.0f, 1.0f, 0.0f, 0.0f}, // the whole viewport changes nothing
        {50, 0, 99, 49, false, 2.0f, 1.0f, -1.0f, 0.0f},
        {0, 0, 49, 49, true, 2.0f, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float p[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {7, 7, 1, 0}, {7, 7, 0, c.parallel ? 1.0f : 0.0f}};
        Gyrant::NarrowProjection(p, c.minX, c.minY, c.maxX, c.maxY, 100, 50);
        EXPECT_FLOAT_EQ(p[0][0], c.xx);
        EXPECT_FLOAT_EQ(p[1][1], c.yy);
        const int row = c.parallel ? 3 : 2;
        EXPECT_FLOAT_EQ(p[row][0], c.tx);
        EXPECT_FLOAT_EQ(p[row][1], c.ty);
        EXPECT_EQ(p[c.parallel ? 2 : 3][0], 7.0f) << "the other row is left alone";
    }
}
