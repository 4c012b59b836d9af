// The scene renderer drawn straight into a framebuffer object: faces lit by
// their own normals, the background image behind the scene, the overlay's
// painted region and its re-upload. Needs an X server with OpenGL (label
// "display").

#include "SceneRendererDrawing.h"

#include <common/LogCapture.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/VisOptions.h>

#include "Platform/Oriv_Visualization/TileBatchSource.h"

#include <QOpenGLFunctions>
#include <QThread>

#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace kvon;

namespace {

const QColor rendererTestClear(158, 189, 219); // the renderer's clear colour

// Channels within one step of each other: the GPU rounds its own way.
::testing::AssertionResult rendererTestNear(const QColor& actual, const QColor& expected)
{
    if (std::abs(actual.red() - expected.red()) <= 1 && std::abs(actual.green() - expected.green()) <= 1
        && std::abs(actual.blue() - expected.blue()) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.red() << ", " << actual.green() << ", " << actual.blue()
                                         << ") instead of (" << expected.red() << ", " << expected.green() << ", "
                                         << expected.blue() << ")";
}

// A lattice of n by ny cells over the box, in the plane rising `slope` per
// metre eastwards, `z` over it, its cells split along one diagonal or the
// other; appended to the mesh as one feature.
void rendererTestSlopedLattice(double slope, double x0, double x1, double y0, double y1, int n, int ny, double z,
                               SceneMesh& mesh, const ObjectInfo& object, const Color& colour, bool flip)
{
    std::vector<Vec3d> points;
    std::vector<uint32_t> cells;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= ny; ++j) {
            const double x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * j / ny;
            points.push_back(Vec3d(x, y, z + slope * x));
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < ny; ++j) {
            const uint32_t a = uint32_t(i * (ny + 1) + j), b = a + uint32_t(ny + 1);
            if (flip)
                cells.insert(cells.end(), {a, b, a + 1, b, b + 1, a + 1});
            else
                cells.insert(cells.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    mesh.addFeature(object, points, cells, colour);
}

// Where the ray through the pixel's centre meets the plane z = slope * x,
// coming down onto it.
bool rendererTestOnSlope(const BrivoCamera& camera, int x, int y, double slope, Vec3d& hit)
{
    const Ray ray = camera.screen2WorldRay(x + 0.5, y + 0.5, rendererTestWidth, rendererTestHeight);
    const double towards = ray.direction.z - slope * ray.direction.x;
    if (!(towards < 0.0))
        return false;
    hit = ray.origin + ray.direction * ((slope * ray.origin.x - ray.origin.z) / towards);
    return true;
}

} // namespace

TEST_F(SceneRendererDrawing, EachFaceIsLitByItsOwnNormal)
{
    // A roof seen from above: a steep face west of the ridge and a shallow one
    // east of it, sharing the ridge's corners, so each face must keep its own
    // normal where they meet. Lit along the view axis: 0.35 + 0.65 |n.z|.
    const Color roof(200, 120, 60);
    const std::vector<Vec3d> corners{Vec3d(-5, -10, 0), Vec3d(-5, 10, 0), Vec3d(0, -10, 10),
                                     Vec3d(0, 10, 10),  Vec3d(20, -10, 0), Vec3d(20, 10, 0)};
    const std::vector<uint32_t> faces{0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3};
    const double steep = 0.35 + 0.65 * 5.0 / std::sqrt(125.0);
    const double shallow = 0.35 + 0.65 * 20.0 / std::sqrt(500.0);
    const auto lit = [&](double shade) {
        return QColor(int(std::lround(roof.r * shade)), int(std::lround(roof.g * shade)),
                      int(std::lround(roof.b * shade)));
    };

    struct Case {
        const char* name;
        bool blendedCorner; // a triangle elsewhere with a colour per corner
    };
    for (const Case& c : {Case{"one colour a triangle", false}, Case{"colours blended across a triangle", true}}) {
        SCOPED_TRACE(c.name);
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(208, 1), corners, faces, roof);
        if (c.blendedCorner) {
            mesh->addFeature(ObjectInfo(208, 2), {Vec3d(-40, 20, 0), Vec3d(-30, 20, 0), Vec3d(-35, 28, 0)},
                             {0, 1, 2}, Color(255, 0, 0));
            mesh->colors.back() = Color(0, 0, 255);
        }
        RenderList list;
        list.setTile(2, TileCoords(), {mesh});
        draw(list);
        const QImage image = fbo->toImage();
        EXPECT_TRUE(rendererTestNear(pixelAt(image, Vec3d(-2.5, 0, 5)), lit(steep))) << "the steep face";
        EXPECT_TRUE(rendererTestNear(pixelAt(image, Vec3d(8, -5, 6)), lit(shallow))) << "the shallow face";
        EXPECT_TRUE(rendererTestNear(pixelAt(image, Vec3d(45, 30, 0)), rendererTestClear)) << "bare";
    }
}

TEST_F(SceneRendererDrawing, TheBackgroundImageLiesBehindTheSceneAcrossTheWholeView)
{
    // Two rows: red above, green below, stretched over the view.
    QImage sky(1, 2, QImage::Format_RGB32);
    sky.setPixelColor(0, 0, QColor(255, 0, 0));
    sky.setPixelColor(0, 1, QColor(0, 255, 0));
    auto mesh = std::make_shared<SceneMesh>();
    const Color grey(128, 128, 128);
    mesh->addFeature(ObjectInfo(205, 1), {Vec3d(-5, -5, 0), Vec3d(5, -5, 0), Vec3d(5, 5, 0), Vec3d(-5, 5, 0)},
                     {0, 1, 2, 0, 2, 3}, grey);
    RenderList list;
    list.setTile(2, TileCoords(), {mesh});

    renderer->setBackgroundImage(sky);
    draw(list);
    QImage image = fbo->toImage();
    EXPECT_TRUE(rendererTestNear(image.pixelColor(3, 3), QColor(255, 0, 0)));
    EXPECT_TRUE(rendererTestNear(image.pixelColor(3, rendererTestHeight - 3), QColor(0, 255, 0)));
    EXPECT_TRUE(rendererTestNear(pixelAt(image, Vec3d(0, 0, 0)), QColor(128, 128, 128)))
        << "the scene is drawn over it, its depth untouched";

    // The lower half of the view alone (a screenshot tile): the lower half of
    // the background, its top row the gradient's middle.
    draw(list, SceneRenderer::Region{rendererTestWidth, rendererTestHeight, 0, rendererTestHeight / 2,
                                     rendererTestWidth, rendererTestHeight / 2});
    image = fbo->toImage();
    const int tileTop = rendererTestHeight - rendererTestHeight / 2; // the tile fills the framebuffer's bottom rows
    EXPECT_TRUE(rendererTestNear(image.pixelColor(3, rendererTestHeight - 3), QColor(0, 255, 0)));
    const QColor middle = image.pixelColor(3, tileTop);
    EXPECT_GT(middle.red(), 60);
    EXPECT_GT(middle.green(), 60);

    renderer->setBackgroundImage(QImage());
    draw(list);
    EXPECT_TRUE(rendererTestNear(fbo->toImage().pixelColor(3, 3), rendererTestClear)) << "no image: the clear colour";
}

TEST_F(SceneRendererDrawing, TheOverlayShowsItsPaintedRegionAndFollowsChanges)
{
    const RenderList empty;
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888_Premultiplied}) {
        SCOPED_TRACE(int(format));
        QImage overlay(rendererTestWidth, rendererTestHeight, format);
        overlay.fill(QColor(255, 0, 0));
        const QRegion label(10, 10, 20, 20);
        draw(empty);
        renderer->drawOverlay(overlay, label);
        QImage image = fbo->toImage();
        EXPECT_TRUE(rendererTestNear(image.pixelColor(15, 15), QColor(255, 0, 0))) << "in the painted region";
        EXPECT_TRUE(rendererTestNear(image.pixelColor(50, 50), rendererTestClear)) << "outside it";

        // Painted again: uploaded again.
        QPainter(&overlay).fillRect(label.boundingRect(), QColor(0, 0, 255));
        draw(empty);
        renderer->drawOverlay(overlay, label);
        EXPECT_TRUE(rendererTestNear(fbo->toImage().pixelColor(15, 15), QColor(0, 0, 255)));

        // The same image with a larger region: what was not uploaded yet goes up.
        draw(empty);
        renderer->drawOverlay(overlay, label + QRegion(40, 40, 20, 20));
        image = fbo->toImage();
        EXPECT_TRUE(rendererTestNear(image.pixelColor(15, 15), QColor(0, 0, 255)));
        EXPECT_TRUE(rendererTestNear(image.pixelColor(50, 50), QColor(255, 0, 0)));

        // The whole image.
        draw(empty);
        renderer->drawOverlay(overlay);
        EXPECT_TRUE(rendererTestNear(fbo->toImage().pixelColor(100, 100), QColor(255, 0, 0)));
    }
}

TEST_F(SceneRendererDrawing, OverlappingLabelBoxesAreBlendedOnceAsTheWholeImageIs)
{
    // Label boxes as a view hands them over: their union, which overlapping
    // boxes cut into many thin bands. Each pixel is blended once, exactly as
    // when the whole (otherwise transparent) image is drawn.
    struct Case {
        const char* name;
        std::vector<QRect> boxes;
    };
    std::vector<QRect> staircase;
    for (int i = 0; i < 12; ++i)
        staircase.push_back(QRect(5 + 9 * i, 4 + 7 * i, 40, 11));
    const std::vector<Case> cases{
        {"overlapping staircase", staircase},
        {"nested and touching", {QRect(20, 20, 60, 40), QRect(30, 30, 10, 10), QRect(80, 20, 30, 40)}},
        {"single rows and columns", {QRect(0, 0, 200, 1), QRect(0, 149, 200, 1), QRect(0, 0, 1, 150), QRect(199, 0, 1, 150)}},
    };
    const RenderList empty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage overlay(rendererTestWidth, rendererTestHeight, QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::transparent);
        QRegion painted;
        {
            QPainter painter(&overlay);
            int shade = 0;
            for (const QRect& box : c.boxes) {
                // A colour that changes across the box shows a shifted or flipped upload.
                QLinearGradient gradient(box.topLeft(), box.bottomRight());
                gradient.setColorAt(0, QColor(255, shade, 0, 160));
                gradient.setColorAt(1, QColor(0, 255 - shade, 255, 100));
                painter.fillRect(box, gradient);
                painted += box;
                shade = (shade + 40) % 256;
            }
        }
        // The boxes first: only they are uploaded then.
        draw(empty);
        renderer->drawOverlay(overlay, painted);
        const QImage boxes = fbo->toImage();
        draw(empty);
        renderer->drawOverlay(overlay);
        const QImage whole = fbo->toImage();
        ASSERT_EQ(whole.size(), boxes.size());
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differing += whole.pixel(x, y) != boxes.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels that differ from the whole image's";
        const QRect first = c.boxes.front();
        EXPECT_NE(boxes.pixel(first.topLeft()), QColor(rendererTestClear).rgb()) << "the first box is drawn";
    }
}

TEST_F(SceneRendererDrawing, PiecesOfOneKeptImageBlendAsThoseSamePiecesPaintedIntoTheOverlay)
{
    // Labels from one atlas: half-transparent pictures, some overlapping,
    // one reaching past the view's edge, drawn in order; the same pixels as
    // a full-size overlay they were painted into.
    QImage atlas(64, 32, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    {
        QPainter painter(&atlas);
        painter.fillRect(QRect(0, 0, 30, 12), QColor(0, 0, 0, 150));
        painter.fillRect(QRect(30, 0, 34, 20), QColor(200, 40, 40, 200));
        painter.fillRect(QRect(0, 20, 16, 12), QColor(255, 255, 255));
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 30, 12), Qt::AlignCenter, QStringLiteral("A1"));
    }
    const std::vector<std::pair<QRect, QRect>> pieces = {
        {QRect(0, 0, 30, 12), QRect(10, 10, 30, 12)},   {QRect(30, 0, 34, 20), QRect(25, 15, 34, 20)},
        {QRect(0, 20, 16, 12), QRect(30, 18, 16, 12)},  {QRect(0, 0, 30, 12), QRect(185, 140, 30, 12)},
        {QRect(30, 0, 34, 20), QRect(100, 60, 34, 20)},
    };
    QImage overlay(rendererTestWidth, rendererTestHeight, QImage::Format_ARGB32_Premultiplied);
    overlay.fill(Qt::transparent);
    {
        QPainter painter(&overlay);
        for (const auto& piece : pieces)
            painter.drawImage(piece.second, atlas, piece.first);
    }
    const RenderList empty;
    draw(empty);
    renderer->drawOverlay(overlay);
    const QImage painted = fbo->toImage();
    for (int pass = 0; pass < 2; ++pass) { // the second from the uploaded texture
        draw(empty);
        renderer->drawImagePieces(atlas, pieces, rendererTestWidth, rendererTestHeight);
        const QImage drawn = fbo->toImage();
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += !rendererTestNear(drawn.pixelColor(x, y), painted.pixelColor(x, y));
        EXPECT_EQ(differing, 0) << "pass " << pass;
        EXPECT_NE(drawn.pixel(40, 25), QColor(rendererTestClear).rgb());
    }
}

TEST_F(SceneRendererDrawing, AMeshLargerThanOneBatchKeepsItsDrawingOrder)
{
    // Two layers of the same grid at one height, more triangles than the
    // renderer hands over between flushes: drawn in parts, the later layer
    // must still win every pixel at equal depth, as in one draw.
    const int quads = 120; // 28,800 triangles a layer
    std::vector<Vec3d> grid;
    std::vector<uint32_t> cells;
    for (int i = 0; i <= quads; ++i)
        for (int j = 0; j <= quads; ++j)
            grid.push_back(Vec3d(-60 + i, -40 + j * 80.0 / quads, 0));
    for (int i = 0; i < quads; ++i)
        for (int j = 0; j < quads; ++j) {
            const uint32_t a = uint32_t(i * (quads + 1) + j), b = a + uint32_t(quads + 1);
            cells.insert(cells.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    auto mesh = std::make_shared<SceneMesh>();
    mesh->addFeature(ObjectInfo(208, 1), grid, cells, Color(200, 30, 30));
    mesh->addFeature(ObjectInfo(208, 2), grid, cells, Color(30, 200, 30));
    RenderList list;
    list.setTile(2, TileCoords(), {mesh});
    draw(list);
    const QImage image = fbo->toImage();
    for (const Vec3d& p : {Vec3d(-55, -35, 0), Vec3d(-0.3, 0.2, 0), Vec3d(30.5, 20.5, 0), Vec3d(55, 35, 0)})
        EXPECT_TRUE(rendererTestNear(pixelAt(image, p), QColor(30, 200, 30))) << p.x << ", " << p.y;
}

TEST_F(SceneRendererDrawing, NewMeshesOverTheUploadBudgetComeInLaterFrames)
{
    // Four tiles of two triangles each, a budget of two triangles a frame:
    // each frame brings one more tile up and draws those up already, until
    // the scene is whole and no frame is owed.
    const Color colours[4] = {Color(200, 30, 30), Color(30, 200, 30), Color(30, 30, 200), Color(200, 200, 30)};
    const Vec3d centres[4] = {Vec3d(-30, -20, 0), Vec3d(30, -20, 0), Vec3d(-30, 20, 0), Vec3d(30, 20, 0)};
    RenderList list;
    for (int t = 0; t < 4; ++t) {
        const Vec3d& c = centres[t];
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(208, t + 1),
                         {c + Vec3d(-10, -10, 0), c + Vec3d(10, -10, 0), c + Vec3d(10, 10, 0), c + Vec3d(-10, 10, 0)},
                         {0, 1, 2, 0, 2, 3}, colours[t]);
        list.setTile(2, TileCoords(0, t, 20), {mesh});
    }
    renderer->setUploadBudget(2);
    const auto shown = [&] {
        const QImage image = fbo->toImage();
        int count = 0;
        for (const Vec3d& c : centres)
            count += rendererTestNear(pixelAt(image, c), rendererTestClear) ? 0 : 1;
        return count;
    };
    for (int frame = 1; frame <= 3; ++frame) {
        draw(list);
        EXPECT_TRUE(renderer->uploadsDeferred()) << "frame " << frame;
        EXPECT_EQ(shown(), frame) << "frame " << frame;
    }
    draw(list);
    EXPECT_FALSE(renderer->uploadsDeferred());
    EXPECT_EQ(shown(), 4);
    draw(list);
    EXPECT_FALSE(renderer->uploadsDeferred()) << "meshes up already cost no budget";

    // Without a budget one frame draws all.
    renderer->setUploadBudget(0);
    RenderList fresh;
    for (const auto& entry : list.snapshot())
        fresh.setTile(2, entry->tile, {std::make_shared<SceneMesh>(*entry->meshes.front()->sharedMesh())});
    draw(fresh);
    EXPECT_FALSE(renderer->uploadsDeferred());
    EXPECT_EQ(shown(), 4);
}

TEST_F(SceneRendererDrawing, HighlightsColourTheirFeaturesAndPartsWithoutNewMeshes)
{
    // Four flat squares seen from above (lit as they are): two buildings
    // and two parts of one road, all in one mesh that is never made again.
    const Color grey(120, 120, 120);
    const ObjectInfo first(208, 1), second(208, 2), partA(205, 3, 7), partB(205, 3, 8);
    auto mesh = std::make_shared<SceneMesh>();
    const ObjectInfo objects[] = {first, second, partA, partB};
    for (int i = 0; i < 4; ++i) {
        const double x = -40.0 + 20.0 * i;
        mesh->addFeature(objects[i], {Vec3d(x, -5, 0), Vec3d(x + 10, -5, 0), Vec3d(x + 10, 5, 0), Vec3d(x, 5, 0)},
                         {0, 1, 2, 0, 2, 3}, grey);
    }
    RenderList list;
    list.setTile(2, TileCoords(), {mesh});
    const QColor plain(120, 120, 120), blue(20, 40, 250), yellow(250, 220, 10);
    const Color opaqueBlue(20, 40, 250), opaqueYellow(250, 220, 10);

    struct Case {
        const char* name;
        HighlightMap highlights;
        QColor expected[4];
    };
    const Case cases[] = {
        {"nothing", {}, {plain, plain, plain, plain}},
        {"one building", {{first, opaqueBlue}}, {blue, plain, plain, plain}},
        {"two colours", {{first, opaqueBlue}, {second, opaqueYellow}}, {blue, yellow, plain, plain}},
        {"a whole feature lights all its parts", {{ObjectInfo(205, 3), opaqueYellow}}, {plain, plain, yellow, yellow}},
        {"one part only", {{partB, opaqueBlue}}, {plain, plain, plain, blue}},
        // Half transparent: half the highlight over half the surface.
        {"blended", {{second, Color(20, 40, 250, 128)}}, {plain, QColor(70, 80, 185), plain, plain}},
    };
    uint64_t revision = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->setHighlights(std::make_shared<const HighlightMap>(c.highlights), ++revision);
        draw(list);
        const QImage image = fbo->toImage();
        for (int i = 0; i < 4; ++i) {
            const QColor actual = pixelAt(image, Vec3d(-35.0 + 20.0 * i, 0, 0));
            EXPECT_LE(std::abs(actual.red() - c.expected[i].red()) + std::abs(actual.green() - c.expected[i].green())
                          + std::abs(actual.blue() - c.expected[i].blue()),
                      4)
                << "square " << i << ": " << actual.name().toStdString();
        }
    }
}

TEST_F(SceneRendererDrawing, ColoursAreTheSameWhicheverViewSettingsTheShadersAreMadeFor)
{
    // Each setting a mesh does not use is compiled out of its shaders. Here
    // every one is switched on so that it changes nothing (transparent
    // contour lines and highlight, a contrast far below one step), and the
    // picture must stay that of the plain shaders: sloping ground with a
    // colour per corner, a closed solid with one colour a face, an open
    // surface, under a light that is not the default.
    auto ground = std::make_shared<SceneMesh>();
    const ObjectInfo groundFeature(102, 1);
    ground->addFeature(groundFeature, {Vec3d(-60, -45, 0), Vec3d(60, -45, 12), Vec3d(60, 45, 4), Vec3d(-60, 45, -6)},
                       {0, 1, 2, 0, 2, 3}, Color(110, 150, 80));
    ground->colors[1] = Color(200, 60, 30);
    ground->colors[3] = Color(20, 90, 220);
    auto solid = std::make_shared<SceneMesh>();
    solid->closed = true;
    const ObjectInfo pyramid(208, 2);
    solid->addFeature(pyramid, {Vec3d(-30, -20, 2), Vec3d(-10, -20, 2), Vec3d(-10, 0, 2), Vec3d(-30, 0, 2), Vec3d(-20, -10, 25)},
                      {0, 2, 1, 0, 3, 2, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}, Color(230, 200, 170));
    auto open = std::make_shared<SceneMesh>();
    open->addFeature(ObjectInfo(205, 3), {Vec3d(10, 10, 8), Vec3d(40, 10, 14), Vec3d(40, 30, 20), Vec3d(10, 30, 9)},
                     {0, 1, 2, 0, 2, 3}, Color(90, 90, 95));
    open->colors[2] = Color(250, 250, 120);
    RenderList list;
    list.setTile(1, TileCoords(), {ground}, true);
    list.setTile(2, TileCoords(), {solid});
    list.setTile(3, TileCoords(), {open});
    camera.setViewPoint(ViewPoint(Vec3d(-40, -110, 90), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));

    VisOptions options;
    options.lightIntensity = 1.2f;
    renderer->setDrawSettings(options, ContourLinesConfig(), false);
    renderer->setHighlights(nullptr, 1);
    draw(list);
    const QImage plain = fbo->toImage();

    options.contrast = 1e-7f;
    ContourLinesConfig contours;
    contours.displayContours = true;
    contours.lineColor = Color(255, 0, 0, 0);
    contours.shadowThickness = 2.0f;
    contours.shadowColor = Color(0, 0, 0, 0);
    renderer->setDrawSettings(options, contours, false);
    renderer->setHighlights(std::make_shared<const HighlightMap>(HighlightMap{
                                {pyramid, Color(0, 0, 255, 0)}, {groundFeature, Color(255, 0, 0, 0)}}),
                            2);
    const oriv::test::LogCapture log(Log::Error);
    draw(list);
    EXPECT_EQ(log.count(), 0u) << "every program compiles";
    const QImage everything = fbo->toImage();

    ASSERT_EQ(plain.size(), everything.size());
    int worst = 0, drawn = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const QColor a = plain.pixelColor(x, y), b = everything.pixelColor(x, y);
            worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue())});
            drawn += a != rendererTestClear;
        }
    EXPECT_LE(worst, 1);
    EXPECT_GT(drawn, plain.width() * plain.height() / 4) << "the scene is in view";
}

TEST_F(SceneRendererDrawing, DrapedSurfacesWinOverTheGroundAtGrazingAngles)
{
    // A road lying on the ground at its very height, its own triangles cut
    // differently from the ground's, seen from 2 m up along it out to 1 km:
    // no pixel of it may show the ground.
    auto ground = std::make_shared<SceneMesh>();
    std::vector<Vec3d> lattice;
    std::vector<uint32_t> cells;
    const int n = 40;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            lattice.push_back(Vec3d(-1000 + 2000.0 * i / n, -1000 + 2000.0 * j / n, 0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const uint32_t a = uint32_t(i * (n + 1) + j), b = a + uint32_t(n + 1);
            cells.insert(cells.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    ground->addFeature(ObjectInfo(), lattice, cells, Color(40, 160, 40));
    auto road = std::make_shared<SceneMesh>();
    std::vector<Vec3d> strip;
    std::vector<uint32_t> quads;
    for (int k = 0; k < 37; ++k) {
        const double y0 = 10.0 + 27.0 * k, y1 = y0 + 27.0;
        const uint32_t b = uint32_t(strip.size());
        strip.insert(strip.end(), {Vec3d(-4, y0, 0), Vec3d(4, y0, 0), Vec3d(4, y1, 0), Vec3d(-4, y1, 0)});
        quads.insert(quads.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    road->addFeature(ObjectInfo(205, 1), strip, quads, Color(220, 40, 40));
    RenderList list;
    list.setTile(0, TileCoords(), {ground}, true);
    list.setTile(206, TileCoords(), {road});
    camera.setViewPoint(ViewPoint(Vec3d(0, -20, 2), Vec3d(0, 200, 0), Vec3d(0, 0, 1)));
    draw(list);
    const QImage image = fbo->toImage();
    int roadPixels = 0, groundShown = 0;
    for (int y = 0; y < rendererTestHeight; ++y)
        for (int x = 0; x < rendererTestWidth; ++x) {
            const Ray ray = camera.screen2WorldRay(x + 0.5, y + 0.5, rendererTestWidth, rendererTestHeight);
            if (!(ray.direction.z < 0.0))
                continue;
            const Vec3d hit = ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
            // Away from the road's edges, where a pixel may hold either.
            if (std::abs(hit.x) > 3.0 || hit.y < 12.0 || hit.y > 1000.0)
                continue;
            ++roadPixels;
            const QColor p = image.pixelColor(x, y);
            if (p.green() > p.red())
                ++groundShown;
        }
    EXPECT_GT(roadPixels, 100);
    EXPECT_EQ(groundShown, 0) << "of " << roadPixels << " road pixels";
}

TEST_F(SceneRendererDrawing, TerrainOverlaysAreDrapedOverTheGroundWhereTheirPlacementPutsThem)
{
    // Ground 100 m square, a roof standing on it, and a red overlay image
    // 20 m square; the higher priority (later) overlay lies on top.
    auto ground = std::make_shared<SceneMesh>();
    ground->addFeature(ObjectInfo(205, 1), {Vec3d(-50, -50, 0), Vec3d(50, -50, 0), Vec3d(50, 50, 0), Vec3d(-50, 50, 0)},
                       {0, 1, 2, 0, 2, 3}, Color(128, 128, 128));
    auto roof = std::make_shared<SceneMesh>();
    roof->addFeature(ObjectInfo(208, 1), {Vec3d(-25, -25, 5), Vec3d(-20, -25, 5), Vec3d(-20, -20, 5), Vec3d(-25, -20, 5)},
                     {0, 1, 2, 0, 2, 3}, Color(0, 0, 200));
    RenderList list;
    list.setTile(1, TileCoords(), {ground}, true);
    list.setTile(2, TileCoords(), {roof});

    QImage red(2, 2, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    QImage green(2, 2, QImage::Format_RGBA8888);
    green.fill(QColor(0, 255, 0));
    auto overlay = [](uint64_t key, const QImage& image, const Vec3d& at, float size, float opacity) {
        SceneRenderer::TerrainOverlay o;
        o.key = key;
        o.image = image;
        o.position = at;
        o.matrix(0, 0) = size;
        o.matrix(1, 1) = size;
        o.opacity = opacity;
        return o;
    };
    // Red pixels in the plan box from `min` to `max`.
    auto countRed = [this](const QImage& image, const Vec2d& min, const Vec2d& max) {
        int count = 0;
        const Vec3d a = camera.world2Screen(Vec3d(min.x, max.y, 0), rendererTestWidth, rendererTestHeight);
        const Vec3d b = camera.world2Screen(Vec3d(max.x, min.y, 0), rendererTestWidth, rendererTestHeight);
        for (int y = int(std::ceil(a.y)); y < int(b.y); ++y)
            for (int x = int(std::ceil(a.x)); x < int(b.x); ++x)
                count += rendererTestNear(image.pixelColor(x, y), QColor(255, 0, 0)) ? 1 : 0;
        return count;
    };
    const Vec2d here(-10, -10), there(10, 10);

    renderer->setTerrainOverlays({overlay(1, red, Vec3d(here.x, here.y, 0), 20, 1)});
    draw(list);
    QImage image = fbo->toImage();
    const int drawn = countRed(image, here, here + Vec2d(20, 20));
    EXPECT_GT(drawn, 100);
    EXPECT_EQ(countRed(image, there + Vec2d(1, 1), there + Vec2d(20, 20)), 0);
    EXPECT_TRUE(rendererTestNear(pixelAt(image, Vec3d(30, 30, 0)), QColor(128, 128, 128))) << "bare ground";

    // Moved: as many pixels at the new place (give or take the pixel grid's
    // edge rows), none left at the old one.
    renderer->setTerrainOverlays({overlay(1, red, Vec3d(there.x, there.y, 0), 20, 1)});
    draw(list);
    image = fbo->toImage();
    EXPECT_NEAR(countRed(image, there, there + Vec2d(20, 20)), drawn, drawn / 10);
    EXPECT_EQ(countRed(image, here, here + Vec2d(19, 19)), 0);

    // Over the roof's ground the roof stays; half opacity blends; the higher
    // priority wins where two overlap.
    renderer->setTerrainOverlays({overlay(1, red, Vec3d(-30, -30, 0), 25, 0.5f),
                                  overlay(2, green, Vec3d(-12, -12, 0), 4, 1)});
    draw(list);
    image = fbo->toImage();
    EXPECT_EQ(pixelAt(image, Vec3d(-22.5, -22.5, 5)).red(), 0) << "not draped over what stands on the ground";
    const QColor half = pixelAt(image, Vec3d(-15, -27, 0));
    EXPECT_NEAR(half.red(), (255 + 128) / 2, 2);
    EXPECT_NEAR(half.green(), 128 / 2, 2);
    EXPECT_EQ(half.alpha(), 255) << "the picture stays opaque";
    EXPECT_TRUE(rendererTestNear(pixelAt(image, Vec3d(-10, -10, 0)), QColor(0, 255, 0)));
}

TEST_F(SceneRendererDrawing, AHigherRankedUnderlayShowsOverTheLowerOnesAtTheSameHeight)
{
    // A watershed over a land use, both draped at the same height over a
    // sloping ground but cut into different triangles, the land use drawn
    // after it, and a road across both a little higher: wherever both
    // areas lie, only the watershed may show, from far above, at a slant,
    // at a grazing angle and close by alike, and the road over them.
    constexpr double slope = 0.04; // rise per metre eastwards
    const auto lattice = [](double x0, double x1, double y0, double y1, int n, int ny, double z, SceneMesh& mesh,
                            const ObjectInfo& object, const Color& colour, bool flip) {
        rendererTestSlopedLattice(slope, x0, x1, y0, y1, n, ny, z, mesh, object, colour, flip);
    };
    auto ground = std::make_shared<SceneMesh>();
    lattice(-2000.0, 2000.0, -2000.0, 2000.0, 40, 40, 0.0, *ground, ObjectInfo(), Color(40, 160, 40), false);
    auto shed = std::make_shared<SceneMesh>();
    lattice(-1000.0, 1000.0, -1000.0, 1000.0, 37, 37, 0.02, *shed, ObjectInfo(220, 1), Color(220, 40, 40), false);
    shed->underlay = true;
    shed->underlayRank = 2;
    auto landUse = std::make_shared<SceneMesh>();
    lattice(-1000.0, 1000.0, -1000.0, 1000.0, 3, 3, 0.02, *landUse, ObjectInfo(223, 1), Color(40, 40, 220), true);
    landUse->underlay = true;
    landUse->underlayRank = 1;
    // A road 6 m wide along y = 0, as draped roads lie (5 cm up).
    auto road = std::make_shared<SceneMesh>();
    lattice(-1000.0, 1000.0, -3.0, 3.0, 200, 1, 0.05, *road, ObjectInfo(10, 1), Color(250, 250, 250), false);
    RenderList list;
    list.setTile(0, TileCoords(), {ground}, true);
    list.setTile(10, TileCoords(), {road});
    list.setTile(220, TileCoords(), {shed});
    list.setTile(223, TileCoords(), {landUse});
    const struct {
        const char* view;
        ViewPoint at;
    } views[] = {
        {"from 1,200 m above", ViewPoint(Vec3d(0, 0, 1200), Vec3d(0, 0, 0), Vec3d(0, 1, 0))},
        {"from 5 m up, along it", ViewPoint(Vec3d(0, -900, 5), Vec3d(0, 0, 0), Vec3d(0, 0, 1))},
        {"looking down at a slant", ViewPoint(Vec3d(-300, -1400, 900), Vec3d(0, 0, 0), Vec3d(0, 0, 1))},
        {"from nearby, looking down", ViewPoint(Vec3d(200, -500, 250), Vec3d(300, 0, 0), Vec3d(0, 0, 1))},
        {"close up", ViewPoint(Vec3d(290, -40, 30), Vec3d(300, 0, 12), Vec3d(0, 0, 1))},
    };
    for (const auto& v : views) {
        camera.setViewPoint(v.at);
        draw(list);
        const QImage image = fbo->toImage();
        int shown = 0, landUseShown = 0, roadShown = 0, roadCovered = 0;
        for (int y = 0; y < rendererTestHeight; ++y)
            for (int x = 0; x < rendererTestWidth; ++x) {
                Vec3d hit;
                if (!rendererTestOnSlope(camera, x, y, slope, hit))
                    continue;
                if (std::abs(hit.x) > 990.0 || std::abs(hit.y) > 990.0)
                    continue;
                const auto grey = [&](int px, int py) {
                    const QColor c = image.pixelColor(std::clamp(px, 0, rendererTestWidth - 1),
                                                      std::clamp(py, 0, rendererTestHeight - 1));
                    return std::abs(c.red() - c.green()) < 30 && std::abs(c.green() - c.blue()) < 30;
                };
                const QColor p = image.pixelColor(x, y);
                if (std::abs(hit.y) < 2.0) { // well inside the road
                    ++roadShown;
                    roadCovered += !grey(x, y);
                } else if (std::abs(hit.y) > 4.0 && !grey(x - 1, y) && !grey(x + 1, y) && !grey(x, y - 1)
                           && !grey(x, y + 1)) {
                    // (A pixel beside a road thinner than a pixel meets the
                    // road's depth, not the ground's.)
                    ++shown;
                    landUseShown += p.blue() > p.red();
                }
            }
        EXPECT_GT(shown, 100) << v.view;
        EXPECT_EQ(landUseShown, 0) << v.view << ": of " << shown << " pixels of both";
        if (roadShown > 100) { // drawn wide enough to tell
            EXPECT_EQ(roadCovered, 0) << v.view << ": of " << roadShown << " pixels of the road";
        }
    }
}

TEST_F(SceneRendererDrawing, AnAreaOverARoadsSlopesShowsOnThemWhileTheSlopesStayCleanAgainstTheGround)
{
    // A road's slopes lying in the plane of the ground beside them (as at a
    // bridge's end, where the ground is not cut for them) but cut into other
    // triangles; a watershed over the north half, its pieces on the slopes
    // there, and one piece of it that lies on no slope. From far above to
    // close by: south of the watershed the slopes show whole, no ground
    // through them; under it only the watershed shows, no slope; the piece
    // on no slope never shows.
    constexpr double slope = 0.04; // rise per metre eastwards
    const auto lattice = [](double x0, double x1, double y0, double y1, int n, int ny, SceneMesh& mesh,
                            const ObjectInfo& object, const Color& colour, bool flip) {
        rendererTestSlopedLattice(slope, x0, x1, y0, y1, n, ny, 0.0, mesh, object, colour, flip);
    };
    auto ground = std::make_shared<SceneMesh>();
    lattice(-2000.0, 2000.0, -2000.0, 2000.0, 40, 40, *ground, ObjectInfo(), Color(40, 160, 40), false);
    auto slopes = std::make_shared<SceneMesh>();
    lattice(-1000.0, 1000.0, -50.0, 50.0, 37, 3, *slopes, ObjectInfo(10, 1), Color(200, 170, 100), true);
    slopes->earthwork = true;
    auto shed = std::make_shared<SceneMesh>();
    lattice(-1000.0, 1000.0, 0.0, 1000.0, 29, 29, *shed, ObjectInfo(220, 1), Color(220, 40, 40), false);
    shed->underlay = true;
    shed->underlayRank = 2;
    auto onSlopes = std::make_shared<SceneMesh>();
    lattice(-1000.0, 1000.0, 0.0, 50.0, 23, 2, *onSlopes, ObjectInfo(220, 1), Color(220, 40, 40), false);
    lattice(-1000.0, 1000.0, 200.0, 300.0, 23, 2, *onSlopes, ObjectInfo(220, 2), Color(40, 40, 220), false);
    for (const auto& mesh : {shed, onSlopes})
        for (Vec3f& p : mesh->positions)
            p.z += 0.02f; // as the tile generator lifts its underlays
    onSlopes->underlay = true;
    onSlopes->onEarthwork = true;
    onSlopes->underlayRank = 2;
    RenderList list;
    list.setTile(0, TileCoords(), {ground}, true);
    list.setTile(10, TileCoords(), {slopes});
    list.setTile(220, TileCoords(), {shed, onSlopes});
    const struct {
        const char* view;
        ViewPoint at;
    } views[] = {
        {"from 1,200 m above", ViewPoint(Vec3d(0, 0, 1200), Vec3d(0, 0, 0), Vec3d(0, 1, 0))},
        {"from 5 m up, across it", ViewPoint(Vec3d(0, -300, 5), Vec3d(0, 0, 0), Vec3d(0, 0, 1))},
        {"looking down at a slant", ViewPoint(Vec3d(-300, -1400, 900), Vec3d(0, 0, 0), Vec3d(0, 0, 1))},
        {"from nearby, looking down", ViewPoint(Vec3d(200, -250, 150), Vec3d(300, 50, 0), Vec3d(0, 0, 1))},
        {"close up", ViewPoint(Vec3d(290, -60, 30), Vec3d(300, 0, 12), Vec3d(0, 0, 1))},
    };
    for (const auto& v : views) {
        camera.setViewPoint(v.at);
        draw(list);
        const QImage image = fbo->toImage();
        int bare = 0, bareGround = 0, covered = 0, coveredSlope = 0, away = 0, awayShown = 0;
        for (int y = 0; y < rendererTestHeight; ++y)
            for (int x = 0; x < rendererTestWidth; ++x) {
                Vec3d hit;
                if (!rendererTestOnSlope(camera, x, y, slope, hit))
                    continue;
                if (std::abs(hit.x) > 990.0)
                    continue;
                const QColor p = image.pixelColor(x, y);
                if (hit.y > -46.0 && hit.y < -4.0) { // the slopes, south of the watershed
                    ++bare;
                    bareGround += p.green() > p.red();
                } else if (hit.y > 4.0 && hit.y < 46.0) { // the slopes under it
                    ++covered;
                    coveredSlope += !(p.red() > p.green() + 60);
                } else if (hit.y > 204.0 && hit.y < 296.0) { // the piece on no slope
                    ++away;
                    awayShown += p.blue() > p.red();
                }
            }
        EXPECT_GT(bare + covered, 100) << v.view;
        EXPECT_EQ(bareGround, 0) << v.view << ": of " << bare << " pixels of the slopes beside the ground";
        EXPECT_EQ(coveredSlope, 0) << v.view << ": of " << covered << " pixels of the slopes under the watershed";
        EXPECT_EQ(awayShown, 0) << v.view << ": of " << away << " pixels of the watershed off the slopes";
    }
}

TEST_F(SceneRendererDrawing, OverASeeThroughGroundARoadsSlopesAreAsSeeThroughAsIt)
{
    // Level ground at half opacity, left by a road's slopes along y = 0
    // (|y| < 20: the ground is cut for them), and a pipe 3 m down running
    // north across both. Seen from above, the pipe shows through the slopes
    // as it does through the ground: they take the ground's place.
    auto ground = std::make_shared<SceneMesh>();
    rendererTestSlopedLattice(0.0, -200.0, 200.0, 20.0, 200.0, 8, 4, 0.0, *ground, ObjectInfo(), Color(40, 160, 40), false);
    rendererTestSlopedLattice(0.0, -200.0, 200.0, -200.0, -20.0, 8, 4, 0.0, *ground, ObjectInfo(), Color(40, 160, 40), false);
    auto slopes = std::make_shared<SceneMesh>();
    rendererTestSlopedLattice(0.0, -200.0, 200.0, -20.0, 20.0, 8, 2, 0.0, *slopes, ObjectInfo(10, 1), Color(200, 170, 100), true);
    slopes->earthwork = true;
    auto pipe = std::make_shared<SceneMesh>();
    rendererTestSlopedLattice(0.0, -5.0, 5.0, -60.0, 60.0, 1, 6, -3.0, *pipe, ObjectInfo(30, 1), Color(40, 40, 220), false);
    RenderList list;
    list.setTile(0, TileCoords(), {ground}, true);
    list.setTile(10, TileCoords(), {slopes});
    list.setTile(30, TileCoords(), {pipe});
    VisOptions options;
    options.surfaceOpacity = 0.5f;
    renderer->setDrawSettings(options, ContourLinesConfig(), false);
    camera.setViewPoint(ViewPoint(Vec3d(0, 0, 300), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    draw(list);
    const QImage image = fbo->toImage();
    // Blue over red at a pixel: the pipe shows there.
    int onSlopes = 0, pipeUnderSlopes = 0, onGround = 0, pipeUnderGround = 0, slopesAlone = 0, slopesBlue = 0;
    for (int y = 0; y < rendererTestHeight; ++y)
        for (int x = 0; x < rendererTestWidth; ++x) {
            Vec3d hit;
            if (!rendererTestOnSlope(camera, x, y, 0.0, hit))
                continue;
            const QColor p = image.pixelColor(x, y);
            const bool blue = p.blue() > p.red();
            if (std::abs(hit.x) < 3.0 && std::abs(hit.y) < 16.0) {
                ++onSlopes;
                pipeUnderSlopes += blue;
            } else if (std::abs(hit.x) < 3.0 && std::abs(hit.y) > 24.0 && std::abs(hit.y) < 56.0) {
                ++onGround;
                pipeUnderGround += blue;
            } else if (std::abs(hit.x) > 10.0 && std::abs(hit.x) < 100.0 && std::abs(hit.y) < 16.0) {
                ++slopesAlone;
                slopesBlue += blue;
            }
        }
    ASSERT_GT(onSlopes, 50);
    ASSERT_GT(onGround, 50);
    ASSERT_GT(slopesAlone, 50);
    EXPECT_EQ(pipeUnderGround, onGround) << "the pipe does not show through the see-through ground";
    EXPECT_EQ(pipeUnderSlopes, onSlopes) << "the slopes hide the pipe under a see-through ground";
    EXPECT_EQ(slopesBlue, 0) << "the slopes are not drawn";
}

// Drawn by llvmpipe, whose rasterising threads take the cores, a graphics
// context makes its tiles with at most six workers, and with more than one.
TEST_F(SceneRendererDrawing, OnASoftwareDriverTilesAreMadeByAFewWorkersAtOnce)
{
    if (!std::strstr(reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)), "llvmpipe"))
        GTEST_SKIP() << "not drawn by llvmpipe";
    if (QThread::idealThreadCount() < 8)
        GTEST_SKIP() << "needs more cores than the bound";
    ASSERT_TRUE(SceneRenderer::drawsInSoftware());
    BrivoGraphicsContext gc;
    auto source = std::make_shared<TileBatchSource>(60);
    gc.setTileMeshSource(source);
    gc.LoadTileCache(std::make_shared<const TileSetInfo>(4, L"Layer", std::vector<short>{4}, false, nullptr), L"");
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));
    EXPECT_LE(source->most, 6);
    EXPECT_GE(source->most, 2);
}

TEST_F(SceneRendererDrawing, APlacedModelTakesTheViewsColourAdjustmentsAsAFeatureDoes)
{
    // The same flat square drawn as a feature west of the centre and as a
    // model placed east of it: grey, sepia, brightness and contrast change
    // both alike.
    const Color colour(200, 90, 40);
    auto square = [&](double x0) {
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(5, 1), {Vec3d(x0, -10, 0), Vec3d(x0 + 20, -10, 0), Vec3d(x0 + 20, 10, 0),
                                            Vec3d(x0, 10, 0)},
                         {0, 1, 2, 0, 2, 3}, colour);
        return mesh;
    };
    const auto model = rendererTestModel(*square(-10));
    ASSERT_TRUE(model);
    const auto places = ModelInstances::Make(model, {Mat4d::translation(Vec3d(20, 0, 0))}, {ObjectInfo(6, 1)});
    ASSERT_TRUE(places);
    RenderList list;
    list.setTile(2, TileCoords(), {square(-30)});
    list.setTileTrees(3, TileCoords(3, 0, 0), {}, false, {}, {places});
    const Vec3d atFeature(-20, 0, 0), atPlaced(20, 0, 0);

    struct Case {
        const char* name;
        void (*change)(VisOptions&);
    };
    const Case cases[] = {
        {"plain", [](VisOptions&) {}},
        {"grey", [](VisOptions& o) { o.colorizeMode = 1; }},
        {"sepia", [](VisOptions& o) { o.colorizeMode = 2; }},
        {"more contrast", [](VisOptions& o) { o.contrast = 1.0f; }},
        {"brighter", [](VisOptions& o) { o.brightness = 0.2f; }},
    };
    QColor plain;
    for (const Case& c : cases) {
        const bool isPlain = &c == &cases[0];
        SCOPED_TRACE(c.name);
        VisOptions options;
        c.change(options);
        renderer->setDrawSettings(options, ContourLinesConfig(), false);
        draw(list);
        const QImage image = fbo->toImage();
        const QColor feature = pixelAt(image, atFeature), placed = pixelAt(image, atPlaced);
        EXPECT_NE(feature, rendererTestClear);
        EXPECT_LE(std::abs(feature.red() - placed.red()), 3) << placed.red() << " for " << feature.red();
        EXPECT_LE(std::abs(feature.green() - placed.green()), 3) << placed.green() << " for " << feature.green();
        EXPECT_LE(std::abs(feature.blue() - placed.blue()), 3) << placed.blue() << " for " << feature.blue();
        if (isPlain) {
            plain = feature;
        } else {
            EXPECT_NE(feature, plain) << "the setting changes the picture";
        }
        if (&c == &cases[1]) {
            EXPECT_TRUE(placed.red() == placed.green() && placed.green() == placed.blue()) << "grey";
        }
    }
}
