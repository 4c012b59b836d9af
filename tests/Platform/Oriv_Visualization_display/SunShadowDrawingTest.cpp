// The renderer's sun shadows and ambient occlusion: a box's shadow lies on
// the ground away from the sun, inner corners darken, and with both off the
// picture is the one drawn without them. Needs an X server with OpenGL
// (label "display").

#include "SceneRendererDrawing.h"

#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/ShadowPass.h>
#include <Oriv_Visualization/VisOptions.h>

using namespace kvon;

namespace {

// Brightness of a pixel, 0 to 765.
int sunShadowLevel(const QColor& c)
{
    return c.red() + c.green() + c.blue();
}

} // namespace

struct SunShadowDrawing : SceneRendererDrawing {
    // A grey ground of 240 m around the origin and a box of 20 m on it,
    // from (-10, -10) to (10, 10), 20 m high.
    void SetUp() override
    {
        SceneRendererDrawing::SetUp();
        if (HasFatalFailure())
            return;
        auto ground = std::make_shared<SceneMesh>();
        ground->addFeature(ObjectInfo(102, 1), {Vec3d(-120, -120, 0), Vec3d(120, -120, 0), Vec3d(120, 120, 0),
                                                 Vec3d(-120, 120, 0)},
                           {0, 1, 2, 0, 2, 3}, Color(180, 180, 180));
        list.setTile(1, TileCoords(), {ground}, true);
        auto box = std::make_shared<SceneMesh>();
        box->closed = true;
        rendererTestBox(*box, ObjectInfo(5, 7), -10, -10, 20, 20, Color(200, 160, 120));
        list.setTile(2, TileCoords(), {box});
    }

    QImage drawn(const VisOptions& options)
    {
        renderer->setDrawSettings(options, ContourLinesConfig(), false);
        draw(list);
        return fbo->toImage();
    }

    static VisOptions sun(double altitude, double azimuth, bool shadows = true)
    {
        VisOptions o;
        o.shadows = shadows;
        o.sunAltitude = float(altitude);
        o.sunAzimuth = float(azimuth);
        return o;
    }

    RenderList list;
};

TEST_F(SunShadowDrawing, TheBoxShadesTheGroundAwayFromTheSun)
{
    const QImage plain = drawn(VisOptions());
    // At 45 degrees the shadow reaches 20 m beyond the box's far side.
    struct Case {
        const char* sun;
        double azimuth;
        Vec3d away, towards; // ground points 10 m beyond the box's sides
    };
    const Case cases[] = {
        {"east", 90, Vec3d(-20, 0, 0), Vec3d(20, 0, 0)},
        {"south", 180, Vec3d(0, 20, 0), Vec3d(0, -20, 0)},
        {"west", 270, Vec3d(20, 0, 0), Vec3d(-20, 0, 0)},
        {"north", 0, Vec3d(0, -20, 0), Vec3d(0, 20, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sun);
        const QImage image = drawn(sun(45, c.azimuth));
        const int shaded = sunShadowLevel(pixelAt(image, c.away)), lit = sunShadowLevel(pixelAt(image, c.towards));
        EXPECT_LT(shaded, 0.75 * sunShadowLevel(pixelAt(plain, c.away))) << "in the shadow";
        EXPECT_NEAR(lit, sunShadowLevel(pixelAt(plain, c.towards)), 6) << "in the sun";
        // Far from the box the ground is lit; the box's roof too.
        EXPECT_NEAR(sunShadowLevel(pixelAt(image, Vec3d(40, 30, 0))), sunShadowLevel(pixelAt(plain, Vec3d(40, 30, 0))), 6);
        EXPECT_NEAR(sunShadowLevel(pixelAt(image, Vec3d(0, 0, 20))), sunShadowLevel(pixelAt(plain, Vec3d(0, 0, 20))), 6);
    }
    // A lower sun casts a longer shadow: at 15 degrees it reaches 75 m.
    const QImage low = drawn(sun(15, 90));
    EXPECT_LT(sunShadowLevel(pixelAt(low, Vec3d(-45, 0, 0))), 0.75 * sunShadowLevel(pixelAt(plain, Vec3d(-45, 0, 0))));
    const QImage high = drawn(sun(45, 90));
    EXPECT_NEAR(sunShadowLevel(pixelAt(high, Vec3d(-45, 0, 0))), sunShadowLevel(pixelAt(plain, Vec3d(-45, 0, 0))), 6);
}

TEST_F(SunShadowDrawing, UnderTheHorizonEverythingLiesInShade)
{
    const QImage plain = drawn(VisOptions());
    const QImage night = drawn(sun(-10, 90));
    for (const Vec3d& at : {Vec3d(40, 30, 0), Vec3d(-20, 0, 0), Vec3d(0, 0, 20)})
        EXPECT_LT(sunShadowLevel(pixelAt(night, at)), 0.75 * sunShadowLevel(pixelAt(plain, at)));
}

TEST_F(SunShadowDrawing, WithShadowsAndOcclusionOffThePictureIsTheSame)
{
    const QImage plain = drawn(VisOptions());
    // The sun's place alone changes nothing; nor do effects switched on and
    // off again.
    EXPECT_EQ(drawn(sun(30, 200, false)), plain);
    VisOptions on = sun(45, 90);
    on.ambientOcclusion = 2;
    EXPECT_NE(drawn(on), plain);
    EXPECT_EQ(drawn(VisOptions()), plain);
}

TEST_F(SunShadowDrawing, AmbientOcclusionDarkensTheFootOfAWall)
{
    // From the south-west, above: the box's west and south walls in view.
    camera.setViewPoint(ViewPoint(Vec3d(-60, -80, 55), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
    const QImage plain = drawn(VisOptions());
    for (int level : {3, 2}) {
        SCOPED_TRACE(level);
        VisOptions o;
        o.ambientOcclusion = level;
        const QImage image = drawn(o);
        // The ground half a metre from the west wall, in the corner it makes.
        const Vec3d corner(-10.5, 0, 0);
        EXPECT_LT(sunShadowLevel(pixelAt(image, corner)), 0.92 * sunShadowLevel(pixelAt(plain, corner)));
        // Open ground and the middle of a wall keep their colour.
        for (const Vec3d& open : {Vec3d(-45, 30, 0), Vec3d(-10, 0, 12)})
            EXPECT_NEAR(sunShadowLevel(pixelAt(image, open)), sunShadowLevel(pixelAt(plain, open)), 9);
        // The sky behind stays as it is.
        EXPECT_EQ(image.pixelColor(2, 2), plain.pixelColor(2, 2));
    }
}

TEST_F(SunShadowDrawing, PlacedModelsCastAndReceiveShadows)
{
    // A model box of 6 m placed twice: east of the box (the wall), in the
    // low eastern sun, and west of it, inside the wall's shadow (at 20
    // degrees it reaches 55 m beyond the wall; over the second box 13 m up).
    auto cube = std::make_shared<SceneMesh>();
    cube->closed = true;
    // The model's origin is its first corner: placed 3 m off, each box
    // stands around x 30 and -30 on y 0.
    rendererTestBox(*cube, ObjectInfo(7, 0), 0, 0, 6, 6, Color(120, 170, 220));
    const auto model = InstanceModel::Make(cube);
    ASSERT_NE(model, nullptr);
    const auto places = ModelInstances::Make(
        model, {Mat4d::translation(Vec3d(27, -3, 0)), Mat4d::translation(Vec3d(-33, -3, 0))}, {ObjectInfo(7, 1), ObjectInfo(7, 2)});
    ASSERT_NE(places, nullptr);
    list.setTileTrees(3, TileCoords(), {}, false, {}, {places});
    const QImage plain = drawn(VisOptions());
    const auto level = [&](const QImage& image, const Vec3d& at) { return sunShadowLevel(pixelAt(image, at)); };
    const QImage image = drawn(sun(20, 90));
    // The sunlit box shades the ground west of it, away from the sun, and
    // not the ground on its sun side; its own roof stays lit.
    EXPECT_LT(level(image, Vec3d(22, 0, 0)), 0.75 * level(plain, Vec3d(22, 0, 0))) << "beside it, away from the sun";
    EXPECT_NEAR(level(image, Vec3d(37, 0, 0)), level(plain, Vec3d(37, 0, 0)), 6) << "on its sun side";
    EXPECT_NEAR(level(image, Vec3d(30, 0, 6)), level(plain, Vec3d(30, 0, 6)), 6) << "its roof";
    // The other stands in the wall's shadow: darker itself.
    EXPECT_LT(level(image, Vec3d(-30, 0, 6)), 0.75 * level(plain, Vec3d(-30, 0, 6))) << "in the wall's shadow";
    // With the sun in the west the boxes change parts: the western one
    // shades the ground east of it, the eastern one lies in the wall's shadow.
    const QImage evening = drawn(sun(20, 270));
    EXPECT_LT(level(evening, Vec3d(-22, 0, 0)), 0.75 * level(plain, Vec3d(-22, 0, 0)));
    EXPECT_NEAR(level(evening, Vec3d(-37, 0, 0)), level(plain, Vec3d(-37, 0, 0)), 6);
    EXPECT_NEAR(level(evening, Vec3d(-30, 0, 6)), level(plain, Vec3d(-30, 0, 6)), 6);
    EXPECT_LT(level(evening, Vec3d(30, 0, 6)), 0.75 * level(plain, Vec3d(30, 0, 6)));
    // Under the horizon the boxes lie in shade as all else.
    EXPECT_LT(level(drawn(sun(-5, 90)), Vec3d(30, 0, 6)), 0.75 * level(plain, Vec3d(30, 0, 6)));
    // Off again, the picture is the one without shadows.
    EXPECT_EQ(drawn(sun(20, 90, false)), plain);
}

TEST_F(SunShadowDrawing, WaterIsDarkerInShadow)
{
    // A pond west of the wall, 36 m across from x -50 to -14; the sun at 45
    // degrees in the east shades it up to 20 m beyond the wall (x -30).
    auto pond = std::make_shared<SceneMesh>();
    pond->water = true;
    pond->addFeature(ObjectInfo(40, 1), {Vec3d(-50, -8, 0.2), Vec3d(-14, -8, 0.2), Vec3d(-14, 8, 0.2), Vec3d(-50, 8, 0.2)},
                     {0, 1, 2, 0, 2, 3}, Color(60, 110, 160));
    list.setTile(4, TileCoords(), {pond});
    const Vec3d shade(-20, 0, 0.2), sunlit(-42, 0, 0.2);
    for (bool reflections : {false, true}) {
        SCOPED_TRACE(reflections ? "reflecting the sky" : "plain water");
        // The same sun lights the waves with shadows off.
        VisOptions options = sun(45, 90, false);
        options.realisticWater = true;
        options.waterReflections = reflections;
        const QImage plain = drawn(options);
        options.shadows = true;
        const QImage image = drawn(options);
        EXPECT_LT(sunShadowLevel(pixelAt(image, shade)), 0.8 * sunShadowLevel(pixelAt(plain, shade)));
        EXPECT_NEAR(sunShadowLevel(pixelAt(image, sunlit)), sunShadowLevel(pixelAt(plain, sunlit)), 6);
    }
}

TEST(ShadowPassTest, TheSunStandsWhereItsAnglesSay)
{
    struct Case {
        double altitude, azimuth;
        Vec3d expected; // towards the sun, +y north, +x east
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {90, 0, Vec3d(0, 0, 1)},       {45, 0, Vec3d(0, h, h)},   {45, 90, Vec3d(h, 0, h)},
        {45, 180, Vec3d(0, -h, h)},    {45, 270, Vec3d(-h, 0, h)}, {30, 90, Vec3d(std::sqrt(0.75), 0, 0.5)},
    };
    for (const Case& c : cases) {
        VisOptions o;
        o.sunAltitude = float(c.altitude);
        o.sunAzimuth = float(c.azimuth);
        Vec3d d;
        ASSERT_TRUE(ShadowPass::SunDirection(o, Vec3d(100, 200, 0), false, d));
        EXPECT_NEAR((d - c.expected).length(), 0.0, 1e-6) << c.altitude << " " << c.azimuth;
    }
    // Earth-centred, on the equator at longitude 0: up is +x, north +z, east +y.
    VisOptions o;
    o.sunAltitude = 45;
    o.sunAzimuth = 90;
    Vec3d d;
    ASSERT_TRUE(ShadowPass::SunDirection(o, Vec3d(6378137.0, 0, 0), true, d));
    EXPECT_NEAR((d - Vec3d(h, h, 0)).length(), 0.0, 1e-6);
    o.sunAltitude = 0;
    EXPECT_FALSE(ShadowPass::SunDirection(o, Vec3d(), false, d)) << "at the horizon";
}
