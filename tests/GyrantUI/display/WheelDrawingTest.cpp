// The full navigation wheel drawn with OpenGL through the Qt navigation
// renderer, from the wheels' own pictures: the wedge under the pointer is
// lit on screen and the others are not. Needs an X server with OpenGL
// (label "display").

#include "OffscreenDrawing.h"
#include "../GyrantOriv/Core/FakeCameraOperations.h"
#include "../GyrantOriv/Core/NavigationTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/PixelIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraImages.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>
#include <memory>

using namespace Gyrant;

namespace wheeldrawingtest {

constexpr int drawSize = 300;

class WheelDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        ASSERT_TRUE(target.Open(drawSize, drawSize));
        gl = target.gl;
        ASSERT_TRUE(renderer.Create());
        // Both ends are included, and the images are in place before the wheel is created with
        // this renderer.
        for (int texture = 16; texture <= 88; ++texture)
            renderer.images[texture] = {DrawTilloraImage(TextureID(texture))};
        operations.applicationCamera = gyranttest::frontCamera();
        operations.GetApplicationParameters().viewportWidth = drawSize;
        operations.GetApplicationParameters().viewportHeight = drawSize;
        wheel.SetCameraOperations(&operations);
        wheel.SetRenderer(&renderer);
        wheel.GetParameters().firstContactDisabled = true;
        ASSERT_TRUE(wheel.Create());
        wheel.SetViewSize(drawSize, drawSize);
    }
    void TearDown() override
    {
        // The reverse of SetUp: wheel and renderer are destroyed while their OpenGL context is
        // still current.
        wheel.Destroy();
        renderer.Destroy();
        target.Close();
    }
    // A point of the wheel at an angle (degrees clockwise from the top) and
    // a fraction of its radius, clear of the captions; checked on the map.
    Vector2 wheelPoint(TrackMenu* menu, double degrees, double fraction, Vector3 key)
    {
        const Box2 box = menu->GetRegionMap()->Box();
        // With a half width of 128 the radius is 108, and a fraction of 0.9 lies 97.2 from the
        // centre.
        const double radius = box.halfSize.x * 108.0 / 128.0; // the disc within its picture
        const double a = degrees * 3.14159265358979 / 180.0;
        // The angle starts at the top and y grows upwards, so sine goes to x and cosine to y: 60
        // degrees at 0.9 lies 0.78 of the radius right and 0.45 above the centre, 150 degrees 0.45
        // right and 0.78 below.
        const Vector2 p(box.centre.x + std::sin(a) * radius * fraction, box.centre.y + std::cos(a) * radius * fraction);
        Vector3 colour;
        // A miss is reported but does not stop the test; the point is returned all the same.
        EXPECT_TRUE(menu->GetRegionMap()->GetColorAt(p, colour) && (colour - key).Length() < 0.01)
            << degrees << " degrees";
        return p;
    }
    QColor drawAndRead(const Vector2& pointer, const Vector2& probe)
    {
        // The pointer moves before the resources are updated and the wheel is drawn, so that the
        // picture shows the state for this position.
        wheel.MouseMove(int(pointer.x), int(pointer.y));
        renderer.UpdateResources();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        wheel.Draw();
        const QImage image = target.fbo->toImage();
        // Image rows count from the top and wheel points from the bottom, so y is turned over: a
        // probe at y 2 reads row 297.
        return image.pixelColor(int(probe.x), drawSize - 1 - int(probe.y));
    }

    OffscreenDrawing target;
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    // Stands before renderer, whose initialiser takes its address; members are built in this order
    // and destroyed in reverse.
    kvon::BrivoGraphicsContext gc;
    NavigationTestRenderer renderer{&gc};
    gyranttest::FakeCameraOperations operations;
    Tillora wheel;
};

} // namespace wheeldrawingtest

using wheeldrawingtest::WheelDrawing;

TEST_F(WheelDrawing, TheWedgeUnderThePointerIsLitOnScreen)
{
    wheel.Show(FullNavigationWheel);
    TrackMenu* menu = wheel.GetWheel(FullNavigationWheel);
    menu->SetPosition(150, 150);
    // The last arguments are the wedges' colours in the region map, not the colours seen on
    // screen.
    const Vector2 orbit = wheelPoint(menu, 60, 0.9, Vector3(0, 0, 1));
    const Vector2 zoom = wheelPoint(menu, 150, 0.9, Vector3(1, 1, 0));

    const QColor litOrbit = drawAndRead(orbit, orbit);
    const QColor darkZoom = drawAndRead(orbit, zoom);
    EXPECT_GT(litOrbit.blue(), 150) << "the lit wedge is blue";
    EXPECT_LT(darkZoom.blue(), 90) << "an unlit wedge is dark";
    EXPECT_GT(darkZoom.blue(), 20) << "but drawn";

    // The pointer changes wedge and the checks swap, which shows that the light follows it and
    // leaves the first wedge.
    const QColor litZoom = drawAndRead(zoom, zoom);
    const QColor darkOrbit = drawAndRead(zoom, orbit);
    EXPECT_GT(litZoom.blue(), 150);
    EXPECT_LT(darkOrbit.blue(), 90);
    EXPECT_EQ(drawAndRead(zoom, Vector2(2, 2)), QColor(0, 0, 0)) << "nothing outside the wheel";
}
