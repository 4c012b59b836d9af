#include <Framework/Services/WaterUtilityServicesImpl.h>
#include <Framework/Services/DrainageDesignUtils.h>

#include <Framework/KvonApplication/TestKvonApp.h>

#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <QSettings>
#include <QTemporaryDir>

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

namespace DrainageUtils = kvon::WaterModelAPI::DrainageDesignUtils;

// Each test makes its own application in a private application folder.
using DrainageDesignUtilsTest = kapptest::KvonAppTest;

TEST_F(DrainageDesignUtilsTest, SwitchesReadTheUserSettingsWithTheirDefaults)
{
    EXPECT_EQ(DrainageUtils::areaOfInterestSettings(), 200.0) << "no application yet";
    kapptest::TestKvonApp& application = loadedApp();
    EXPECT_FALSE(DrainageUtils::isCatalogContentDisabled());
    EXPECT_FALSE(DrainageUtils::isPavementDrainageEnabled());
    EXPECT_EQ(DrainageUtils::areaOfInterestSettings(), 200.0);

    QSettings* settings = application.UserSettings();
    settings->setValue(QStringLiteral("CatalogContentDisabled"), true);
    settings->setValue(QStringLiteral("PavementDrainageEnabled"), true);
    settings->setValue(QStringLiteral("AreaOfInterest"), 350.5);
    EXPECT_TRUE(DrainageUtils::isCatalogContentDisabled());
    EXPECT_TRUE(DrainageUtils::isPavementDrainageEnabled());
    EXPECT_EQ(DrainageUtils::areaOfInterestSettings(), 350.5);
    settings->setValue(QStringLiteral("AreaOfInterest"), QStringLiteral("wide"));
    EXPECT_EQ(DrainageUtils::areaOfInterestSettings(), 200.0) << "a text that is no number";
}

TEST(DrainageDesignUtils, ContainsOnlyAssetsOfTypeLetsType104Through)
{
    QTemporaryDir dir;
    QString error;
    auto db = kvon::Database::Create(dir.filePath(QStringLiteral("Town.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID pipes = db->AddClass(L"PIPES", kvon::ClassType_Pipeline, {});
    const kvon::ClassID inlets = db->AddClass(L"INLETS", kvon::ClassType_PipeConnector, {});
    const kvon::ClassID passed = db->AddClass(L"ANY", kvon::ClassType_ComponentRoad, {});
    ASSERT_GE(std::min({pipes, inlets, passed}), 0);
    const kvon::ClassType pipeType = kvon::ClassType_Pipeline;
    using Ids = std::vector<kvon::ClassFeatureID>;
    EXPECT_TRUE(DrainageUtils::containsOnlyAssetsOfType(db.get(), pipeType, Ids{{pipes, 1}, {passed, 2}}));
    EXPECT_FALSE(DrainageUtils::containsOnlyAssetsOfType(db.get(), pipeType, Ids{{pipes, 1}, {inlets, 2}}));
    EXPECT_FALSE(DrainageUtils::containsOnlyAssetsOfType(db.get(), pipeType, Ids{{kvon::ClassID(999), 1}}));
    EXPECT_FALSE(DrainageUtils::containsOnlyAssetsOfType(db.get(), pipeType, Ids{})) << "an empty list";
    EXPECT_FALSE(DrainageUtils::containsOnlyAssetsOfType(nullptr, pipeType, Ids{{pipes, 1}}));
}

// A model with drainage classes and one row per case.
class DrainageComponentModel : public testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Town.sqlite")).toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        const std::vector<fdo::ColumnDef> columns{{L"UtilityType", fdo::DataType_String},
                                                  {L"PartSizeId", fdo::DataType_String}};
        pipes = db->AddClass(L"PIPES", kvon::ClassType_Pipeline, columns);
        inlets = db->AddClass(L"INLETS", kvon::ClassType_PipeConnector, columns);
        ends = db->AddClass(L"ENDS", kvon::ClassType_DrainageEndStructure, {});
        roads = db->AddClass(L"ROADS", kvon::ClassType_Road, columns);
        passed = db->AddClass(L"ANY", kvon::ClassType_ComponentRoad, {});
        ASSERT_GE(std::min({pipes, inlets, ends, roads, passed}), 0);
    }
    kvon::ClassFeatureID add(kvon::ClassID cls, const wchar_t* utility = nullptr, const wchar_t* partSize = nullptr)
    {
        kvon::CityObject row(db.get(), cls);
        if (utility)
            row.set(L"UtilityType", fdo::Value(utility));
        if (partSize)
            row.set(L"PartSizeId", fdo::Value(partSize));
        return kvon::ClassFeatureID(cls, row.insert());
    }

    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID pipes = -1, inlets = -1, ends = -1, roads = -1, passed = -1;
};

TEST_F(DrainageComponentModel, UtilityTypeMustBeExactlyOne)
{
    const struct {
        kvon::ClassFeatureID id;
        bool strict, lenient;
    } cases[] = {
        {add(pipes, L"1"), true, true},       {add(pipes, L"01"), false, false}, {add(pipes, L""), false, false},
        {add(pipes), false, false},           {add(inlets, L"1"), true, true},   {add(ends), true, true},
        {add(roads, L"1"), false, true},      {{pipes, 999}, false, false},      {{-1, 1}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id.classID << "/" << c.id.featureID);
        EXPECT_EQ(DrainageUtils::isDrainageComponentByID(db.get(), c.id, true), c.strict);
        EXPECT_EQ(DrainageUtils::isDrainageComponentByID(db.get(), c.id, false), c.lenient);
        kvon::CityObject row(db.get(), c.id.classID);
        if (row.isValid() && row.queryID(c.id.featureID)) {
            EXPECT_EQ(DrainageUtils::isDrainageComponent(&row, true), c.strict);
        }
    }
    EXPECT_FALSE(DrainageUtils::isDrainageComponent(nullptr, false));
    EXPECT_FALSE(DrainageUtils::isDrainageComponentByID(nullptr, add(ends), false));
}

TEST_F(DrainageComponentModel, SelectionsOfDrainageComponentsAndPartSizes)
{
    using Ids = std::vector<kvon::ClassFeatureID>;
    const kvon::ClassFeatureID sizedInlet = add(inlets, L"1", L"size-1");
    const kvon::ClassFeatureID unsizedInlet = add(inlets, L"1");
    const kvon::ClassFeatureID sizedPipe = add(pipes, L"1", L"size-2");
    const kvon::ClassFeatureID sizedWaterPipe = add(pipes, L"2", L"size-3");
    EXPECT_TRUE(DrainageUtils::containsOnlyDrainageComponents(db.get(), Ids{sizedInlet, add(ends), {passed, 5}}));
    EXPECT_FALSE(DrainageUtils::containsOnlyDrainageComponents(db.get(), Ids{sizedInlet, sizedWaterPipe}));
    EXPECT_FALSE(DrainageUtils::containsOnlyDrainageComponents(db.get(), Ids{add(roads, L"1")})) << "strict";
    EXPECT_FALSE(DrainageUtils::containsOnlyDrainageComponents(db.get(), Ids{}));

    EXPECT_TRUE(DrainageUtils::hasPartSizeByID(db.get(), sizedInlet, true));
    EXPECT_FALSE(DrainageUtils::hasPartSizeByID(db.get(), unsizedInlet, false));
    EXPECT_TRUE(DrainageUtils::hasPartSizeByID(db.get(), sizedPipe, false));
    EXPECT_FALSE(DrainageUtils::hasPartSizeByID(db.get(), sizedPipe, true)) << "connectors only";
    EXPECT_FALSE(DrainageUtils::hasPartSizeByID(db.get(), sizedWaterPipe, false)) << "not drainage";
    EXPECT_FALSE(DrainageUtils::hasPartSizeByID(db.get(), {inlets, 999}, true));
    EXPECT_FALSE(DrainageUtils::hasPartSize(nullptr, false));
}

TEST_F(DrainageComponentModel, OnlyUnsizedOrForeignConnectorsPassTheNarrowedFilter)
{
    const kvon::ClassFeatureID sized = add(inlets, L"1", L"size-1");
    const kvon::ClassFeatureID unsized = add(inlets, L"1");
    const kvon::ClassFeatureID water = add(inlets, L"2", L"size-2");
    kvon::CityObject table(db.get(), inlets);

    fdo::Expression filter;
    DrainageUtils::filterUnsizedConnectors(db.get(), inlets, filter);
    EXPECT_EQ(table.queryIDs(filter), (std::vector<int64_t>{unsized.featureID, water.featureID}));

    // The narrowing keeps within what the given filter matched.
    fdo::Expression onlySized = fdo::Expression::CreateInFilter(kvon::DatabaseTable::_ID(),
                                                                std::vector<int64_t>{sized.featureID});
    DrainageUtils::filterUnsizedConnectors(db.get(), inlets, onlySized);
    EXPECT_TRUE(table.queryIDs(onlySized).empty());
    EXPECT_FALSE(onlySized.IsEmpty()) << "an empty filter would admit every row";

    add(pipes, L"1");
    fdo::Expression pipeFilter;
    DrainageUtils::filterUnsizedConnectors(db.get(), pipes, pipeFilter);
    EXPECT_TRUE(pipeFilter.IsEmpty()) << "pipelines keep their filter";
}

TEST(WaterUtilityServicesImpl, FormatsValuesInTheDisplayUnitAsUtf8)
{
    kvon::WaterUtilityServicesImpl water;
    for (const kvon::UnitType type : {kvon::UT_Stationing, kvon::UT_Angle, kvon::UT_Width}) {
        const std::string text = water.formatValue(1234.5, type, true, false, -1);
        EXPECT_FALSE(text.empty()) << type;
        EXPECT_EQ(QString::fromStdString(text),
                  kvon::PropertyFormatStringUtils::getFormattedValue(1234.5, type, true, false, -1))
            << type;
    }
}
