// A model drawn through the tile mesh generator: a polygon shows its class
// colour where it is projected and picks there; after an undoable edit
// moves it and the modified tiles are regenerated, the ground shows there.
// Needs an X server with OpenGL (label "display").

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>

#include "common/TestSupport.h"
#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

// The pixel is taken as four bytes in red, green, blue, alpha order, so x = 10 starts at byte 40
// of its row. Neither coordinate is checked here, and a negative y would wrap round to a huge row
// number: callers must pass a pixel inside the image.
Color modelSceneColor(const IImage& image, const Vec2i& at)
{
    const uint8_t* p = image.lineData(uint32_t(at.y)) + 4 * at.x;
    return Color(p[0], p[1], p[2], p[3]);
}

// Which of `of` a pixel's colour is, told by its hue (the light scales all alike).
int modelSceneNearest(const Color& c, std::initializer_list<Color> of)
{
    // The result is a position in the list, so callers put the colour they ask about first and
    // compare with 0. An empty list gives -1; any other list gives its nearest entry, however far
    // off that is, so it should hold every colour the pixel may plausibly show.
    int best = -1, i = 0;
    double least = 1e9;
    for (const Color& o : of) {
        // Each channel is taken as a share of the sum, which cancels brightness: (200, 100, 50)
        // and its half (100, 50, 25) give about 0.570, 0.285, 0.142 and 0.568, 0.284, 0.142, some
        // 0.003 apart. The added 1.0 keeps black from dividing by zero. Greys all have nearly
        // equal shares, so they can't be told from one another.
        const double sc = c.r + c.g + c.b + 1.0, so = o.r + o.g + o.b + 1.0;
        const double d = std::abs(c.r / sc - o.r / so) + std::abs(c.g / sc - o.g / so) + std::abs(c.b / sc - o.b / so);
        // Strictly less, so of two equally near colours the one listed first wins.
        if (d < least) {
            least = d;
            best = i;
        }
        ++i;
    }
    return best;
}

} // namespace

// The camera stays put through the whole test and the same pixel is read before and after the
// edit, so a change there comes from the regenerated tiles and not from the view.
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
        // The points stand at 0 and 400 on both axes, and both places of the slab, 100 to 130
        // square and then 250 to 280 by 150 to 180, lie strictly between them.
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
    // The eye looks straight down from 600 m, so the up vector has to be y: z would be parallel to
    // the line of sight and leave the picture's turn undefined.
    gc.setViewPoint(ViewPoint(centre + Vec3d(0, 0, 600), centre, Vec3d(0, 1, 0)));
    // The generator is handed a plain pointer to the database. The context is declared after the
    // model, so it is destroyed first and lets go of the generator while the database still
    // exists.
    gc.setTileMeshSource(std::make_shared<TileMeshGenerator>(m.db.get()));
    for (const Layer& layer : Layer::GetLayers(m.db.get()))
        gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                             layer.isGround(), nullptr),
                         L"");
    // Meshes arrive some time after the layers are loaded; a picture taken while some are still
    // pending could lack the slab or its ground.
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));

    // The colour is looked up by the class type passed to addClass, 300, not by the class id it
    // returned.
    const Color colour = TileMeshGenerator::ClassColor(300);
    const Vec3d centroid(TileMeshModel::X0 + 100 + side / 2, TileMeshModel::Y0 + 100 + side / 2, z);
    const Vec3d s = gc.world2Screen(centroid);
    // The projection gives fractions of a pixel, and floor finds the pixel holding the point:
    // 399.7 lies in pixel 399. The picture below is taken at the size given to setSize, so these
    // coordinates index it directly.
    const Vec2i at(int(std::floor(s.x)), int(std::floor(s.y)));
    {
        const std::unique_ptr<IImage> shot = gc.screenShot(800, 600, nullptr);
        ASSERT_TRUE(shot);
        // Compared exactly rather than by hue: the flat slab seen from straight above is expected
        // to show its class colour unshaded.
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
        // The row has to be found by id before its geometry can be replaced and written back. The
        // block ends the table object's life before the edit is committed.
        DatabaseTable table(m.db.get(), slabs);
        ASSERT_TRUE(table.queryID(slab));
        table.setGeometryBuffer(moved);
        ASSERT_TRUE(table.update());
    }
    ASSERT_TRUE(m.db->CommitChanges("Move", 0));
    ASSERT_TRUE(m.db->CanUndo());
    const std::map<short, std::vector<BBox2d>> changed{{short(slabs), {before, moved.GetBBox2d()}}};
    // The layer is named by its own id, which is taken here to be the class id plus one: class 4
    // would be layer 5.
    const std::set<int64_t> layers{int64_t(slabs) + 1};
    // The change is reported between begin and end, and the meshes are again waited for
    // afterwards, since the old ones would still show the slab in its first place.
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
    // The pick still succeeds because it lands on the ground, but it names no feature, so the
    // object must equal a default ObjectInfo.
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
    // The sides run north, east and south, and Close adds the last one back west.
    footprint.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 100);
    footprint.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 140);
    footprint.LineTo(TileMeshModel::X0 + 140, TileMeshModel::Y0 + 140);
    footprint.LineTo(TileMeshModel::X0 + 140, TileMeshModel::Y0 + 100);
    footprint.Close();
    m.add(buildings, footprint, [](CityObject& r) { r.set(L"Height", 20.0); });
    // The marker is 20 m from each wall and, with the base at z = 0, 10 m from both roof and
    // floor, so any face wrongly left out would uncover it from that side.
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
    // Light scales the three channels alike, so each divided by the wall's must give the same
    // ratio. Were the wall (200, 160, 120), a half lit (100, 80, 60) would give 0.5 three times
    // and pass, while (100, 110, 60) would give 0.5 against 0.69 and fail. The floor of 60 on red
    // is needed because black has three equal ratios of 0 and would pass as well.
    const auto isBuilding = [&](const Color& c) {
        return c.r >= 60 && std::abs(double(c.r) / wall.r - double(c.g) / wall.g) < 0.03
               && std::abs(double(c.r) / wall.r - double(c.b) / wall.b) < 0.03;
    };
    const double pi = 3.14159265358979323846;
    // Eyes are offsets from the marker at z = 10, so the one below stands at z = -80. The one
    // above is set 1 m off in x and y because all the views use z as up, and an eye exactly
    // overhead would look along it.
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
            // These points are 15 m from the centre, within the walls at 20 m, and 45 degrees
            // apart. A point inside a closed convex body is covered by a near face from any
            // outside eye, so wherever one projects, the building's colour is due.
            const Vec3d s = gc.world2Screen(inside + Vec3d(std::cos(angle) * 15, std::sin(angle) * 15, 0));
            const Vec2i at(int(std::floor(s.x)), int(std::floor(s.y)));
            // This must come before the colour is read, as the reader does no bounds check of its
            // own.
            ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < 400 && at.y < 300);
            const Color c = modelSceneColor(*shot, at);
            EXPECT_TRUE(isBuilding(c)) << at.x << " " << at.y << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
        }
        // The marker itself projects here, so this is the pixel where its colour would turn up if
        // a face in front of it were missing.
        const Vec3d s = gc.world2Screen(inside);
        const Color c = modelSceneColor(*shot, Vec2i(int(std::floor(s.x)), int(std::floor(s.y))));
        EXPECT_TRUE(isBuilding(c)) << "the marker inside shows: " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
}

// A watershed over its land uses and soils on a rolling ground, cut across
// many tiles: seen close by, from a slant, wherever the watershed is picked
// well inside its outline it is what shows, neither a land use or soil
// (their triangles differ from its own) nor the ground through a crack.
TEST(ModelSceneDrawing, AWatershedHidesWhatLiesUnderItCloseUp)
{
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    // Takes offsets from the model's origin, not world coordinates, and stays between 14 and 26 m.
    // The views below use it too, to place their eyes and targets over the same ground.
    const auto height = [](double x, double y) { return 20.0 + 6.0 * std::sin(x / 230.0) * std::cos(y / 170.0); };
    // 60 steps of 50 m make about 3,000 m a side, enough to lie under all three polygons, whose
    // largest offset is 2911.5.
    m.addElevationGrid(height, 60, 50.0);
    const auto polygon = [](std::initializer_list<Vec2d> corners) {
        GeometryBuffer g(8, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_Polygon);
        // The first corner has to start the ring with MoveTo; the others extend it, and Close
        // draws the side back to the start, so callers don't repeat the first corner.
        bool first = true;
        for (const Vec2d& c : corners) {
            if (first)
                g.MoveTo(TileMeshModel::X0 + c.x, TileMeshModel::Y0 + c.y);
            else
                g.LineTo(TileMeshModel::X0 + c.x, TileMeshModel::Y0 + c.y);
            first = false;
        }
        g.Close();
        return g;
    };
    // The watershed off the lattice, over a land use and a soil of other shapes.
    const std::vector<Vec2d> shed = {{213.7, 171.3}, {2317.1, 402.9}, {2561.3, 2209.4}, {1204.6, 2688.8}, {388.2, 1911.7}};
    const ClassID sheds = m.addClass(L"Watershed", ClassType_Watershed);
    const ClassID landUses = m.addClass(L"LandUse", ClassType_LandUse);
    const ClassID soils = m.addClass(L"Soil", ClassType_Soil);
    ASSERT_TRUE(sheds >= 0 && landUses >= 0 && soils >= 0) << m.error.toStdString();
    // The corners are written out one by one because a vector doesn't convert to an initializer
    // list. A corner added to the outline must be added here too, or the inside test below would
    // use a different shape from the one drawn.
    m.add(sheds, polygon({shed[0], shed[1], shed[2], shed[3], shed[4]}));
    // The two shapes together reach past the watershed on every side, so each point of it has one
    // of them underneath. They overlap in a strip, at y = 1500 from about x = 1362 to 1594, where
    // it covers both.
    m.add(landUses, polygon({{101.1, 99.7}, {1703.3, 131.9}, {1490.2, 2801.4}, {151.8, 2733.6}}));
    m.add(soils, polygon({{1401.9, 90.2}, {2901.4, 77.7}, {2888.6, 2890.3}, {1322.7, 2911.5}}));
    ASSERT_TRUE(m.db->CommitChanges("Features", 0));

    BrivoGraphicsContext gc;
    ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
    constexpr int width = 400, heightPx = 300;
    gc.setSize(width, heightPx);
    gc.setTileMeshSource(std::make_shared<TileMeshGenerator>(m.db.get()));
    for (const Layer& layer : Layer::GetLayers(m.db.get()))
        gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                             layer.isGround(), nullptr),
                         L"");
    // Whether a plan point lies inside the watershed by more than `margin`.
    const auto wellInside = [&](double x, double y, double margin) {
        bool in = false;
        // The index j trails i and starts at the last corner, so the closing side is tested like
        // the others.
        for (size_t i = 0, j = shed.size() - 1; i < shed.size(); j = i++) {
            const Vec2d a = shed[j], b = shed[i];
            // Counts the sides crossed going right from the point; an odd count means inside. For
            // (1000, 820) the sides at that height are met at about x = 279 and 2373, just the
            // second lies to the right, so it is inside. The first half of the condition also
            // rules out level sides, which would divide by zero.
            if ((a.y > y) != (b.y > y) && x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y))
                in = !in;
            const Vec2d d = b - a;
            // The nearest point of the side: t is clamped so that beyond its ends the distance is
            // taken to a corner instead of to the endless line. Two equal corners in a row would
            // make this 0 / 0.
            const double t = std::clamp(((x - a.x) * d.x + (y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
            if (std::hypot(x - (a.x + d.x * t), y - (a.y + d.y * t)) < margin)
                return false;
        }
        return in;
    };
    const Color shedColour = TileMeshGenerator::ClassColor(ClassType_Watershed);
    const struct {
        Vec2d eye, target;
        double up;
    } views[] = {
        {{900, 700}, {1000, 820}, 25.0},   {{1500, 1200}, {1380, 1300}, 15.0}, {{1180, 2100}, {1260, 1980}, 30.0},
        {{2000, 900}, {2100, 1000}, 8.0},  {{600, 1500}, {900, 1500}, 60.0},
    };
    for (const auto& v : views) {
        // The eye is raised above the ground beneath it, so a hill can't swallow it: at (900, 700)
        // the ground is about 22.3 m and the eye 47.3 m.
        const Vec3d eye(TileMeshModel::X0 + v.eye.x, TileMeshModel::Y0 + v.eye.y, height(v.eye.x, v.eye.y) + v.up);
        const Vec3d target(TileMeshModel::X0 + v.target.x, TileMeshModel::Y0 + v.target.y,
                           height(v.target.x, v.target.y));
        gc.setViewPoint(ViewPoint(eye, target, Vec3d(0, 0, 1)));
        // Waited for again at each view, since a new close view may call for tiles the last one
        // did not.
        ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));
        const std::unique_ptr<IImage> shot = gc.screenShot(width, heightPx, nullptr);
        ASSERT_TRUE(shot);
        int seen = 0, other = 0;
        // Every fourth pixel each way from 2 gives 100 by 75 samples, 7,500 a view.
        for (int y = 2; y < heightPx; y += 4)
            for (int x = 2; x < width; x += 4) {
                ObjectInfo object;
                Vec3d world;
                // The pick chooses the pixels and the colour then judges them, so the two have to
                // agree. The order of the conditions matters: the object and world point are read
                // just when something was hit. The 1 m margin drops pixels at the outline, where a
                // neighbour may rightly show.
                if (!gc.hitTest(Vec2i(x, y), -1, &world, &object) || object.classID() != sheds
                    || !wellInside(world.x - TileMeshModel::X0, world.y - TileMeshModel::Y0, 1.0))
                    continue;
                ++seen;
                const Color c = modelSceneColor(*shot, Vec2i(x, y));
                if (modelSceneNearest(c, {shedColour, TileMeshGenerator::ClassColor(ClassType_LandUse),
                                TileMeshGenerator::ClassColor(ClassType_Soil), TileMeshGenerator::GroundColor()})
                    != 0)
                    ++other;
            }
        // Without this a view that never saw the watershed would pass, with no wrong pixels out of
        // none.
        EXPECT_GT(seen, 500) << "from " << v.eye.x << ", " << v.eye.y;
        EXPECT_EQ(other, 0) << "from " << v.eye.x << ", " << v.eye.y << ": of " << seen << " pixels of the watershed";
    }
}

// A road on a 6 m embankment over a level survey, a watershed over it all:
// on the side slopes the watershed shows as it does on the ground, in one
// piece, with no stripes of the fill; the road's own surface stays over it.
TEST(ModelSceneDrawing, AWatershedShowsOverAGradedRoadsSlopesCloseUp)
{
    oriv::test::app();
    TileMeshModel m;
    ASSERT_TRUE(m.db) << m.error.toStdString();
    m.addElevationGrid([](double, double) { return 20.0; }, 20, 10.0);
    const ClassID roads = m.addClass(L"Road", ClassType_Road,
                                     {{CityObject::_ParentGuid(), fdo::DataType_String},
                                      {CityObject::_ParentTable(), fdo::DataType_String},
                                      {L"Width", fdo::DataType_Double}});
    const ClassID sheds = m.addClass(L"Watershed", ClassType_Watershed);
    ASSERT_TRUE(roads >= 0 && sheds >= 0) << m.error.toStdString();
    GeometryBuffer shed(8, GeometryBuffer::Dim_XY, false);
    shed.SetGeometryType(GeometryBuffer::GT_Polygon);
    shed.MoveTo(TileMeshModel::X0 + 3.3, TileMeshModel::Y0 + 2.9);
    shed.LineTo(TileMeshModel::X0 + 196.1, TileMeshModel::Y0 + 4.2);
    shed.LineTo(TileMeshModel::X0 + 195.3, TileMeshModel::Y0 + 197.7);
    shed.LineTo(TileMeshModel::X0 + 2.7, TileMeshModel::Y0 + 196.4);
    shed.Close();
    m.add(sheds, shed);
    ASSERT_TRUE(m.db->CommitChanges("Survey", 0));

    // Along y = 100 from x = 20 to 180, up 6 m to its middle and down.
    DesignRoadModel::RegisterRoadModelFactory();
    // A failed ASSERT returns from the test at once, so the factory is unregistered in a
    // destructor. Being declared before the controller, it runs after the controller has gone.
    struct Unregister {
        ~Unregister() { DesignRoadModel::UnregisterRoadModelFactory(); }
    } unregister;
    DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(m.db.get()));
    ASSERT_TRUE(controller.initialize({Vec3d(TileMeshModel::X0 + 20, TileMeshModel::Y0 + 100, 0), Vec3d()}, roads));
    // This is an offset from the start point, not a position: 20 + 160 puts the road's end at x =
    // 180.
    ASSERT_TRUE(controller.addPoint(Vec3d(160, 0, 0)));
    // Stations count from the road's start, so 0, 80 and 160 are x = 20, 100 and 180. The profile
    // has to be set before the commit below, which makes the feature from the design.
    controller.featurizer()->designGeometry()->getConstraintManager()->vertical() =
        DesignGeom::VProfile({{0.0, 20.0, 0.0}, {80.0, 26.0, 0.0}, {160.0, 20.0, 0.0}});
    const ClassFeatureID road = controller.commitDesignGeometry();
    ASSERT_TRUE(road.isValid());
    ASSERT_TRUE(m.db->CommitChanges("New feature", 0));
    const double half = RoadSideGradings::RowWidth(*m.db, road) / 2.0;
    // The pixel counts leave out half a metre either side of the road's edge; a half width over 1
    // m makes sure some surface remains inside that.
    ASSERT_GT(half, 1.0);

    BrivoGraphicsContext gc;
    ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
    constexpr int width = 400, height = 300;
    gc.setSize(width, height);
    gc.setTileMeshSource(std::make_shared<TileMeshGenerator>(m.db.get()));
    for (const Layer& layer : Layer::GetLayers(m.db.get()))
        gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                             layer.isGround(), nullptr),
                         L"");
    const Color shedColour = TileMeshGenerator::ClassColor(ClassType_Watershed);
    // Heights here are absolute over ground at 20 m. The last eye, at 22, is lower than the road's
    // 26 m crest and sees the slope from near its foot.
    const struct {
        Vec3d eye, target;
    } views[] = {
        {{80, 60, 30}, {100, 92, 22}},
        {{130, 150, 27}, {110, 106, 22}},
        {{60, 40, 22}, {90, 90, 21}},
    };
    // Summed over the views, as a low eye may see little or nothing of the road's top; the slopes
    // are required in each view.
    int surfaces = 0;
    for (const auto& v : views) {
        const Vec3d origin(TileMeshModel::X0, TileMeshModel::Y0, 0.0);
        gc.setViewPoint(ViewPoint(origin + v.eye, origin + v.target, Vec3d(0, 0, 1)));
        ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));
        const std::unique_ptr<IImage> shot = gc.screenShot(width, height, nullptr);
        ASSERT_TRUE(shot);
        int slope = 0, slopeShed = 0, surface = 0, surfaceShed = 0;
        for (int y = 2; y < height; y += 3)
            for (int x = 2; x < width; x += 3) {
                ObjectInfo object;
                Vec3d world;
                // The side slopes pick as the road even where the watershed's colour is drawn on
                // them, so the pick finds the road's pixels and the distance from its centre line
                // tells slope from surface.
                if (!gc.hitTest(Vec2i(x, y), -1, &world, &object) || object.classID() != roads)
                    continue;
                const double across = std::abs(world.y - TileMeshModel::Y0 - 100.0);
                const double along = world.x - TileMeshModel::X0;
                // On straight grades, x = 60 and 140 are stations 40 and 120, where the road is 3
                // m above the survey; between them it rises to 6 m.
                if (along < 60.0 || along > 140.0)
                    continue; // high enough for a wide slope
                const bool shows = modelSceneNearest(modelSceneColor(*shot, Vec2i(x, y)),
                                                    {shedColour, TileMeshGenerator::FillColor(),
                                                     TileMeshGenerator::ClassColor(ClassType_Road)})
                                   == 0;
                // With a half width of 5 m, a pixel 6 m from the centre line counts as slope and
                // one at 4 m as surface, while one at 5.2 m counts as neither, since the edge
                // itself may show either colour.
                if (across > half + 0.5) {
                    ++slope;
                    slopeShed += shows;
                } else if (across < half - 0.5) {
                    ++surface;
                    surfaceShed += shows;
                }
            }
        // Nowhere, not even a pixel along the slopes' foot, does the fill
        // show through the watershed lying over all the model.
        int fill = 0;
        // All pixels are read here, not a sample, and without picking. The fill stands first in
        // the list, so 0 means fill; the other entries are needed because the nearest colour is
        // taken whatever its distance, and a missing one could have its pixels counted as fill.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                fill += modelSceneNearest(modelSceneColor(*shot, Vec2i(x, y)),
                                          {TileMeshGenerator::FillColor(), shedColour,
                                           TileMeshGenerator::ClassColor(ClassType_Road),
                                           TileMeshGenerator::GroundColor(), Color(158, 189, 219)})
                        == 0;
        EXPECT_EQ(fill, 0) << "from " << v.eye.x << ", " << v.eye.y << ": pixels of the fill";
        // Keeps the next check from passing on 0 of 0.
        EXPECT_GT(slope, 300) << "from " << v.eye.x << ", " << v.eye.y;
        EXPECT_EQ(slopeShed, slope) << "from " << v.eye.x << ", " << v.eye.y << ": of the slopes' pixels";
        surfaces += surface;
        EXPECT_EQ(surfaceShed, 0) << "from " << v.eye.x << ", " << v.eye.y << ": of the surface's pixels";
    }
    EXPECT_GT(surfaces, 100);
}
