// 3-D model files (OBJ, COLLADA) connected, imported into the sample model
// with their placement and drawn through the tile mesh generator: each
// material shows in its colour where the placement puts it, and picks the
// imported row. Needs an X server with OpenGL (label "display").

#include "common/ModelTestFiles.h"
#include "common/SampleModelDir.h"
#include "common/TestSupport.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_CoreAPI/IDataProvider.h>
#include <Oriv_CoreAPI/ThreeDimensionalModelDataImportConfig.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Image/IImage.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/OffscreenRenderer.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace kvon;

namespace {

Color modelFilePixel(const IImage& image, const Vec2i& at)
{
    const uint8_t* p = image.lineData(uint32_t(at.y)) + 4 * at.x;
    return Color(p[0], p[1], p[2], p[3]);
}

constexpr double kModelX = 501050.0, kModelY = 5501050.0, kModelZ = 60.0;

} // namespace

TEST(ModelFileDrawing, ObjAndColladaImportedAndDrawnAtTheirPlacementInTheirColours)
{
    oriv::test::app();
    QTemporaryDir files;
    const QString obj = files.filePath(QStringLiteral("squares.obj")), dae = files.filePath(QStringLiteral("square.dae"));
    ASSERT_TRUE(oriv::test::writeObjModel(obj));
    ASSERT_TRUE(oriv::test::writeColladaModel(dae));
    const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    const struct {
        const char* name;
        QString path;
        double rotationZ; // clockwise, degrees
        double scale;
        Vec2d firstAt, secondAt; // model-file points and the colours drawn there
        Color first, second;
    } cases[] = {
        // Turned a quarter clockwise: its east square lies south.
        {"obj", obj, 90.0, 1.0, Vec2d(5, -5), Vec2d(5, -15), red, green},
        {"collada", dae, 0.0, 2.0, Vec2d(5, 5), Vec2d(9, 9), blue, blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        oriv::test::SampleModelDir sample;
        ASSERT_TRUE(sample.created) << sample.error.toStdString();
        api::CoreModelManager manager;
        DatabaseUpgradeJournal journal;
        // A model made before 3-D models were imported: the import adds their class.
        std::shared_ptr<api::CoreModel> model = manager.openCityModel(sample.dbPath, journal);
        ASSERT_TRUE(model);
        ASSERT_LT(model->Db()->GetClassID(L"Model3D"), 0);
        std::shared_ptr<api::IDataProvider> provider;
        api::DataProviderRegistry::Instance().Enumerate(
            (QLatin1Char('.') + QFileInfo(c.path).suffix()).toStdWString(), [&provider](const auto& p) {
                provider = p;
                return false;
            });
        ASSERT_TRUE(provider);
        std::shared_ptr<api::ThreeDimensionalModelDataImportConfig> config;
        ASSERT_TRUE(provider->fileConnect(
            model.get(),
            [&config](const std::shared_ptr<api::DataImportConfig>& made) {
                config = std::dynamic_pointer_cast<api::ThreeDimensionalModelDataImportConfig>(made);
                return true;
            },
            c.path.toStdWString(), nullptr));
        ASSERT_TRUE(config);
        config->position = Vec3d(kModelX, kModelY, kModelZ);
        config->rotationZ = c.rotationZ;
        config->scaleX = config->scaleY = config->scaleZ = c.scale;
        config->placed = true;

        BBox2d extent;
        uint64_t added = 0, updated = 0, removed = 0;
        ASSERT_TRUE(config->import(extent, added, updated, removed, false, false))
            << QString::fromStdWString(config->failedReason()).toStdString();
        EXPECT_EQ(added, 1u);
        EXPECT_EQ(config->targetClassName, L"Model3D");
        EXPECT_TRUE(extent.contains(Vec2d(kModelX + c.secondAt.x * c.scale, kModelY + c.secondAt.y * c.scale)));
        const ClassID modelClass = model->Db()->GetClassID(L"Model3D");
        CityObject row(model->Db(), modelClass);
        ASSERT_TRUE(row.querySequential(CityObject::CreateFilterByDataSourceID(config->guid())));
        ASSERT_TRUE(row.readNext());
        // In a folder of its own, with the material file it names.
        const QString uri = QString::fromStdWString(row.getUri());
        EXPECT_TRUE(uri.startsWith(QLatin1String("Models/")) && uri.endsWith(QLatin1Char('/') + QFileInfo(c.path).fileName()))
            << uri.toStdString();
        if (c.path == obj) {
            EXPECT_TRUE(QFileInfo::exists(QFileInfo(QString::fromStdWString(model->Db()->FilesPath()) + uri).dir().filePath(QStringLiteral("squares.mtl"))));
        }
        const int64_t rowId = row.getID();
        row.endQuery();
        ASSERT_TRUE(model->Db()->CommitChanges("3-D model", 0));

        BrivoGraphicsContext gc;
        ASSERT_TRUE(gc.offscreenRenderer()->isAvailable()) << "no OpenGL 3.3: run under xvfb-run";
        gc.setSize(800, 600);
        const Vec3d centre(kModelX, kModelY, kModelZ);
        gc.setViewPoint(ViewPoint(centre + Vec3d(0, 0, 150), centre, Vec3d(0, 1, 0)));
        gc.setTileMeshSource(std::make_shared<TileMeshGenerator>(model->Db()));
        for (const Layer& layer : Layer::GetLayers(model->Db()))
            gc.LoadTileCache(std::make_shared<const TileSetInfo>(layer.getID(), layer.getName(), layer.getClassIDs(),
                                                                 layer.isGround(), nullptr),
                             L"");
        ASSERT_TRUE(oriv::test::waitFor([&] { return gc.pendingTileMeshes() == 0; }));
        const std::unique_ptr<IImage> shot = gc.screenShot(800, 600, nullptr);
        ASSERT_TRUE(shot);
        const auto pixel = [&](const Vec2d& at) {
            const Vec3d s = gc.world2Screen(Vec3d(kModelX + at.x * c.scale, kModelY + at.y * c.scale,
                                                  kModelZ + 5.0 * c.scale));
            return Vec2i(int(std::floor(s.x)), int(std::floor(s.y)));
        };
        // Lit from the view straight above: each square in its own colour.
        EXPECT_EQ(modelFilePixel(*shot, pixel(c.firstAt)), c.first);
        EXPECT_EQ(modelFilePixel(*shot, pixel(c.secondAt)), c.second);
        // Beside the model (the other side of its origin): none of it.
        const Color beside = modelFilePixel(*shot, pixel(Vec2d(-c.firstAt.x, -c.firstAt.y)));
        EXPECT_NE(beside, c.first);
        EXPECT_NE(beside, c.second);
        ObjectInfo object;
        ASSERT_TRUE(gc.hitTest(pixel(c.secondAt), -1, nullptr, &object));
        EXPECT_EQ(object, ObjectInfo(modelClass, rowId));
    }
}
