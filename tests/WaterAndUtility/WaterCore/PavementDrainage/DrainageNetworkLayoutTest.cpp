// A network laid along a 400 m design street drawn with the road tool (a
// crest at 100 and a sag at 250, 2 % grades, 8 m wide, curbed both sides),
// under the shipped metric standard, written to the model's tables and
// removed again.

#include <WaterAndUtility/WaterCore/PavementDrainage/RoadDrainageNetworkCreator.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/DrainageNetworkUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/KeyPositions.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/PavementDrainageUtils.h>
#include <WaterAndUtility/WaterCore/Stack/WaterAssetViewModelHelper.h>
#include <WaterAndUtility/WaterCore/Utils/RoadUtils.h>
#include <WaterAndUtility/WaterCore/ViewModel/InletManholeViewModel.h>
#include <WaterAndUtility/WaterCore/ViewModel/PipelineViewModel.h>

#include "../CurbedStreet.h"
#include "../ViewModel/InletManholeWaterServices.h"
#include "common/FuzzLoop.h"
#include "common/DrawnDesignRoad.h"
#include "common/LogCapture.h"

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/ModelWater/DrainageCreationContext.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelManip.h>
#include <Oriv_ModelCore/ModelWater/IDrainageEndStructureModelManip.h>
#include <Oriv_ModelCore/ModelWater/IDrainagePipelineModelManip.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/PipelineStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <set>

namespace Network = kvon::WaterModelAPI::DrainageDesignUtils::DrainageNetworkUtils;

namespace {

const wchar_t kLayoutStreetStyle[] = L"Street/Test/CurbedLayout";

// A styled road banked by its superelevation: one curve turning right,
// full 6 % from 40 to 60 after a 5 m run-out and 15 m run-off.
class DnlBankedSuperelevation : public kvon::ModelCore::Superelevation::ISuperelevation {
public:
    kvon::ModelCore::Superelevation::Settings settings() const override { return {}; }
    bool setSettings(const kvon::ModelCore::Superelevation::Settings&) override { return false; }
    bool apply() override { return false; }
    void remove() override {}
    std::vector<kvon::ModelCore::Superelevation::CurveData> getAllCurvesSuperElevData() const override
    {
        namespace se = kvon::ModelCore::Superelevation;
        se::CurveData curve;
        curve.clockwise = true;
        curve.nominalSlope = 0.02;
        curve.rate = 0.06;
        const auto range = [](double a, double b) {
            se::StationRange r;
            r.present = true;
            r.start = a;
            r.end = b;
            return r;
        };
        curve.ranges[se::RunoutIn] = range(20.0, 25.0);
        curve.ranges[se::RunoffIn] = range(25.0, 40.0);
        curve.ranges[se::Full] = range(40.0, 60.0);
        curve.ranges[se::RunoffOut] = range(60.0, 75.0);
        curve.ranges[se::RunoutOut] = range(75.0, 80.0);
        return {curve};
    }
    std::vector<kvon::ModelCore::Superelevation::CriticalStation> criticalStations() const override { return {}; }
    bool exportData(kvon::Dom&) const override { return false; }
};

class DnlBankedRoad : public kvon::ModelCore::IRoadModel {
public:
    DnlBankedRoad() : IRoadModel(kvon::ClassFeatureID(1, 1), 52, L"road", kvon::BBox2d(), 0) {}
    std::shared_ptr<kvon::ModelCore::IZoneReader> zoneReader() const override { return nullptr; }
    bool isGeometryOnly() const override { return false; }
    bool isEditable() const override { return true; }
    bool isEditable(bool&, bool&) const override { return true; }
    bool getReferencePoint(kvon::Vec3d&) const override { return false; }
    std::shared_ptr<kvon::ModelCore::Superelevation::ISuperelevation> superelevation() const override
    {
        return banked ? std::make_shared<DnlBankedSuperelevation>() : nullptr;
    }
    bool banked = true;
};

// A row of a shipped panel as the stack shows it, bound to `values`: its
// text and its unit.
std::pair<std::string, std::string> dnlShownRow(const char* asset, const char* panel, const char* row,
                                                kvon::IViewModelHelper& values)
{
    const QString schema = oriv::test::fuzzSourceRoot() + "/AppFolder/data/Resources/styles/panels/"
                           + "InletManholePanelSchema.json";
    kvon::PanelLayoutHelper layouts(nullptr, schema.toStdWString());
    layouts.enableDefaultValidators();
    layouts.initPanels();
    const auto collection = layouts[asset];
    const auto rows = collection ? collection->getPanel(panel) : nullptr;
    const auto descriptor = rows ? rows->getProperty(row) : nullptr;
    if (!descriptor || !descriptor->bind(panel, values))
        return {"(no row)", ""};
    const auto field = std::dynamic_pointer_cast<kvon::uiplatform::controls::LabeledEditableText>(
        descriptor->rowConfig()->row()->getLastChild());
    if (!field)
        return {"(no field)", ""};
    return {field->displayValue()->getValue().asString(), field->getPostfix()};
}

} // namespace

class DrainageNetworkLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            oriv::test::DrawnDesignRoad drawn(dir, 400.0, {{0, 10, 0}, {100, 12, 60}, {250, 9, 60}, {400, 12, 0}},
                                              kLayoutStreetStyle);
            ASSERT_TRUE(drawn.row.isValid()) << drawn.error.toStdString();
            roadRow = drawn.row;
        }
        model = models.openCityModel(dir.filePath(QStringLiteral("R.sqlite")).toStdWString(), journal);
        ASSERT_TRUE(model);
        styles = std::make_unique<kvon::StyleManager>(dir.filePath(QStringLiteral("styles")).toStdWString());
        ASSERT_TRUE(styles->addStyle(kLayoutStreetStyle, water_test::curbedStreet()));
        services->styles = styles.get();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        ctx = kvon::ModelCore::CacheManager::GenerateContext(model->Db());
        kvon::ModelCore::CacheManager::Instance()->registerSession(ctx, model->Db());
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        kvon::RoadDataFactory::instance()->setWidthProvider(
            [](const std::shared_ptr<const kvon::ModelCore::IRoadModel>& road) {
                return std::make_shared<kvon::RoadWidthSolver>(road, 8.0);
            });
        road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
            ctx, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), roadRow));
        ASSERT_TRUE(road);
        rule = kvon::WaterCore::PavementDrainageRuleInfo(L"PavementDrainage_Metric",
                                                         QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString());
        rule.LoadClp();
        rule = Network::metricRuleInfo(rule);
    }
    void TearDown() override
    {
        kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        water_test::ModelCoreServices::unregisterService();
    }

    // Ground falling away from the road's centre line, none on the road.
    static bool offRoadGround(double, double y, double& z)
    {
        z = 10.5 - 0.2 * std::abs(y - 5500200.0);
        return std::abs(y - 5500200.0) > 4.5;
    }

    void addNetworkClasses()
    {
        QString error;
        ASSERT_TRUE(water_test::addNetworkClasses(*model->Db(), connectors, pipelines, error)) << error.toStdString();
    }

    // The drainage classes as a new model has them.
    void addStandardNetworkClasses()
    {
        QString error;
        for (const kvon::StandardClasses::Class& c : kvon::StandardClasses::List()) {
            kvon::ClassID* id = c.type == kvon::ClassType_PipeConnector ? &connectors
                                : c.type == kvon::ClassType_Pipeline    ? &pipelines
                                : c.type == kvon::ClassType_DrainageEndStructure ? &endStructures
                                                                                 : nullptr;
            if (id) {
                *id = model->Db()->AddClass(c.name, c.type, c.columns, &error);
                ASSERT_GE(*id, 0) << error.toStdString();
            }
        }
    }

    QTemporaryDir dir;
    kvon::ClassFeatureID roadRow;
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::unique_ptr<kvon::StyleManager> styles;
    std::shared_ptr<water_test::StreetServices> services = std::make_shared<water_test::StreetServices>();
    int64_t ctx = 0;
    std::shared_ptr<kvon::ModelCore::IRoadModel> road;
    kvon::WaterCore::PavementDrainageRuleInfo rule;
    kvon::ClassID connectors = -1, pipelines = -1, endStructures = -1;
};

TEST_F(DrainageNetworkLayoutTest, PipesFallAndKeepTheirCoverDownToTheSag)
{
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout));

    // Inlets on both curbs at the spacing between crest and sag (100 m:
    // 0-100 needs none, 100-250 one at 175, 250-400 one at 325) and in the
    // sag and at the low start. The standard's longitudinal offset (0.914 m)
    // puts each low point's manhole on its inlets' flow line (within 1.0 m):
    // the left-curb inlet takes its place as the junction.
    int inlets = 0, manholes = 0;
    for (const Network::NetworkStructure& s : layout.structures) {
        (s.kind == 1 ? inlets : manholes)++;
        EXPECT_GT(s.depth, rule.minPipeCover) << s.station;
        if (s.kind == 1) {
            EXPECT_NEAR(std::abs(s.position.y - 5500200.0), 4.0, 1e-6) << s.station;
        }
    }
    EXPECT_EQ(manholes, 0);
    EXPECT_EQ(inlets, 8);
    ASSERT_EQ(layout.outfalls.size(), 2u);

    const double minSlope = rule.getMinSlope(0.45);
    ASSERT_GT(minSlope, 0.0);
    for (const Network::NetworkPipe& p : layout.pipes) {
        const double length = std::hypot(p.end.x - p.start.x, p.end.y - p.start.y);
        ASSERT_GT(length, 0.0);
        EXPECT_LE(p.end.z, p.start.z - minSlope * length + 1e-6) << p.start.x;
        EXPECT_EQ(p.diameter, 0.45);
    }
    // At every structure end the pipe's crown lies the cover below the rim.
    for (const Network::NetworkStructure& s : layout.structures)
        for (const Network::NetworkPipe& p : layout.pipes)
            for (const kvon::Vec3d& end : {p.start, p.end})
                if (std::hypot(end.x - s.position.x, end.y - s.position.y) < 1e-6) {
                    EXPECT_GE(s.position.z - (end.z + p.diameter), rule.minPipeCover - 1e-3) << s.station;
                }
}

TEST_F(DrainageNetworkLayoutTest, TheNetworkIsWrittenForItsRoadAndRemovedWithIt)
{
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout));
    kvon::WaterCore::DirtyRegionMap regions;
    // Without the classes nothing is written.
    EXPECT_FALSE(Network::writeNetworkLayout(model->Db(), road, layout, rule, regions));
    addNetworkClasses();
    // Its sag's manhole sits on an inlet's flow line here, so none is laid
    // out: one 2.5 deep is added, whose floor puts its bottom 2.6524 down.
    Network::NetworkStructure manhole = layout.structures.front();
    manhole.kind = 2;
    manhole.depth = 2.5;
    manhole.floor = 0.1524;
    manhole.position.y += 5.0;
    layout.structures.push_back(manhole);
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, rule, regions));
    kvon::DatabaseTable connectorRows(model->Db(), connectors), pipeRows(model->Db(), pipelines);
    EXPECT_EQ(connectorRows.queryCount(), int64_t(layout.structures.size()));
    EXPECT_EQ(pipeRows.queryCount(), int64_t(layout.pipes.size()));
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[connectors].size(), layout.structures.size());

    kvon::CityFeature first(model->Db(), connectors);
    ASSERT_TRUE(first.queryID(connectorRows.queryIDs().front()));
    EXPECT_EQ(first.getParentGuid(), road->guid());
    EXPECT_EQ(first.get(L"NetworkName").AsString(), L"Drainage Network");
    // No part found in the content: the rule's style, and its family apart.
    EXPECT_EQ(first.get(L"ManualStyle").AsString(), rule.inletStyle);
    EXPECT_EQ(first.get(L"PartFamilyId").AsString(), L"GrateInlet");
    const double rim = first.get(L"RimElevation").AsReal(), bottom = first.get(L"BottomElevation").AsReal();
    EXPECT_NEAR(rim - bottom, first.get(L"Height").AsReal(), 1e-9);
    // Each row as deep as its structure and its floor, which it keeps; its
    // invert reads back through both, the sump above the floor.
    const std::vector<int64_t> rowIds = connectorRows.queryIDs();
    ASSERT_EQ(rowIds.size(), layout.structures.size());
    int manholes = 0;
    for (size_t i = 0; i < rowIds.size(); ++i) {
        kvon::CityFeature row(model->Db(), connectors);
        ASSERT_TRUE(row.queryID(rowIds[i]));
        const Network::NetworkStructure& s = layout.structures[i];
        manholes += s.kind == 2;
        EXPECT_NEAR(s.floor, s.kind == 2 ? 0.1524 : 0.0, 1e-12) << "no floor in the part: the default";
        EXPECT_NEAR(row.get(L"Height").AsReal(), s.depth + s.floor, 1e-9) << i;
        EXPECT_NEAR(row.get(L"BottomElevation").AsReal(), s.position.z - s.depth - s.floor, 1e-9) << i;
        EXPECT_NEAR(row.get(L"BaseFloorThickness").AsReal(), s.floor, 1e-12) << i;
        EXPECT_NEAR(Network::connectorInvert(row), s.position.z - s.depth + s.sump, 1e-9) << i;
    }
    EXPECT_EQ(manholes, 1);
    kvon::CityFeature last(model->Db(), connectors);
    ASSERT_TRUE(last.queryID(rowIds.back()));
    EXPECT_NEAR(last.get(L"BottomElevation").AsReal() - manhole.position.z, -2.6524, 1e-9);

    // Someone else's structure stays when the road's network goes.
    kvon::CityObject other(model->Db(), connectors);
    other.set(kvon::CityObject::_Name(), std::wstring(L"Kept"));
    ASSERT_GE(other.insert(), 0);
    kvon::WaterCore::DirtyRegionMap removedRegions;
    EXPECT_EQ(Network::removeNetworkOfRoad(model->Db(), road, removedRegions),
              int(layout.structures.size() + layout.pipes.size()));
    EXPECT_EQ(connectorRows.queryCount(), 1);
    EXPECT_EQ(pipeRows.queryCount(), 0);
    EXPECT_EQ(removedRegions.size(), 2u);
    EXPECT_EQ(Network::removeNetworkOfRoad(model->Db(), road, removedRegions), 0);
}

// The writer makes its features through the cache with their creation
// contexts: the ones it stored are the cache's own, named and owned as the
// rows are; a context makes nothing without a session or a class.
TEST_F(DrainageNetworkLayoutTest, TheWrittenNetworkIsMadeOfTheCachesOwnFeatures)
{
    namespace Water = kvon::ModelCore::ModelWater;
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    Water::DrainageEndStructureCreationContext endContext;
    EXPECT_FALSE(cache->createFeature(ctx, &endContext)) << "no end-structure class yet";
    addStandardNetworkClasses();
    Water::DrainagePipelineCreationContext pipeContext;
    EXPECT_FALSE(cache->createFeature(ctx + 7919, &pipeContext)) << "no such session";

    // Ground off the road, so that its outfalls get end structures.
    const auto ground = offRoadGround;
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, ground, layout));
    ASSERT_FALSE(layout.outfalls.empty());
    kvon::WaterCore::DirtyRegionMap regions;
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, rule, regions));
    kvon::DatabaseTable connectorRows(model->Db(), connectors), pipeRows(model->Db(), pipelines),
        endRows(model->Db(), endStructures);
    const std::vector<int64_t> ids = connectorRows.queryIDs();
    ASSERT_EQ(ids.size(), layout.structures.size());
    const auto inlet = cache->getFeatureAs<Water::IDrainageConnectorModelManip>(ctx, {connectors, ids.front()});
    ASSERT_TRUE(inlet);
    EXPECT_EQ(inlet->getName(), L"Inlet 1");
    EXPECT_EQ(inlet->getConnectorKind(), 1);
    EXPECT_EQ(inlet->getUtilityType(), 1);
    EXPECT_EQ(inlet->getNetworkName(), rule.defaultNetworkName);
    EXPECT_FALSE(inlet->guid().empty());
    // The cache hands out the feature the writer stored, not a second copy.
    EXPECT_EQ(inlet, cache->getFeatureAs<Water::IDrainageConnectorModelManip>(ctx, {connectors, ids.front()}));

    const std::vector<int64_t> pipeIds = pipeRows.queryIDs();
    ASSERT_EQ(pipeIds.size(), layout.pipes.size());
    const auto pipe = cache->getFeatureAs<Water::IDrainagePipelineModelManip>(ctx, {pipelines, pipeIds.front()});
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->getForDrainage(), 1);
    EXPECT_NEAR(pipe->getStartInvert(), layout.pipes.front().start.z, 1e-9);
    EXPECT_NEAR(pipe->getEndInvert(), layout.pipes.front().end.z, 1e-9);
    kvon::CityFeature pipeRow(model->Db(), pipelines);
    ASSERT_TRUE(pipeRow.queryID(pipeIds.front()));
    EXPECT_EQ(pipeRow.get(kvon::CityObject::_Name()).AsString(), L"Pipe 1");
    EXPECT_EQ(pipeRow.getParentGuid(), road->guid());

    const std::vector<int64_t> endIds = endRows.queryIDs();
    ASSERT_FALSE(endIds.empty());
    kvon::CityFeature endRow(model->Db(), endStructures);
    ASSERT_TRUE(endRow.queryID(endIds.front()));
    EXPECT_EQ(endRow.get(kvon::CityObject::_Name()).AsString(), L"End Structure 1");
    EXPECT_EQ(endRow.get(kvon::DrainageConnectorColumns::_UtilityType()).AsInt64(), 1);
    const auto end = cache->getFeatureAs<Water::IDrainageEndStructureModelManip>(ctx, {endStructures, endIds.front()});
    ASSERT_TRUE(end);
    EXPECT_EQ(end->getPartType(), static_cast<int>(layout.outfalls.front().type));
    EXPECT_EQ(end->getNetworkName(), rule.defaultNetworkName);
}

// The floor under each laid-out structure: the rule's part's own from the
// catalogue, the default where the part gives none, and with catalogue
// content turned off the structure's depression (0.08 m in the sag's
// vertical curve, 0.02 m on the grades and at the low start).
TEST_F(DrainageNetworkLayoutTest, EachStructuresFloorIsItsPartsOrWithoutTheCatalogueItsDepression)
{
    auto& contents = ContentManagement::ContentManager::Instance();
    const std::wstring own = model->Db()->FilesPath() + kvon::UNVER_CONTENT_PATH;
    const std::shared_ptr<ContentManagement::ContentLibrary> previousTop = contents.top();
    const auto library = [](const QString& folder) {
        return std::make_shared<ContentManagement::ContentLibrary>(folder.toStdWString(), std::wstring(), nullptr);
    };
    const auto noCatalogue = std::make_shared<InletManholeWaterServices>();
    const struct {
        const char* what;
        std::shared_ptr<ContentManagement::ContentLibrary> content;
        bool catalogue;
        double sag, elsewhere;
    } cases[] = {
        {"the part's 100 mm", library(oriv::test::fuzzSourceRoot() + "/tests/Platform/Oriv_UtilityModelAPI/FloorCatalogue"),
         true, 0.1, 0.1},
        {"the shipped part gives none", library(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY)), true, 0.0, 0.0},
        {"no catalogue: the depression", library(QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY)), false, 0.08, 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contents.unregisterLibrary(own);
        contents.setTop(c.content);
        if (!c.catalogue)
            kvon::DynamicServiceManager::instance().registerService(noCatalogue,
                                                                   typeid(kvon::ModelCore::IWaterUtilityServices));
        Network::NetworkLayout layout;
        const bool laid = Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout);
        if (!c.catalogue)
            kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IWaterUtilityServices));
        ASSERT_TRUE(laid);
        int sag = 0;
        for (const Network::NetworkStructure& s : layout.structures) {
            ASSERT_EQ(s.kind, 1);
            const bool inSag = std::abs(s.station - 250.0) < 1.0;
            sag += inSag;
            EXPECT_NEAR(s.floor, inSag ? c.sag : c.elsewhere, 1e-9) << s.station;
        }
        EXPECT_EQ(sag, 2);
    }
    contents.unregisterLibrary(own);
    contents.setTop(previousTop);
}

TEST_F(DrainageNetworkLayoutTest, OutfallPipesDaylightOnTheSideSlope)
{
    // Ground falling 0.2 per metre away from the street's centreline, cut
    // out under the street (4 m and its curbs either side), as the
    // terrain answers.
    const auto ground = offRoadGround;
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, ground, layout));
    ASSERT_FALSE(layout.outfalls.empty());
    for (const Network::NetworkOutfall& outfall : layout.outfalls) {
        SCOPED_TRACE(outfall.point.x);
        ASSERT_FALSE(outfall.badLocation);
        double z = 0.0;
        ground(outfall.point.x, outfall.point.y, z);
        // The pipe's invert meets the ground beyond the curb.
        EXPECT_NEAR(outfall.point.z, z, 1e-6);
        EXPECT_GT(std::abs(outfall.point.y - 5500200.0), 4.0);
    }
    // Each structure water leaves the network from (pipes in, none but its
    // outfall's out) has one outfall, whose pipe falls at least the rule's
    // minimum slope for its size.
    const auto samePlan = [](const kvon::Vec3d& a, const kvon::Vec3d& b) {
        return std::hypot(a.x - b.x, a.y - b.y) < 1e-6;
    };
    const auto isOutfall = [&](const kvon::Vec3d& p) {
        for (const Network::NetworkOutfall& o : layout.outfalls)
            if (samePlan(o.point, p))
                return true;
        return false;
    };
    size_t leaving = 0;
    for (const Network::NetworkStructure& s : layout.structures) {
        int in = 0, out = 0, toOutfall = 0;
        for (const Network::NetworkPipe& p : layout.pipes) {
            in += samePlan(p.end, s.position);
            if (samePlan(p.start, s.position)) {
                ++out;
                if (isOutfall(p.end)) {
                    ++toOutfall;
                    const double length = std::hypot(p.end.x - p.start.x, p.end.y - p.start.y);
                    EXPECT_LE(p.end.z, p.start.z - rule.getMinSlope(p.diameter) * length + 1e-6) << s.station;
                }
            }
        }
        EXPECT_LE(toOutfall, 1) << s.station;
        if (in > 0 && out == toOutfall) {
            ++leaving;
            EXPECT_EQ(toOutfall, 1) << "water leaves at " << s.station;
        }
    }
    EXPECT_EQ(leaving, 2u) << "the sag and the low start";
    EXPECT_EQ(layout.outfalls.size(), leaving);
    // Without ground the outfall stays where the slope takes it, marked.
    Network::NetworkLayout bare;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, bare));
    for (const Network::NetworkOutfall& outfall : bare.outfalls)
        EXPECT_TRUE(outfall.badLocation);
}

// The street's model with an elevation grid and as the active model: each
// outfall leaves through the road's cross-section and daylights on the
// model's own ground, with no ground handed in.
TEST_F(DrainageNetworkLayoutTest, OnTheActiveModelOutfallsDaylightOnItsTerrainAndInletsAreSpacedByAnalysis)
{
    // Ground falling 0.4 per metre away from the centreline, 5 m nodes.
    const auto groundAt = [](double y) { return 10.5 - 0.4 * std::abs(y - 5500200.0); };
    QString error;
    const kvon::ClassID grid = model->Db()->AddClass(L"Grid", kvon::ClassType_TerrainSurface,
                                                     {{L"Elevation", fdo::DataType_Double}}, &error);
    ASSERT_GE(grid, 0) << error.toStdString();
    for (double x = 500050.0; x <= 500550.0; x += 5.0)
        for (double y = 5500150.0; y <= 5500250.0; y += 5.0) {
            kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
            g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
            g.MoveTo(x, y, groundAt(y));
            kvon::CityObject node(model->Db(), grid);
            node.setGeometryBuffer(g);
            node.set(L"Elevation", fdo::Value(groundAt(y)));
            ASSERT_GT(node.insert(), 0);
        }
    services->active = model.get();
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout));
    services->active = nullptr;
    ASSERT_FALSE(layout.outfalls.empty());
    for (const Network::NetworkOutfall& outfall : layout.outfalls) {
        SCOPED_TRACE(outfall.point.x);
        EXPECT_FALSE(outfall.badLocation);
        EXPECT_GT(std::abs(outfall.point.y - 5500200.0), 4.0) << "beyond the street's edge";
        EXPECT_NEAR(outfall.point.z, groundAt(outfall.point.y), 0.05);
    }
    // On the active model the grades' inlets are spaced by analysis: the
    // street's spread never governs, so they stand the rule's spacing below
    // each crest (200 and 300), not evenly between crest and sag (175, 325).
    std::set<long> stations;
    for (const Network::NetworkStructure& s : layout.structures)
        if (s.kind == 1)
            stations.insert(std::lround(s.station));
    EXPECT_EQ(stations.count(200), 1u);
    EXPECT_EQ(stations.count(300), 1u);
    EXPECT_EQ(stations.count(175), 0u);

    // With inlet analysis switched off, the rule's spacing places them.
    const auto noAnalysis = std::make_shared<InletManholeWaterServices>();
    noAnalysis->inletAnalysis = false;
    kvon::DynamicServiceManager::instance().registerService(noAnalysis, typeid(kvon::ModelCore::IWaterUtilityServices));
    services->active = model.get();
    Network::NetworkLayout spaced;
    const bool laid = Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, spaced);
    services->active = nullptr;
    kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IWaterUtilityServices));
    ASSERT_TRUE(laid);
    stations.clear();
    for (const Network::NetworkStructure& s : spaced.structures)
        if (s.kind == 1)
            stations.insert(std::lround(s.station));
    EXPECT_EQ(stations.count(175), 1u);
    EXPECT_EQ(stations.count(325), 1u);
    EXPECT_EQ(stations.count(200), 0u);
}

// The street's earthwork filed on the model's terrain (1.5 m of fill at the
// crest, 1.5 m of cut at the sag): each outfall leaves the road's border with
// its grading, so it ends on the ground as surveyed beyond the graded slope,
// never on the slope itself.
TEST_F(DrainageNetworkLayoutTest, OutfallsEndBeyondTheRoadsGradedSlopes)
{
    // Ground falling 0.1 per metre away from the centreline, 2 m nodes.
    QString error;
    ASSERT_TRUE(water_test::addGroundBesideStreet(*model->Db(), 500050.0, 500550.0, 5500140.0, 5500260.0, 2.0, error))
        << error.toStdString();
    const auto design = std::dynamic_pointer_cast<kvon::DesignRoadModel>(road);
    ASSERT_TRUE(design);
    ASSERT_TRUE(design->refileGradings(*model->Db()));
    const kvon::TileMeshGenerator terrain(model->Db());
    const auto slopeAt = [&terrain](double x, double y) {
        double graded = 0.0, surveyed = 0.0;
        EXPECT_TRUE(terrain.terrainElevation(x, y, graded) && terrain.surveyedElevation(x, y, surveyed));
        return graded - surveyed;
    };
    // The earthwork reaches past the curbs: 1.5 m of fill 6 m out at the crest.
    ASSERT_GT(slopeAt(500200.0, 5500206.0), 0.3);

    // The border with grading holds the road and ends where the ground is
    // the surveyed ground again.
    kvon::GeometryBuffer border;
    ASSERT_TRUE(kvon::WaterCore::RoadUtils::getRoadBorderByRoadModel(model.get(), road, 90.0, 110.0, false, border));
    EXPECT_TRUE(border.PointInPolygon(500200.0, 5500206.0));
    EXPECT_TRUE(border.PointInPolygon(500200.0, 5500194.0));
    EXPECT_FALSE(border.PointInPolygon(500200.0, 5500240.0));

    services->active = model.get();
    // A sized outfall is moved back onto the side slope through the section
    // at its structure: on the right curb at the crest, it leaves past the fill.
    double roadOffset = 0.0;
    kvon::Vec3d pipeEnd;
    std::vector<kvon::SectionLine> near, other;
    ASSERT_TRUE(Network::outfallSectionAtStructure(road, model->Db(), styles.get(), {500200.0, 5500196.0, 10.5},
                                                   roadOffset, pipeEnd, near, other));
    EXPECT_NEAR(slopeAt(pipeEnd.x, pipeEnd.y), 0.0, 0.01) << pipeEnd.y - 5500200.0 << " m from the centreline";
    EXPECT_LT(pipeEnd.y, 5500194.0) << "beyond the curb, on the structure's side";

    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout));
    services->active = nullptr;
    ASSERT_FALSE(layout.outfalls.empty());
    for (const Network::NetworkOutfall& outfall : layout.outfalls) {
        SCOPED_TRACE(outfall.point.x);
        const double out = std::abs(outfall.point.y - 5500200.0);
        EXPECT_NEAR(slopeAt(outfall.point.x, outfall.point.y), 0.0, 0.01)
            << "off the graded slope, at " << out << " m from the centreline";
        EXPECT_GT(out, 4.5) << "beyond the curb";
        std::cout << "outfall at station " << outfall.point.x - 500100.0 << ": " << out
                  << " m from the centreline, invert " << outfall.point.z << " m, "
                  << (outfall.badLocation ? "marked: it cannot daylight" : "daylights") << "\n";
    }
}

TEST_F(DrainageNetworkLayoutTest, OutfallsGetEndStructuresAndPipesTheStylesSize)
{
    // The rule's pipeline style is a 0.6 m pipe.
    kvon::PipelineStyle pipe;
    pipe.size = {0.6, 0.5};
    ASSERT_TRUE(styles->addStyle(rule.pipelineStyle, pipe));
    const auto ground = offRoadGround;
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, ground, layout));
    ASSERT_EQ(layout.outfalls.size(), 2u);
    for (const Network::NetworkPipe& p : layout.pipes)
        EXPECT_EQ(p.diameter, 0.6);
    addStandardNetworkClasses();
    kvon::WaterCore::DirtyRegionMap regions;
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, rule, regions));

    kvon::DatabaseTable ends(model->Db(), endStructures);
    ASSERT_EQ(ends.queryCount(), 2);
    EXPECT_EQ(regions[endStructures].size(), 2u);
    for (const int64_t id : ends.queryIDs()) {
        kvon::CityFeature end(model->Db(), endStructures);
        ASSERT_TRUE(end.queryID(id));
        EXPECT_EQ(end.getParentGuid(), road->guid());
        // A flared end section for the 0.6 m outfall pipe, at its end invert.
        EXPECT_EQ(end.get(L"PartType").AsInt64(), 3);
        EXPECT_EQ(end.get(L"ConnectionDiameter").AsReal(), 0.6);
        // Without a catalogue, the default structure's barrel and second
        // wingwall, in metres and degrees.
        const std::pair<const wchar_t*, double> measures[] = {
            {L"ConnectionCount", 1.0},        {L"HeadWallBaseHeight", 1.0},    {L"HeadWallConnectionOffset", 1.0},
            {L"HeadWallConnectionSpacing", 1.0}, {L"HeadWallThickness", 0.5}, {L"FlareAngle2", 45.0},
            {L"WingWallFrontHeight2", 1.0},   {L"WingWallTopLength", 1.0},
        };
        for (const auto& [column, value] : measures)
            EXPECT_NEAR(end.get(column).AsReal(), value, 1e-9) << QString::fromWCharArray(column).toStdString();
        kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
        end.getGeometryBuffer(g);
        bool atAnOutfall = false;
        for (const Network::NetworkOutfall& o : layout.outfalls)
            atAnOutfall = atAnOutfall || (g.GetPoint(0) - o.point).length() < 1e-9;
        EXPECT_TRUE(atAnOutfall);
    }
    kvon::DatabaseTable pipes(model->Db(), pipelines);
    kvon::CityFeature first(model->Db(), pipelines);
    ASSERT_TRUE(first.queryID(pipes.queryIDs().front()));
    EXPECT_EQ(first.get(L"Diameter").AsReal(), 0.6);
    EXPECT_EQ(first.get(L"PipeType").AsInt64(), 1);
    EXPECT_EQ(first.get(L"UtilityType").AsInt64(), 1);
    EXPECT_EQ(first.get(L"Material").AsString(), L"Concrete");

    kvon::WaterCore::DirtyRegionMap removed;
    EXPECT_EQ(Network::removeNetworkOfRoad(model->Db(), road, removed),
              int(layout.structures.size() + layout.pipes.size() + 2));
    EXPECT_EQ(ends.queryCount(), 0);

    // Off the terrain an outfall finds no side slope: by rule it gets its
    // pipe only, and the log says so for each.
    Network::NetworkLayout bare;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, bare));
    ASSERT_EQ(bare.outfalls.size(), 2u);
    oriv::test::LogCapture log(kvon::Log::Info);
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, bare, rule, regions));
    EXPECT_EQ(ends.queryCount(), 0);
    EXPECT_EQ(pipes.queryCount(), int64_t(bare.pipes.size()));
    EXPECT_EQ(log.count(kvon::Log::Info, L"gets no end structure: no ground was found where its pipe leaves the road"),
              2u);
}

TEST_F(DrainageNetworkLayoutTest, OutfallsTakeTheSizeOfTheStandardsEndStructureFamilyThatFitsTheirPipe)
{
    // The model's content over the shipped library.
    auto& contents = ContentManagement::ContentManager::Instance();
    const auto previousTop = contents.top();
    const std::wstring own = model->Db()->FilesPath() + kvon::UNVER_CONTENT_PATH;
    contents.unregisterLibrary(own);
    contents.setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
    struct Restore {
        ContentManagement::ContentManager& contents;
        std::shared_ptr<ContentManagement::ContentLibrary> top;
        std::wstring own;
        ~Restore()
        {
            contents.unregisterLibrary(own);
            contents.setTop(top);
        }
    } restore{contents, previousTop, own};

    namespace Utils = kvon::PavementDrainageUtils;
    const auto content = std::make_shared<kvon::DrainageContentManager>(model->Db(), kvon::UC_Metric);
    // The standard names the metric flared end section: all its sizes, by diameter.
    const auto list = std::make_shared<kvon::EndStructureList>();
    ASSERT_TRUE(Utils::updateEndStructuresInfoList(content, rule, "", "", list));
    ASSERT_EQ(list->size(), 8u);
    for (size_t i = 0; i < list->size(); ++i) {
        EXPECT_EQ((*list)[i].first, kvon::EndStructure_FlaredEndSection);
        EXPECT_EQ((*list)[i].second.partFamilyId, L"FlaredEndSection");
        if (i > 0) {
            EXPECT_LT((*list)[i - 1].second.CBDiameter, (*list)[i].second.CBDiameter);
        }
    }
    EXPECT_EQ(list->front().second.CBDiameter, 0.3);
    // A family the content lacks leaves the list as it was; a headwall family replaces it.
    EXPECT_TRUE(Utils::updateEndStructuresInfoList(content, rule, "NoSuchFamily", "X-1", list));
    EXPECT_EQ(list->size(), 8u);
    ASSERT_TRUE(Utils::updateEndStructuresInfoList(content, rule, "HeadwallWithWingwall", "HWW-450", list));
    EXPECT_EQ(list->front().first, kvon::EndStructure_HeadwallWithWingwall);
    EXPECT_NEAR(list->front().second.WWLength, 0.875, 1e-9);

    const auto [type, record] = Utils::getDefaultEndStructure(true, content, rule);
    EXPECT_EQ(type, kvon::EndStructure_FlaredEndSection);
    EXPECT_EQ(record.PartSizeId, L"FES-450");
    EXPECT_EQ(record.CBDiameter, 0.45);
    EXPECT_EQ(Utils::getDefaultEndStructure(false, content, rule).first, kvon::EndStructure_None);

    // The size that fits a pipe, under the model's standard.
    namespace Ends = kvon::WaterModelAPI::DrainageDesignUtils::DrainageEndStructuresUtils;
    const struct {
        kvon::Vec2d pipe;
        const char* family;
        const char* size;
        const wchar_t* chosen;
        double diameter;
    } fits[] = {
        {{0.45, 0.45}, "FlaredEndSection", "FES-450", L"FES-450", 0.45},
        {{0.5, 0.4}, "FlaredEndSection", "FES-450", L"FES-600", 0.5},
        {{2.0, 2.0}, "Headwall", "HW-300", L"HW-1200", 2.0},
        {{0.0, 0.0}, "FlaredEndSection", "FES-900", L"FES-900", 0.9},
        {{0.0, 0.0}, "FlaredEndSection", "FES-1", L"FES-300", 0.3},
        {{0.45, 0.45}, "", "", L"FES-450", 0.45},
    };
    for (const auto& f : fits) {
        SCOPED_TRACE(f.size);
        const auto [found, fit] =
            Ends::outfallInfoMatchingPipeSize(model->Db(), f.pipe, kvon::EndStructure_Headwall, f.family, f.size);
        EXPECT_TRUE(found);
        EXPECT_EQ(fit.PartSizeId, f.chosen);
        EXPECT_NEAR(fit.CBDiameter, f.diameter, 1e-9);
    }
    EXPECT_FALSE(std::get<0>(Ends::outfallInfoMatchingPipeSize(nullptr, {0.45, 0.45}, kvon::EndStructure_Headwall,
                                                                "FlaredEndSection", "FES-450")));

    // Laid out and written: the outfalls' 0.45 m pipes get the 450 mm size.
    const auto ground = offRoadGround;
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, ground, layout));
    addStandardNetworkClasses();
    kvon::WaterCore::DirtyRegionMap regions;
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, rule, regions));
    kvon::DatabaseTable ends(model->Db(), endStructures);
    ASSERT_EQ(ends.queryCount(), 2);
    for (const int64_t id : ends.queryIDs()) {
        kvon::CityFeature end(model->Db(), endStructures);
        ASSERT_TRUE(end.queryID(id));
        EXPECT_EQ(end.get(kvon::CityFeature::_ManualStyle()).AsString(), L"FlaredEndSection");
        EXPECT_EQ(end.get(L"PartSizeId").AsString(), L"FES-450");
        EXPECT_EQ(end.get(L"PartType").AsInt64(), 3);
    }
}

TEST_F(DrainageNetworkLayoutTest, ANewNetworksStructuresSplitAnotherNetworksPipeTheyStandOnInTheSameStep)
{
    addStandardNetworkClasses();
    // Another network's pipe crossing the street under its sag.
    kvon::GeometryBuffer across(2, kvon::GeometryBuffer::Dim_XYZ, false);
    across.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    across.MoveTo(500350.0, 5500180.0, 95.0);
    across.LineTo(500350.0, 5500220.0, 94.8);
    kvon::CityObject foreign(model->Db(), pipelines);
    foreign.setGeometryBuffer(across);
    foreign.set(L"UtilityType", 1);
    foreign.set(kvon::CityObject::_ParentGuid(), std::wstring(L"{another-road}"));
    const kvon::ClassFeatureID crossing(pipelines, foreign.insert());
    ASSERT_GE(crossing.featureID, 0);

    kvon::WaterModelAPI::RoadDrainageNetworkCreator creator(road, model->Db(), styles.get(), rule);
    int steps = 0;
    ASSERT_TRUE(creator.createAssets([&](const std::wstring&, const std::function<bool()>& edits) {
        ++steps;
        return edits();
    }));
    EXPECT_EQ(steps, 1);
    const auto& pieces = creator.splitPipelines();
    ASSERT_FALSE(pieces.empty());
    const fdo::Expression other = fdo::Expression::CreateValueFilter(
        kvon::CityObject::_ParentGuid(), fdo::Expression::Op_Equal, fdo::Value(std::wstring(L"{another-road}")));
    EXPECT_EQ(kvon::DatabaseTable(model->Db(), pipelines).queryCount(other), int64_t(1 + pieces.size()));
    // Every piece starts where a new structure stands, and the pieces join up.
    const auto ends = [&](const kvon::ClassFeatureID& id) {
        kvon::CityObject row(model->Db(), pipelines);
        kvon::GeometryBuffer g;
        EXPECT_TRUE(row.queryID(id.featureID) && row.getGeometryBuffer(g));
        return std::make_pair(g.GetPoint(0), g.GetPoint(g.point_count() - 1));
    };
    double joined = ends(crossing).second.y;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const auto [start, end] = ends(*it);
        EXPECT_NEAR(start.y, joined, 1e-9);
        bool atStructure = false;
        for (const auto& st : creator.layout().structures)
            atStructure = atStructure || std::hypot(st.position.x - start.x, st.position.y - start.y) < 0.5;
        EXPECT_TRUE(atStructure);
        joined = end.y;
    }
    EXPECT_NEAR(joined, 5500220.0, 1e-9);
}

// Each structure keeps the road's slopes where it stands, in its own frame:
// the grade along the way it is turned (the right curb's inlets face back
// along the road) and the lanes' 2 % fall across to its curb. With
// catalogue content its row names its part by the content's family and size
// ids (this family's id is not its global name). The panel shows the slopes
// in percent, as the pipes' too.
// A structure without catalogue content is drawn in the rule's style and
// keeps the rule's family apart, where the sizing and the panels read it; a
// catalogue part's style is its family. An older row's family is its style,
// and a class without the family column keeps a new family there.
TEST_F(DrainageNetworkLayoutTest, WithoutCatalogueContentAStructureTakesTheRulesStyleAndKeepsItsFamilyApart)
{
    namespace Water = kvon::ModelCore::ModelWater;
    using Columns = kvon::DrainageConnectorColumns;
    auto* cache = kvon::ModelCore::CacheManager::Instance();
    addStandardNetworkClasses();
    Network::NetworkLayout layout;
    ASSERT_TRUE(Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout));
    ASSERT_GE(layout.structures.size(), 2u);
    for (size_t i = 0; i < layout.structures.size(); ++i)
        layout.structures[i].partFamilyId = i % 2 ? L"catalogue-grate" : L"";
    rule.inletGlobalFamilyName = L"Rule Grate Family";
    kvon::WaterCore::DirtyRegionMap regions;
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, rule, regions));
    cache->clearCache(ctx);

    const std::vector<int64_t> ids = kvon::DatabaseTable(model->Db(), connectors).queryIDs();
    ASSERT_EQ(ids.size(), layout.structures.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const bool catalogue = i % 2;
        kvon::CityFeature row(model->Db(), connectors);
        ASSERT_TRUE(row.queryID(ids[i]));
        EXPECT_EQ(row.get(kvon::CityFeature::_ManualStyle()).AsString(),
                  catalogue ? L"catalogue-grate" : rule.inletStyle);
        EXPECT_EQ(row.get(Columns::_PartFamilyId()).AsString(), catalogue ? L"catalogue-grate" : L"Rule Grate Family");
        const auto inlet = cache->getFeatureAs<Water::IDrainageConnectorModelInfo>(ctx, {connectors, ids[i]});
        ASSERT_TRUE(inlet);
        EXPECT_EQ(inlet->getPartFamilyName(), catalogue ? L"catalogue-grate" : L"Rule Grate Family");
    }
    ASSERT_FALSE(rule.inletStyle.empty());

    // A new family: a catalogue part's style follows it, the rule's style
    // stays; an empty family stays empty, not the style.
    const auto plain = cache->getFeatureAs<Water::IDrainageConnectorModelManip>(ctx, {connectors, ids[0]});
    const auto part = cache->getFeatureAs<Water::IDrainageConnectorModelManip>(ctx, {connectors, ids[1]});
    ASSERT_TRUE(plain && part);
    plain->setPartFamilyName(L"");
    part->setPartFamilyName(L"other-grate");
    ASSERT_TRUE(plain->commit());
    ASSERT_TRUE(part->commit());
    cache->clearCache(ctx);
    const auto reread = [&](int64_t id) {
        return cache->getFeatureAs<Water::IDrainageConnectorModelInfo>(ctx, {connectors, id});
    };
    ASSERT_TRUE(reread(ids[0]) && reread(ids[1]));
    EXPECT_EQ(reread(ids[0])->getPartFamilyName(), L"");
    EXPECT_EQ(reread(ids[0])->getStyleName(), rule.inletStyle);
    EXPECT_EQ(reread(ids[1])->getPartFamilyName(), L"other-grate");
    EXPECT_EQ(reread(ids[1])->getStyleName(), L"other-grate");

    // A row from before the family was kept apart.
    kvon::CityFeature older(model->Db(), connectors);
    ASSERT_TRUE(older.queryID(ids[1]));
    older.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"older-grate"));
    older.set(Columns::_PartFamilyId(), fdo::Value::Null());
    ASSERT_TRUE(older.update());
    cache->clearCache(ctx);
    ASSERT_TRUE(reread(ids[1]));
    EXPECT_EQ(reread(ids[1])->getPartFamilyName(), L"older-grate");

    // A connector class of an older file, without the family column.
    QString error;
    std::vector<fdo::ColumnDef> columns;
    for (const kvon::StandardClasses::Class& c : kvon::StandardClasses::List())
        if (c.type == kvon::ClassType_PipeConnector)
            for (const fdo::ColumnDef& column : c.columns)
                if (column.Name != Columns::_PartFamilyId())
                    columns.push_back(column);
    const kvon::ClassID oldClass =
        model->Db()->AddClass(L"OlderConnector", kvon::ClassType_PipeConnector, columns, &error);
    ASSERT_GE(oldClass, 0) << error.toStdString();
    kvon::CityFeature oldRow(model->Db(), oldClass);
    kvon::GeometryBuffer point(1, kvon::GeometryBuffer::Dim_XYZ, false);
    point.SetGeometryType(kvon::GeometryBuffer::GT_Point);
    point.MoveTo(500150.0, 5500204.0, 9.0);
    oldRow.setGeometryBuffer(point);
    oldRow.set(kvon::CityFeature::_ManualStyle(), std::wstring(L"older-grate"));
    oldRow.set(L"Kind", 1);
    const int64_t oldId = oldRow.insert();
    ASSERT_GE(oldId, 0);
    const auto old = cache->getFeatureAs<Water::IDrainageConnectorModelManip>(ctx, {oldClass, oldId});
    ASSERT_TRUE(old);
    EXPECT_EQ(old->getPartFamilyName(), L"older-grate");
    old->setPartFamilyName(L"other-grate");
    ASSERT_TRUE(old->commit()) << "its style keeps the family";
    cache->clearCache(ctx);
    const auto oldReread = cache->getFeatureAs<Water::IDrainageConnectorModelInfo>(ctx, {oldClass, oldId});
    ASSERT_TRUE(oldReread);
    EXPECT_EQ(oldReread->getPartFamilyName(), L"other-grate");
}

TEST_F(DrainageNetworkLayoutTest, StructuresKeepTheRoadsSlopesAndTheirPartsIdsAndThePanelShowsThemInPercent)
{
    oriv::test::app();
    auto& contents = ContentManagement::ContentManager::Instance();
    const std::wstring own = model->Db()->FilesPath() + kvon::UNVER_CONTENT_PATH;
    const std::shared_ptr<ContentManagement::ContentLibrary> previousTop = contents.top();
    contents.unregisterLibrary(own);
    contents.setTop(std::make_shared<ContentManagement::ContentLibrary>(
        (oriv::test::fuzzSourceRoot() + "/tests/WaterAndUtility/WaterCore/PavementDrainage/RenamedFamilyCatalogue")
            .toStdWString(),
        std::wstring(), nullptr));
    Network::NetworkLayout layout;
    const bool laid = Network::layOutNetworkAlongRoad(road, model->Db(), styles.get(), rule, {}, layout);
    contents.unregisterLibrary(own);
    contents.setTop(previousTop);
    ASSERT_TRUE(laid);

    // The drawn profile by hand: +2 % up to the crest's curve (70-130),
    // -2 % down to the sag's (220-280), +2 % after it; level at the sag's
    // centre, whose curve is symmetric.
    const struct {
        double station, grade;
    } profile[] = {{0.0, 0.02}, {175.0, -0.02}, {250.0, 0.0}, {325.0, 0.02}};
    ASSERT_EQ(layout.structures.size(), 8u);
    for (const Network::NetworkStructure& s : layout.structures) {
        SCOPED_TRACE(s.station);
        const bool left = s.position.y > 5500200.0;
        double grade = std::nan("");
        for (const auto& at : profile)
            if (std::abs(at.station - s.station) < 1.0)
                grade = at.grade;
        EXPECT_NEAR(s.longitudinalSlope, left ? grade : -grade, 1e-6);
        EXPECT_NEAR(s.crossSlope, -0.02, 1e-9) << "falling to its curb";
        EXPECT_EQ(s.partFamilyId, L"b7e2c4d0-grate-inlet");
        EXPECT_EQ(s.partSizeId, L"GI-600");
    }

    addStandardNetworkClasses();
    kvon::WaterCore::DirtyRegionMap regions;
    ASSERT_TRUE(Network::writeNetworkLayout(model->Db(), road, layout, rule, regions));
    kvon::DatabaseTable rows(model->Db(), connectors);
    const std::vector<int64_t> ids = rows.queryIDs();
    ASSERT_EQ(ids.size(), layout.structures.size());
    kvon::ClassFeatureID shown;
    for (size_t i = 0; i < ids.size(); ++i) {
        kvon::CityFeature row(model->Db(), connectors);
        ASSERT_TRUE(row.queryID(ids[i]));
        const Network::NetworkStructure& s = layout.structures[i];
        EXPECT_DOUBLE_EQ(row.get(L"LongitudinalSlope").AsReal(), s.longitudinalSlope) << i;
        EXPECT_DOUBLE_EQ(row.get(L"CrossSlope").AsReal(), -0.02) << i;
        EXPECT_EQ(row.get(kvon::CityFeature::_ManualStyle()).AsString(), L"b7e2c4d0-grate-inlet") << i;
        EXPECT_EQ(row.get(L"PartSizeId").AsString(), L"GI-600") << i;
        if (std::abs(s.station - 175.0) < 1.0 && s.position.y > 5500200.0)
            shown = kvon::ClassFeatureID(connectors, ids[i]);
    }
    ASSERT_TRUE(shown.isValid());

    // The stack's rows, in the default slope unit (percent) and in m/m, the
    // user's choice set as the units settings set it.
    using kvon::uiplatform::service::UIPlatform;
    const auto chooseSlopeUnit = [](kvon::Unit unit) {
        kvon::UnitsManager::updateDomWithSettings({{kvon::UT_Slope, unit}}, kvon::UnitsManager::getUnitCulture());
        UIPlatform::SetUnit(kvon::UT_Slope, unit);
    };
    const kvon::Unit slopeUnit = kvon::UnitsManager::getUnit(kvon::UT_Slope);
    chooseSlopeUnit(kvon::UOM_Percent);
    const auto store = [](const std::function<bool()>& edits) { return edits(); };
    kvon::WaterAssetViewModelHelper inlet(
        std::make_shared<kvon::InletManholeViewModel>(ctx, model.get(), std::vector<kvon::ClassFeatureID>{shown},
                                                      "Inlet", kvon::UC_Metric),
        "InletManhole", "Inlet", store);
    EXPECT_EQ(dnlShownRow("InletManhole", "elevations", "longitudinalSlope", inlet),
              std::make_pair(std::string("-2.00"), std::string("%")));
    EXPECT_EQ(dnlShownRow("InletManhole", "elevations", "crossSlope", inlet),
              std::make_pair(std::string("-2.00"), std::string("%")));
    // Pipes laid at the standard's least slope, well under 1 %.
    kvon::DatabaseTable pipeRows(model->Db(), pipelines);
    const int64_t pipeId = pipeRows.queryIDs().front();
    kvon::CityFeature pipeRow(model->Db(), pipelines);
    kvon::GeometryBuffer line;
    ASSERT_TRUE(pipeRow.queryID(pipeId) && pipeRow.getGeometryBuffer(line));
    const kvon::Vec3d a = line.GetPoint(0), b = line.GetPoint(line.point_count() - 1);
    const double pipeSlope = (a.z - b.z) / std::hypot(b.x - a.x, b.y - a.y); // fall over its plan length
    ASSERT_GT(pipeSlope, 0.001);
    ASSERT_LT(pipeSlope, 0.01);
    kvon::WaterAssetViewModelHelper pipe(
        std::make_shared<kvon::PipelineViewModel>(ctx, std::vector<kvon::ClassFeatureID>{{pipelines, pipeId}}, "Pipe",
                                                  kvon::UC_Metric),
        "Pipeline", "Pipe", store);
    EXPECT_EQ(dnlShownRow("Pipeline", "pipe", "slope", pipe),
              std::make_pair(QString::number(100.0 * pipeSlope, 'f', 2).toStdString(), std::string("%")));
    // A structure standing alone keeps a rim but no bottom: its bottom
    // shows empty, not 0.00 under a rim at 297 m.
    kvon::CityFeature alone(model->Db(), connectors);
    kvon::GeometryBuffer point(1, kvon::GeometryBuffer::Dim_XYZ, false);
    point.SetGeometryType(kvon::GeometryBuffer::GT_Point);
    point.MoveTo(500150.0, 5500204.0, 297.0);
    alone.setGeometryBuffer(point);
    alone.set(L"Kind", 1);
    alone.set(L"UtilityType", 1);
    alone.set(L"RimElevation", 297.0);
    const int64_t aloneId = alone.insert();
    ASSERT_GE(aloneId, 0);
    kvon::WaterAssetViewModelHelper standing(
        std::make_shared<kvon::InletManholeViewModel>(
            ctx, model.get(), std::vector<kvon::ClassFeatureID>{{connectors, aloneId}}, "Inlet", kvon::UC_Metric),
        "InletManhole", "Inlet", store);
    EXPECT_EQ(dnlShownRow("InletManhole", "elevations", "rimElevation", standing).first, "297.00");
    EXPECT_EQ(dnlShownRow("InletManhole", "elevations", "bottomElevation", standing).first, "");
    EXPECT_EQ(dnlShownRow("InletManhole", "elevations", "sumpDepth", standing).first, "");

    chooseSlopeUnit(kvon::UOM_SlopeRatio);
    const auto ratio = dnlShownRow("InletManhole", "elevations", "longitudinalSlope", inlet);
    chooseSlopeUnit(slopeUnit);
    EXPECT_EQ(ratio.first, "-0.0200");
    EXPECT_FALSE(ratio.second.empty()) << "with its unit";
}

// On a styled road a structure takes the fall its superelevation gives the
// side it stands on, as the road's gradings are made: (run, rise towards
// the left), which the right curb's inlets turn round to their curb.
TEST(DrainageNetworkLayout, AStyledRoadsFallAcrossFollowsItsSuperelevation)
{
    DnlBankedRoad road;
    const struct {
        bool banked;
        double station, offset;
        double left, right; // the sides' slopes out from the centreline
        double across;      // rise towards the left at the offset
    } cases[] = {
        {false, 50.0, -4.0, -0.02, -0.02, -0.02}, // the normal crown
        {false, 50.0, 4.0, -0.02, -0.02, 0.02},
        {false, 50.0, 0.0, -0.02, -0.02, 0.0},    // on its ridge
        {true, 10.0, -4.0, -0.02, -0.02, -0.02},  // before the curve
        {true, 50.0, -4.0, 0.06, -0.06, 0.06},    // banked 6 % to the right
        {true, 50.0, 4.0, 0.06, -0.06, 0.06},
        {true, 50.0, 0.0, 0.06, -0.06, 0.06},     // one plane: no ridge
        {true, 25.0, 4.0, 0.0, -0.02, 0.02},      // the outside level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        SCOPED_TRACE(c.offset);
        road.banked = c.banked;
        double slopes[2] = {0.0, 0.0};
        Network::styledRoadSideSlopes(road, c.station, slopes);
        EXPECT_NEAR(slopes[0], c.left, 1e-9);
        EXPECT_NEAR(slopes[1], c.right, 1e-9);
        const kvon::Vec2d across = Network::styledRoadCrossDir(slopes, c.offset);
        EXPECT_DOUBLE_EQ(across.x, 1.0);
        EXPECT_NEAR(across.y, c.across, 1e-9);
    }
}
