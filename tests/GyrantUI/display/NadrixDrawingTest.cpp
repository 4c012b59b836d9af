// The navigation cube drawn by the real renderer into a framebuffer, with
// the pictures our own code draws for it: labelled light faces, a lettered
// compass, and a hover tint that stays light. Needs an X server with OpenGL
// (label "display").

#include "../GyrantOriv/Core/FakeCameraOperations.h"
#include "../GyrantOriv/Core/NavigationTestRenderer.h"
#include "OffscreenDrawing.h"

#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

using namespace Gyrant;

namespace {

constexpr int kCubeViewWidth = 1000, kCubeViewHeight = 800;

} // namespace

class NadrixDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        ASSERT_TRUE(target.Open(kCubeViewWidth, kCubeViewHeight));
        ASSERT_TRUE(renderer.Create());

        // z up, y to the front; the camera looks down at the cube's front
        // face from above, so the compass lies open below it.
        ApplicationParameters& ap = ops.GetApplicationParameters();
        ap.worldUp = ap.cubeUp = Vector3(0, 0, 1);
        ap.worldFront = ap.cubeFront = Vector3(0, 1, 0);
        CameraParameters c;
        c.eye = Vector3(0, 10, 5);
        c.target = Vector3(0, 0, 0);
        c.pivot = c.target;
        c.up = Vector3(0, -0.5, 1);
        c.up.Normalize();
        c.leftAngle = c.rightAngle = c.topAngle = c.bottomAngle = 30.0;
        ops.applicationCamera = c;
        nadrix.parameters = DefaultNadrixParameters();
        manager.SetCameraOperations(&ops);
        manager.SetRenderer(&renderer);
        manager.SetNadrix(&nadrix);
        ASSERT_TRUE(manager.StartUp());
        manager.SetViewportSize(kCubeViewWidth, kCubeViewHeight);
        renderer.UpdateResources();
    }
    void TearDown() override
    {
        manager.ShutDown();
        manager.SetNadrix(nullptr);
        renderer.Destroy();
        target.Close();
    }

    // One frame over a black ground, read back top row first.
    QImage frame()
    {
        target.gl->glClearColor(0, 0, 0, 1);
        target.gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        manager.Render(true);
        return target.fbo->toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A pixel (y from the top) over one entry of the cube.
    bool find(int entry, int& x, int& yTop)
    {
        const int reach = int(nadrix.GetBaseSize() * 1.6);
        for (yTop = 0; yTop < reach; ++yTop)
            for (x = kCubeViewWidth - reach; x < kCubeViewWidth; ++x) {
                nadrix.SetPointer(x, yTop);
                if (nadrix.GetHoveredRegion() == entry)
                    return true;
            }
        return false;
    }
    // The same frame with one of the cube's pictures left blank.
    QImage frameWithout(int texture)
    {
        QImage blank(8, 8, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        renderer.ReleaseTextureReference(TextureID(texture));
        renderer.UpdateResources();
        renderer.images[texture] = {blank};
        renderer.AddTextureReference(TextureID(texture));
        renderer.UpdateResources();
        return frame();
    }

    OffscreenDrawing target;
    kvon::BrivoGraphicsContext gc;
    NavigationTestRenderer renderer{&gc};
    gyranttest::FakeCameraOperations ops;
    Nadrix nadrix;
    ViewManager manager;
};

TEST_F(NadrixDrawing, FacesCarryDarkLabelsOnALightGroundAndTheCompassItsLetters)
{
    // Far from the pointer the cube is drawn faded; bring the pointer close.
    int fx = 0, fy = 0;
    ASSERT_TRUE(find(1, fx, fy)) << "the front face is in view";
    manager.OnMouseMove(kCubeViewWidth - 2, kCubeViewHeight - 3);
    const QImage drawn = frame();
    EXPECT_GT(qGray(drawn.pixel(fx, fy)), 0) << "the cube is drawn";

    // The face's name: dark pixels on the light front face.
    int labelPixels = 0, lightFace = 0;
    const int reach = int(nadrix.GetBaseSize() * 1.6);
    for (int y = 0; y < reach; ++y)
        for (int x = kCubeViewWidth - reach; x < kCubeViewWidth; ++x) {
            nadrix.SetPointer(x, y);
            if (nadrix.GetHoveredRegion() != 1)
                continue;
            const int grey = qGray(drawn.pixel(x, y));
            labelPixels += grey < 130;
            lightFace += grey > 170;
        }
    EXPECT_GT(labelPixels, 15) << "dark text on the face";
    EXPECT_GT(lightFace, 5 * labelPixels) << "the face is light round its name";

    // The compass letters: light letters with a dark rim where the blank
    // picture leaves the ground.
    const QImage unlettered = frameWithout(6);
    int letterPixels = 0, letterRim = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = kCubeViewWidth - 300; x < kCubeViewWidth; ++x) {
            const int with = qGray(drawn.pixel(x, y)), without = qGray(unlettered.pixel(x, y));
            letterPixels += with > without + 60;
            letterRim += with + 60 < without;
        }
    EXPECT_GT(letterPixels, 30) << "the letters are drawn";
    EXPECT_GT(letterRim, 10) << "with their dark rim";
}

TEST_F(NadrixDrawing, TheFaceUnderThePointerTurnsLightBlueNotDark)
{
    int x = 0, y = 0;
    ASSERT_TRUE(find(1, x, y)) << "the front face is in view";
    // A little inside its corner, clear of its name.
    x += 4;
    y += 4;
    manager.OnMouseMove(kCubeViewWidth - 2, kCubeViewHeight - 3);
    const QImage plain = frame();
    ASSERT_GT(qGray(plain.pixel(x, y)), 150) << "a light face";
    manager.OnMouseMove(x, kCubeViewHeight - y - 1);
    ASSERT_EQ(nadrix.GetHoveredRegion(), 1);
    const QImage hovered = frame();
    const QRgb lit = hovered.pixel(x, y);
    EXPECT_GT(qGray(lit), 150) << "lighter, not black";
    EXPECT_GT(qBlue(lit), qRed(lit) + 15) << "tinted blue";
}

TEST_F(NadrixDrawing, SeenFromTheSouthTheBackFacesTheViewerAndFrontLooksFromTheNorth)
{
    // The application's front axis is north (+y): the cube's Front lies on
    // the north side, so a camera south of the scene, looking north, faces
    // Back. Each cell of the face map gets a colour of its own to tell
    // which one the drawn face shows.
    CameraParameters c = ops.applicationCamera;
    c.eye = Vector3(0, -10, 5);
    c.up = Vector3(0, 0.5, 1);
    c.up.Normalize();
    ops.applicationCamera = c;
    const QRgb cells[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                           qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255)}; // Top .. Front
    QImage atlas(60, 360, QImage::Format_ARGB32);
    for (int n = 0; n < 6; ++n)
        for (int y = 60 * n; y < 60 * (n + 1); ++y)
            for (int x = 0; x < 60; ++x)
                atlas.setPixel(x, y, cells[n]);
    frameWithout(1); // no names over the colours
    renderer.ReleaseTextureReference(TextureID(0));
    renderer.UpdateResources();
    renderer.images[0] = {atlas};
    renderer.AddTextureReference(TextureID(0));
    renderer.UpdateResources();
    manager.OnMouseMove(kCubeViewWidth - 2, kCubeViewHeight - 3);
    const QImage drawn = frame();

    int x = 0, y = 0;
    ASSERT_TRUE(find(0, x, y)) << "the back face is in view";
    EXPECT_FALSE(find(1, x, y)) << "the front face is not";
    ASSERT_TRUE(find(0, x, y));
    EXPECT_EQ(nadrix.GetHoveredName(), "Back");
    // The drawn back face shows the Back cell (magenta), not Front's (cyan).
    int back = 0, other = 0;
    const int reach = int(nadrix.GetBaseSize() * 1.6);
    for (int py = 0; py < reach; ++py)
        for (int px = kCubeViewWidth - reach; px < kCubeViewWidth; ++px) {
            nadrix.SetPointer(px, py);
            if (nadrix.GetHoveredRegion() != 0)
                continue;
            const QRgb shown = drawn.pixel(px, py);
            const bool magenta = qRed(shown) > qGreen(shown) + 60 && qBlue(shown) > qGreen(shown) + 60;
            (magenta ? back : other) += 1;
        }
    EXPECT_GT(back, 100);
    EXPECT_GT(back, 4 * other);
}
