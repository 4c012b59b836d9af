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
    const ClassID manholes = m.addClass(L"Manhole", ClassType_PipeConnector);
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

// A building drawn with its back faces culled still shows whole from every
// side, from above and, with the ground left out, from below: a marker
// inside it never shows through a wall, its roof or its floor.
TEST(ModelSceneDrawing, ClosedBuildingWholeFromEverySide)
{
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    const ClassID buildings = m.addClass(L"Building", ClassType_Building, {{L"Height", fdo::DataType_Double}});
    const ClassID manholes = m.addClass(L"Manhole", ClassType_PipeConnector);
    ASSERT_GE(manholes, 0) << m.error.toStdString();
    // A clockwise footprint, 40 m square and 20 m high.
    GeometryBuffer footprint(5, GeometryBuffer::Dim_XY, false);
    footprint.SetGeometryType(GeometryBuffer::GT_Polygon);
    footprint.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 100);
    footprint.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 140);
    footprint.LineTo(TileMeshModel::X0 + 140, TileMeshModel::Y0 + 140);
    footprint.LineTo(TileMeshModel::X0 + 140, TileMeshModel::Y0 + 100);
    footprint.Close();
    m.add(buildings, footprint, [](CityObject& r) { r.set(L"Height", 20.0); });
    const Vec3d inside(TileMeshModel::X0 + 120, TileMeshModel::Y0 + 120, 10.0);
    GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
    point.SetGeometryType(GeometryBuffer::GT_Point);
    point.MoveTo(inside.x, inside.y, inside.z);
    m.add(manholes, point);
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    BrivoGraphicsContext gc;
    ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
    gc.setSize(400, 300);
    gc.setViewPoint(ViewPoint(inside + Vec3d(0, -200, 100), inside, Vec3d(0, 0, 1)));
    gc.setTileMeshSource(std::make_shared<TileMeshGenerator>(m.db.get()));
    for (const Layer& layer : Layer::GetLayers(m.db.get()))
        if (!layer.isGround())
            gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                                 false, nullptr),
                             L"");
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));

    // Shaded, the building keeps its colour's proportions.
    const Color wall = TileMeshGenerator::ClassColor(ClassType_Building);
    const auto isBuilding = [&](const Color& c) {
        return c.r >= 60 && std::abs(double(c.r) / wall.r - double(c.g) / wall.g) < 0.03
               && std::abs(double(c.r) / wall.r - double(c.b) / wall.b) < 0.03;
    };
    const double pi = 3.14159265358979323846;
    struct View {
        const char* what;
        Vec3d eye;
    } views[] = {
        {"south", inside + Vec3d(0, -150, 60)},     {"east", inside + Vec3d(150, 0, 60)},
        {"north", inside + Vec3d(0, 150, 60)},      {"west", inside + Vec3d(-150, 0, 60)},
        {"south-west", inside + Vec3d(-100, -100, 60)},
        {"above", inside + Vec3d(1, 1, 200)},       {"below", inside + Vec3d(40, -120, -90)},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        gc.setViewPoint(ViewPoint(v.eye, inside, Vec3d(0, 0, 1)));
        const std::unique_ptr<IImage> shot = gc.screenShot(400, 300, nullptr);
        ASSERT_TRUE(shot);
        // The centre and points around it, all on the building's near faces.
        for (double angle = 0.0; angle < 2 * pi; angle += pi / 4) {
            const Vec3d s = gc.world2Screen(inside + Vec3d(std::cos(angle) * 15, std::sin(angle) * 15, 0));
            const Vec2i at(int(std::floor(s.x)), int(std::floor(s.y)));
            ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < 400 && at.y < 300);
            const Color c = modelSceneColor(*shot, at);
            EXPECT_TRUE(isBuilding(c)) << at.x << " " << at.y << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
        }
        const Vec3d s = gc.world2Screen(inside);
        const Color c = modelSceneColor(*shot, Vec2i(int(std::floor(s.x)), int(std::floor(s.y))));
        EXPECT_TRUE(isBuilding(c)) << "the marker inside shows: " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
}
