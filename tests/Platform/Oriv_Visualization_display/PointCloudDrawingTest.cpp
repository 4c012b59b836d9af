// LAS point clouds connected, imported into the sample model and drawn
// through the tile mesh generator: each point shows in its colour where it
// is projected and picks its cloud; the ground shows between the points.
// Needs an X server with OpenGL (label "display").

#include "common/LasTestFile.h"
#include "common/SampleModelDir.h"
#include "common/TestSupport.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_CoreAPI/PointCloudDataImportConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace kvon;

namespace {

// Reads the pixel as four bytes in the order red, green, blue, alpha, 4 * at.x bytes into row
// at.y. Nothing checks the range, so the caller must pass a position inside the image; a point
// projected off the picture would read outside its rows.
Color pointCloudPixel(const IImage& image, const Vec2i& at)
{
    const uint8_t* p = image.lineData(uint32_t(at.y)) + 4 * at.x;
    return Color(p[0], p[1], p[2], p[3]);
}

// 21 x 21 points every 5 m, 50 m up: ground class (2, red) in the west
// half, buildings (6, blue) in the east.
constexpr double kCloudX = 501000.0, kCloudY = 5501000.0, kCloudZ = 50.0;
// Builds 21 * 21 = 441 points, spanning 100 m each way from (kCloudX, kCloudY), all at one height.
// The checks on the count, the bounds, the classes and the pixels below all rest on these numbers,
// so a change of spacing or size here has to be carried into them.
std::vector<oriv::test::LasTestPoint> pointCloudGrid()
{
    std::vector<oriv::test::LasTestPoint> points;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            // The middle column goes to the east: i = 9 at +45 m is the last of class 2, i = 10 at
            // +50 m the first of class 6. Colours are 16 bits a channel, so 65535 comes out as 255
            // in the picture.
            const bool west = i < 10;
            points.push_back({kCloudX + 5.0 * i, kCloudY + 5.0 * j, kCloudZ, uint8_t(west ? 2 : 6),
                              uint16_t(west ? 65535 : 0), 0, uint16_t(west ? 0 : 65535)});
        }
    return points;
}

} // namespace

TEST(PointCloudDrawing, Las12And14LoadWithCountBoundsAndClassesAndDrawTheirPoints)
{
    oriv::test::app();
    // The two cases differ in more than the version. Point format 3 carries colours and the file
    // names its coordinate system; format 6 has no colour fields and epsg 0 leaves the system out,
    // so that case needs the colour provider and a coordinate system set by hand.
    const struct {
        int minor;
        uint8_t format;
        int epsg;
        const char* wkt;
        bool themed; // coloured by class through the point colour provider, else by the file's colours
    } cases[] = {
        {2, 3, 32633, nullptr, false},
        {4, 6, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("LAS 1." + std::to_string(c.minor));
        // Each case opens a sample model of its own, so the second import again counts one row
        // added and none from the case before.
        oriv::test::SampleModelDir sample;
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        api::CoreModelManager manager;
        DatabaseUpgradeJournal journal;
        std::shared_ptr<api::CoreModel> model = manager.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(model);

        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("cloud.las"));
        {
            // The inner block closes the file, which flushes its bytes to disk, before the
            // provider opens it by path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(oriv::test::lasFile(c.minor, c.format, pointCloudGrid(), c.epsg, c.wkt));
        }
        std::shared_ptr<api::IDataProvider> provider;
        api::DataProviderRegistry::Instance().Enumerate(L".las", [&provider](const auto& p) {
            provider = p;
            return false;
        });
        ASSERT_TRUE(provider);
        std::shared_ptr<api::PointCloudDataImportConfig> cloud;
        // The configuration comes back only through the callback. The cast yields null for a
        // configuration of another kind, which the check after the call catches.
        ASSERT_TRUE(provider->fileConnect(
            model.get(),
            [&cloud](const std::shared_ptr<api::DataImportConfig>& config) {
                cloud = std::dynamic_pointer_cast<api::PointCloudDataImportConfig>(config);
                return true;
            },
            path.toStdWString(), nullptr));
        ASSERT_TRUE(cloud);
        EXPECT_EQ(cloud->info.count, 441u);
        EXPECT_DOUBLE_EQ(cloud->info.bounds.min.x, kCloudX);
        // The last row lies at 20 * 5 m = 100 m, so the bounds end on the points themselves, with
        // no margin added.
        EXPECT_DOUBLE_EQ(cloud->info.bounds.max.y, kCloudY + 100.0);
        EXPECT_DOUBLE_EQ(cloud->info.bounds.max.z, kCloudZ);
        EXPECT_EQ(cloud->info.classes, (std::set<int>{2, 6}));
        if (!c.epsg)
            cloud->srcCS = model->Db()->GetCoordinateSystem(); // the file names none: taken in the model's

        BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        // The reason for a failure is only asked for when the import returns false, as the
        // streamed message is evaluated then alone.
        ASSERT_TRUE(cloud->import(extent, added, updated, removed, false, false))
            << QString::fromStdWString(cloud->failedReason()).toStdString();
        // The whole cloud is one row of the model, not one row for each of its 441 points.
        EXPECT_EQ(added, 1u);
        EXPECT_EQ(cloud->targetClassName, L"PointCloud");
        const ClassID cloudClass = model->Db()->GetClassID(L"PointCloud");
        CityObject row(model->Db(), cloudClass);
        // The row is found by the guid of the configuration that imported it, which ties the
        // object to its data source.
        ASSERT_TRUE(row.querySequential(CityObject::CreateFilterByDataSourceID(cloud->guid())));
        ASSERT_TRUE(row.readNext());
        EXPECT_EQ(row.getUri(), L"PointClouds/cloud.las");
        // Kept past the end of the query: the pick is compared with this id, and the placement is
        // later written to the row it names.
        const int64_t rowId = row.getID();
        row.endQuery();
        ASSERT_TRUE(model->Db()->CommitChanges("Point cloud", 0));

        BrivoGraphicsContext gc;
        ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
        gc.setSize(800, 600);
        const Vec3d centre(kCloudX + 50.0, kCloudY + 50.0, kCloudZ);
        // The eye is 150 m above the middle of the grid and looks straight down. The up vector has
        // to be north here, since a vertical one would be parallel to the view; east is then to
        // the right.
        gc.setViewPoint(ViewPoint(centre + Vec3d(0, 0, 150), centre, Vec3d(0, 1, 0)));
        auto generator = std::make_shared<TileMeshGenerator>(model->Db());
        // Neither is the pure red or blue written for the file's points, so a match in the themed
        // case shows that the provider was asked.
        const Color ground(200, 40, 40, 255), building(40, 40, 200, 255);
        if (c.themed)
            generator->setPointColorProvider([&](const PointCloudMesher::Point& p, bool) {
                return p.classification == 2 ? ground : building;
            });
        gc.setTileMeshSource(generator);
        for (const Layer& layer : Layer::GetLayers(model->Db()))
            gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                                 layer.isGround(), nullptr),
                             L"");
        // The meshes are built while the test waits; a picture taken with some still pending could
        // lack the cloud.
        ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));

        const std::unique_ptr<IImage> shot = gc.screenShot(800, 600, nullptr);
        ASSERT_TRUE(shot);
        // Projects a position at the cloud's height and rounds down to the pixel that contains it.
        // It goes by gc's camera, yet also serves the pictures of bigGc and movedGc, which holds
        // only while all three have the same size and view point.
        const auto pixel = [&](double x, double y) {
            const Vec3d s = gc.world2Screen(Vec3d(x, y, kCloudZ));
            return Vec2i(int(std::floor(s.x)), int(std::floor(s.y)));
        };
        const Color west = c.themed ? ground : Color(255, 0, 0, 255);
        const Color east = c.themed ? building : Color(0, 0, 255, 255);
        // Half a metre from each point towards the view's centre: on its flat
        // square, seen from straight above in its own colour, not on the
        // upright ones, which lean outwards in the perspective.
        EXPECT_EQ(pointCloudPixel(*shot, pixel(kCloudX + 10.5, kCloudY + 50.0)), west);
        // The same by symmetry: the column i = 18 stands at +90 m, and 89.5 is half a metre from
        // it towards the middle at +50.
        EXPECT_EQ(pointCloudPixel(*shot, pixel(kCloudX + 89.5, kCloudY + 50.0)), east);
        // Between four points, nothing of the cloud.
        const Color between = pointCloudPixel(*shot, pixel(kCloudX + 12.5, kCloudY + 52.5));
        // The place is 2.5 m east and north of the point at (+10, +50), and as far from the other
        // three around it. What shows there is left open, as long as it is neither cloud colour.
        EXPECT_NE(between, west);
        EXPECT_NE(between, east);

        // A metre and a half from a point: past its marker of one metre.
        EXPECT_NE(pointCloudPixel(*shot, pixel(kCloudX + 11.5, kCloudY + 50.0)), west);

        ObjectInfo object;
        ASSERT_TRUE(gc.hitTest(pixel(kCloudX + 89.5, kCloudY + 50.0), -1, nullptr, &object));
        // The pick gives the class and id of the cloud's row, whichever of its points was hit.
        EXPECT_EQ(object, ObjectInfo(cloudClass, rowId));
        if (c.themed) {
            // Points of the preferences' size 3: markers three times as wide.
            BrivoGraphicsContext bigGc;
            bigGc.setSize(800, 600);
            bigGc.setViewPoint(ViewPoint(centre + Vec3d(0, 0, 150), centre, Vec3d(0, 1, 0)));
            auto bigGenerator = std::make_shared<TileMeshGenerator>(model->Db());
            bigGenerator->setPointColorProvider([&](const PointCloudMesher::Point& p, bool) {
                return p.classification == 2 ? ground : building;
            });
            // The display has to be set on the generator, as the markers' size goes into what it
            // draws; the rest of this setup repeats the first one, so only the size can account
            // for a difference.
            bigGenerator->setPointDisplay({3, 0});
            bigGc.setTileMeshSource(bigGenerator);
            for (const Layer& layer : Layer::GetLayers(model->Db()))
                bigGc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(),
                                                                        layer.getClassIDs(), layer.isGround(), nullptr),
                                    L"");
            ASSERT_TRUE(oriv::test::waitFor([&] { return bigGc.pendingTileMeshes() == 0; }));
            const std::unique_ptr<IImage> bigShot = bigGc.screenShot(800, 600, nullptr);
            ASSERT_TRUE(bigShot);
            // The same place, 1.5 m from the point at +10 m, had to differ from this colour at the
            // default size.
            EXPECT_EQ(pointCloudPixel(*bigShot, pixel(kCloudX + 11.5, kCloudY + 50.0)), west);
            // The eastern counterpart: 90 - 1.5 = 88.5.
            EXPECT_EQ(pointCloudPixel(*bigShot, pixel(kCloudX + 88.5, kCloudY + 50.0)), east);
            continue; // the placement once is enough
        }

        // Moved by half the points' spacing east (its placement, as the edit
        // tool writes it): drawn there, no longer where the file has them.
        {
            PointCloud placed(model->Db(), cloudClass);
            ASSERT_TRUE(placed.queryID(rowId));
            Mat4d move = Mat4d::identity();
            // Row 0, column 3 is the shift in x. Half of the 5 m spacing sets the moved points
            // midway between the old ones: the point at +10 m goes to +12.5 m.
            move(0, 3) = 2.5;
            ASSERT_TRUE(placed.setBaseXForm(move));
            ASSERT_TRUE(placed.update());
            ASSERT_TRUE(model->Db()->CommitChanges("Point cloud moved", 0));
        }
        BrivoGraphicsContext movedGc;
        movedGc.setSize(800, 600);
        movedGc.setViewPoint(ViewPoint(centre + Vec3d(0, 0, 150), centre, Vec3d(0, 1, 0)));
        // A new context and a new generator, so no mesh built before the move can be reused. No
        // colour provider is set, since only the case with the file's own colours gets here.
        movedGc.setTileMeshSource(std::make_shared<TileMeshGenerator>(model->Db()));
        for (const Layer& layer : Layer::GetLayers(model->Db()))
            movedGc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(),
                                                                      layer.getClassIDs(), layer.isGround(), nullptr),
                                  L"");
        ASSERT_TRUE(oriv::test::waitFor([&] { return movedGc.pendingTileMeshes() == 0; }));
        const std::unique_ptr<IImage> movedShot = movedGc.screenShot(800, 600, nullptr);
        ASSERT_TRUE(movedShot);
        // The nearest points are now at +7.5 m and +12.5 m, 3 m and 2 m away, both beyond a marker
        // of the default size.
        EXPECT_NE(pointCloudPixel(*movedShot, pixel(kCloudX + 10.5, kCloudY + 50.0)), west) << "not where the file has it";
        // Half a metre east of the moved point: 10 + 2.5 + 0.5 = 13.
        EXPECT_EQ(pointCloudPixel(*movedShot, pixel(kCloudX + 13.0, kCloudY + 50.0)), west) << "where its placement puts it";
    }
}
