// Tiles and meshes outside the camera's view, and groups of a closed mesh's
// triangles facing away from it, are left out of the colour and the id
// image alike, and leaving them out changes no pixel of either.
// Needs an X server with OpenGL (label "display").

#include "SceneRendererDrawing.h"

#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/VisOptions.h>

#include <QOpenGLFunctions_3_3_Core>

#include <memory>
#include <vector>

using namespace kvon;

namespace {

constexpr double cullingTestTile = 100.0; // metres a tile side

// n x n tiles from (0, 0): each a ground square in a colour of its own
// (ground layer 1) and two closed boxes (layer 2) in two meshes, one near
// the tile's south-west corner and one near its north-east corner.
void cullingTestScene(RenderList& list, int n)
{
    int64_t feature = 1;
    for (int tx = 0; tx < n; ++tx)
        for (int ty = 0; ty < n; ++ty) {
            const double x0 = tx * cullingTestTile, y0 = ty * cullingTestTile;
            auto ground = std::make_shared<SceneMesh>();
            ground->addFeature(ObjectInfo(102, feature++),
                               {Vec3d(x0, y0, 0), Vec3d(x0 + cullingTestTile, y0, 0), Vec3d(x0, y0 + cullingTestTile, 0),
                                Vec3d(x0 + cullingTestTile, y0 + cullingTestTile, 0)},
                               {0, 1, 3, 0, 3, 2},
                               Color(uint8_t(60 + 20 * tx % 180), uint8_t(90 + 25 * ty % 160), 70));
            list.setTile(1, TileCoords(3, tx, ty), {ground}, true);
            auto south = std::make_shared<SceneMesh>(), north = std::make_shared<SceneMesh>();
            rendererTestBox(*south, ObjectInfo(208, feature++), x0 + 10, y0 + 10, 20, 15, Color(200, 120, 60));
            rendererTestBox(*north, ObjectInfo(208, feature++), x0 + 70, y0 + 70, 20, 30, Color(90, 110, 200));
            south->closed = north->closed = true;
            list.setTile(2, TileCoords(3, tx, ty), {south, north});
        }
}

} // namespace

// The renderer's fixture with an id image's framebuffer beside its own.
struct FrustumCulling : SceneRendererDrawing {
    void SetUp() override
    {
        SceneRendererDrawing::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(idTarget.create(context)) << "no OpenGL 3.3 core profile";
        gl = idTarget.gl;
        idFbo = idTarget.fbo;
    }

    void TearDown() override
    {
        if (gl && context.makeCurrent(&surface))
            idTarget.destroy();
        SceneRendererDrawing::TearDown();
    }

    void look(const Vec3d& eye, const Vec3d& target, const Vec3d& up)
    {
        camera.setViewPoint(ViewPoint(eye, target, up));
    }

    QImage colour(const RenderList& list)
    {
        EXPECT_TRUE(fbo->bind());
        draw(list);
        return fbo->toImage();
    }

    // The feature drawn at each pixel (an invalid one where none is).
    std::vector<ObjectInfo> ids(const RenderList& list)
    {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, idFbo);
        std::vector<ObjectInfo> objects;
        renderer->drawIds(list.snapshot(), nullptr, camera,
                          SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight), objects);
        const std::vector<uint32_t> pixels = idTarget.pixels();
        std::vector<ObjectInfo> shown(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] > 0 && pixels[i] <= objects.size())
                shown[i] = objects[pixels[i] - 1];
        return shown;
    }

    QOpenGLFunctions_3_3_Core* gl = nullptr;
    SceneRendererIdTarget idTarget;
    GLuint idFbo = 0;
};

TEST_F(FrustumCulling, LeavingOutWhatLiesOutsideTheViewOrFacesAwayChangesNoPixel)
{
    RenderList list;
    cullingTestScene(list, 8);
    const size_t meshes = 3 * 64;
    struct Case {
        const char* name;
        Vec3d eye, target, up;
        bool culls; // tiles lie outside the view
    };
    const Case cases[] = {
        {"the whole scene from the south-west", Vec3d(-350, -450, 750), Vec3d(400, 400, 0), Vec3d(0, 0, 1), false},
        {"straight down at one corner", Vec3d(50, 50, 120), Vec3d(50, 50, 0), Vec3d(0, 1, 0), true},
        {"low inside the scene, facing north-east", Vec3d(330, 320, 12), Vec3d(480, 470, 5), Vec3d(0, 0, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look(c.eye, c.target, c.up);
        renderer->setFrustumCulling(true);
        renderer->setFacingCulling(true);
        const QImage culled = colour(list);
        const SceneRenderer::DrawCounts colourCounts = renderer->lastDrawCounts();
        const std::vector<ObjectInfo> culledIds = ids(list);
        const SceneRenderer::DrawCounts idCounts = renderer->lastDrawCounts();
        renderer->setFrustumCulling(false);
        renderer->setFacingCulling(false);
        const QImage whole = colour(list);
        const SceneRenderer::DrawCounts wholeCounts = renderer->lastDrawCounts();
        const std::vector<ObjectInfo> wholeIds = ids(list);

        EXPECT_EQ(wholeCounts.meshes, meshes);
        EXPECT_EQ(wholeCounts.tilesCulled, 0u);
        EXPECT_EQ(colourCounts.meshes + colourCounts.meshesCulled, meshes);
        EXPECT_EQ(c.culls, colourCounts.tilesCulled > 0) << colourCounts.tilesCulled << " tiles left out";
        // The id image draws what the colour image drew.
        EXPECT_EQ(idCounts.tiles, colourCounts.tiles);
        EXPECT_EQ(idCounts.meshes, colourCounts.meshes);
        EXPECT_EQ(idCounts.triangles, colourCounts.triangles);
        // Floors and walls turned away from a camera above the ground.
        EXPECT_GT(colourCounts.trianglesFacingAway, 0u);
        EXPECT_EQ(idCounts.trianglesFacingAway, colourCounts.trianglesFacingAway);
        EXPECT_EQ(wholeCounts.trianglesFacingAway, 0u);

        ASSERT_EQ(culled.size(), whole.size());
        int differentColours = 0, differentIds = 0, shown = 0;
        for (int y = 0; y < culled.height(); ++y)
            for (int x = 0; x < culled.width(); ++x)
                differentColours += culled.pixel(x, y) != whole.pixel(x, y);
        for (size_t i = 0; i < culledIds.size(); ++i) {
            differentIds += culledIds[i] != wholeIds[i];
            shown += culledIds[i].valid();
        }
        EXPECT_EQ(differentColours, 0);
        EXPECT_EQ(differentIds, 0);
        EXPECT_GT(shown, rendererTestWidth * rendererTestHeight / 10); // the scene is in view
    }
}

TEST_F(FrustumCulling, ACornerViewDrawsTheSameTilesWhateverTheSceneSize)
{
    // Straight down at the south-west corner tile: what it draws stays the
    // same as the scene grows from 4 x 4 to 8 x 8 tiles; only what is left
    // out grows.
    SceneRenderer::DrawCounts counts[2];
    const int sizes[2] = {4, 8};
    for (int i = 0; i < 2; ++i) {
        RenderList list;
        cullingTestScene(list, sizes[i]);
        look(Vec3d(50, 50, 120), Vec3d(50, 50, 0), Vec3d(0, 1, 0));
        colour(list);
        counts[i] = renderer->lastDrawCounts();
        const size_t tiles = 2 * size_t(sizes[i]) * sizes[i]; // two layers
        EXPECT_EQ(counts[i].tiles + counts[i].tilesCulled, tiles);
    }
    EXPECT_GT(counts[0].tiles, 0u);
    EXPECT_LE(counts[0].tiles, 8u); // at most the 2 x 2 corner tiles of both layers
    EXPECT_EQ(counts[1].tiles, counts[0].tiles);
    EXPECT_EQ(counts[1].meshes, counts[0].meshes);
    EXPECT_EQ(counts[1].triangles, counts[0].triangles);
    EXPECT_EQ(counts[1].tilesCulled - counts[0].tilesCulled, 2u * (64 - 16));
}

TEST_F(FrustumCulling, AMeshOutsideTheViewIsLeftOutOfATileInIt)
{
    // The corner tile's south-west box fills the view; its north-east box,
    // in the same tile of the same layer, lies outside it.
    RenderList list;
    cullingTestScene(list, 1);
    look(Vec3d(20, 20, 60), Vec3d(20, 20, 0), Vec3d(0, 1, 0));
    colour(list);
    const SceneRenderer::DrawCounts counts = renderer->lastDrawCounts();
    EXPECT_EQ(counts.tiles, 2u);
    EXPECT_EQ(counts.meshes, 2u); // the ground and the south-west box
    EXPECT_EQ(counts.meshesCulled, 1u);
    // Of the box, its floor faces away from the eye above it.
    EXPECT_EQ(counts.triangles, 2u + 10u);
    EXPECT_EQ(counts.trianglesFacingAway, 2u);
}

TEST_F(FrustumCulling, AMeshReachingOutOfTheViewHandsOverOnlyItsPartsWithin)
{
    // One tile of 400 m: a ground of 40 x 40 squares in one open mesh and
    // 100 boxes in one closed mesh, seen straight down at its south-west
    // corner, then at the left half of that view alone (a strip of it).
    RenderList list;
    auto ground = std::make_shared<SceneMesh>(), town = std::make_shared<SceneMesh>();
    int64_t feature = 1;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            const double x = 10.0 * i, y = 10.0 * j;
            ground->addFeature(ObjectInfo(102, feature++),
                               {Vec3d(x, y, 0), Vec3d(x + 10, y, 0), Vec3d(x, y + 10, 0), Vec3d(x + 10, y + 10, 0)},
                               {0, 1, 3, 0, 3, 2}, Color(uint8_t(40 + 5 * i), uint8_t(40 + 5 * j), 90));
        }
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            rendererTestBox(*town, ObjectInfo(208, feature++), 40.0 * i + 12, 40.0 * j + 12, 16, 8.0 + 3 * ((i + j) % 5),
                            Color(uint8_t(120 + 10 * i), 90, uint8_t(100 + 12 * j)));
    town->closed = true;
    list.setTile(1, TileCoords(3, 0, 0), {ground}, true);
    list.setTile(2, TileCoords(3, 0, 0), {town});
    const size_t all = ground->triangleCount() + town->triangleCount();
    look(Vec3d(95, 50, 60), Vec3d(95, 50, 0), Vec3d(0, 1, 0));

    struct Case {
        const char* name;
        SceneRenderer::Region region;
        double share; // of the triangles at most handed over
    };
    const Case cases[] = {
        {"the whole view", SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight), 0.15},
        {"its left half", SceneRenderer::Region{rendererTestWidth, rendererTestHeight, 0, 0, rendererTestWidth / 2,
                                                rendererTestHeight},
         0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->setFrustumCulling(true);
        ASSERT_TRUE(fbo->bind());
        draw(list, c.region);
        const QImage culled = fbo->toImage();
        const SceneRenderer::DrawCounts counts = renderer->lastDrawCounts();
        renderer->setFrustumCulling(false);
        draw(list, c.region);
        const QImage whole = fbo->toImage();
        const SceneRenderer::DrawCounts wholeCounts = renderer->lastDrawCounts();

        EXPECT_EQ(counts.meshes, 2u);
        EXPECT_GT(counts.triangles, 0u);
        EXPECT_LT(double(counts.triangles), c.share * double(all)) << counts.triangles << " of " << all;
        EXPECT_GT(wholeCounts.triangles, counts.triangles);
        // The parts go in one call a mesh.
        EXPECT_LE(counts.drawCalls, 2u);
        int different = 0;
        for (int y = 0; y < culled.height(); ++y)
            for (int x = 0; x < culled.width(); ++x)
                different += culled.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(different, 0);
    }
}

TEST_F(FrustumCulling, ClosedMeshesShowNoBackFacesInColourOrIds)
{
    // From inside a box every face is a back face: a closed box shows
    // nothing, in the colour and in the id image alike; an open one shows
    // its inside everywhere.
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        auto mesh = std::make_shared<SceneMesh>();
        rendererTestBox(*mesh, ObjectInfo(208, 7), 0, 0, 40, 40, Color(200, 120, 60));
        mesh->closed = closed;
        RenderList list;
        list.setTile(2, TileCoords(3, 0, 0), {mesh});
        look(Vec3d(20, 10, 20), Vec3d(20, 30, 22), Vec3d(0, 0, 1));
        // No clouds in the sky the view looks up into: only the box counts.
        VisOptions clear;
        clear.cloudiness = 0.0f;
        renderer->setDrawSettings(clear, ContourLinesConfig(), false);
        const QImage image = colour(list);
        const std::vector<ObjectInfo> shown = ids(list);
        int drawn = 0, picked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) != QColor(158, 189, 219); // the clear colour
        for (const ObjectInfo& object : shown)
            picked += object.valid();
        const int all = rendererTestWidth * rendererTestHeight;
        EXPECT_EQ(drawn, closed ? 0 : all);
        EXPECT_EQ(picked, closed ? 0 : all);
    }
}
