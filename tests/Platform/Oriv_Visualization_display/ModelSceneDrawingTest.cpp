// A model drawn through the tile mesh generator: a polygon shows its class
// colour where it is projected and picks there; after an undoable edit
// moves it and the modified tiles are regenerated, the ground shows there.
// Needs an X server with OpenGL (label "display").

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>

#include "common/TestSupport.h"
#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

Color modelSceneColor(const IImage& image, const Vec2i& at)
{
    const uint8_t* p = image.lineData(uint32_t(at.y)) + 4 * at.x;
    return Color(p[0], p[1], p[2], p[3]);
}

} // namespace

TEST(ModelSceneDrawing, PolygonDrawnPickedAndGoneAfterItMoves)
{
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID slabs = m.addClass(L"Slab", 300);
    const ClassID manholes = m.addClass(L"Manhole", 210);
    ASSERT_GE(manholes, 0) << m.error.toStdString();
    const double z = 5.0, side = 30.0;
    const int64_t slab = m.add(slabs, TileMeshModel::square(100, 100, side, z, true));
    // Two corners that keep the model's extent (and so its ground) in place.
    for (double at : {0.0, 400.0}) {
        GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
        point.SetGeometryType(GeometryBuffer::GT_Point);
        point.MoveTo(TileMeshModel::X0 + at, TileMeshModel::Y0 + at, 0.0);
        m.add(manholes, point);
    }
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    BrivoGraphicsContext gc;
    ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
    gc.setSize(800, 600);
    const Vec3d centre(TileMeshModel::X0 + 200, TileMeshModel::Y0 + 200, 0.0);
    gc.setViewPoint(ViewPoint(centre + Vec3d(0, 0, 600), centre, Vec3d(0, 1, 0)));
    gc.setTileMeshSource(std::make_shared<TileMeshGenerator>(m.db.get()));
    for (const Layer& layer : Layer::GetLayers(m.db.get()))
        gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                             layer.isGround(), nullptr),
                         L"");
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));

    const Color colour = TileMeshGenerator::ClassColor(300);
    const Vec3d centroid(TileMeshModel::X0 + 100 + side / 2, TileMeshModel::Y0 + 100 + side / 2, z);
    const Vec3d s = gc.world2Screen(centroid);
    const Vec2i at(int(std::floor(s.x)), int(std::floor(s.y)));
    {
        const std::unique_ptr<IImage> shot = gc.screenShot(800, 600, nullptr);
        ASSERT_TRUE(shot);
        EXPECT_EQ(modelSceneColor(*shot, at), colour);
        ObjectInfo object;
        Vec3d world;
        ASSERT_TRUE(gc.hitTest(at, -1, &world, &object));
        EXPECT_EQ(object, ObjectInfo(slabs, slab));
        EXPECT_LT(std::abs(world.z - z), 0.01) << "within 1 cm of its plane";
    }

    // Move it by an undoable edit, then report the tiles of both places.
    const BBox2d before = TileMeshModel::square(100, 100, side).GetBBox2d();
    const GeometryBuffer moved = TileMeshModel::square(250, 150, side, z, true);
    {
        DatabaseTable table(m.db.get(), slabs);
        ASSERT_TRUE(table.queryID(slab));
        table.setGeometryBuffer(moved);
        ASSERT_TRUE(table.update());
    }
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    ASSERT_TRUE(m.db->CanUndo());
    const std::map<short, std::vector<BBox2d>> changed{{short(slabs), {before, moved.GetBBox2d()}}};
    const std::set<int64_t> layers{int64_t(slabs) + 1};
    gc.modificationBegin();
    gc.tilesModified(TileCacheUpdater::createTileSetRegion(&changed, m.db.get(), -1), nullptr, &layers);
    gc.modificationEnd();
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));

    const std::unique_ptr<IImage> shot = gc.screenShot(800, 600, nullptr);
    ASSERT_TRUE(shot);
    EXPECT_EQ(modelSceneColor(*shot, at), TileMeshGenerator::GroundColor());
    const Vec3d now = gc.world2Screen(Vec3d(TileMeshModel::X0 + 250 + side / 2, TileMeshModel::Y0 + 150 + side / 2, z));
    EXPECT_EQ(modelSceneColor(*shot, Vec2i(int(std::floor(now.x)), int(std::floor(now.y)))), colour);
    ObjectInfo object;
    ASSERT_TRUE(gc.hitTest(at, -1, nullptr, &object));
    EXPECT_EQ(object, ObjectInfo());
}
