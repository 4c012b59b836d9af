// Watersheds, project sites and drainage basins as the feature cache hands
// them out from a real model database once the water library registered
// its factories: typed features of types 12, 19 and 23, and a basin made
// through the cache, stored, read back and edited with its volume.

#include <WaterAndUtility/WaterCore/Storage/DrainageBasinFeature.h>
#include <WaterAndUtility/WaterCore/Storage/DrainageBasinRuleInfo.h>
#include <WaterAndUtility/WaterCore/Storage/EgSurfaceGenerator.h>
#include <WaterAndUtility/WaterCore/Storage/SiteFeature.h>
#include <WaterAndUtility/WaterCore/Storage/StorageDesignServices.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedFeature.h>

#include "../ShippedLibraryModel.h"
#include "common/LogCapture.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelStorage/StorageCreationContext.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tin/TinSurface.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;
using namespace kvon::ModelCore;
using kvon::storage::core::DrainageBasinFeature;

namespace {

GeometryBuffer storageBox(double x0, double y0, double x1, double y1)
{
    GeometryBuffer g(5, GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    g.MoveTo(x0, y0);
    g.LineTo(x1, y0);
    g.LineTo(x1, y1);
    g.LineTo(x0, y1);
    g.Close();
    return g;
}

} // namespace

class StorageFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        db = shipped.model->Db();
        ASSERT_TRUE(StandardClasses::AddMissing(*db, &error)) << error.toStdString();
        ctx = CacheManager::GenerateContext(db);
        CacheManager::Instance()->registerSession(ctx, db);
        ModelWater::WatershedFeature::RegisterFactory();
        storage::core::SiteFeature::RegisterFactory();
        DrainageBasinFeature::RegisterFactory();
    }
    void TearDown() override
    {
        DrainageBasinFeature::UnregisterFactory();
        storage::core::SiteFeature::UnregisterFactory();
        ModelWater::WatershedFeature::UnregisterFactory();
        CacheManager::Instance()->unregisterSession(ctx);
    }
    // Surveyed ground rising 0.1 m per metre east from 100 m at x: an
    // elevation grid every 10 m around the area the tests use.
    void addSlopedGround()
    {
        const ClassID grid = db->AddClass(L"Grid", ClassType_TerrainSurface, {{L"Elevation", fdo::DataType_Double}});
        ASSERT_GE(grid, 0);
        for (int i = -5; i <= 20; ++i)
            for (int j = -5; j <= 20; ++j) {
                GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
                g.SetGeometryType(GeometryBuffer::GT_Point);
                g.MoveTo(x + 10 * i, y + 10 * j, 0.0);
                CityObject row(db, grid);
                row.setGeometryBuffer(g);
                row.set(L"Elevation", fdo::Value(100.0 + i));
                ASSERT_GE(row.insert(), 0);
            }
        ASSERT_TRUE(db->CommitChanges("Ground", 0));
    }
    double groundAt(double px) const { return 100.0 + 0.1 * (px - x); }

    int64_t add(const wchar_t* cls, const GeometryBuffer& g)
    {
        CityObject row(db, db->GetClassID(cls));
        row.setGeometryBuffer(g);
        return row.insert();
    }

    water_test::ShippedLibraryModel shipped;
    Database* db = nullptr;
    int64_t ctx = 0;
    const double x = 500100.0, y = 5500100.0;
};

TEST_F(StorageFeaturesTest, TheCacheHandsOutWatershedsAndSitesAsTypedFeatures)
{
    const ClassFeatureID shed(db->GetClassID(L"Watershed"), add(L"Watershed", storageBox(x, y, x + 400, y + 300)));
    const ClassFeatureID site(db->GetClassID(L"ProjectSite"),
                              add(L"ProjectSite", storageBox(x + 500, y, x + 701.17, y + 201.17)));
    auto* cache = CacheManager::Instance();
    const auto watershed = cache->getFeatureAs<ModelWater::IWatershedModel>(ctx, shed);
    ASSERT_TRUE(watershed);
    EXPECT_EQ(cache->getFeature(ctx, shed)->featureType(), FeatureType_Watershed);
    EXPECT_NEAR(watershed->getArea(), 120000.0, 120.0);
    const auto siteInfo = cache->getFeatureAs<ModelSite::ISiteModelInfo>(ctx, site);
    ASSERT_TRUE(siteInfo);
    EXPECT_NEAR(siteInfo->getArea(), 40469.0, 41.0) << "10.0 acres";
    EXPECT_GE(siteInfo->getGeometry()->point_count(), 4u);

    std::vector<std::shared_ptr<IFeature>> sites, sheds;
    ASSERT_TRUE(cache->getFeatures(ctx, FeatureType_Site, nullptr, sites));
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites.front()->id(), site);
    ASSERT_TRUE(cache->getFeatures(ctx, FeatureType_Watershed, nullptr, sheds));
    EXPECT_EQ(sheds.size(), 1u);
}

TEST_F(StorageFeaturesTest, ABasinMadeThroughTheCacheIsStoredWithItsVolumeAndReadBack)
{
    auto* cache = CacheManager::Instance();
    ModelStorage::DrainageBasinAnalysisData record;
    record.aepYears = 10;
    record.requiredVolume = 1110.0;
    ModelStorage::DrainageBasinCreationContext creation(record);
    auto basin = std::dynamic_pointer_cast<DrainageBasinFeature>(cache->createFeature(ctx, &creation));
    ASSERT_TRUE(basin);
    EXPECT_EQ(basin->id().featureID, -1);
    EXPECT_EQ(basin->getKind(), ModelStorage::BasinKind_Detention);
    // 40 × 20 m at berm 10, inside slopes 3:1, a flat bottom at 8,
    // freeboard 0.5: 620 m³ by hand.
    basin->setGeometry(std::make_shared<GeometryBuffer>(storageBox(x, y, x + 40, y + 20)));
    basin->setBermElevation(10.0, 3);
    basin->setBottomElevation(8.0, 3);
    basin->setBermWidth(3.0, 3);
    basin->values().freeboardHeight = 0.5;
    ModelStorage::BasinGrading inside;
    inside.cutRun = inside.fillRun = 3.0;
    basin->setInsideGrading(inside, 0);
    basin->onGeometryChanged();
    EXPECT_NEAR(basin->getVolume(27), 620.0, 620.0 * 0.005);
    ASSERT_TRUE(basin->commit());
    const ClassFeatureID stored = basin->id();
    ASSERT_GE(stored.featureID, 0);
    EXPECT_FALSE(basin->commit()) << "nothing changed";

    // Read back from the row, not the object made.
    cache->clearCache(ctx);
    auto read = cache->getFeatureAs<ModelStorage::IDrainageBasinModelManip>(ctx, stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->featureType(), FeatureType_DrainageBasin);
    EXPECT_EQ(read->guid(), basin->guid());
    EXPECT_DOUBLE_EQ(read->getBermElevation(3), 10.0);
    EXPECT_DOUBLE_EQ(read->getFreeboardHeight(3), 0.5);
    EXPECT_DOUBLE_EQ(read->getBermWidth(3), 3.0);
    EXPECT_NEAR(read->getVolume(27), basin->getVolume(27), 1e-9);
    EXPECT_EQ(read->getAnalysisData().aepYears, 10);
    EXPECT_DOUBLE_EQ(read->getAnalysisData().requiredVolume, 1110.0);
    ASSERT_EQ(read->getInsideGradings().size(), 1u);
    EXPECT_NEAR(read->getArea(), 800.0, 1.0);

    // A deeper bottom holds more, written with the edit.
    const double before = read->getVolume(27);
    read->setBottomElevation(7.5, 3);
    ASSERT_TRUE(read->getFeatureUpdate()->commit());
    EXPECT_GT(read->getVolume(27), before);
    cache->clearCache(ctx);
    auto again = cache->getFeatureAs<ModelStorage::IDrainageBasinModelInfo>(ctx, stored);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->getBottomElevation(3), 7.5);
    EXPECT_NEAR(again->getVolume(27), read->getVolume(27), 1e-9);

    std::vector<std::shared_ptr<IFeature>> basins;
    ASSERT_TRUE(cache->getFeatures(ctx, FeatureType_DrainageBasin, nullptr, basins));
    EXPECT_EQ(basins.size(), 1u);

    // A bioretention area is a drainage basin of the other kind.
    ModelStorage::BioretentionCreationContext cell;
    auto bio = std::dynamic_pointer_cast<ModelStorage::IBioretentionModelManip>(cache->createFeature(ctx, &cell));
    ASSERT_TRUE(bio);
    EXPECT_EQ(bio->getKind(), ModelStorage::BasinKind_Bioretention);
}

TEST_F(StorageFeaturesTest, AMarkupBecomesABasinWithTheDesignValuesAndFollowsItsOutline)
{
    addSlopedGround();
    add(L"ProjectSite", storageBox(x, y, x + 201.17, y + 201.17)); // 10.0 acres
    const auto markup = [&](const GeometryBuffer& outline, ClassID asset) {
        Markup row(db);
        row.setGeometryBuffer(outline);
        row.set(Markup::_AssetClassID(), int(asset));
        return row.insert();
    };
    const ClassID basins = db->GetClassID(L"DrainageBasin");
    storage::core::StorageDesignServices services;

    oriv::test::LogCapture log(Log::Warning);
    EXPECT_TRUE(services.featurizeMarkup(db, markup(storageBox(x + 10, y + 10, x + 50, y + 30), -1), false).empty());
    EXPECT_TRUE(log.contains(L"Markup target is invalid."));
    EXPECT_TRUE(services.featurizeMarkup(db, 9999, false).empty());
    EXPECT_TRUE(log.contains(L"Did not find requested markup feature."));

    const int64_t drawn = markup(storageBox(x + 10, y + 10, x + 50, y + 30), basins);
    const auto ids = services.featurizeMarkup(db, drawn, false);
    ASSERT_EQ(ids.size(), 1u);
    auto* cache = CacheManager::Instance();
    cache->clearCache(ctx);
    auto basin = cache->getFeatureAs<DrainageBasinFeature>(ctx, ClassFeatureID(basins, ids.front()));
    ASSERT_TRUE(basin);
    const auto& v = basin->values();
    EXPECT_EQ(v.parentTable, Markup::DbTableName());
    Markup stored(db);
    ASSERT_TRUE(stored.queryID(drawn));
    EXPECT_EQ(v.parentGuid, stored.getGuid());
    // The model's basin rule over the lowest existing ground of the outline:
    // its west edge.
    storage::core::DrainageBasinRuleInfo rule;
    rule.loadClp();
    double top = 0.0, bottom = 0.0;
    rule.getElevations(groundAt(x + 10), top, bottom);
    EXPECT_NEAR(basin->getBermElevation(3), top, 1e-3);
    EXPECT_NEAR(basin->getBottomElevation(3), bottom, 1e-3);
    EXPECT_DOUBLE_EQ(basin->getFreeboardHeight(3), rule.getFreeboardHeight());
    EXPECT_GT(basin->getVolume(27), 0.0);
    EXPECT_EQ(basin->getAnalysisData().aepYears, 10);
    EXPECT_NEAR(basin->getAnalysisData().siteArea, 40469.0, 41.0);
    EXPECT_GT(basin->getAnalysisData().requiredVolume, 0.0);
    ASSERT_EQ(basin->getInsideGradings().size(), 1u);

    // The markup made larger: the basin takes its outline and holds more.
    const double before = basin->getVolume(27);
    ASSERT_TRUE(stored.queryID(drawn));
    stored.setGeometryBuffer(storageBox(x + 10, y + 10, x + 60, y + 30));
    ASSERT_TRUE(stored.update());
    ASSERT_EQ(services.updateMarkupFeatures(db, drawn, false), ids);
    cache->clearCache(ctx);
    basin = cache->getFeatureAs<DrainageBasinFeature>(ctx, ClassFeatureID(basins, ids.front()));
    ASSERT_TRUE(basin);
    EXPECT_NEAR(basin->getArea(), 1000.0, 1.0);
    EXPECT_GT(basin->getVolume(27), before);

    // A bioretention area is made as drawn.
    const auto cells = services.featurizeMarkup(db, markup(storageBox(x + 100, y + 100, x + 120, y + 120), basins), true);
    ASSERT_EQ(cells.size(), 1u);
    cache->clearCache(ctx);
    auto cell = cache->getFeatureAs<ModelStorage::IDrainageBasinModelInfo>(ctx, ClassFeatureID(basins, cells.front()));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getKind(), ModelStorage::BasinKind_Bioretention);
}

TEST_F(StorageFeaturesTest, TheExistingGroundIsTheSurveyedTerrain)
{
    addSlopedGround();
    const BBox2d box(Vec2d(x, y), Vec2d(x + 60, y + 40));
    const auto ground = storage::EgSurfaceGenerator::GenerateExistingGround(db, box, db->GetCoordinateSystem());
    ASSERT_TRUE(ground);
    for (const Vec2d& p : {Vec2d(x + 0.5, y + 0.5), Vec2d(x + 33.3, y + 17.1), Vec2d(x + 59.5, y + 39.5)}) {
        double z = 0.0;
        ASSERT_TRUE(ground->GetPointElevation(p.x, p.y, z)) << p.x - x << ", " << p.y - y;
        EXPECT_NEAR(z, groundAt(p.x), 1e-6) << p.x - x << ", " << p.y - y;
    }
    double z = 0.0;
    EXPECT_FALSE(ground->GetPointElevation(x + 500, y, z)) << "only over the box";

    oriv::test::LogCapture log(Log::Error);
    EXPECT_FALSE(storage::EgSurfaceGenerator::GenerateExistingGround(db, box, SRSCoordSys::LL84()));
    EXPECT_TRUE(log.contains(L"Analysis target CS is not flat."));
    EXPECT_FALSE(storage::EgSurfaceGenerator::GenerateExistingGround(db, BBox2d(), db->GetCoordinateSystem()));
}
