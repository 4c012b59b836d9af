// The navigation renderer drawing with OpenGL into a framebuffer, read back:
// quads at known pixels (and a pick there), culling by winding, viewport
// boxes placed on the target, icons, the widget camera's aspect and the
// pivot sphere through the scene camera. Needs an X server with OpenGL
// (label "display").

#include "OffscreenDrawing.h"
#include "../GyrantOriv/Core/FakeCameraOperations.h"
#include "../GyrantOriv/Core/NavigationTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon3D.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>

#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>
#include <memory>

using namespace Gyrant;

namespace {

// Twice as wide as high, which the widget camera test needs: its angle tangents are 1 and 0.5.
constexpr int kDrawWidth = 200, kDrawHeight = 100;

} // namespace

// Members are destroyed in reverse order of declaration, so the renderer goes before the graphics
// context whose address it holds, and the target goes last.
class NavigationDrawing : public ::testing::Test {
protected:
    // The fixture holds a context and a surface: the application first.
    static void SetUpTestSuite() { oriv::test::app(); }
    // A failed assertion here returns at once. Google Test then skips the test's body but still
    // calls TearDown, so the teardown has to cope with a half-finished setup.
    void SetUp() override
    {
        // The target comes first: the function table in gl is taken from it, and the clear and the
        // renderer's creation below both need its context.
        ASSERT_TRUE(target.Open(kDrawWidth, kDrawHeight));
        gl = target.gl;
        // The tests that expect qRgb(0, 0, 0) where nothing was drawn rely on this black ground.
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ASSERT_TRUE(renderer.Create());
    }
    void TearDown() override
    {
        // Reverse of SetUp: the renderer lets go of its resources while the target is still open.
        renderer.Destroy();
        target.Close();
    }

    // The colour at pixel (x, y) counted from the bottom left.
    QRgb at(int x, int y)
    {
        // Every call reads the whole framebuffer back, which is fine for a few probes; a loop over
        // many pixels should hold one image instead. Row 0 of the image is the top, so y = 0 reads
        // row 99.
        const QImage image = target.fbo->toImage(); // top row first
        return image.pixel(x, kDrawHeight - 1 - y);
    }

    // Box2 takes a centre and half extents: centre (100, 50) with halves (100, 50) spans 0 to 200
    // by 0 to 100.
    static Box2 whole() { return Box2{Vector2(kDrawWidth / 2.0, kDrawHeight / 2.0), Vector2(kDrawWidth / 2.0, kDrawHeight / 2.0)}; }

    OffscreenDrawing target;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    kvon::BrivoGraphicsContext gc;
    NavigationTestRenderer renderer{&gc};
};

// A pixel is filled when its centre lies inside the quad, so corners at x 10 and 50, y 20 and 60
// fill columns 10 to 49 and rows 20 to 59. The probes sit on both sides of these edges: (49, 59)
// is red, while (50, 30) and (30, 60) stay black.
TEST_F(NavigationDrawing, OverlayQuadLandsOnItsPixelsAndIsPickedThere)
{
    // Clockwise on the screen, as the widgets give their quads.
    const float quad[12] = {10, 20, 0, 10, 60, 0, 50, 60, 0, 50, 20, 0};
    Renderer::MaterialParams red;
    red.green = red.blue = 0.0f;
    ASSERT_TRUE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Overlay2D));
    EXPECT_TRUE(renderer.RenderGeometry(4, quad, nullptr, &red));
    ASSERT_TRUE(renderer.EndRender());
    for (const auto& inside : {std::make_pair(10, 20), std::make_pair(49, 59), std::make_pair(30, 40)})
        EXPECT_EQ(at(inside.first, inside.second), qRgb(255, 0, 0)) << inside.first << ", " << inside.second;
    for (const auto& outside : {std::make_pair(9, 30), std::make_pair(50, 30), std::make_pair(30, 19),
                                std::make_pair(30, 60)})
        EXPECT_EQ(at(outside.first, outside.second), qRgb(0, 0, 0)) << outside.first << ", " << outside.second;

    // The pick point is counted from the bottom left, like the quad. The 7 handed to PickGeometry
    // is the component that comes back on a hit.
    ASSERT_TRUE(renderer.BeginPick(Vector2(30, 40), whole(), CameraParameters(), Renderer::Overlay2D));
    renderer.PickGeometry(4, quad, 7);
    EXPECT_EQ(renderer.GetPickedComponent(), 7) << "the pick finds what was drawn";
}

TEST_F(NavigationDrawing, SolidQuadsFacingAwayAreCulledFlatOnesAreNot)
{
    // Counter-clockwise on the screen: the back of a quad.
    const float back[12] = {10, 10, 0, 40, 10, 0, 40, 40, 0, 10, 40, 0};
    // Same winding as the first quad, moved 100 pixels right so that the two results can't cover
    // each other.
    const float backToo[12] = {110, 10, 0, 140, 10, 0, 140, 40, 0, 110, 40, 0};
    Renderer::MaterialParams solid, flat;
    flat.drawMode = Renderer::Flat;
    ASSERT_TRUE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Overlay2D));
    renderer.RenderGeometry(4, back, nullptr, &solid);
    renderer.RenderGeometry(4, backToo, nullptr, &flat);
    renderer.EndRender();
    EXPECT_EQ(at(25, 25), qRgb(0, 0, 0));
    EXPECT_EQ(at(125, 25), qRgb(255, 255, 255));
}

TEST_F(NavigationDrawing, ViewportBoxesArePlacedAndClippedOnTheTarget)
{
    // Given in the box's own coordinates. The box spans x 100 to 200, so the quad lands on columns
    // 100 to 119; if the offset were lost, (5, 5) would turn white instead.
    const float corner[12] = {0, 0, 0, 0, 20, 0, 20, 20, 0, 20, 0, 0};
    Renderer::MaterialParams white;
    // A box on the right half: its origin is the box's bottom-left corner.
    ASSERT_TRUE(renderer.BeginRender(Box2{Vector2(150, 50), Vector2(50, 50)}, CameraParameters(), Renderer::Overlay2D));
    renderer.RenderGeometry(4, corner, nullptr, &white);
    renderer.EndRender();
    EXPECT_EQ(at(105, 5), qRgb(255, 255, 255));
    EXPECT_EQ(at(95, 5), qRgb(0, 0, 0));
    EXPECT_EQ(at(5, 5), qRgb(0, 0, 0));

    GLint viewport[4] = {};
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kDrawWidth) << "the view's viewport is back";
    EXPECT_EQ(viewport[3], kDrawHeight);

    // Centre 500 with half width 50 starts at x = 450, beyond the 200 pixel target.
    EXPECT_FALSE(renderer.BeginRender(Box2{Vector2(500, 50), Vector2(50, 50)}, CameraParameters(),
                                      Renderer::Overlay2D))
        << "wholly off the target";
    // Half a pixel to each side makes a box one pixel wide.
    EXPECT_FALSE(renderer.BeginRender(Box2{Vector2(50, 50), Vector2(0.5, 50)}, CameraParameters(),
                                      Renderer::Overlay2D))
        << "less than two pixels wide";
    // A refused BeginRender opens no pass, so it needs no EndRender.
    EXPECT_FALSE(renderer.IsRendering());
    EXPECT_FALSE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Scene)) << "no scene camera";
}

TEST_F(NavigationDrawing, IconsShowTheirTextures)
{
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(qRgb(0, 255, 0));
    // The picture has to be in place before the reference is added and UpdateResources runs, since
    // that is when the renderer fetches it.
    renderer.images[12] = {green};
    renderer.AddTextureReference(TextureID(12));
    renderer.UpdateResources();
    ResourceIcon2D icon(TextureID(12));
    // The 16 pixel box would start at (92.3, 42.2). Snapped, it starts at (92, 42), so column 92
    // is its first and 91 stays black.
    icon.SetPosition(Vector2(100.3, 50.2));
    icon.SetSize(16, 16);
    ResourceIcon2D unloaded(TextureID(13));
    unloaded.SetSize(16, 16);
    ASSERT_TRUE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Overlay2D));
    EXPECT_TRUE(renderer.Render(&icon));
    EXPECT_FALSE(renderer.Render(&unloaded)) << "no texture, nothing drawn";
    icon.SetOpacity(0.0);
    EXPECT_FALSE(renderer.Render(&icon)) << "fully transparent: no pass";
    renderer.EndRender();
    EXPECT_EQ(at(100, 50), qRgb(0, 255, 0));
    EXPECT_EQ(at(92, 42), qRgb(0, 255, 0)) << "the box snapped to whole pixels";
    EXPECT_EQ(at(91, 50), qRgb(0, 0, 0));

    // The renderer creates this icon and takes it back through DestroyIcon; the pointer must not
    // be used after that.
    DynamicIcon2D* label = renderer.CreateDynamicIcon(green, false);
    ASSERT_NE(label, nullptr);
    // Clear of the first icon, which is still in the framebuffer from column 92 on, so the label
    // blends over black: 0.5 of 255 is about 128.
    label->SetPosition(Vector2(30, 30));
    label->SetOpacity(0.5);
    ASSERT_TRUE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Overlay2D));
    EXPECT_TRUE(renderer.Render(label));
    renderer.EndRender();
    EXPECT_NEAR(qGreen(at(30, 30)), 128, 2) << "half over black";
    EXPECT_TRUE(renderer.DestroyIcon(label));
}

TEST_F(NavigationDrawing, WidgetCameraAspectComesFromTheAngleTangents)
{
    // 45 degrees to each side, atan(0.5) up and down: the 2:1 box of the
    // viewport. A strip at the right edge of the picture, 10 units ahead.
    CameraParameters camera;
    camera.eye = Vector3(0, 0, 10);
    camera.up = Vector3(0, 1, 0);
    camera.leftAngle = camera.rightAngle = 45.0;
    // The factor is 180 / pi, turning the radians of atan into the degrees the camera takes: about
    // 26.57.
    camera.topAngle = camera.bottomAngle = std::atan(0.5) * 57.29577951308232;
    // At distance 10 the half width seen is 10 * tan 45 = 10, so x = 9.6 falls on column 100 + 96
    // = 196 and 9.99 just short of 200. Column 198 is therefore white and 190 black; a wrong
    // aspect would move the strip.
    const float strip[12] = {9.6f, -1, 0, 9.6f, 1, 0, 9.99f, 1, 0, 9.99f, -1, 0};
    Renderer::MaterialParams white;
    white.drawMode = Renderer::Flat;
    ASSERT_TRUE(renderer.BeginRender(whole(), camera, Renderer::Overlay3D));
    ASSERT_NE(renderer.GetDrawContext(), nullptr);
    EXPECT_NEAR(renderer.GetDrawContext()->projection(0, 0), 1.0, 1e-5) << "1 / tan 45";
    EXPECT_NEAR(renderer.GetDrawContext()->projection(1, 1), 2.0, 1e-5) << "1 / tan of the vertical half angle";
    renderer.RenderGeometry(4, strip, nullptr, &white);
    renderer.EndRender();
    EXPECT_EQ(at(198, 50), qRgb(255, 255, 255));
    EXPECT_EQ(at(190, 50), qRgb(0, 0, 0));
}

TEST_F(NavigationDrawing, PivotSphereThroughTheSceneCamera)
{
    kvon::BrivoCamera scene;
    scene.setViewPoint(kvon::ViewPoint(kvon::Vec3d(100, 200, 10), kvon::Vec3d(100, 200, 0), kvon::Vec3d(0, 1, 0)));
    scene.setViewportSize(kDrawWidth, kDrawHeight);
    scene.setClipRange(1, 100);
    // Scene passes draw through this camera, and BeginRender refuses them without one.
    renderer.SetSceneCamera(&scene);
    // The same point as the sphere's position and the camera's target, so the drawing is centred
    // on it.
    renderer.setLocalOrigin(100, 200, 0);
    ResourceIcon3D sphere(0);
    sphere.SetPosition(Vector3(100, 200, 0));
    sphere.SetScale(5.0); // radius 2 at 10 units: well inside the view
    // With red taken out of the white material the sphere shows as cyan.
    sphere.Material().red = 0.0f;
    ResourceIcon3D unknown(2);
    CameraParameters camera;
    camera.eye = Vector3(100, 200, 10);
    ASSERT_TRUE(renderer.BeginRender(whole(), camera, Renderer::Scene));
    EXPECT_TRUE(renderer.Render(&sphere));
    EXPECT_FALSE(renderer.Render(&unknown));
    renderer.EndRender();
    EXPECT_EQ(at(100, 50), qRgb(0, 255, 255)) << "the sphere's front at the centre";
    EXPECT_EQ(at(2, 2), qRgb(0, 0, 0));
}

TEST_F(NavigationDrawing, WireframesOutlineFrontQuadsAndLinesAreTwoVertices)
{
    // Half-pixel coordinates run the lines through pixel centres: x = 20.5 is the middle of column
    // 20, which the probe at (20, 40) reads.
    const float front[12] = {20.5f, 20.5f, 0, 20.5f, 60.5f, 0, 60.5f, 60.5f, 0, 60.5f, 20.5f, 0};
    const float back[12] = {120.5f, 20.5f, 0, 160.5f, 20.5f, 0, 160.5f, 60.5f, 0, 120.5f, 60.5f, 0};
    const float line[6] = {10, 90.5f, 0, 190, 90.5f, 0};
    Renderer::MaterialParams wire;
    wire.drawMode = Renderer::Wireframe;
    CameraParameters camera;
    camera.eye = Vector3(100, 50, 10); // the eye the front-face test sees
    ASSERT_TRUE(renderer.BeginRender(whole(), camera, Renderer::Overlay2D));
    EXPECT_TRUE(renderer.RenderGeometry(4, front, nullptr, &wire));
    EXPECT_TRUE(renderer.RenderGeometry(4, back, nullptr, &wire)) << "nothing to draw is no failure";
    EXPECT_TRUE(renderer.RenderGeometry(2, line, nullptr, &wire));
    // Two vertices make a line and multiples of four make quads; six is neither.
    EXPECT_FALSE(renderer.RenderGeometry(6, front, nullptr, &wire)) << "neither a line nor whole quads";
    // The refusal leaves the outer pass open, and the EndRender below closes that one.
    EXPECT_FALSE(renderer.BeginRender(whole(), camera, Renderer::Overlay2D)) << "no nesting";
    renderer.EndRender();
    EXPECT_EQ(at(20, 40), qRgb(255, 255, 255)) << "the outline";
    EXPECT_EQ(at(40, 40), qRgb(0, 0, 0)) << "not filled";
    EXPECT_EQ(at(120, 40), qRgb(0, 0, 0)) << "a quad seen from behind has no outline";
    EXPECT_EQ(at(100, 90), qRgb(255, 255, 255)) << "the line";
}

TEST_F(NavigationDrawing, EachFrameSetsItsStatesAfresh)
{
    Renderer::MaterialParams solid;
    BrivoRenderer::Effect effect;
    ASSERT_TRUE(renderer.GetEffectFromMaterial(&solid, nullptr, effect));
    ASSERT_TRUE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Overlay2D));
    // The result tells whether states had to be set: true the first time, false when the same mode
    // and effect are repeated within the pass.
    EXPECT_TRUE(renderer.SetRenderStates(Renderer::Solid, &effect));
    EXPECT_FALSE(renderer.SetRenderStates(Renderer::Solid, &effect));
    renderer.EndRender();
    ASSERT_TRUE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Overlay2D));
    EXPECT_TRUE(renderer.SetRenderStates(Renderer::Solid, &effect)) << "a new pair starts from nothing";
    renderer.EndRender();
    EXPECT_FALSE(gl->glIsEnabled(GL_CULL_FACE)) << "the view's states are back";
}

TEST_F(NavigationDrawing, TextLabelIsDrawnAndReadBack)
{
    // Mid grey, about 128, lets both the dark box (below 100) and the bright text (above 200)
    // stand out; on black the box couldn't be told from the ground.
    gl->glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    DynamicIcon2D* label = renderer.CreateMessageHUD(L"Label");
    ASSERT_NE(label, nullptr);
    const QImage painted = renderer.GenerateImageFromDynamicIcon(label);
    ASSERT_FALSE(painted.isNull());
    // The label takes the size of its own painted picture, so it is drawn unscaled.
    label->SetSize(painted.width(), painted.height());
    label->SetPosition(Vector2(100, 50));
    ASSERT_TRUE(renderer.BeginRender(whole(), CameraParameters(), Renderer::Overlay2D));
    EXPECT_TRUE(renderer.Render(label));
    renderer.EndRender();
    // The dark box around the centre, bright text inside it, grey outside.
    const QImage drawn = target.fbo->toImage();
    // Counted in a 40 by 20 window around the label's centre at (100, 50).
    int darker = 0, brighter = 0;
    for (int y = 40; y < 60; ++y) {
        for (int x = 80; x < 120; ++x) {
            const int grey = qGray(drawn.pixel(x, kDrawHeight - 1 - y));
            darker += grey < 100;
            brighter += grey > 200;
        }
    }
    EXPECT_GT(darker, 0);
    EXPECT_GT(brighter, 0);
    EXPECT_NEAR(qGray(at(5, 5)), 128, 2);
    EXPECT_TRUE(renderer.DestroyIcon(label));
}

TEST_F(NavigationDrawing, ToolbarDrawsItsTranslucentBackground)
{
    gyranttest::FakeCameraOperations operations;
    Toolbar toolbar;
    // Camera operations and renderer are handed over before CreateResources, which has to find
    // them set.
    toolbar.SetCameraOperations(&operations);
    toolbar.SetRenderer(&renderer);
    toolbar.SetVisible(true);
    ToolbarItem button;
    button.width = button.height = 28;
    toolbar.Items() = {button};
    ASSERT_TRUE(toolbar.CreateResources());
    toolbar.SetViewportSize(kDrawWidth, kDrawHeight);
    toolbar.SetViewportSize(kDrawWidth, kDrawHeight);
    toolbar.OnMouseMove(kDrawWidth - 18, kDrawHeight / 2); // fully opaque over the bar
    toolbar.Draw();
    // 225 grey at 0.65 over black, at the right edge; nothing elsewhere.
    EXPECT_NEAR(qGray(at(kDrawWidth - 18, kDrawHeight / 2 + 12)), 146, 3);
    EXPECT_EQ(at(20, 50), qRgb(0, 0, 0));
    // The toolbar's resources go while the renderer still exists; TearDown destroys it after the
    // test body.
    toolbar.DestroyResources();
}
