// Drawing tests: they need an X server with OpenGL (CTest label "display";
// scripts/test runs them under xvfb-run).

#include <Oriv_Image/IImage.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/TestSupport.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using kvon::BrivoGraphicsContext;
using kvon::Color;
using kvon::ObjectInfo;
using kvon::SceneMesh;
using kvon::TileCoords;
using kvon::Vec2i;
using kvon::Vec3d;

namespace {

const Color sceneDrawingRed(200, 30, 40);

// A regular pentagon lying flat at height z, counter-clockwise from above.
void sceneDrawingPentagon(SceneMesh& mesh, const ObjectInfo& object, const Vec3d& centre, double radius,
                          const Color& color)
{
    std::vector<Vec3d> corners;
    for (int i = 0; i < 5; ++i) {
        // Steps of 72 degrees starting due east. With radius 6 around (20, 10), corner 0 is (26,
        // 10) and corner 1 about (21.9, 15.7).
        const double a = 2.0 * M_PI * i / 5.0;
        corners.push_back(centre + Vec3d(radius * std::cos(a), radius * std::sin(a), 0.0));
    }
    // Three triangles fanned out from corner 0, which covers the shape without overlap because it
    // is convex.
    mesh.addFeature(object, corners, {0, 1, 2, 0, 2, 3, 0, 3, 4}, color);
}

// An axis-aligned closed box, faces wound outwards.
void sceneDrawingBox(SceneMesh& mesh, const ObjectInfo& object, const Vec3d& lo, const Vec3d& hi, const Color& color)
{
    // The bits of a corner's index choose its sides: bit 0 for x, bit 1 for y, bit 2 for z, a set
    // bit taking hi. Corner 5 is thus (hi.x, lo.y, hi.z); the triangle list relies on this
    // numbering.
    std::vector<Vec3d> c;
    for (int i = 0; i < 8; ++i)
        c.push_back(Vec3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    // Two triangles a face, in the order bottom, top, low y, high y, low x, high x. The bottom
    // starts 0, 2, 3, which runs clockwise seen from above, so that it faces down and out of the
    // box.
    mesh.addFeature(object, c,
                    {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                     2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5},
                    color);
}

} // namespace

// The tests put meshes straight into the render list of one context and read back pictures and
// picks. GoogleTest builds a new fixture for each test, so a hidden layer, a tile size or an
// emptied canvas does not reach the next one.
struct SceneDrawing : ::testing::Test {
    void SetUp() override
    {
        oriv::test::app();
        gc.setSize(800, 600);
        // Straight down, north up: a flat surface shows its own colour.
        gc.setViewPoint(kvon::ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
        // A fatal failure in SetUp keeps the test's body from running, so no test draws without
        // OpenGL.
        ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
    }

    // Follows the view point and canvas size set at the time of the call, so it has to be called
    // again after either changes.
    Vec2i pixelOf(const Vec3d& world) const
    {
        const Vec3d s = gc.world2Screen(world);
        return Vec2i(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }

    // Four bytes a pixel, red first. The position is not checked against the image's size.
    static Color pixel(const kvon::IImage& image, int x, int y)
    {
        const uint8_t* p = image.lineData(static_cast<uint32_t>(y)) + 4 * x;
        return Color(p[0], p[1], p[2], p[3]);
    }

    BrivoGraphicsContext gc;
};

TEST_F(SceneDrawing, APolygonShowsItsColourWhereItIsProjectedAndPicksThere)
{
    SceneMesh mesh;
    const Vec3d centre(20, 10, 0); // off the axis, so a flipped or shifted projection shows
    sceneDrawingPentagon(mesh, ObjectInfo(205, 42), centre, 6.0, sceneDrawingRed);
    gc.renderList()->setTile(3, TileCoords(), {std::make_shared<SceneMesh>(mesh)});
    // The box covers pixels 10 to 29 both ways, so the one read at (15, 15) lies well inside it.
    gc.addOverlayPainter([](QPainter& painter, const kvon::BrivoCamera&, int, int) {
        painter.fillRect(10, 10, 20, 20, Qt::white); // a label's box
    });

    const std::unique_ptr<kvon::IImage> shot = gc.screenShot(800, 600, nullptr);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 800u);
    ASSERT_EQ(shot->height(), 600u);
    const Vec2i at = pixelOf(centre);
    EXPECT_EQ(pixel(*shot, at.x, at.y), sceneDrawingRed);
    // The pixel (400, 300) looks at the origin, about 22 m from the pentagon's centre and far
    // outside its radius of 6.
    EXPECT_NE(pixel(*shot, 400, 300), sceneDrawingRed) << "the view's centre is bare";
    EXPECT_EQ(pixel(*shot, 15, 15), Color(255, 255, 255)) << "the overlay is painted last";

    // The pick from an oblique view too.
    for (const auto& vp : {gc.viewPoint(), kvon::ViewPoint(Vec3d(-40, -60, 50), centre, Vec3d(0, 0, 1))}) {
        gc.setViewPoint(vp);
        ObjectInfo object;
        Vec3d world;
        // The pixel is worked out anew for each view. It is rounded down, so the ray misses the
        // exact centre slightly, hence the tolerance of half a metre on the position.
        ASSERT_TRUE(gc.hitTest(pixelOf(centre), -1, &world, &object));
        EXPECT_EQ(object, ObjectInfo(205, 42));
        EXPECT_LT(std::abs(world.z), 0.01) << "within 1 cm of its plane";
        EXPECT_LT((world - centre).length(), 0.5);
    }
}

TEST_F(SceneDrawing, RegionSelectionReturnsExactlyTheVisibleFeatures)
{
    SceneMesh ground;
    ground.addFeature(ObjectInfo(102, 1), {Vec3d(-80, -60, -0.5), Vec3d(80, -60, -0.5), Vec3d(80, 60, -0.5),
                                           Vec3d(-80, 60, -0.5)},
                      {0, 1, 2, 0, 2, 3}, Color(60, 120, 60));
    SceneMesh features;
    sceneDrawingPentagon(features, ObjectInfo(205, 1), Vec3d(-20, 0, 0), 5.0, sceneDrawingRed);
    // It spans x from 7 to 13, within the box's 4 to 16, and lies at the box's foot, so the box
    // covers it entirely from above.
    sceneDrawingPentagon(features, ObjectInfo(205, 2), Vec3d(10, 0, 0), 3.0, Color(0, 0, 255)); // under the box
    sceneDrawingPentagon(features, ObjectInfo(205, 3), Vec3d(40, 25, 0), 3.0, Color(0, 255, 0)); // outside the box
    SceneMesh building;
    building.closed = true;
    sceneDrawingBox(building, ObjectInfo(208, 7), Vec3d(4, -6, 0), Vec3d(16, 6, 12), Color(150, 150, 150));
    // The last argument marks the tile as ground, which is what the region's bit 30 lets in or
    // leaves out. The first is the layer, used again to hide the box.
    gc.renderList()->setTile(1, TileCoords(), {std::make_shared<SceneMesh>(ground)}, true);
    gc.renderList()->setTile(2, TileCoords(), {std::make_shared<SceneMesh>(features)});
    gc.renderList()->setTile(4, TileCoords(), {std::make_shared<SceneMesh>(building)});

    // A rectangle around the first pentagon, the box and the second (hidden) one.
    const Vec2i lo = pixelOf(Vec3d(-28, 10, 0)), hi = pixelOf(Vec3d(20, -10, 0));
    // An entry put in beforehand shows that the call appends to the list and does not clear it.
    std::vector<ObjectInfo> ids{ObjectInfo(1, 1)};
    ASSERT_TRUE(gc.getIDsInRegion(lo, hi, 0xBFFFFFFF, ids));
    EXPECT_EQ(ids, (std::vector<ObjectInfo>{ObjectInfo(1, 1), ObjectInfo(205, 1), ObjectInfo(208, 7)}))
        << "appended in drawing order; no ground, nothing hidden, nothing outside";

    ids.clear();
    gc.offscreenRenderer()->setMaxTileSize(16); // the rectangle in many tiles, each feature in some of them
    ASSERT_TRUE(gc.getIDsInRegion(lo, hi, 0xBFFFFFFF, ids));
    // A feature seen in several tiles is still listed once, and in the same order.
    EXPECT_EQ(ids, (std::vector<ObjectInfo>{ObjectInfo(205, 1), ObjectInfo(208, 7)})) << "tiled alike";
    // Undone here so that the queries below do not run with tiles of 16 pixels.
    gc.offscreenRenderer()->setMaxTileSize(0);

    ids.clear();
    ASSERT_TRUE(gc.getIDsInRegion(lo, hi, 0xFFFFFFFF, ids));
    EXPECT_EQ(ids.front(), ObjectInfo(102, 1)) << "ground layers take part with bit 30";

    ids.clear();
    gc.setLayerVisible(4, false);
    ASSERT_TRUE(gc.getIDsInRegion(lo, hi, 0xBFFFFFFF, ids));
    // With the box's layer hidden the second pentagon comes into view and is returned; the third
    // stays out, as it lies outside the rectangle.
    EXPECT_EQ(ids, (std::vector<ObjectInfo>{ObjectInfo(205, 1), ObjectInfo(205, 2)})) << "without the box";

    ids.clear();
    EXPECT_TRUE(gc.getIDsInRegion(Vec2i(900, 700), Vec2i(1000, 800), 0xFFFFFFFF, ids)) << "beyond the canvas";
    EXPECT_TRUE(ids.empty());
    // Left to the end, since no query on this canvas can succeed afterwards. A region off the
    // canvas is a success with no ids, an empty canvas a failure.
    gc.setSize(0, 0);
    EXPECT_FALSE(gc.getIDsInRegion(Vec2i(0, 0), Vec2i(10, 10), 0xFFFFFFFF, ids)) << "an empty canvas";
}

TEST_F(SceneDrawing, ScreenshotsOfAnySizeAreTiledSeamlessly)
{
    SceneMesh mesh;
    const Vec3d centre(-15, 12, 0);
    sceneDrawingPentagon(mesh, ObjectInfo(205, 9), centre, 8.0, sceneDrawingRed);
    sceneDrawingBox(mesh, ObjectInfo(208, 1), Vec3d(5, -20, 0), Vec3d(25, -5, 15), Color(120, 120, 200));
    gc.renderList()->setTile(2, TileCoords(), {std::make_shared<SceneMesh>(mesh)});

    // Five times 800 by 600 in both directions, so the proportions match the canvas and a canvas
    // position times five is the same place in the picture.
    const std::unique_ptr<kvon::IImage> whole = gc.screenShot(4000, 3000, nullptr);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->width(), 4000u);
    ASSERT_EQ(whole->height(), 3000u);
    // The same view at five times the canvas size.
    const Vec3d s = gc.world2Screen(centre);
    EXPECT_EQ(pixel(*whole, int(s.x * 5), int(s.y * 5)), sceneDrawingRed);

    // 4000 / 700 gives five full columns and one of 500 pixels; 3000 / 700 gives four full rows
    // and one of 200.
    gc.offscreenRenderer()->setMaxTileSize(700); // 6 x 5 tiles with ragged edges
    const std::unique_ptr<kvon::IImage> tiled = gc.screenShot(4000, 3000, nullptr);
    ASSERT_TRUE(tiled);
    // Rows are compared byte by byte, with no tolerance: a single pixel off at a seam counts its
    // whole row.
    size_t differing = 0;
    for (uint32_t y = 0; y < 3000; ++y)
        differing += std::memcmp(whole->lineData(y), tiled->lineData(y), 4000 * 4) != 0;
    EXPECT_EQ(differing, 0u) << "rows that differ between the whole and the tiled image";

    EXPECT_FALSE(gc.screenShot(0, 100, nullptr)) << "an empty size";
}
