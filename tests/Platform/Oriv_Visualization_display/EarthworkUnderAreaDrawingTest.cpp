// A watershed lying over a graded road's earthwork, as the view draws it
// close by from a slant.

#include <Oriv_Data/CityObject.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>

#include "common/TestSupport.h"
#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

// Builds a small city database holding level ground, a watershed polygon and a graded road, draws
// it offscreen from three slanted viewpoints and checks which colour wins where the watershed and
// the road overlap. Each sampled pixel is read twice: a hit test gives its feature and world
// position, which sort it into side slope or road surface, and the screenshot gives its colour,
// which is matched by hue against three candidates. The features are committed before the layers
// are loaded, and each view's meshes must have arrived before its shot is taken.
Color earthworkPixel(const IImage& image, const Vec2i& at)
{
    // Four bytes a pixel, red first. Nothing checks the range, so the position must lie inside the
    // image.
    const uint8_t* p = image.lineData(uint32_t(at.y)) + 4 * at.x;
    return Color(p[0], p[1], p[2], p[3]);
}

// Which of `of` a pixel's colour is, told by its hue (the light scales all alike).
int earthworkNearest(const Color& c, std::initializer_list<Color> of)
{
    int best = -1, i = 0;
    double least = 1e9;
    for (const Color& o : of) {
        // Each channel is taken as a share of the sum, so brightness drops out: (200, 100, 50)
        // gives 0.570, 0.285, 0.142 and its half (100, 50, 25) gives 0.568, 0.284, 0.142. The
        // added 1 keeps black from dividing by zero.
        const double sc = c.r + c.g + c.b + 1.0, so = o.r + o.g + o.b + 1.0;
        const double d = std::abs(c.r / sc - o.r / so) + std::abs(c.g / sc - o.g / so) + std::abs(c.b / sc - o.b / so);
        // On a tie the earlier candidate stays; -1 comes back only for an empty list.
        if (d < least) {
            least = d;
            best = i;
        }
        ++i;
    }
    return best;
}

} // namespace

// A road on a 6 m embankment over a level survey, a watershed over it all:
// on the side slopes the watershed shows as it does on the ground, in one
// piece, with no stripes of the fill; the road's own surface stays over it.
TEST(EarthworkUnderArea, AWatershedShowsOverAGradedRoadsSlopesCloseUp)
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
    // Unregisters on early returns from a failed ASSERT too. Being declared before the controller
    // and the graphics context, it is destroyed after both.
    struct Unregister {
        ~Unregister() { DesignRoadModel::UnregisterRoadModelFactory(); }
    } unregister;
    DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(m.db.get()));
    ASSERT_TRUE(controller.initialize({Vec3d(TileMeshModel::X0 + 20, TileMeshModel::Y0 + 100, 0), Vec3d()}, roads));
    // An offset from the origin given above, so the road ends at x = 180.
    ASSERT_TRUE(controller.addPoint(Vec3d(160, 0, 0)));
    // Distance along the road, then height: 80 is the middle, at x = 100, and 26 stands 6 m over
    // the survey's 20.
    controller.featurizer()->designGeometry()->getConstraintManager()->vertical() =
        DesignGeom::VProfile({{0.0, 20.0, 0.0}, {80.0, 26.0, 0.0}, {160.0, 20.0, 0.0}});
    const ClassFeatureID road = controller.commitDesignGeometry();
    ASSERT_TRUE(road.isValid());
    ASSERT_TRUE(m.db->CommitChanges("New feature", 0));
    const double half = RoadSideGradings::RowWidth(*m.db, road) / 2.0;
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
    const struct {
        Vec3d eye, target;
    } views[] = {
        {{80, 60, 30}, {100, 92, 22}},
        {{130, 150, 27}, {110, 106, 22}},
        {{60, 40, 22}, {90, 90, 21}},
    };
    // Summed over the views, as the third eye, at height 22, is below the road along the sampled
    // stretch and can't see its top.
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
                // The hit test names the road even where the watershed's colour is expected, so
                // position comes from here and colour from the shot.
                if (!gc.hitTest(Vec2i(x, y), -1, &world, &object) || object.classID() != roads)
                    continue;
                const double across = std::abs(world.y - TileMeshModel::Y0 - 100.0);
                const double along = world.x - TileMeshModel::X0;
                // At 60 the profile is at 20 + 6 * 40 / 80 = 23, so the fill is at least 3 m high
                // between the limits.
                if (along < 60.0 || along > 140.0)
                    continue; // high enough for a wide slope
                const bool shows = earthworkNearest(earthworkPixel(*shot, Vec2i(x, y)),
                                                    {shedColour, TileMeshGenerator::FillColor(),
                                                     TileMeshGenerator::ClassColor(ClassType_Road)})
                                   == 0;
                // Pixels within half a metre of the road's edge count as neither, since either
                // colour may show there.
                if (across > half + 0.5) {
                    ++slope;
                    slopeShed += shows;
                } else if (across < half - 0.5) {
                    ++surface;
                    surfaceShed += shows;
                }
            }
        // Without enough slope pixels the equality below could hold with nothing tested.
        EXPECT_GT(slope, 300) << "from " << v.eye.x << ", " << v.eye.y;
        EXPECT_EQ(slopeShed, slope) << "from " << v.eye.x << ", " << v.eye.y << ": of the slopes' pixels";
        surfaces += surface;
        EXPECT_EQ(surfaceShed, 0) << "from " << v.eye.x << ", " << v.eye.y << ": of the surface's pixels";
    }
    EXPECT_GT(surfaces, 100);
}
