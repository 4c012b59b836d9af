// The sun's light on the scene and the overcast sky: a box's wall turned to
// the sun is the lit one, in the sun's colour, and a sky wholly covered by
// clouds is grey whatever colour the low sun has. Needs an X server with
// OpenGL (label "display").

#include "SceneRendererDrawing.h"

#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/VisOptions.h>

#include <algorithm>

using namespace kvon;

namespace {

int sunLightLevel(const QColor& c)
{
    return c.red() + c.green() + c.blue();
}

} // namespace

struct SunLightDrawing : SceneRendererDrawing {
    // A grey box of 20 m on a grey ground, seen from the south-west and
    // above: its south and west walls face the camera.
    void SetUp() override
    {
        SceneRendererDrawing::SetUp();
        if (HasFatalFailure())
            return;
        auto ground = std::make_shared<SceneMesh>();
        ground->addFeature(ObjectInfo(102, 1), {Vec3d(-300, -300, 0), Vec3d(300, -300, 0), Vec3d(300, 300, 0),
                                                 Vec3d(-300, 300, 0)},
                           {0, 1, 2, 0, 2, 3}, Color(170, 170, 170));
        list.setTile(1, TileCoords(), {ground}, true);
        auto box = std::make_shared<SceneMesh>();
        box->closed = true;
        rendererTestBox(*box, ObjectInfo(5, 7), -10, -10, 20, 20, Color(200, 200, 200));
        list.setTile(2, TileCoords(), {box});
        camera.setViewPoint(ViewPoint(Vec3d(-60, -60, 40), Vec3d(0, 0, 8), Vec3d(0, 0, 1)));
    }

    QImage drawn(const VisOptions& options)
    {
        renderer->setDrawSettings(options, ContourLinesConfig(), false);
        draw(list);
        return fbo->toImage();
    }

    static VisOptions sunAt(double azimuth, std::array<float, 3> colour = {{1.0f, 1.0f, 1.0f}})
    {
        VisOptions o;
        o.sunLit = true;
        o.sunAltitude = 25.0f;
        o.sunAzimuth = float(azimuth);
        o.sunColor = colour;
        o.cloudiness = 0.0f;
        return o;
    }

    RenderList list;
    const Vec3d westWall{-10, 0, 10}, southWall{0, -10, 10};
};

TEST_F(SunLightDrawing, TheWallTurnedToTheSunIsLit)
{
    struct Case {
        const char* sun;
        double azimuth;
        bool westLit, southLit;
    };
    const Case cases[] = {
        {"west", 270, true, false},
        {"south", 180, false, true},
        {"south-west", 225, true, true},
        {"north-east: both walls in shade", 45, false, false},
    };
    VisOptions noSun;
    noSun.cloudiness = 0.0f;
    const QImage plain = drawn(noSun);
    const int plainWest = sunLightLevel(pixelAt(plain, westWall)), plainSouth = sunLightLevel(pixelAt(plain, southWall));
    int litLevel = 0, shadeLevel = 765;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sun);
        const QImage image = drawn(sunAt(c.azimuth));
        const int west = sunLightLevel(pixelAt(image, westWall)), south = sunLightLevel(pixelAt(image, southWall));
        if (c.westLit != c.southLit)
            EXPECT_GT(c.westLit ? west - south : south - west, 90) << west << " west, " << south << " south";
        else
            EXPECT_LT(std::abs(west - south), 12) << west << " west, " << south << " south";
        for (const auto& [lit, level] : {std::pair<bool, int>{c.westLit, west}, {c.southLit, south}}) {
            if (lit)
                litLevel = std::max(litLevel, level);
            else
                shadeLevel = std::min(shadeLevel, level);
        }
    }
    // Without a sun both walls are lit alike, from the eye.
    EXPECT_LT(std::abs(plainWest - plainSouth), 12);
    EXPECT_GT(litLevel, shadeLevel + 150);

    // A low orange sun lights the wall turned to it orange; the wall in
    // shade keeps the sky's neutral light.
    const QImage evening = drawn(sunAt(270, {{1.0f, 0.55f, 0.25f}}));
    const QColor west = pixelAt(evening, westWall), south = pixelAt(evening, southWall);
    EXPECT_GT(west.red() - west.blue(), 40);
    EXPECT_LT(std::abs(south.red() - south.blue()), 8);
}

TEST_F(SunLightDrawing, AnOvercastSkyIsGreyUnderALowOrangeSun)
{
    // Looking level across the ground: the upper half of the picture is sky.
    camera.setViewPoint(ViewPoint(Vec3d(0, -250, 5), Vec3d(0, 0, 25), Vec3d(0, 0, 1)));
    VisOptions overcast = sunAt(270, {{1.0f, 0.55f, 0.25f}});
    overcast.sunAltitude = 8.0f;
    overcast.cloudiness = 1.0f;
    const QImage image = drawn(overcast);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 2; y < rendererTestHeight / 4; ++y)
        for (int x = 0; x < rendererTestWidth; x += 3) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    r /= n;
    g /= n;
    b /= n;
    // Clouds over all of it: light, and no channel above the others by
    // more than a few steps (the sun's colour would make it brown).
    EXPECT_GT(r + g + b, 200.0);
    EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 10.0) << r << " " << g << " " << b;
}

TEST_F(SunLightDrawing, CloudsCoverEveryRisingRayOfARolledView)
{
    // Rolled and a little up: the horizon crosses the picture aslant, and
    // the layer is drawn over the part of it above that line alone.
    VisOptions overcast = sunAt(270);
    overcast.cloudiness = 1.0f;
    for (const Vec3d& up : {Vec3d(0.5, 0, 1), Vec3d(-0.9, 0, 1)}) {
        SCOPED_TRACE(up.x);
        camera.setViewPoint(ViewPoint(Vec3d(0, -250, 5), Vec3d(0, 0, 40), up));
        const QImage image = drawn(overcast);
        VisOptions clear = overcast;
        clear.cloudiness = 0.0f;
        const QImage sky = drawn(clear);
        const auto rise = [&](int x, int y) {
            const Vec3d d =
                camera.screen2WorldRay(x + 0.5, y + 0.5, rendererTestWidth, rendererTestHeight).direction;
            return d.z / d.length();
        };
        // The clear sky's colour, seen along the steepest ray (the box
        // stands lower, before some of the sky).
        QPoint steepest;
        for (int y = 0; y < rendererTestHeight; ++y)
            for (int x = 0; x < rendererTestWidth; ++x)
                if (rise(x, y) > rise(steepest.x(), steepest.y()))
                    steepest = QPoint(x, y);
        const QRgb background = sky.pixel(steepest);
        int rising = 0, clouded = 0, below = 0, belowAlike = 0;
        for (int y = 0; y < rendererTestHeight; ++y)
            for (int x = 0; x < rendererTestWidth; ++x) {
                const Vec3d d(0, 0, rise(x, y));
                if (d.z > 0.02 && sky.pixel(x, y) == background) {
                    ++rising;
                    clouded += image.pixel(x, y) != background;
                } else if (d.z < -0.001) {
                    ++below;
                    belowAlike += image.pixel(x, y) == sky.pixel(x, y);
                }
            }
        EXPECT_GT(rising, rendererTestWidth * rendererTestHeight / 5);
        EXPECT_GT(below, rendererTestWidth * rendererTestHeight / 5);
        // Every rising ray meets the overcast layer; none below the horizon.
        EXPECT_EQ(clouded, rising);
        EXPECT_EQ(belowAlike, below);
    }
}
