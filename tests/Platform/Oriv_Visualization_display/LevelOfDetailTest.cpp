// Far tiles drawn at their coarser levels look as they do in full, the id
// image draws the levels the colour image drew, and a tile's level follows
// the camera with hysteresis. Needs an X server with OpenGL (label "display").

#include "SceneRendererDrawing.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Visualization/MeshSimplifier.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

using namespace kvon;

namespace {

// The tiles of every layer of a model as the graphics context publishes
// them: full meshes with their coarser levels.
void levelTestTiles(Database* db, RenderList& list)
{
    TileMeshGenerator source(db);
    for (const Layer& layer : Layer::GetLayers(db)) {
        const TileSetInfo tileSet(layer.getID(), layer.getName(), layer.getClassIDs(), layer.isGround(), nullptr);
        for (const TileCoords& tile : source.tiles(tileSet)) {
            const auto meshes = source.generateTile(tileSet, tile);
            std::vector<std::shared_ptr<const MeshBVH>> trees;
            for (const auto& mesh : meshes)
                if (mesh && mesh->isValid() && mesh->triangleCount() > 0)
                    trees.push_back(std::make_shared<const MeshBVH>(mesh));
            list.setTileTrees(layer.getID(), tile, trees, layer.isGround(),
                              MeshSimplifier::Levels(meshes, layer.isGround()));
        }
    }
}

} // namespace

struct LevelOfDetail : SceneRendererDrawing {
    QImage colour(const RenderList& list)
    {
        EXPECT_TRUE(fbo->bind());
        draw(list);
        return fbo->toImage();
    }
};

TEST_F(LevelOfDetail, ASampleModelLooksTheSameWithAndWithoutIt)
{
    QTemporaryDir dir;
    QString error;
    SampleModelOptions options;
    options.features = 4000;
    options.size = 600.0; // the density of 100,000 features over 3 km
    ASSERT_TRUE(CreateSampleModel(dir.path(), "Lod", options, &error)) << error.toStdString();
    auto db = Database::Open(dir.filePath("Lod.sqlite").toStdWString(), &error, Database::OpenMode::ReadOnly);
    ASSERT_TRUE(db) << error.toStdString();
    RenderList list;
    levelTestTiles(db.get(), list);
    ASSERT_FALSE(list.isEmpty());

    // The whole model from 35 degrees above, as a view first shows it.
    const Vec3d centre(options.originX + options.size / 2, options.originY + options.size / 2, 0.0);
    camera.setViewPoint(ViewPoint(centre + Vec3d(-0.6, -0.6, 0.7) * (1.2 * options.size), centre, Vec3d(0, 0, 1)));
    renderer->setLevelOfDetail(false);
    const QImage full = colour(list);
    const SceneRenderer::DrawCounts fullCounts = renderer->lastDrawCounts();
    renderer->setLevelOfDetail(true);
    const QImage coarse = colour(list);
    const SceneRenderer::DrawCounts coarseCounts = renderer->lastDrawCounts();
    // At rest the levels stay: the next frame is the same picture.
    const QImage again = colour(list);
    EXPECT_EQ(again, coarse);
    EXPECT_EQ(renderer->lastDrawCounts().triangles, coarseCounts.triangles);

    EXPECT_EQ(fullCounts.coarseTiles, 0u);
    EXPECT_GT(coarseCounts.coarseTiles, 0u);
    EXPECT_LT(coarseCounts.triangles, fullCounts.triangles);
    ASSERT_EQ(full.size(), coarse.size());
    int different = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const QRgb a = full.pixel(x, y), b = coarse.pixel(x, y);
            different += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) > 60;
        }
    EXPECT_LT(different, full.width() * full.height() / 50)
        << different << " pixels differ; " << coarseCounts.coarseTiles << " tiles coarse, " << coarseCounts.triangles
        << " of " << fullCounts.triangles << " triangles";

    // The id image draws the levels the colour image drew.
    SceneRendererIdTarget ids;
    ASSERT_TRUE(ids.create(context));
    std::vector<ObjectInfo> objects;
    renderer->drawIds(list.snapshot(), nullptr, camera,
                      SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight), objects);
    const SceneRenderer::DrawCounts idCounts = renderer->lastDrawCounts();
    EXPECT_EQ(idCounts.coarseTiles, coarseCounts.coarseTiles);
    EXPECT_EQ(idCounts.triangles, coarseCounts.triangles);
    ids.destroy();

    // Layers asked for in full are drawn in full, however far.
    std::set<int64_t> everyLayer;
    for (const Layer& layer : Layer::GetLayers(db.get()))
        everyLayer.insert(layer.getID());
    renderer->setFullDetailLayers(everyLayer);
    colour(list);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, 0u);
    EXPECT_EQ(renderer->lastDrawCounts().triangles, fullCounts.triangles);
    renderer->setFullDetailLayers({});
    colour(list);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, coarseCounts.coarseTiles);
}

namespace {

// A fine lattice of ground, 64 units a side, that merges well at its first level.
std::shared_ptr<SceneMesh> levelTestLattice()
{
    auto ground = std::make_shared<SceneMesh>();
    const int n = 64;
    std::vector<Vec3d> points;
    std::vector<uint32_t> indices;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.push_back(Vec3d(i, j, 0.05 * ((i * 7 + j * 3) % 5)));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint32_t a = uint32_t(j * (n + 1) + i), b = a + 1, c = a + uint32_t(n + 1), d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    ground->addFeature(ObjectInfo(102, 1), points, indices, Color(90, 140, 80));
    return ground;
}

} // namespace

TEST_F(LevelOfDetail, ATileGoesCoarseFartherOutThanItComesBackFine)
{
    const std::shared_ptr<const SceneMesh> ground = levelTestLattice();
    const std::vector<std::shared_ptr<const SceneMesh>> meshes{ground};
    std::vector<MeshDetailLevel> levels = MeshSimplifier::Levels(meshes, true);
    ASSERT_FALSE(levels.empty());
    const double error = levels.front().error;
    RenderList list;
    list.setTileTrees(1, TileCoords(3, 0, 0), {std::make_shared<const MeshBVH>(ground)}, true, std::move(levels));

    // Straight down from heights growing by 2 % and back: the level changes
    // once each way, going out farther than it comes back.
    const auto coarseAt = [&](double height) {
        camera.setViewPoint(ViewPoint(Vec3d(32, 32, height), Vec3d(32, 32, 0), Vec3d(0, 1, 0)));
        colour(list);
        return renderer->lastDrawCounts().coarseTiles > 0;
    };
    std::vector<double> heights;
    for (double h = 40.0; h < 40.0 + 400.0 * error; h *= 1.02)
        heights.push_back(h);
    double out = 0.0, back = 0.0;
    int changes = 0;
    bool last = coarseAt(heights.front());
    EXPECT_FALSE(last);
    for (size_t i = 1; i < heights.size(); ++i)
        if (const bool now = coarseAt(heights[i]); now != last) {
            ++changes;
            last = now;
            out = heights[i];
        }
    EXPECT_TRUE(last) << "never coarse";
    for (size_t i = heights.size(); i-- > 0;)
        if (const bool now = coarseAt(heights[i]); now != last) {
            ++changes;
            last = now;
            back = heights[i];
        }
    EXPECT_FALSE(last);
    EXPECT_EQ(changes, 2);
    EXPECT_GT(out, 1.3 * back) << "out at " << out << ", back at " << back;
    // Drawn in full, whatever the distance, with the level of detail off.
    renderer->setLevelOfDetail(false);
    EXPECT_FALSE(coarseAt(heights.back()));
}

TEST_F(LevelOfDetail, ATileKeepsItsLevelWhileTheNextWaitsForTheUploadBudget)
{
    const std::shared_ptr<const SceneMesh> ground = levelTestLattice();
    RenderList list;
    list.setTileTrees(2, TileCoords(3, 0, 0), {std::make_shared<const MeshBVH>(ground)}, false,
                      MeshSimplifier::Levels({ground}, true));
    const auto look = [&](double height) {
        camera.setViewPoint(ViewPoint(Vec3d(32, 32, height), Vec3d(32, 32, 0), Vec3d(0, 1, 0)));
    };
    look(40.0);
    colour(list); // in full, uploaded
    ASSERT_EQ(renderer->lastDrawCounts().coarseTiles, 0u);

    // A new tile drawn before it spends the budget; far away, the lattice's
    // coarse level is not up yet: the full one stays drawn meanwhile.
    list.setTile(1, TileCoords(3, 1, 0), {levelTestLattice()});
    renderer->setUploadBudget(1);
    look(4000.0);
    colour(list);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, 0u);
    EXPECT_EQ(renderer->lastDrawCounts().triangles, 2 * ground->triangleCount());
    EXPECT_TRUE(renderer->uploadsDeferred());
    // The next frame brings it up and draws it.
    colour(list);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, 1u);
    EXPECT_LT(renderer->lastDrawCounts().triangles, 2 * ground->triangleCount());
}

// Selection draws its id image with a renderer of its own, which never draws
// colour: it must see what the view shows, thin lines and small trees too.
TEST_F(LevelOfDetail, AnIdImageOfATileNotDrawnYetTakesTheLevelAColourImageWould)
{
    const std::shared_ptr<const SceneMesh> ground = levelTestLattice();
    RenderList list;
    list.setTileTrees(1, TileCoords(3, 0, 0), {std::make_shared<const MeshBVH>(ground)}, true,
                      MeshSimplifier::Levels({ground}, true));
    const auto look = [&](double height) {
        camera.setViewPoint(ViewPoint(Vec3d(32, 32, height), Vec3d(32, 32, 0), Vec3d(0, 1, 0)));
    };
    // Where the colour image, coming from near, first goes coarse; a little
    // nearer, its level's error covers under a pixel but more than the
    // hysteresis lets a full tile go coarse at.
    double out = 40.0;
    for (look(out), colour(list); renderer->lastDrawCounts().coarseTiles == 0 && out < 1e5; colour(list))
        look(out *= 1.02);
    ASSERT_LT(out, 1e5) << "never coarse";

    SceneRendererIdTarget ids;
    ASSERT_TRUE(ids.create(context));
    std::vector<ObjectInfo> objects;
    const auto idImage = [&](SceneRenderer& by) {
        ids.gl->glBindFramebuffer(GL_FRAMEBUFFER, ids.fbo);
        objects.clear();
        SceneRenderer::fitClipRange(camera, list.snapshot());
        by.drawIds(list.snapshot(), nullptr, camera,
                   SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight), objects);
        return by.lastDrawCounts().coarseTiles;
    };
    look(out / 1.1);
    EXPECT_EQ(idImage(*renderer), 1u) << "the id image draws what the colour image drew";

    SceneRenderer selection; // nothing drawn by it
    ASSERT_TRUE(selection.initialize());
    EXPECT_EQ(idImage(selection), 0u) << "in full, as a colour image coming from near";
    look(out * 1.5);
    EXPECT_EQ(idImage(selection), 1u) << "coarse where that is well within the pixel";
    ids.destroy();
}

// While the camera moves a tile takes a coarser level sooner, by the moving
// bias; the id image and the first still frame keep the still level.
TEST_F(LevelOfDetail, AMovingCameraTakesCoarserLevelsAndTheIdImageTheStillOnes)
{
    const std::shared_ptr<const SceneMesh> ground = levelTestLattice();
    RenderList list;
    list.setTileTrees(1, TileCoords(3, 0, 0), {std::make_shared<const MeshBVH>(ground)}, true,
                      MeshSimplifier::Levels({ground}, true));
    const auto look = [&](double height) {
        camera.setViewPoint(ViewPoint(Vec3d(32, 32, height), Vec3d(32, 32, 0), Vec3d(0, 1, 0)));
    };
    double out = 40.0;
    for (look(out), colour(list); renderer->lastDrawCounts().coarseTiles == 0 && out < 1e5; colour(list))
        look(out *= 1.02);
    ASSERT_LT(out, 1e5) << "never coarse";
    // Twice as near its coarse level's error covers about 1.4 pixels: in full
    // at rest, coarse within the moving bias of the pixel.
    look(out / 2);
    colour(list);
    ASSERT_EQ(renderer->lastDrawCounts().coarseTiles, 0u);

    renderer->setCameraMoving(true);
    EXPECT_TRUE(renderer->cameraMoving());
    colour(list);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, 1u) << "coarse while moving";
    SceneRendererIdTarget ids;
    ASSERT_TRUE(ids.create(context));
    std::vector<ObjectInfo> objects;
    renderer->drawIds(list.snapshot(), nullptr, camera,
                      SceneRenderer::Region::whole(rendererTestWidth, rendererTestHeight), objects);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, 0u) << "the id image at the still level";
    ids.destroy();
    renderer->setCameraMoving(true, 1.0);
    colour(list);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, 0u) << "a bias of 1 moves as at rest";

    renderer->setCameraMoving(true);
    colour(list);
    renderer->setCameraMoving(false);
    colour(list);
    EXPECT_EQ(renderer->lastDrawCounts().coarseTiles, 0u) << "in full again once still";
}
