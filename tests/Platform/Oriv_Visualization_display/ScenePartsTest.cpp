// The colour image drawn as strips at once, each by its own context and
// thread, and put together: the same picture and the same depth as one
// renderer draws, and strips that follow where the triangles are.
// Needs an X server with OpenGL (label "display").

#include "SceneRendererDrawing.h"

#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/SceneParts.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QOpenGLFunctions_3_3_Core>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace kvon;

namespace {

// 6 x 6 tiles of 100 m: a ground square each and a box on it of its own
// height; the boxes only in the tiles west of x = `boxesWestOf`.
void partsTestScene(RenderList& list, double boxesWestOf)
{
    int64_t feature = 1;
    for (int tx = 0; tx < 6; ++tx)
        for (int ty = 0; ty < 6; ++ty) {
            const double x0 = tx * 100.0, y0 = ty * 100.0;
            auto ground = std::make_shared<SceneMesh>();
            ground->addFeature(ObjectInfo(102, feature++),
                               {Vec3d(x0, y0, 0), Vec3d(x0 + 100, y0, 0), Vec3d(x0, y0 + 100, 0),
                                Vec3d(x0 + 100, y0 + 100, 0)},
                               {0, 1, 3, 0, 3, 2}, Color(uint8_t(60 + 30 * tx), uint8_t(80 + 25 * ty), 70));
            list.setTile(1, TileCoords(3, tx, ty), {ground}, true);
            if (x0 >= boxesWestOf)
                continue;
            auto box = std::make_shared<SceneMesh>();
            rendererTestBox(*box, ObjectInfo(208, feature++), x0 + 20, y0 + 20, 50, 10.0 + 12.0 * ((tx + ty) % 5),
                         Color(uint8_t(200 - 20 * tx), 120, uint8_t(60 + 25 * ty)));
            box->closed = true;
            list.setTile(2, TileCoords(3, tx, ty), {box});
        }
}

int partsTestDifferingPixels(const QImage& a, const QImage& b)
{
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            differ += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 6;
        }
    return differ;
}

} // namespace

// The fixture's renderer beside strips sharing its context, both drawing
// into a framebuffer with a combined depth-stencil buffer, as the view's is.
struct ScenePartsDrawing : SceneRendererDrawing {
    void SetUp() override
    {
        SceneRendererDrawing::SetUp();
        if (HasFatalFailure())
            return;
        target = std::make_unique<QOpenGLFramebufferObject>(rendererTestWidth, rendererTestHeight,
                                                            QOpenGLFramebufferObject::CombinedDepthStencil);
        ASSERT_TRUE(target->isValid());
        camera.setViewPoint(ViewPoint(Vec3d(-150, -250, 420), Vec3d(300, 300, 0), Vec3d(0, 0, 1)));
        camera.setViewportSize(rendererTestWidth, rendererTestHeight);
    }
    void TearDown() override
    {
        if (context.makeCurrent(&surface)) {
            parts.reset(); // stops their threads while the sharing context is current
            target.reset();
        }
        SceneRendererDrawing::TearDown();
    }

    // The scene in one piece, then the marker drawn in its depth.
    QImage inOne(const RenderList& scene, const RenderList& marker)
    {
        EXPECT_TRUE(target->bind());
        SceneRenderer::fitClipRange(camera, scene.snapshot());
        renderer->drawColour(scene.snapshot(), nullptr, camera, whole());
        renderer->drawInSceneDepth(marker.snapshot(), camera, whole());
        return target->toImage();
    }
    QImage inParts(const RenderList& scene, const RenderList& marker, const SceneParts::Configure& configure = {},
                   int occlusion = 0)
    {
        EXPECT_TRUE(target->bind());
        // Nothing left from a draw before: the picture and depth are the strips' alone.
        QOpenGLFunctions_3_3_Core* gl = context.versionFunctions<QOpenGLFunctions_3_3_Core>();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClearDepth(1.0);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SceneRenderer::fitClipRange(camera, scene.snapshot());
        parts->drawColour(scene.snapshot(), nullptr, camera, rendererTestWidth, rendererTestHeight, target->handle(),
                          configure, occlusion);
        renderer->drawInSceneDepth(marker.snapshot(), camera, whole());
        return target->toImage();
    }
    static SceneRenderer::Region whole() { return SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight); }

    std::unique_ptr<QOpenGLFramebufferObject> target;
    std::unique_ptr<SceneParts> parts;
};

TEST_F(ScenePartsDrawing, StripsDrawnAtOnceGiveThePictureAndDepthOfOneRenderer)
{
    RenderList scene, marker;
    partsTestScene(scene, 1e9);
    // A tall slab across the middle of the view, standing among the boxes:
    // the boxes in front of it hide parts of it only through the depth the
    // strips handed back.
    auto slab = std::make_shared<SceneMesh>();
    rendererTestBox(*slab, ObjectInfo(300, 1), 150, 290, 300, 45, Color(250, 20, 200));
    slab->closed = true;
    marker.setTile(9, TileCoords(3, 0, 0), {slab});

    const QImage one = inOne(scene, marker);
    for (int count : {2, 3, 5}) {
        SCOPED_TRACE(count);
        parts = std::make_unique<SceneParts>(count);
        ASSERT_TRUE(parts->isValid());
        EXPECT_EQ(parts->count(), count);
        const QImage split = inParts(scene, marker);
        ASSERT_EQ(split.size(), one.size());
        // Each strip's pixels are those of the whole view: no seam.
        EXPECT_EQ(partsTestDifferingPixels(one, split), 0);
        // The slab shows, and hidden in part: its colour neither everywhere nor nowhere.
        int slabPixels = 0;
        for (int y = 0; y < split.height(); ++y)
            for (int x = 0; x < split.width(); ++x) {
                const QColor c = split.pixelColor(x, y);
                slabPixels += c.red() > 180 && c.green() < 80 && c.blue() > 140;
            }
        EXPECT_GT(slabPixels, 200);
        // Every strip drew something of the scene.
        const SceneRenderer::DrawCounts counts = parts->lastDrawCounts();
        EXPECT_GE(counts.meshes, size_t(count));
        parts.reset();
    }
}

TEST_F(ScenePartsDrawing, StripsDarkenedByAmbientOcclusionGiveThePictureOfOneRenderer)
{
    // Each strip darkens its own columns from the whole view's depth, so
    // the feet of the boxes across a cut darken as in one piece.
    RenderList scene, none;
    partsTestScene(scene, 1e9);
    const QImage plain = inOne(scene, none);
    for (int level : {3, 2}) {
        SCOPED_TRACE(level);
        VisOptions options;
        options.ambientOcclusion = level;
        renderer->setDrawSettings(options, ContourLinesConfig(), false);
        const QImage one = inOne(scene, none);
        // The occlusion shows: a share of the picture darker than without it.
        EXPECT_GT(partsTestDifferingPixels(plain, one), one.width() * one.height() / 200);
        for (int count : {2, 3, 5}) {
            SCOPED_TRACE(count);
            parts = std::make_unique<SceneParts>(count);
            ASSERT_TRUE(parts->isValid());
            // The strips' own renderers draw without it, as the view sets them.
            const QImage split = inParts(scene, none, {}, level);
            EXPECT_EQ(partsTestDifferingPixels(one, split), 0);
            parts.reset();
        }
    }
}

TEST_F(ScenePartsDrawing, StripsFollowWhereTheTrianglesAreAndCoverTheWidth)
{
    // From straight above, boxes only in the western third: after a few
    // frames the western strips are narrower than the eastern one.
    RenderList scene, none;
    partsTestScene(scene, 200.0);
    for (auto& entry : scene.snapshot())
        if (!entry->ground) {
            // Many more triangles than the ground's two a tile.
            auto dense = std::make_shared<SceneMesh>();
            for (int k = 0; k < 40; ++k)
                rendererTestBox(*dense, ObjectInfo(400, k + 1), entry->bounds.min.x + k, entry->bounds.min.y, 1, 5,
                             Color(10, 10, 10));
            dense->closed = true;
            scene.setTile(3, entry->tile, {dense});
        }
    camera.setViewPoint(ViewPoint(Vec3d(300, 300, 700), Vec3d(300, 300, 0), Vec3d(0, 1, 0)));
    parts = std::make_unique<SceneParts>(3);
    ASSERT_TRUE(parts->isValid());
    for (int frame = 0; frame < 8; ++frame)
        inParts(scene, none);
    const auto strips = parts->strips();
    ASSERT_EQ(strips.size(), 3u);
    int x = 0;
    for (const auto& [x0, w] : strips) {
        EXPECT_EQ(x0, x);
        EXPECT_GE(w, 32);
        x += w;
    }
    EXPECT_EQ(x, rendererTestWidth);
    EXPECT_LT(strips[0].second, rendererTestWidth / 3);
    EXPECT_GT(strips[2].second, rendererTestWidth / 3);
}

TEST_F(ScenePartsDrawing, StripsBringEachMeshUpOnceAndDrawItFromThatCopy)
{
    // Ground tiles reach across the cuts, so strips draw meshes in common.
    RenderList scene, none;
    partsTestScene(scene, 1e9);
    size_t meshes = 0;
    for (const auto& entry : scene.snapshot())
        meshes += entry->meshes.size();
    parts = std::make_unique<SceneParts>(4);
    ASSERT_TRUE(parts->isValid());
    const QImage first = inParts(scene, none);
    const SceneRenderer::DrawCounts counts = parts->lastDrawCounts();
    // Each at most once, though some were drawn by two strips or more.
    EXPECT_GT(counts.meshesUploaded, 0u);
    EXPECT_LE(counts.meshesUploaded, meshes);
    EXPECT_GT(counts.meshes, counts.meshesUploaded);
    // Drawn again, nothing goes up and the picture stays.
    const QImage again = inParts(scene, none);
    EXPECT_EQ(parts->lastDrawCounts().meshesUploaded, 0u);
    EXPECT_EQ(partsTestDifferingPixels(first, again), 0);
}

TEST_F(ScenePartsDrawing, StripsShadeByOneSharedSunShadowMapAsOneRendererDoes)
{
    RenderList scene, none;
    partsTestScene(scene, 1e9);
    const QImage unshaded = inOne(scene, none);
    struct Case {
        const char* sun;
        bool shadows;
        float altitude, azimuth;
        size_t maps; // drawn in the first frame
    };
    const Case cases[] = {
        {"shadows off", false, 40.0f, 135.0f, 0},
        {"south-east, low", true, 25.0f, 135.0f, 1},
        {"west, high", true, 60.0f, 270.0f, 1},
        {"below the horizon", true, -5.0f, 90.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sun);
        VisOptions options;
        options.shadows = c.shadows;
        options.sunAltitude = c.altitude;
        options.sunAzimuth = c.azimuth;
        renderer->setDrawSettings(options, ContourLinesConfig(), false);
        const QImage one = inOne(scene, none);
        const SceneParts::Configure configure = [options](SceneRenderer& r) {
            r.setDrawSettings(options, ContourLinesConfig(), false);
        };
        parts = std::make_unique<SceneParts>(3);
        ASSERT_TRUE(parts->isValid());
        const QImage split = inParts(scene, none, configure);
        ASSERT_EQ(split.size(), one.size());
        EXPECT_EQ(partsTestDifferingPixels(one, split), 0);
        // One map for the three strips, kept while nothing changes.
        EXPECT_EQ(parts->lastDrawCounts().shadowMaps, c.maps);
        const QImage again = inParts(scene, none, configure);
        EXPECT_EQ(parts->lastDrawCounts().shadowMaps, 0u);
        EXPECT_EQ(partsTestDifferingPixels(one, again), 0);
        // The boxes' shadows (or the shade of a sun under the horizon) show.
        if (c.shadows)
            EXPECT_GT(partsTestDifferingPixels(unshaded, split), 500);
        else
            EXPECT_EQ(partsTestDifferingPixels(unshaded, split), 0);
        parts.reset();
    }
}
