// The view settings as screenshots of a graphics context show them: contour
// lines over a sloping ground and the options that change the picture.
// Needs an X server with OpenGL (label "display").

#include <Oriv_Image/IImage.h>
#include <Oriv_TextRendering/QtTextRenderer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLabels.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

using namespace kvon;

namespace {

constexpr int viewSettingsWidth = 400;
constexpr int viewSettingsHeight = 300;
constexpr double viewSettingsSlope = 0.1; // the ground rises 1 m every 10 m eastwards

::testing::AssertionResult viewSettingsNear(const Color& actual, const Color& expected, int tolerance = 2)
{
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance
        && std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") instead of (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

} // namespace

struct ViewSettingsDrawing : ::testing::Test {
    void SetUp() override
    {
        oriv::test::app();
        gc.setSize(viewSettingsWidth, viewSettingsHeight);
        // Straight down, north up.
        gc.setViewPoint(ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
        ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
    }

    // A ground layer of one quad: z = slope * x.
    void setGround(double slope, const Color& color)
    {
        auto mesh = std::make_shared<SceneMesh>();
        std::vector<Vec3d> corners;
        for (const Vec3d c : {Vec3d(-80, -80, 0), Vec3d(80, -80, 0), Vec3d(80, 80, 0), Vec3d(-80, 80, 0)})
            corners.push_back(Vec3d(c.x, c.y, slope * c.x));
        mesh->addFeature(ObjectInfo(102, 1), corners, {0, 1, 2, 0, 2, 3}, color);
        gc.renderList()->setTile(1, TileCoords(), {mesh}, true);
    }

    std::unique_ptr<IImage> shoot() const { return gc.screenShot(viewSettingsWidth, viewSettingsHeight, nullptr); }

    static Color pixel(const IImage& image, int x, int y)
    {
        const uint8_t* p = image.lineData(static_cast<uint32_t>(y)) + 4 * x;
        return Color(p[0], p[1], p[2], p[3]);
    }
    Color pixelAt(const IImage& image, const Vec3d& world) const
    {
        const Vec3d s = gc.world2Screen(world);
        return pixel(image, int(std::floor(s.x)), int(std::floor(s.y)));
    }

    // The elevation of the sloping ground seen through the pixel's centre.
    double elevationAt(int x, int y) const
    {
        const Ray ray = gc.screen2WorldRay(x, y);
        const double t = (viewSettingsSlope * ray.origin.x - ray.origin.z)
                         / (ray.direction.z - viewSettingsSlope * ray.direction.x);
        return ray.origin.z + t * ray.direction.z;
    }

    BrivoGraphicsContext gc;
};

TEST_F(ViewSettingsDrawing, ContourLinesLieWhereTheGroundCrossesTheIntervals)
{
    const Color ground(120, 160, 90);
    const Color red(255, 0, 0), blue(0, 0, 255);
    setGround(viewSettingsSlope, ground);
    const std::unique_ptr<IImage> off = shoot();
    ASSERT_TRUE(off);

    ContourLinesConfig config;
    ASSERT_TRUE(gc.getRenderingEffectConfig(config));
    EXPECT_FALSE(config.displayContours) << "hidden until switched on";
    config.displayContours = true;
    config.displayElevationText = false; // the lines alone; the labels have their own test
    config.lineColor = red;
    config.lineThickness = 3.0f;
    config.setMinorInterval(1.0);
    config.setMajorInterval(5.0);
    const uint64_t before = gc.getSceneTransactionNumber();
    gc.setRenderingEffect(config);
    EXPECT_NE(gc.getSceneTransactionNumber(), before) << "the view draws again";
    const std::unique_ptr<IImage> on = shoot();
    ASSERT_TRUE(on);

    // The metres of elevation one pixel spans on this ground, and the
    // pixels from a pixel's centre to the nearest contour of an interval.
    const double perPixel = std::abs(elevationAt(201, 150) - elevationAt(200, 150));
    ASSERT_GT(perPixel, 0.0);
    const auto pixelsToContour = [&](int x, int y, double interval) {
        const double e = elevationAt(x, y) / interval;
        return std::abs(e - std::round(e)) * interval / perPixel;
    };

    int differing = 0;
    for (int y = 20; y < viewSettingsHeight; y += 40)
        for (int x = 0; x < viewSettingsWidth; ++x) {
            const bool changed = pixel(*on, x, y) != pixel(*off, x, y);
            differing += changed;
            const double minor = pixelsToContour(x, y, 1.0), major = pixelsToContour(x, y, 5.0);
            if (changed) {
                // Minor lines are 3 pixels wide, major ones 6; a pixel's
                // edge may touch them half a pixel further, and the
                // perspective stretches pixels by up to 12 % off the centre.
                EXPECT_TRUE(minor < 2.4 || major < 4.0) << x << ", " << y << " is " << minor << " px from a contour";
            } else {
                EXPECT_GT(minor, 1.2) << x << ", " << y << " lies on a contour and was not drawn";
            }
        }
    EXPECT_GT(differing, 0) << "contours on and off draw the same picture";

    // On the contour lines themselves the line colour; between them the ground.
    for (int k : {-3, 1, 2, 4}) {
        EXPECT_TRUE(viewSettingsNear(pixelAt(*on, Vec3d(10.0 * k, 7, k)), red)) << "the contour at " << k << " m";
        EXPECT_TRUE(viewSettingsNear(pixelAt(*on, Vec3d(10.0 * k + 5, 7, k + 0.5)), pixelAt(*off, Vec3d(10.0 * k + 5, 7, k + 0.5))))
            << "between the contours of " << k << " and " << k + 1 << " m";
    }

    // A shadow reaches beyond the line on each side; switched off, the
    // picture is that without contours.
    config.shadowColor = blue;
    config.shadowThickness = 3.0f;
    gc.setRenderingEffect(config);
    const std::unique_ptr<IImage> shadowed = shoot();
    const Vec3d contour(20, 7, 2);
    const Vec3d s = gc.world2Screen(contour);
    const int cx = int(std::floor(s.x)), cy = int(std::floor(s.y));
    EXPECT_TRUE(viewSettingsNear(pixel(*shadowed, cx, cy), red));
    EXPECT_TRUE(viewSettingsNear(pixel(*shadowed, cx + 3, cy), blue)) << "the shadow beside the line";
    EXPECT_TRUE(viewSettingsNear(pixel(*shadowed, cx + 10, cy), pixel(*off, cx + 10, cy))) << "beyond the shadow";

    const auto differingRows = [](const IImage& a, const IImage& b) {
        size_t rows = 0;
        for (uint32_t y = 0; y < uint32_t(viewSettingsHeight); ++y)
            rows += std::memcmp(a.lineData(y), b.lineData(y), viewSettingsWidth * 4) != 0;
        return rows;
    };
    config.displayContours = false;
    gc.setRenderingEffect(config);
    EXPECT_EQ(differingRows(*shoot(), *off), 0u) << "switched off: the picture without contours";

    // Level ground, even at a contour's elevation (0 m here, or 100 m), has
    // no line crossing it.
    for (const double level : {0.0, 100.0}) {
        auto flat = std::make_shared<SceneMesh>();
        flat->addFeature(ObjectInfo(102, 1),
                         {Vec3d(-80, -80, level), Vec3d(80, -80, level), Vec3d(80, 80, level), Vec3d(-80, 80, level)},
                         {0, 1, 2, 0, 2, 3}, ground);
        gc.renderList()->setTile(1, TileCoords(), {flat}, true);
        config.displayContours = false;
        gc.setRenderingEffect(config);
        const std::unique_ptr<IImage> bare = shoot();
        config.displayContours = true;
        gc.setRenderingEffect(config);
        EXPECT_EQ(differingRows(*shoot(), *bare), 0u) << "level ground at " << level << " m";
    }
}

TEST_F(ViewSettingsDrawing, AsAnOverlayContourLinesShowOverWhatLiesOnTheGroundNotOverWhatStandsOnIt)
{
    // On the sloping ground an area (2 cm up, drawn without depth), a road
    // along the slope (5 cm up) and a roof 30 m up; contours every metre,
    // 10 m apart on the ground.
    const Color ground(120, 160, 90), red(255, 0, 0);
    const Color areaColour(230, 200, 40), roadColour(90, 90, 90), roofColour(40, 60, 200);
    setGround(viewSettingsSlope, ground);
    const auto sloped = [](double x0, double x1, double y0, double y1, double up, const Color& colour) {
        auto mesh = std::make_shared<SceneMesh>();
        std::vector<Vec3d> corners;
        for (const Vec3d c : {Vec3d(x0, y0, 0), Vec3d(x1, y0, 0), Vec3d(x1, y1, 0), Vec3d(x0, y1, 0)})
            corners.push_back(Vec3d(c.x, c.y, viewSettingsSlope * c.x + up));
        mesh->addFeature(ObjectInfo(205, 1), corners, {0, 1, 2, 0, 2, 3}, colour);
        return mesh;
    };
    auto area = sloped(-50, -20, 0, 35, 0.02, areaColour);
    area->underlay = true;
    gc.renderList()->setTile(220, TileCoords(), {area});
    gc.renderList()->setTile(206, TileCoords(), {sloped(0, 50, -6, 6, 0.05, roadColour)});
    auto roof = std::make_shared<SceneMesh>();
    roof->addFeature(ObjectInfo(208, 1), {Vec3d(-15, 15, 30), Vec3d(-5, 15, 30), Vec3d(-5, 25, 30), Vec3d(-15, 25, 30)},
                     {0, 1, 2, 0, 2, 3}, roofColour);
    gc.renderList()->setTile(208, TileCoords(), {roof});

    const std::unique_ptr<IImage> plain = shoot();
    ASSERT_TRUE(plain);
    ContourLinesConfig config;
    ASSERT_TRUE(gc.getRenderingEffectConfig(config));
    EXPECT_FALSE(config.displayAsOverlay) << "on the ground until asked";
    config.displayContours = true;
    config.displayElevationText = false;
    config.lineColor = red;
    config.lineThickness = 3.0f;
    config.setMinorInterval(1.0);
    config.setMajorInterval(5.0);
    gc.setRenderingEffect(config);
    const std::unique_ptr<IImage> onGround = shoot();
    ASSERT_TRUE(onGround);
    config.displayAsOverlay = true;
    const uint64_t before = gc.getSceneTransactionNumber();
    gc.setRenderingEffect(config);
    EXPECT_NE(gc.getSceneTransactionNumber(), before) << "the view draws again";
    const std::unique_ptr<IImage> over = shoot();
    ASSERT_TRUE(over);

    // Each spot shows the line, or what the picture without lines shows there.
    struct Case {
        const char* what;
        Vec3d at;
        bool lineOnGround, lineOver;
    };
    const Case cases[] = {
        {"the contour of -1 m on bare ground", Vec3d(-10, -30, -1), true, true},
        {"bare ground between contours", Vec3d(-5, -30, -0.5), false, false},
        {"the contour of -4 m under the area", Vec3d(-40, 15, -3.98), false, true},
        {"the area between contours", Vec3d(-35, 15, -3.48), false, false},
        {"the contour of 2 m under the road", Vec3d(20, 0, 2.05), false, true},
        {"the road between contours", Vec3d(25, 0, 2.55), false, false},
        {"the contour of -1 m under the roof", Vec3d(-10, 20, 30), false, false},
    };
    for (const Case& c : cases) {
        const Color without = pixelAt(*plain, c.at);
        EXPECT_TRUE(viewSettingsNear(pixelAt(*onGround, c.at), c.lineOnGround ? red : without))
            << c.what << ", on the ground";
        EXPECT_TRUE(viewSettingsNear(pixelAt(*over, c.at), c.lineOver ? red : without)) << c.what << ", as an overlay";
    }
    EXPECT_FALSE(viewSettingsNear(pixelAt(*plain, Vec3d(-40, 15, -3.98)), ground, 20)) << "the area covers the ground";
    EXPECT_FALSE(viewSettingsNear(pixelAt(*plain, Vec3d(-10, 20, 30)), ground, 20)) << "the roof is in view";

    // Where nothing lies on the ground both ways draw the same lines.
    int worst = 0;
    for (double x = -50; x <= 50; x += 0.25) {
        const Color a = pixelAt(*onGround, Vec3d(x, -30, viewSettingsSlope * x));
        const Color b = pixelAt(*over, Vec3d(x, -30, viewSettingsSlope * x));
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(worst, 2);
}

TEST_F(ViewSettingsDrawing, ElevationLabelsFollowTheMajorContoursWhileSwitchedOn)
{
    setGround(viewSettingsSlope, Color(120, 160, 90));
    ContourLinesConfig config;
    config.displayContours = true;
    config.displayElevationText = false;
    config.lineColor = Color(255, 0, 0);
    config.setMinorInterval(1.0);
    config.setMajorInterval(5.0);
    gc.setRenderingEffect(config);
    const std::unique_ptr<IImage> lines = shoot();
    ASSERT_TRUE(lines);

    ContourLabelStyle style;
    style.textColor = QColor(0, 0, 255);
    style.outlineColor = QColor(255, 255, 0);
    style.pointSize = 12;
    gc.setContourLabelStyle(style);
    for (const int multiplicity : {1, 2}) {
        SCOPED_TRACE(multiplicity);
        config.displayElevationText = true;
        config.elevationTextMultiplicity = multiplicity;
        gc.setRenderingEffect(config);
        const std::unique_ptr<IImage> labelled = shoot();
        ASSERT_TRUE(labelled);
        // The text colour shows only beside the major contours (x = -50, 0
        // and 50 m here), and on each of them in as many places as asked.
        std::map<int, std::set<int>> rowsPerContour; // the rows holding text
        for (int y = 0; y < viewSettingsHeight; ++y)
            for (int x = 0; x < viewSettingsWidth; ++x) {
                const Color c = pixel(*labelled, x, y);
                if (c.r > 40 || c.g > 40 || c.b < 215)
                    continue;
                // Where the pixel's ray meets the level of 0 m: near
                // enough the sloping ground for telling contours apart.
                const Ray ray = gc.screen2WorldRay(x, y);
                const double groundX = ray.origin.x - ray.direction.x * ray.origin.z / ray.direction.z;
                const int contour = int(std::lround(groundX / 50.0)) * 50;
                EXPECT_LT(std::abs(groundX - contour), 12.0) << x << ", " << y << " holds text away from a contour";
                rowsPerContour[contour].insert(y);
            }
        ASSERT_EQ(rowsPerContour.size(), 3u) << "labels on each major contour";
        for (const auto& [contour, rows] : rowsPerContour) {
            // Labels of one contour stand apart: a gap of rows between them.
            int labels = 0, last = -100;
            for (const int y : rows) {
                labels += y - last > 20;
                last = y;
            }
            EXPECT_EQ(labels, multiplicity) << "labels on the contour at " << contour << " m";
        }
    }

    // A text renderer's elevation-text style wins over the canvas's own: the
    // labels turn from blue to green, and a change of the style shows at once.
    const auto texts = std::make_shared<QtTextRenderer>();
    TextSettings green;
    green.textColor = QColor(0, 255, 0);
    green.outlineColor = QColor(255, 0, 255);
    green.font.setPointSize(12);
    texts->setStyle(ContourLinesConfig::elevationTextStyle, green);
    gc.setTextRenderer(texts);
    const auto countColour = [this](const IImage& image, auto isColour) {
        int n = 0;
        for (int y = 0; y < viewSettingsHeight; ++y)
            for (int x = 0; x < viewSettingsWidth; ++x)
                n += isColour(pixel(image, x, y)) ? 1 : 0;
        return n;
    };
    const auto blue = [](const Color& c) { return c.r <= 40 && c.g <= 40 && c.b >= 215; };
    const auto greenText = [](const Color& c) { return c.r <= 40 && c.g >= 215 && c.b <= 40; };
    const std::unique_ptr<IImage> styled = shoot();
    ASSERT_TRUE(styled);
    EXPECT_EQ(countColour(*styled, blue), 0);
    EXPECT_GT(countColour(*styled, greenText), 20);
    const uint64_t scene = gc.getSceneTransactionNumber();
    green.textColor = QColor(0, 0, 255);
    texts->setStyle(ContourLinesConfig::elevationTextStyle, green);
    EXPECT_NE(gc.getSceneTransactionNumber(), scene) << "a still view draws the new style";
    const std::unique_ptr<IImage> restyled = shoot();
    EXPECT_EQ(countColour(*restyled, greenText), 0);
    EXPECT_GT(countColour(*restyled, blue), 20);
    gc.setTextRenderer(nullptr);

    config.displayElevationText = false;
    gc.setRenderingEffect(config);
    const std::unique_ptr<IImage> off = shoot();
    ASSERT_TRUE(off);
    for (uint32_t y = 0; y < uint32_t(viewSettingsHeight); ++y)
        ASSERT_EQ(std::memcmp(off->lineData(y), lines->lineData(y), viewSettingsWidth * 4), 0)
            << "labels switched off, row " << y;
}

TEST_F(ViewSettingsDrawing, OptionsChangeThePictureAsTheyName)
{
    const Color ground(200, 100, 50);
    const Color feature(200, 30, 40);
    const Color clear(158, 189, 219); // the renderer's clear colour
    setGround(0.0, ground);
    // A feature just under the ground: hidden unless the ground is see-through.
    auto below = std::make_shared<SceneMesh>();
    below->addFeature(ObjectInfo(205, 2), {Vec3d(-30, 10, -1), Vec3d(-10, 10, -1), Vec3d(-10, 30, -1), Vec3d(-30, 30, -1)},
                      {0, 1, 2, 0, 2, 3}, feature);
    gc.renderList()->setTile(2, TileCoords(), {below});
    // Off the quads' diagonals, which a wireframe draws.
    const Vec3d onGround(20, -10, 0), overFeature(-15, 15, 0);

    struct Case {
        const char* name;
        void (*change)(VisOptions&);
        Color atGround, atFeature;
    };
    const Case cases[] = {
        {"defaults", [](VisOptions&) {}, ground, ground},
        {"half the light", [](VisOptions& o) { o.lightIntensity = 0.75f; }, Color(100, 50, 25), Color(100, 50, 25)},
        {"brighter", [](VisOptions& o) { o.brightness = 0.2f; }, Color(226, 126, 76), Color(226, 126, 76)},
        {"more contrast", [](VisOptions& o) { o.contrast = 1.0f; }, Color(255, 73, 0), Color(255, 73, 0)},
        {"grey", [](VisOptions& o) { o.colorizeMode = 1; }, Color(124, 124, 124), Color(124, 124, 124)},
        {"sepia", [](VisOptions& o) { o.colorizeMode = 2; }, Color(165, 147, 114), Color(165, 147, 114)},
        {"see-through ground", [](VisOptions& o) { o.surfaceOpacity = 0.5f; }, Color(179, 145, 135),
         Color(200, 65, 45)},
        {"wireframe", [](VisOptions& o) { o.wireframe = true; }, clear, clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VisOptions options;
        c.change(options);
        gc.setVisOptions(options);
        const std::unique_ptr<IImage> shot = shoot();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(viewSettingsNear(pixelAt(*shot, onGround), c.atGround)) << "on the ground";
        EXPECT_TRUE(viewSettingsNear(pixelAt(*shot, overFeature), c.atFeature)) << "over the buried feature";
    }

    // A narrower field of view (30 degrees across the height, where the
    // default's 60 across the width make about 47) magnifies: the point
    // moves out from the centre, and is drawn where the camera projects it.
    gc.setVisOptions(VisOptions());
    const Vec3d inside(-12, 12, 0);
    const Vec3d wide = gc.world2Screen(inside);
    VisOptions narrow;
    narrow.fieldOfView = 30.0f;
    narrow.surfaceOpacity = 0.5f;
    gc.setVisOptions(narrow);
    const Vec3d close = gc.world2Screen(inside);
    EXPECT_NEAR((close.x - viewSettingsWidth / 2.0) / (wide.x - viewSettingsWidth / 2.0),
                (150.0 / std::tan(M_PI / 12.0)) / (200.0 / std::tan(M_PI / 6.0)), 1e-9);
    EXPECT_TRUE(viewSettingsNear(pixelAt(*shoot(), inside), Color(200, 65, 45)));
}

// A terrain theme shades the ground by the colour table: each pixel of the
// sloping ground takes the table's colour for its elevation, its slope or its
// aspect (it faces west: 270 degrees); other layers keep their colours.
TEST_F(ViewSettingsDrawing, TerrainShadingColoursTheGroundFromItsTable)
{
    const Color ground(120, 160, 90);
    const Color red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
    setGround(viewSettingsSlope, ground);
    const std::unique_ptr<IImage> off = shoot();
    ASSERT_TRUE(off);

    struct Case {
        const char* name;
        int analysis;
        double min, max, flatSlope;
        std::vector<Color> table;
        int fixedColour; // the one colour of the whole ground; -1: by elevation, -2: its own
    };
    const Case cases[] = {
        {"elevation", TerrainShadingDrawing::Elevation, -8.0, 8.0, 0.0, {red, green, blue, yellow}, -1},
        {"slope of 5.7 degrees", TerrainShadingDrawing::Slope, 0.0, 10.0, 0.0, {red, green}, 1},
        {"aspect west", TerrainShadingDrawing::Aspect, 0.0, 350.0, 0.0, {red, green, blue, yellow}, 3},
        {"aspect, flatter than the limit", TerrainShadingDrawing::Aspect, 0.0, 350.0, 10.0, {red, green, blue, yellow}, -2},
        {"no analysis", TerrainShadingDrawing::None, 0.0, 10.0, 0.0, {red, green}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainShadingDrawing shading;
        shading.analysis = c.analysis;
        shading.minValue = c.min;
        shading.maxValue = c.max;
        shading.minHorizontalSlope = c.flatSlope;
        shading.table = c.table;
        const uint64_t before = gc.getSceneTransactionNumber();
        gc.setTerrainShading(shading);
        EXPECT_NE(gc.getSceneTransactionNumber(), before) << "the view draws again";
        const std::unique_ptr<IImage> on = shoot();
        ASSERT_TRUE(on);
        int counted = 0, matching = 0;
        for (int y = 30; y < viewSettingsHeight; y += 60)
            for (int x = 0; x < viewSettingsWidth; ++x) {
                const double e = elevationAt(x, y);
                if (!(std::abs(e) < 7.9))
                    continue; // off the ground, or at its edge
                Color expected = ground;
                if (c.fixedColour >= 0) {
                    expected = c.table[size_t(c.fixedColour)];
                } else if (c.fixedColour == -1) {
                    const double bucket = (e - c.min) / (c.max - c.min) * double(c.table.size());
                    if (std::abs(bucket - std::round(bucket)) < 0.05)
                        continue; // on a class boundary
                    expected = c.table[size_t(std::clamp(int(bucket), 0, int(c.table.size()) - 1))];
                }
                const Color shown = pixel(*on, x, y);
                ++counted;
                matching += c.fixedColour == -2 ? shown == pixel(*off, x, y) : bool(viewSettingsNear(shown, expected, 4));
            }
        ASSERT_GT(counted, 500);
        EXPECT_EQ(matching, counted) << "ground pixels in the table's colours";
    }

    // Only ground layers are shaded.
    TerrainShadingDrawing shading;
    shading.analysis = TerrainShadingDrawing::Slope;
    shading.maxValue = 10.0;
    shading.table = {red, green};
    gc.setTerrainShading(shading);
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(102, 1), {Vec3d(-80, -80, -8), Vec3d(80, -80, 8), Vec3d(80, 80, 8), Vec3d(-80, 80, -8)},
                     {0, 1, 2, 0, 2, 3}, ground);
    gc.renderList()->setTile(1, TileCoords(), {mesh}, false);
    const std::unique_ptr<IImage> layer = shoot();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(viewSettingsNear(pixel(*layer, 200, 150), pixel(*off, 200, 150), 4)) << "a layer that is no ground";
}
