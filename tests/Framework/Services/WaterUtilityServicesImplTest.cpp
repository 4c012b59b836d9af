#include <Framework/Services/WaterUtilityServicesImpl.h>

#include <Framework/KvonApplication/TestKvonApp.h>

#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <QSettings>

using kvon::ModelCore::IWaterUtilityServices;

namespace {

struct WaterSwitches {
    bool shapeTypes, entranceTypes, catalogContent, debugDrainage, inlets, pipes, outfalls, rainfall;
};

WaterSwitches readWaterSwitches(const IWaterUtilityServices& water)
{
    return {water.isShapeTypesExtended(),  water.isEntranceTypesExtended(), water.isCatalogContentEnabled(),
            water.isDebugPavementDrainage(), water.isInletAnalysisEnabled(),  water.isPipeAnalysisEnabled(),
            water.isOutfallsEnabled(),     water.isRainfallManagerEnabled()};
}

void expectWaterSwitches(const WaterSwitches& got, const WaterSwitches& want)
{
    EXPECT_EQ(got.shapeTypes, want.shapeTypes);
    EXPECT_EQ(got.entranceTypes, want.entranceTypes);
    EXPECT_EQ(got.catalogContent, want.catalogContent);
    EXPECT_EQ(got.debugDrainage, want.debugDrainage);
    EXPECT_EQ(got.inlets, want.inlets);
    EXPECT_EQ(got.pipes, want.pipes);
    EXPECT_EQ(got.outfalls, want.outfalls);
    EXPECT_EQ(got.rainfall, want.rainfall);
}

const WaterSwitches WaterDefaults{false, false, true, false, true, true, true, true};


} // namespace

// Each test makes its own application in a private application folder.
using WaterUtilityServicesImplTest = kapptest::KvonAppTest;

TEST(WaterUtilityServicesImpl, WithoutTheApplicationTheDefaultsApply)
{
    kvon::WaterUtilityServicesImpl water;
    expectWaterSwitches(readWaterSwitches(water), WaterDefaults);
    EXPECT_EQ(water.customizedContentFolder(), L"");
    water.setCustomizedContentFolder(L"/nowhere"); // nothing to store it in
    EXPECT_EQ(water.customizedContentFolder(), L"");
    EXPECT_EQ(water.translate("ModelExplorer", "Out of date"), L"Out of date");
}

TEST_F(WaterUtilityServicesImplTest, AbsentSwitchesGiveTheirDefaults)
{
    loadedApp({QStringLiteral("G1")});
    const auto water = kvon::DynamicServiceManager::getService<IWaterUtilityServices>();
    ASSERT_NE(water, nullptr);
    expectWaterSwitches(readWaterSwitches(*water), WaterDefaults);
}

TEST_F(WaterUtilityServicesImplTest, StoredSwitchesAreReadFromTheirGroups)
{
    const QStringList groups{QStringLiteral("G1"), QStringLiteral("G2")};
    presetUserSettings({{QStringLiteral("WaterAnalysis/ExtendShapeTypes"), true},
                        {QStringLiteral("WaterAnalysis/ExtendEntranceTypes"), true},
                        {QStringLiteral("WaterAnalysis/InletAnalysisEnabled"), false},
                        {QStringLiteral("WaterAnalysis/PipeAnalysisEnabled"), false},
                        {QStringLiteral("WaterAnalysis/RainfallManagerEnabled"), false},
                        {QStringLiteral("OutfallsEnabled"), false},
                        {QStringLiteral("CatalogContentDisabled"), true},
                        {QStringLiteral("isDebugPavementDrainage"), true},
                        // A switch of the group stored outside it does not count.
                        {QStringLiteral("PipeAnalysisEnabled"), true}},
                       groups);
    kapptest::TestKvonApp& application = loadedApp(groups);
    const QString groupBefore = application.UserSettings()->group();
    const auto water = kvon::DynamicServiceManager::getService<IWaterUtilityServices>();
    ASSERT_NE(water, nullptr);
    expectWaterSwitches(readWaterSwitches(*water), {true, true, false, true, false, false, false, false});
    // Reading opens and closes "WaterAnalysis" around each key.
    EXPECT_EQ(application.UserSettings()->group(), groupBefore);
}

TEST_F(WaterUtilityServicesImplTest, CustomizedContentFolderIsKeptInTheUserSettings)
{
    kapptest::TestKvonApp& application = loadedApp();
    const auto water = kvon::DynamicServiceManager::getService<IWaterUtilityServices>();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->customizedContentFolder(), L"");
    water->setCustomizedContentFolder(L"/data/Dr\u00e4nage");
    EXPECT_EQ(water->customizedContentFolder(), L"/data/Dr\u00e4nage");
    EXPECT_EQ(application.UserSettings()->value(QStringLiteral("Drainage_CustomizedContentFolder")).toString(),
              QStringLiteral("/data/Dr\u00e4nage"));
}
