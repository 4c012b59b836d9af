// What the navigation renderer computes before it draws: where a viewport
// box lands on the render target and which part of it stays visible, the
// projection of a widget camera (narrowed to that part), the front-face
// test of its wireframes, the state changes it saves, and dynamic icons.

#include "NavigationTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationTexture.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QVector3D>
#include <QVector4D>

#include <cmath>

using namespace Gyrant;

namespace brivorenderertest {

// Ten units back from the origin, looking down -z with y up.
CameraParameters perspectiveCamera(double verticalAngle, double horizontalAngle)
{
    CameraParameters camera;
    camera.eye = Vector3(0, 0, 10);
    camera.up = Vector3(0, 1, 0);
    camera.topAngle = camera.bottomAngle = verticalAngle;
    camera.leftAngle = camera.rightAngle = horizontalAngle;
    return camera;
}

} // namespace brivorenderertest

using brivorenderertest::perspectiveCamera;

TEST(BrivoRendererViewport, PlacedOnTheTargetAndClippedAtItsEdges)
{
    const struct {
        const char* what;
        Box2 box;
        float rect[4];
        bool clipped;
        int clip[4];
    } cases[] = {
        {"inside", {{500, 400}, {100, 50}}, {400, 350, 600, 450}, false, {}},
        {"over the left edge", {{-50, 400}, {100, 50}}, {0, 350, 50, 450}, true, {150, 0, 200, 100}},
        {"over the top edge", {{500, 790}, {100, 50}}, {400, 0, 600, 60}, true, {0, 40, 200, 100}},
        {"over the right edge", {{950, 400}, {100, 50}}, {850, 350, 1000, 450}, true, {0, 0, 150, 100}},
    };
    for (const auto& c : cases) {
        const BrivoRenderer::ViewportPlacement p = BrivoRenderer::PlaceViewport(c.box, 1000, 800);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(p.drawRect[i], c.rect[i]) << c.what << " " << i;
        EXPECT_EQ(p.width, 200) << c.what;
        EXPECT_EQ(p.height, 100) << c.what;
        EXPECT_EQ(p.clip.IsValid(), c.clipped) << c.what;
        if (c.clipped) {
            EXPECT_EQ(p.clip.minX, c.clip[0]) << c.what;
            EXPECT_EQ(p.clip.minY, c.clip[1]) << c.what;
            EXPECT_EQ(p.clip.maxX, c.clip[2]) << c.what;
            EXPECT_EQ(p.clip.maxY, c.clip[3]) << c.what;
        }
    }
    // Wholly right of the target: nothing of it is left to draw into.
    const BrivoRenderer::ViewportPlacement off = BrivoRenderer::PlaceViewport({{1300, 400}, {100, 50}}, 1000, 800);
    EXPECT_LT(off.drawRect[2] - off.drawRect[0], 1.0f);
}

TEST(BrivoRendererViewport, PerspectiveNarrowedToTheVisiblePart)
{
    CameraParameters camera = perspectiveCamera(45.0, 45.0);
    const BrivoRenderer::ClipBox none;
    const QMatrix4x4 whole = BrivoRenderer::ProjectionMatrix(camera, none, 200, 100);
    EXPECT_NEAR(whole(0, 0), 1.0, 1e-6) << "equal angles: a square picture";
    EXPECT_NEAR(whole(1, 1), 1.0, 1e-6);

    // The box of the left-edge case: pixels 150 to 200 of its 200 stay.
    const BrivoRenderer::ClipBox visible = BrivoRenderer::PlaceViewport({{-50, 400}, {100, 50}}, 1000, 800).clip;
    const QMatrix4x4 narrowed = BrivoRenderer::ProjectionMatrix(camera, visible, 200, 100);
    const double x0 = 0.5, x1 = 2.0 * 201 / 200 - 1; // 1.01
    // A point at the visible part's left edge lands on the drawn rectangle's
    // left edge, and one at its right edge on the right.
    const auto ndcX = [&](double x) {
        const QVector4D clip = narrowed * QVector4D(float(x), 0, -10, 1); // 10 ahead of the eye
        return clip.x() / clip.w();
    };
    EXPECT_NEAR(ndcX(10.0 * x0), -1.0, 1e-5);
    EXPECT_NEAR(ndcX(10.0 * x1), 1.0, 1e-5);

    // Rows 50 to 99 (counted down from the top) are the lower half: the
    // centre goes to the top edge, the bottom stays at the bottom.
    BrivoRenderer::ClipBox lower;
    lower.minX = 0, lower.maxX = 199, lower.minY = 50, lower.maxY = 99;
    const QMatrix4x4 halved = BrivoRenderer::ProjectionMatrix(camera, lower, 200, 100);
    const auto ndcY = [&](double y) {
        const QVector4D clip = halved * QVector4D(0, float(y), -10, 1);
        return clip.y() / clip.w();
    };
    EXPECT_NEAR(ndcY(0.0), 1.0, 1e-5);
    EXPECT_NEAR(ndcY(-10.0), -1.0, 1e-5);
    EXPECT_NEAR(halved(2, 2), whole(2, 2), 1e-7) << "depth untouched";

    camera.projection = 1;
    camera.orthoWidth = 200;
    camera.orthoHeight = 100;
    const QMatrix4x4 ortho = BrivoRenderer::ProjectionMatrix(camera, visible, 200, 100);
    EXPECT_NEAR(ortho(0, 0), 2.0 / 200, 1e-7) << "orthographic pictures are not narrowed";
}

TEST(BrivoRendererViewport, UnequalAnglesDrawWhereTheOverlayPickAims)
{
    // The pick spans tan(angle) x distance each way; the picture must too.
    const CameraParameters camera = perspectiveCamera(30.0, 40.0);
    const QMatrix4x4 p = BrivoRenderer::ProjectionMatrix(camera, BrivoRenderer::ClipBox(), 200, 100);
    const double halfWidth = 10.0 * std::tan(40.0 * M_PI / 180.0), halfHeight = 10.0 * std::tan(30.0 * M_PI / 180.0);
    const QVector4D corner = p * QVector4D(float(halfWidth), float(halfHeight), -10, 1);
    EXPECT_NEAR(corner.x() / corner.w(), 1.0, 1e-5);
    EXPECT_NEAR(corner.y() / corner.w(), 1.0, 1e-5);
}

class BrivoRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { oriv::test::app(); }
    kvon::BrivoGraphicsContext gc;
    NavigationTestRenderer renderer{&gc};
};

TEST_F(BrivoRendererTest, FrontFacesRunClockwiseSeenFromTheEye)
{
    // The eye of no drawing is the origin; these lie at z = -5, seen from it.
    const float clockwise[9] = {0, 0, -5, 0, 1, -5, 1, 1, -5};
    const float counter[9] = {0, 0, -5, 1, 1, -5, 0, 1, -5};
    const float edgeOn[9] = {0, 0, 0, 0, 1, -5, 0, 2, -10}; // the eye in its plane
    EXPECT_TRUE(renderer.IsFrontFacingTriangle(clockwise));
    EXPECT_FALSE(renderer.IsFrontFacingTriangle(counter));
    EXPECT_FALSE(renderer.IsFrontFacingTriangle(edgeOn)) << "a zero product counts as the back";
}

TEST_F(BrivoRendererTest, LineQuadsStandAcrossEachEdgeInTheScreenPlane)
{
    // A unit quad at z = -5 facing the eye, seen down -z from a view moved
    // 2 units back (the move must not turn the edges) with up y, or with
    // up x (turned a quarter: the strips stay the same). Half width
    // 1000 px x 9e-6 x 100 = 0.9; each edge's strip runs across it.
    const float quad[12] = {0, 0, -5, 0, 1, -5, 1, 1, -5, 1, 0, -5};
    const float texCoords[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    const float m = 0.9f;
    const float expected[2][12] = {
        {-m, 0, -5, m, 0, -5, m, 1, -5, -m, 1, -5},         // edge 0 -> 1, along y
        {0, 1 + m, -5, 0, 1 - m, -5, 1, 1 - m, -5, 1, 1 + m, -5}, // edge 1 -> 2, along x
    };
    for (const QVector3D& up : {QVector3D(0, 1, 0), QVector3D(1, 0, 0)}) {
        BrivoRenderer::DrawContext context;
        context.view.lookAt(QVector3D(0, 0, 2), QVector3D(0, 0, -5), up);
        context.viewportWidth = 1000;
        float out[16 * 3], outTex[16 * 2];
        ASSERT_EQ(renderer.CalculateLineQuads(&context, 4, quad, texCoords, 100.0f, out, outTex), 16u);
        for (int edge = 0; edge < 2; ++edge)
            for (int i = 0; i < 12; ++i)
                EXPECT_NEAR(out[12 * edge + i], expected[edge][i], 1e-5)
                    << "up (" << up.x() << ", " << up.y() << "), edge " << edge << ", float " << i;
        EXPECT_EQ(outTex[2 * 5], 0.0f) << "the first two of edge 1 take a's coordinates";
        EXPECT_EQ(outTex[2 * 6], 1.0f) << "the last two take b's";
    }
    const float back[12] = {0, 0, -5, 1, 0, -5, 1, 1, -5, 0, 1, -5};
    BrivoRenderer::DrawContext context;
    float out[16 * 3];
    EXPECT_EQ(renderer.CalculateLineQuads(&context, 4, back, nullptr, 1.0f, out, nullptr), 0u) << "facing away";
}

TEST_F(BrivoRendererTest, StatesChangeOnlyWhenTheirNameDoes)
{
    {
        BrivoRenderer::Effect opaque;
        EXPECT_TRUE(renderer.SetRenderStates(Renderer::Solid, &opaque));
        EXPECT_STREQ(renderer.currentRasterizerState, "FillCullCCW");
        EXPECT_STREQ(renderer.currentDepthState, "ZLessEqual");
        EXPECT_FALSE(renderer.SetRenderStates(Renderer::Solid, &opaque)) << "the same states again";
        EXPECT_TRUE(renderer.SetRenderStates(Renderer::Flat, &opaque));
        EXPECT_STREQ(renderer.currentRasterizerState, "FillNoCull");
        EXPECT_STREQ(renderer.currentDepthState, "ZAlways");
        EXPECT_STREQ(renderer.currentBlendState, "BlendOff") << "blending only while drawing";
    }
    NavigationTestRenderer detached(nullptr);
    EXPECT_FALSE(detached.SetRenderStates(Renderer::Solid, nullptr));
    EXPECT_EQ(detached.currentRasterizerState, nullptr);

    // Materials: premultiplied colour with a texture, plain without.
    Renderer::MaterialParams half;
    half.red = 1.0f;
    half.opacity = 0.5f;
    BrivoRenderer::Effect effect;
    ASSERT_TRUE(renderer.GetEffectFromMaterial(&half, nullptr, effect));
    EXPECT_FLOAT_EQ(effect.colour[0], 1.0f);
    EXPECT_TRUE(effect.blends);
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    NavigationTexture* texture = new NavigationTexture(image);
    texture->AddRef();
    ASSERT_TRUE(renderer.GetEffectFromMaterial(&half, texture, effect));
    EXPECT_FLOAT_EQ(effect.colour[0], 0.5f);
    texture->ReleaseRef();
    EXPECT_FALSE(detached.GetEffectFromMaterial(&half, nullptr, effect));
}

TEST_F(BrivoRendererTest, DrawingNeedsAFrame)
{
    const float quad[12] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    Renderer::MaterialParams material;
    EXPECT_FALSE(renderer.RenderGeometry(4, quad, nullptr, &material)) << "outside BeginRender";
    EXPECT_FALSE(renderer.EndRender());
    EXPECT_FALSE(renderer.BeginRender(Box2{{50, 50}, {50, 50}}, CameraParameters(), Renderer::Overlay2D))
        << "no OpenGL context is current";
    EXPECT_TRUE(renderer.Create());
    EXPECT_TRUE(renderer.BeginScene());
    EXPECT_FALSE(renderer.BeginScene());
    EXPECT_TRUE(renderer.EndScene());
    NavigationTestRenderer detached(nullptr);
    EXPECT_FALSE(detached.Create());
    EXPECT_FALSE(detached.Destroy());
}
