// Watersheds, project sites and drainage basins as the feature cache hands
// them out from a real model database once the water library registered
// its factories: typed features of types 12, 19 and 23, and a basin made
// through the cache, stored, read back and edited with its volume.

#include <WaterAndUtility/WaterCore/Stack/WaterModelSessionModule.h>
#include <WaterAndUtility/WaterCore/Storage/BioretentionAnalysisViewModel.h>
#include <WaterAndUtility/WaterCore/Storage/DrainageBasinFeature.h>
#include <WaterAndUtility/WaterCore/Storage/DrainageBasinRuleInfo.h>
#include <WaterAndUtility/WaterCore/Storage/DrainageBasinViewModel.h>
#include <WaterAndUtility/WaterCore/Storage/EgSurfaceGenerator.h>
#include <WaterAndUtility/WaterCore/Storage/SiteFeature.h>
#include <WaterAndUtility/WaterCore/Storage/StorageDesignServices.h>
#include <WaterAndUtility/WaterCore/Storage/StorageUtils.h>
#include <WaterAndUtility/WaterCore/Storage/StorageVolumeRequiredViewModel.h>
#include <WaterAndUtility/WaterCore/Watershed/WatershedFeature.h>

#include "../PlanBox.h"
#include "../ShippedLibraryModel.h"
#include "../TestModelCoreServices.h"
#include "../ViewModel/InletManholeWaterServices.h"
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

    // A 40 x 20 m basin drawn as a markup and made by storage design.
    ClassFeatureID drawBasin()
    {
        const ClassID basins = db->GetClassID(L"DrainageBasin");
        Markup markup(db);
        markup.setGeometryBuffer(water_test::planBox(x + 10, y + 10, x + 50, y + 30));
        markup.set(Markup::_AssetClassID(), int(basins));
        const auto ids = storage::core::StorageDesignServices().featurizeMarkup(db, markup.insert(), false);
        return ids.size() == 1 ? ClassFeatureID(basins, ids.front()) : ClassFeatureID();
    }

    // The panel of a basin drawn now, read through a fresh cache.
    std::shared_ptr<storage::core::DrainageBasinViewModel> openDrawnBasin(ClassFeatureID& id)
    {
        id = drawBasin();
        CacheManager::Instance()->clearCache(ctx);
        return id.isValid() ? storage::core::DrainageBasinViewModel::CreateInstance(ctx, id, true) : nullptr;
    }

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
    const ClassFeatureID shed(db->GetClassID(L"Watershed"), add(L"Watershed", water_test::planBox(x, y, x + 400, y + 300)));
    const ClassFeatureID site(db->GetClassID(L"ProjectSite"),
                              add(L"ProjectSite", water_test::planBox(x + 500, y, x + 701.17, y + 201.17)));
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

    // The storage panel's view model lists every site, in row order.
    const ClassFeatureID second(site.classID, add(L"ProjectSite", water_test::planBox(x + 800, y, x + 900, y + 100)));
    const storage::core::StorageVolumeRequiredViewModel volume(ctx, site, false, 10.0, "IDF/Anything");
    EXPECT_EQ(volume.getSites(), (std::vector<ClassFeatureID>{site, second}));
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
    basin->setGeometry(std::make_shared<GeometryBuffer>(water_test::planBox(x, y, x + 40, y + 20)));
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
    add(L"ProjectSite", water_test::planBox(x, y, x + 201.17, y + 201.17)); // 10.0 acres
    const auto markup = [&](const GeometryBuffer& outline, ClassID asset) {
        Markup row(db);
        row.setGeometryBuffer(outline);
        row.set(Markup::_AssetClassID(), int(asset));
        return row.insert();
    };
    const ClassID basins = db->GetClassID(L"DrainageBasin");
    storage::core::StorageDesignServices services;

    oriv::test::LogCapture log(Log::Warning);
    EXPECT_TRUE(services.featurizeMarkup(db, markup(water_test::planBox(x + 10, y + 10, x + 50, y + 30), -1), false).empty());
    EXPECT_TRUE(log.contains(L"Markup target is invalid."));
    EXPECT_TRUE(services.featurizeMarkup(db, 9999, false).empty());
    EXPECT_TRUE(log.contains(L"Did not find requested markup feature."));

    const int64_t drawn = markup(water_test::planBox(x + 10, y + 10, x + 50, y + 30), basins);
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
    stored.setGeometryBuffer(water_test::planBox(x + 10, y + 10, x + 60, y + 30));
    ASSERT_TRUE(stored.update());
    ASSERT_EQ(services.updateMarkupFeatures(db, drawn, false), ids);
    cache->clearCache(ctx);
    basin = cache->getFeatureAs<DrainageBasinFeature>(ctx, ClassFeatureID(basins, ids.front()));
    ASSERT_TRUE(basin);
    EXPECT_NEAR(basin->getArea(), 1000.0, 1.0);
    EXPECT_GT(basin->getVolume(27), before);

    // A bioretention area is made as drawn.
    const auto cells = services.featurizeMarkup(db, markup(water_test::planBox(x + 100, y + 100, x + 120, y + 120), basins), true);
    ASSERT_EQ(cells.size(), 1u);
    cache->clearCache(ctx);
    auto cell = cache->getFeatureAs<ModelStorage::IDrainageBasinModelInfo>(ctx, ClassFeatureID(basins, cells.front()));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getKind(), ModelStorage::BasinKind_Bioretention);
}

// The panel of a drawn basin: the values it shows, the checks of its
// elevations and berm width, the edits it stores and the storage its site
// needs, computed for display and stored only with an edit.
TEST_F(StorageFeaturesTest, ABasinsPanelChecksStoresAndFollowsItsSite)
{
    using storage::core::DrainageBasinViewModel;
    addSlopedGround();
    const int64_t siteRow = add(L"ProjectSite", water_test::planBox(x, y, x + 201.17, y + 201.17));
    const ClassFeatureID id = drawBasin();
    ASSERT_TRUE(id.isValid());
    auto* cache = CacheManager::Instance();
    cache->clearCache(ctx);
    EXPECT_FALSE(DrainageBasinViewModel::CreateInstance(ctx, ClassFeatureID(id.classID, 9999), true));
    auto vm = DrainageBasinViewModel::CreateInstance(ctx, id, true);
    ASSERT_TRUE(vm);
    const auto number = [&](const char* key) { return vm->getPropertyValue(key).asDouble(-1.0); };
    const auto markers = [&] {
        return std::vector<int64_t>{vm->getPropertyValue(DrainageBasinViewModel::BottomElevationMarker).asInt(-1),
                                    vm->getPropertyValue(DrainageBasinViewModel::BermElevationMarker).asInt(-1),
                                    vm->getPropertyValue(DrainageBasinViewModel::BermWidthMarker).asInt(-1)};
    };
    EXPECT_EQ(vm->getProperties().size(), 21u);
    EXPECT_EQ(markers(), (std::vector<int64_t>{0, 0, 0}));
    EXPECT_GT(number(DrainageBasinViewModel::Volume), 0.0);
    const double required = number(DrainageBasinViewModel::RequiredVolume);
    EXPECT_GT(required, 0.0);
    EXPECT_EQ(vm->getSiblings(), std::vector<ClassFeatureID>{id});

    int stored = 0, refreshes = 0;
    vm->assetsChanged.connect([&](bool refresh) {
        ++stored;
        refreshes += refresh ? 1 : 0;
    });
    const double freeboard = number(DrainageBasinViewModel::FreeboardHeight);
    const struct {
        const char* what;
        const char* key;
        double value;
        std::vector<int64_t> markers;
    } checks[] = {
        {"berm 10, under the bottom", DrainageBasinViewModel::BermElevation, 10.0, {4, 4, 0}},
        {"bottom over the berm less the freeboard", DrainageBasinViewModel::BottomElevation, 10.0 - freeboard + 0.1,
         {4, 4, 0}},
        {"bottom under it", DrainageBasinViewModel::BottomElevation, 10.0 - freeboard - 0.1, {0, 0, 0}},
        {"berm width 0", DrainageBasinViewModel::BermWidth, 0.0, {0, 0, 4}},
        {"berm width 3", DrainageBasinViewModel::BermWidth, 3.0, {0, 0, 0}},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(vm->setPropertyValue(c.key, Dom(c.value)));
        EXPECT_EQ(markers(), c.markers);
    }
    EXPECT_EQ(stored, 5) << "each edit is stored, valid or not";
    EXPECT_EQ(refreshes, 5);

    // Slopes clamped as entered; the file holds them.
    ASSERT_TRUE(vm->setPropertyValue(DrainageBasinViewModel::BottomSlope, Dom(1.5)));
    ASSERT_TRUE(vm->setPropertyValue(DrainageBasinViewModel::BermSlope, Dom(-2.5)));
    ASSERT_TRUE(vm->setPropertyValue(DrainageBasinViewModel::InsideSlope, Dom(0.0)));
    ASSERT_TRUE(vm->setPropertyValue(DrainageBasinViewModel::Name, Dom("Pond A")));
    EXPECT_EQ(refreshes, 8) << "a new name needs no refresh";
    cache->clearCache(ctx);
    auto basin = cache->getFeatureAs<ModelStorage::IDrainageBasinModelInfo>(ctx, id);
    ASSERT_TRUE(basin);
    EXPECT_DOUBLE_EQ(basin->getBottomSlope(), 1.0);
    EXPECT_DOUBLE_EQ(basin->getBermSlope(), -1.0);
    ASSERT_EQ(basin->getInsideGradings().size(), 1u);
    EXPECT_DOUBLE_EQ(basin->getInsideGradings().front().cutRun, 0.1);
    EXPECT_DOUBLE_EQ(basin->getInsideGradings().front().fillRise, 1.0);
    EXPECT_EQ(basin->getName(), L"Pond A");
    EXPECT_DOUBLE_EQ(basin->getBermElevation(3), 10.0);
    EXPECT_NEAR(basin->getAnalysisData().requiredVolume, required, 1e-6);

    // The site gone: the panel shows 0, the stored record stays until an edit,
    // which clears it.
    CityObject site(db, db->GetClassID(L"ProjectSite"));
    ASSERT_TRUE(site.removeID(siteRow));
    cache->clearCache(ctx);
    vm->refresh();
    EXPECT_EQ(number(DrainageBasinViewModel::RequiredVolume), 0.0);
    EXPECT_EQ(vm->getPropertyValue(DrainageBasinViewModel::Name).asString(), "Pond A");
    cache->clearCache(ctx);
    basin = cache->getFeatureAs<ModelStorage::IDrainageBasinModelInfo>(ctx, id);
    EXPECT_NEAR(basin->getAnalysisData().requiredVolume, required, 1e-6);
    ASSERT_TRUE(vm->setPropertyValue(DrainageBasinViewModel::Name, Dom("Pond B")));
    cache->clearCache(ctx);
    basin = cache->getFeatureAs<ModelStorage::IDrainageBasinModelInfo>(ctx, id);
    EXPECT_EQ(basin->getAnalysisData().requiredVolume, 0.0);
    EXPECT_EQ(basin->getAnalysisData().siteArea, 0.0);
    EXPECT_EQ(basin->getName(), L"Pond B");
}

// A basin outside any project site: the panel says that nothing drains to
// it, then takes the required volume from the watershed it lies in through
// the site's modified rational method (intensity 73 / (10.5 + t)^0.84 in/h,
// 10 years, before development C 0.2 over 30 min). The watershed is 250 x
// 200 m = 5.00 ha = 12.355 ac; Qo = 0.2 · 1.008 · 3.259 · 12.355 = 8.12 ft³/s.
//   its own C 0.5 over 10 min: Td 54 min, Qi = 0.5 · 1.008 · 2.204 · 12.355
//     = 13.73 ft³/s, V = 60 (13.73 · 54 − 8.12 · 64 / 2) = 28,891 ft³ = 818 m³;
//   no method of its own, the site rule's 0.7 over 5 min: Td 74 min, Qi =
//     15.32 ft³/s, V = 60 (15.32 · 74 − 8.12 · 79 / 2) = 48,770 ft³ = 1,381 m³.
// A 10-acre site drawn round it then wins: 1,118 m³.
TEST_F(StorageFeaturesTest, ABasinOutsideASiteTakesItsVolumeFromTheWatershedDrainingToIt)
{
    using storage::core::DrainageBasinViewModel;
    addSlopedGround();
    ClassFeatureID id;
    const auto vm = openDrawnBasin(id);
    ASSERT_TRUE(vm);
    auto* cache = CacheManager::Instance();
    const auto required = [&] { return vm->getPropertyValue(DrainageBasinViewModel::RequiredVolume).asDouble(-1.0); };
    const auto status = [&] { return vm->getPropertyValue("drainageBasinStatus").asString(); };
    EXPECT_EQ(required(), 0.0);
    EXPECT_EQ(status(), "No project site or watershed drains to this basin: no required volume.");

    CityObject shedRow(db, db->GetClassID(L"Watershed"));
    shedRow.setGeometryBuffer(water_test::planBox(x, y, x + 250, y + 200));
    shedRow.set(CityObject::_Name(), std::wstring(L"North"));
    const ClassFeatureID shed(db->GetClassID(L"Watershed"), shedRow.insert());
    cache->clearCache(ctx);
    vm->refresh();
    EXPECT_NEAR(required(), 1381.0, 13.8);
    EXPECT_NE(status().find("watershed \"North\" (5.00 ha)"), std::string::npos) << status();
    EXPECT_NE(status().find("no post-development runoff coefficient, so the site rule's 0.70 over 5 min is used"),
              std::string::npos)
        << status();

    auto watershed = cache->getFeatureAs<ModelWater::IWatershedModel>(ctx, shed);
    ASSERT_TRUE(watershed);
    watershed->setHydrologyMethodType(ModelWater::IHydrologyMethod::MethodType_Rational);
    watershed->setHydrologyParameters(
        {{L"RunoffCoefficient", Dom(0.5)}, {L"TimeOfConcentration", Dom(10.0)}, {L"ReturnPeriod", Dom(10.0)}});
    ASSERT_TRUE(watershed->save());
    cache->clearCache(ctx);
    vm->refresh();
    EXPECT_NEAR(required(), 818.0, 8.2);
    EXPECT_NE(status().find("the watershed's 0.50 over 10 min after"), std::string::npos) << status();

    add(L"ProjectSite", water_test::planBox(x, y, x + 201.17, y + 201.17));
    cache->clearCache(ctx);
    vm->refresh();
    EXPECT_NEAR(required(), 1118.0, 11.2);
    EXPECT_NE(status().find("project site enclosing the basin (4.05 ha)"), std::string::npos) << status();
}

// The maximum depth follows the elevations as stored (the berm less the
// freeboard, down to the bottom), and the panel warns of a bottom deeper
// than the inside slopes reach from the 40 x 20 m outline (10 m in, at
// 3:1 they meet 3.33 m below the berm), of a depth below 0, and of an
// outline drawn over buildings or a road.
TEST_F(StorageFeaturesTest, ABasinsDepthFollowsItsBottomAndThePanelWarnsOfWhatCannotBeBuilt)
{
    using storage::core::DrainageBasinViewModel;
    addSlopedGround();
    add(L"ProjectSite", water_test::planBox(x, y, x + 201.17, y + 201.17));
    ClassFeatureID id;
    const auto vm = openDrawnBasin(id);
    ASSERT_TRUE(vm);
    auto* cache = CacheManager::Instance();
    const auto number = [&](const char* key) { return vm->getPropertyValue(key).asDouble(std::nan("")); };
    const auto status = [&] { return vm->getPropertyValue("drainageBasinStatus").asString(); };
    const double berm = number(DrainageBasinViewModel::BermElevation);
    const double freeboard = number(DrainageBasinViewModel::FreeboardHeight);
    ASSERT_EQ(vm->getPropertyValue(DrainageBasinViewModel::InsideSlope).asDouble(0.0), 3.0);
    const std::string tooDeep = "deeper than the berm allows: its inside slopes (3.0:1) meet 3.33 m below the berm";
    const struct {
        const char* what;
        double bottom;
        const char* warning;
    } cases[] = {
        {"1 m lower than drawn", number(DrainageBasinViewModel::BottomElevation) - 1.0, nullptr},
        {"3.30 m under the berm: the slopes still reach it", berm - 3.30, nullptr},
        {"3.40 m under the berm", berm - 3.40, tooDeep.c_str()},
        {"above the berm less the freeboard", berm - freeboard + 0.10, "Maximum depth -0.10 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(vm->setPropertyValue(DrainageBasinViewModel::BottomElevation, Dom(c.bottom)));
        cache->clearCache(ctx);
        vm->refresh();
        EXPECT_NEAR(number(DrainageBasinViewModel::MaxDepth), berm - freeboard - c.bottom, 1e-9);
        const auto stored = cache->getFeatureAs<ModelStorage::IDrainageBasinModelInfo>(ctx, id);
        ASSERT_TRUE(stored);
        EXPECT_NEAR(stored->getMaxDepth(3), berm - freeboard - c.bottom, 1e-9);
        if (c.warning)
            EXPECT_NE(status().find(c.warning), std::string::npos) << status();
        else
            EXPECT_EQ(status().find("deeper"), std::string::npos) << status();
        EXPECT_EQ(status().find("drawn over"), std::string::npos) << status();
    }

    // Two buildings and a road across the outline; a building beside it does not count.
    const auto classOf = [&](ClassType type, const wchar_t* name) {
        const auto classes = db->GetClassIDs(type);
        return classes.empty() ? db->AddClass(name, type, {}) : classes.front();
    };
    const ClassID buildings = classOf(ClassType_Building, L"Building");
    const ClassID roads = classOf(ClassType_Road, L"Road");
    for (const GeometryBuffer& footprint : {water_test::planBox(x + 5, y + 5, x + 15, y + 15),
                                            water_test::planBox(x + 45, y + 25, x + 55, y + 35),
                                            water_test::planBox(x + 60, y + 10, x + 70, y + 20)}) {
        CityObject row(db, buildings);
        row.setGeometryBuffer(footprint);
        ASSERT_GE(row.insert(), 0);
    }
    GeometryBuffer centreline(2, GeometryBuffer::Dim_XY, false);
    centreline.SetGeometryType(GeometryBuffer::GT_LineString);
    centreline.MoveTo(x + 30, y - 20);
    centreline.LineTo(x + 30, y + 60);
    CityObject road(db, roads);
    road.setGeometryBuffer(centreline);
    ASSERT_GE(road.insert(), 0);
    cache->clearCache(ctx);
    vm->refresh();
    EXPECT_NE(status().find("The basin's outline is drawn over 2 buildings and 1 road."), std::string::npos)
        << status();
}

// A bioretention area's panel sizes it over its site with the inputs the
// area keeps: an input typed is stored on it and read again by a new panel.
TEST_F(StorageFeaturesTest, ABioretentionAreaKeepsTheInputsTypedForIt)
{
    using storage::core::BioretentionAnalysisViewModel;
    const ClassFeatureID site(db->GetClassID(L"ProjectSite"), add(L"ProjectSite", water_test::planBox(x, y, x + 40, y + 25)));
    const ClassID basins = db->GetClassID(L"DrainageBasin");
    Markup markup(db);
    markup.setGeometryBuffer(water_test::planBox(x + 10, y + 10, x + 20, y + 20));
    markup.set(Markup::_AssetClassID(), int(basins));
    const auto ids = storage::core::StorageDesignServices().featurizeMarkup(db, markup.insert(), true);
    ASSERT_EQ(ids.size(), 1u);
    const ClassFeatureID cell(basins, ids.front());
    CacheManager::Instance()->clearCache(ctx);

    BioretentionAnalysisViewModel vm(ctx, site, cell);
    EXPECT_EQ(vm.getSiblings(), std::vector<ClassFeatureID>{site}) << "the sites, not the bioretention areas";
    const auto value = [](const BioretentionAnalysisViewModel& m, const char* key) {
        return m.getPropertyValue(key).asDouble(-1.0);
    };
    EXPECT_NEAR(value(vm, BioretentionAnalysisViewModel::WaterQualityVolumeRef), 34.29, 0.05) << "1,000 m², defaults";
    int stored = 0;
    vm.assetsChanged.connect([&](bool) { ++stored; });
    ASSERT_TRUE(vm.setPropertyValue(BioretentionAnalysisViewModel::RunoffCoefficientRef, Dom(0.45)));
    EXPECT_EQ(stored, 1);
    EXPECT_NEAR(value(vm, BioretentionAnalysisViewModel::WaterQualityVolumeRef), 17.145, 0.03);
    vm.refresh();
    EXPECT_NEAR(value(vm, BioretentionAnalysisViewModel::RunoffCoefficientRef), 0.45, 1e-12);
    EXPECT_EQ(stored, 1) << "a refresh stores nothing";

    CacheManager::Instance()->clearCache(ctx);
    const BioretentionAnalysisViewModel again(ctx, site, cell);
    EXPECT_NEAR(value(again, BioretentionAnalysisViewModel::RunoffCoefficientRef), 0.45, 1e-12);
    EXPECT_NEAR(value(again, BioretentionAnalysisViewModel::WaterQualityVolumeRef), 17.145, 0.03);
}

namespace {

struct StorageSelectionCore : water_test::ModelCoreServices {
    Database* db = nullptr;
    Database* activeDatabase() const override { return db; }
};

struct StorageSelectionWater : InletManholeWaterServices {
    std::vector<ClassFeatureID> picked;
    std::vector<ClassFeatureID> selectedFeatures() const override { return picked; }
};

} // namespace

// A click on a flat bioretention area meets the outline it was drawn as (it
// lies above it): that outline stands for the area in the panels; an outline
// drawn for another class stands for nothing.
TEST_F(StorageFeaturesTest, TheOutlineABasinWasDrawnAsStandsForIt)
{
    const ClassID basins = db->GetClassID(L"DrainageBasin");
    Markup markup(db);
    markup.setGeometryBuffer(water_test::planBox(x + 10, y + 10, x + 20, y + 20));
    markup.set(Markup::_AssetClassID(), int(basins));
    const int64_t sketch = markup.insert();
    const auto ids = storage::core::StorageDesignServices().featurizeMarkup(db, sketch, true);
    ASSERT_EQ(ids.size(), 1u);
    Markup other(db);
    other.setGeometryBuffer(water_test::planBox(x + 30, y + 10, x + 40, y + 20));
    other.set(Markup::_AssetClassID(), int(db->GetClassID(L"Watershed")));
    const int64_t elsewhere = other.insert();

    auto core = std::make_shared<StorageSelectionCore>();
    core->db = db;
    auto water = std::make_shared<StorageSelectionWater>();
    water_test::ModelCoreServices::registerService(core);
    DynamicServiceManager::instance().registerService(water, typeid(ModelCore::IWaterUtilityServices));
    const ClassID markups = Markup::DbClassID(db);
    water->picked = {ClassFeatureID(markups, sketch)};
    EXPECT_EQ(WaterModelSessionModule::SelectedBasin(), ClassFeatureID(basins, ids.front()));
    water->picked = {ClassFeatureID(basins, ids.front())};
    EXPECT_EQ(WaterModelSessionModule::SelectedBasin(), ClassFeatureID(basins, ids.front()));
    water->picked = {ClassFeatureID(markups, elsewhere)};
    EXPECT_FALSE(WaterModelSessionModule::SelectedBasin().isValid());
    water->picked = {ClassFeatureID(markups, sketch), ClassFeatureID(markups, elsewhere)};
    EXPECT_FALSE(WaterModelSessionModule::SelectedBasin().isValid()) << "two outlines are no one basin";
    DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IWaterUtilityServices));
    water_test::ModelCoreServices::unregisterService();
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

TEST_F(StorageFeaturesTest, TheGroundAlongAnOutlineGivesItsLowestAndHighestVertices)
{
    using storage::core::StorageUtils;
    addSlopedGround();
    // Ground 101 m on the west edge, 105 m on the east edge.
    const GeometryBuffer box = water_test::planBox(x + 10, y + 10, x + 50, y + 30);
    double z = -1.0;
    EXPECT_EQ(StorageUtils::GetMinElevationAlongPolyline(db, box, z), 0) << "the first of the two western vertices";
    EXPECT_NEAR(z, 101.0, 1e-6);
    EXPECT_EQ(StorageUtils::GetMaxElevationAlongPolyline(db, box, z), 1);
    EXPECT_NEAR(z, 105.0, 1e-6);

    Vec2d lowest, second;
    int index = -1;
    ASSERT_TRUE(StorageUtils::FindLowestPointAndBottomFlowDir(db, box, lowest, second, z, nullptr, &index));
    EXPECT_EQ(index, 0);
    EXPECT_NEAR(z, 101.0, 1e-6);
    EXPECT_NEAR(lowest.x - x, 10.0, 1e-9);
    EXPECT_NEAR(second.x - x, 50.0, 1e-9) << "the bottom rises to the highest vertex";

    // A first vertex beyond the terrain is passed over.
    GeometryBuffer reach(1, GeometryBuffer::Dim_XYZ, false);
    reach.SetGeometryType(GeometryBuffer::GT_Polygon);
    reach.MoveTo(x - 400, y + 10, 0.0);
    reach.LineTo(x + 20, y + 10, 0.0);
    reach.LineTo(x + 30, y + 30, 0.0);
    reach.LineTo(x - 400, y + 30, 0.0);
    EXPECT_EQ(StorageUtils::GetMinElevationAlongPolyline(db, reach, z), 1);
    EXPECT_NEAR(z, 102.0, 1e-6);
    // With one vertex on the ground the bottom rises towards the centroid.
    GeometryBuffer one(1, GeometryBuffer::Dim_XYZ, false);
    one.SetGeometryType(GeometryBuffer::GT_Polygon);
    one.MoveTo(x - 400, y + 10, 0.0);
    one.LineTo(x + 20, y + 10, 0.0);
    one.LineTo(x - 400, y + 30, 0.0);
    ASSERT_TRUE(StorageUtils::FindLowestPointAndBottomFlowDir(db, one, lowest, second, z, nullptr, &index));
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(lowest.x - x, 20.0, 1e-9);
    const Vec2d centre = one.Centroid(3);
    EXPECT_NEAR(second.x, centre.x, 1e-6);
    EXPECT_NEAR(second.y, centre.y, 1e-6);

    // No database, or no ground at all.
    z = -1.0;
    EXPECT_EQ(StorageUtils::GetMinElevationAlongPolyline(nullptr, box, z), -1);
    EXPECT_FALSE(StorageUtils::FindLowestPointAndBottomFlowDir(nullptr, box, lowest, second, z));
    EXPECT_EQ(StorageUtils::GetMaxElevationAlongPolyline(db, water_test::planBox(x + 900, y, x + 950, y + 9), z), -1);
    EXPECT_EQ(z, -1.0) << "left untouched";
}

TEST_F(StorageFeaturesTest, ABasinStandsOverTheLowestGroundItsEdgesCrossBetweenVertices)
{
    addSlopedGround();
    // The western vertices lie beyond the terrain (it starts at x - 50): the
    // lowest ground of the outline is where its edges enter it, 95 m.
    Markup row(db);
    row.setGeometryBuffer(water_test::planBox(x - 80, y + 10, x + 20, y + 30));
    row.set(Markup::_AssetClassID(), int(db->GetClassID(L"DrainageBasin")));
    const int64_t drawn = row.insert();
    const auto ids = storage::core::StorageDesignServices().featurizeMarkup(db, drawn, false);
    ASSERT_EQ(ids.size(), 1u);
    auto basin = CacheManager::Instance()->getFeatureAs<DrainageBasinFeature>(
        ctx, ClassFeatureID(db->GetClassID(L"DrainageBasin"), ids.front()));
    ASSERT_TRUE(basin);
    storage::core::DrainageBasinRuleInfo rule;
    rule.loadClp();
    double top = 0.0, bottom = 0.0;
    rule.getElevations(groundAt(x - 50), top, bottom);
    EXPECT_NEAR(basin->getBermElevation(3), top, 0.11) << "not the 102 m of its eastern vertices";
}
