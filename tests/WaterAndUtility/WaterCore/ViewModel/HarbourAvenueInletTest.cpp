// The inlet panel's view model on the small sample as the sample maker
// writes it: Harbour Avenue's on-grade grate analysed on its road, its size
// changed and undone, its catchment inputs kept.

#include <WaterAndUtility/WaterCore/ViewModel/InletManholeViewModel.h>

#include "../SmallSample.h"
#include "../TestModelCoreServices.h"
#include "InletManholeWaterServices.h"

#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>
#include <WaterAndUtility/WaterCore/Workflow/InletAnalysisWorkflow.h>
#include <WaterAndUtility/WaterCore/Workflow/InletDataHelper.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelManip.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Styles/StyleManager.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using kvon::ClassFeatureID;
using kvon::Dom;
using kvon::InletManholeViewModel;
using kvon::ModelCore::CacheManager;

// Model-core services that also give the styles the street is drawn with.
class HarbourAvenueServices : public water_test::ModelCoreServices {
public:
    kvon::StyleManager* styles = nullptr;
    kvon::StyleManager* stylePreviewManager() const override { return styles; }
};

class HarbourAvenueInletTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString sampleError;
        ASSERT_TRUE(water_test::copySmallSample(dir.path(), sampleError)) << sampleError.toStdString();
        model = water_test::openWithShippedParts(dir.filePath(QStringLiteral("Small.sqlite")), models, journal,
                                                 previousTop);
        ASSERT_TRUE(model);
        db = model->Db();
        styles = std::make_unique<kvon::StyleManager>(ContentManagement::ContentManager::Instance().top());
        services->styles = styles.get();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        water->db = db;
        kvon::DynamicServiceManager::instance().registerService(water,
                                                               typeid(kvon::ModelCore::IWaterUtilityServices));
        context = CacheManager::GenerateContext(db);
        CacheManager::Instance()->registerSession(context, db);
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        // The application gives the street the width its cross section is
        // drawn with; here that of its lanes to the curb faces.
        kvon::RoadDataFactory::instance()->setWidthProvider(
            [](const std::shared_ptr<const kvon::ModelCore::IRoadModel>& road) {
                return std::make_shared<kvon::RoadWidthSolver>(road, 11.8);
            });
        kvon::CityObject rows(db, L"PipeConnector");
        ASSERT_TRUE(rows.isValid());
        for (int64_t fid : rows.queryIDs())
            if (rows.queryID(fid) && rows.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue Inlet 1")
                grate = ClassFeatureID(rows.getClassID(), fid);
        ASSERT_TRUE(grate.isValid());
    }
    void TearDown() override
    {
        kvon::InletDataHelper::clearCache(nullptr);
        kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IWaterUtilityServices));
        water_test::ModelCoreServices::unregisterService();
        if (db) {
            CacheManager::Instance()->unregisterSession(context);
            ContentManagement::ContentManager::Instance().unregisterLibrary(db->FilesPath()
                                                                          + kvon::UNVER_CONTENT_PATH);
        }
        ContentManagement::ContentManager::Instance().setTop(previousTop);
    }

    std::unique_ptr<InletManholeViewModel> viewModel()
    {
        return std::make_unique<InletManholeViewModel>(context, model.get(), std::vector<ClassFeatureID>{grate},
                                                       "Inlet", kvon::UC_Metric);
    }
    double value(const InletManholeViewModel& vm, const char* key) const
    {
        return vm.getPropertyValue(key).asDouble(std::nan(""));
    }
    std::wstring sizeInModel()
    {
        const auto inlet = CacheManager::Instance()->getFeatureAs<kvon::ModelCore::ModelWater::IDrainageConnectorModelInfo>(
            context, grate);
        return inlet ? inlet->getPartSizeId() : std::wstring();
    }

    QTemporaryDir dir;
    kvon::api::CoreModelManager models;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    kvon::Database* db = nullptr;
    std::shared_ptr<ContentManagement::ContentLibrary> previousTop;
    std::unique_ptr<kvon::StyleManager> styles;
    std::shared_ptr<HarbourAvenueServices> services = std::make_shared<HarbourAvenueServices>();
    std::shared_ptr<InletManholeWaterServices> water = std::make_shared<InletManholeWaterServices>();
    int64_t context = 0;
    ClassFeatureID grate;
};

// The avenue's side drains a 3.5 m asphalt lane (C 0.9) and a 0.6 m curb
// and gutter and a 1.8 m sidewalk of concrete (C 0.95): C = ΣC·A/ΣA.
TEST_F(HarbourAvenueInletTest, TheCatchmentsRunoffIsWeightedByItsComponentsSurfaces)
{
    const auto vm = viewModel();
    EXPECT_NEAR(value(*vm, "runoffCoefficient"), (3.5 * 0.9 + (0.6 + 1.8) * 0.95) / 5.9, 1e-6);
}

// The analysed values of one run, to compare runs.
struct HarbourAvenueValues {
    double design, intercepted, efficiency, spread;
};

TEST_F(HarbourAvenueInletTest, TheOnGradeGrateIsAnalysedOnItsRoadAndAnUndoneSizeGivesItsValuesBack)
{
    const auto vm = viewModel();
    const auto values = [&] {
        return HarbourAvenueValues{value(*vm, "designFlow"), value(*vm, "interceptedFlow"), value(*vm, "efficiency"),
                                   value(*vm, "spread")};
    };
    EXPECT_EQ(vm->getPropertyValue("isOnRoad"), Dom(true));
    EXPECT_EQ(vm->getPropertyValue("catchmentNote"), Dom(""));
    const HarbourAvenueValues first = values();
    EXPECT_GT(first.design, 0.0);
    EXPECT_GT(first.intercepted, 0.0);
    EXPECT_GT(first.efficiency, 0.0);
    EXPECT_LT(first.efficiency, 1.0);
    EXPECT_GT(first.spread, 0.0);
    // Its catchment and its spread are drawn along the gutter, near the inlet.
    ASSERT_EQ(water->layers.count(InletManholeViewModel::SpreadLayer), 1u);
    ASSERT_EQ(water->layers.count(InletManholeViewModel::CatchmentLayer), 1u);
    const auto inlet = CacheManager::Instance()->getFeatureAs<kvon::ModelCore::ModelWater::IDrainageConnectorModelInfo>(
        context, grate);
    ASSERT_TRUE(inlet && inlet->getGeometry().point_count() == 1);
    const kvon::Vec3d at = inlet->getGeometry().GetPoint(0);
    double nearest = INFINITY;
    for (const auto& line : water->layers[InletManholeViewModel::SpreadLayer])
        for (const kvon::Vec3d& p : line)
            nearest = std::min(nearest, std::hypot(p.x - at.x, p.y - at.y));
    EXPECT_LT(nearest, 2.0);
    // The wet strip runs along the gutter at the curb face, 3.95 m off the
    // centre (not at the sidewalk's back, where the road's width ends), and
    // reaches the spread's width out across the lane.
    {
        const kvon::ClassID roads = db->GetClassID(L"Road");
        kvon::CityObject road(db, roads);
        int64_t avenue = -1;
        for (int64_t fid : road.queryIDs())
            if (road.queryID(fid) && road.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue")
                avenue = fid;
        const auto street = CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
            context, kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, ClassFeatureID(roads, avenue)));
        ASSERT_TRUE(street && street->getDesignGeometry());
        const auto& alignment = street->getDesignGeometry()->getConstraintManager()->horizontal();
        const kvon::Vec3d origin = street->getDesignGeometry()->getReferencePoint();
        const std::vector<kvon::Vec3d>& strip = water->layers[InletManholeViewModel::SpreadLayer].front();
        ASSERT_GE(strip.size(), 5u);
        const size_t records = (strip.size() - 1) / 2;
        for (size_t i = 0; i + 1 < strip.size(); ++i) {
            double station = 0.0, offset = 0.0;
            ASSERT_TRUE(alignment.getStationOffset(kvon::Vec2d(strip[i].x - origin.x, strip[i].y - origin.y),
                                                   station, offset));
            if (i < records)
                EXPECT_NEAR(std::abs(offset), 3.95, 0.01) << "flow line point " << i;
            else
                EXPECT_TRUE(std::abs(offset) < 3.95 + 1e-6 && std::abs(offset) > 3.95 - first.spread - 0.01)
                    << "spread edge point " << i << " at " << offset;
            // Level across: the gutter's flow line (0.10 m under the crown),
            // the deepest water (ft) and 0.2 m over it.
            kvon::Vec3d centre;
            ASSERT_TRUE(street->centrelinePoint(station, centre));
            EXPECT_NEAR(strip[i].z, centre.z - 0.10 + value(*vm, "depth") * 0.3048 + 0.2, 0.01) << "point " << i;
        }
    }

    // The longer grate intercepts more of the same flow, in one undo step.
    ASSERT_TRUE(vm->setPropertyValue("partSizeId", Dom("GI-900")));
    EXPECT_EQ(db->UndoMessage(), "Edit drainage structure");
    EXPECT_EQ(sizeInModel(), L"GI-900");
    const HarbourAvenueValues longer = values();
    EXPECT_NEAR(longer.design, first.design, 1e-9);
    EXPECT_GT(longer.intercepted, first.intercepted);
    EXPECT_GT(longer.efficiency, first.efficiency);

    // Undone as the document does it (its feature cache emptied first), the
    // panel shows the first size's values again.
    CacheManager::Instance()->clearCache(context);
    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    vm->refresh();
    EXPECT_EQ(sizeInModel(), L"GI-600");
    EXPECT_EQ(vm->getPropertyValue("partSizeId"), Dom("GI-600"));
    const HarbourAvenueValues undone = values();
    EXPECT_NEAR(undone.intercepted, first.intercepted, 1e-9);
    EXPECT_NEAR(undone.efficiency, first.efficiency, 1e-9);
    EXPECT_NEAR(undone.spread, first.spread, 1e-9);
}

// The sag's grate also takes what passes the on-grade inlets above it on its
// gutter: the panel's design flow is the workflow's, bypass included.
TEST_F(HarbourAvenueInletTest, TheSagGratesDesignFlowTakesTheBypassOfTheInletsUpstream)
{
    ClassFeatureID sag;
    kvon::CityObject rows(db, L"PipeConnector");
    for (int64_t fid : rows.queryIDs())
        if (rows.queryID(fid) && rows.get(kvon::CityObject::_Name()).AsString() == L"Harbour Avenue Inlet 4")
            sag = ClassFeatureID(rows.getClassID(), fid);
    ASSERT_TRUE(sag.isValid());
    kvon::PavementInletAnalysisWorkflow workflow(model.get());
    ASSERT_TRUE(workflow.update(sag));
    const double bypass = workflow.bypassFlowFromUpstream();
    EXPECT_GT(bypass, 0.001);
    // The panel's own catchment may differ from the workflow's by a trace.
    InletManholeViewModel vm(context, model.get(), {sag}, "Inlet", kvon::UC_Metric);
    EXPECT_NEAR(value(vm, "designFlow"), workflow.totalFlow(), 0.1 * bypass);
    EXPECT_NEAR(value(vm, "interceptedFlow"), workflow.interceptedFlow(), 0.1 * bypass);

    // Without runoff of its own the sag takes only what passes the inlets
    // upstream, and all of it.
    ASSERT_TRUE(vm.setPropertyValue("runoffCoefficient", Dom(0.0)));
    EXPECT_EQ(vm.getPropertyValue("analysisNote").asString(), "");
    EXPECT_NEAR(value(vm, "designFlow"), bypass, 1e-6 * bypass);
    EXPECT_NEAR(value(vm, "interceptedFlow"), bypass, 1e-6 * bypass);
    EXPECT_NEAR(value(vm, "efficiency"), 1.0, 1e-9);
}

TEST_F(HarbourAvenueInletTest, TypedCatchmentInputsStayThroughASizeChangeAndItsUndo)
{
    const auto vm = viewModel();
    const double computedArea = value(*vm, "tributaryArea");
    ASSERT_GT(computedArea, 0.0);
    const double design = value(*vm, "designFlow");
    ASSERT_TRUE(vm->setPropertyValue("tributaryArea", Dom(2 * computedArea)));
    vm->setPropertyValue("ToC", Dom(15.0));
    vm->setPropertyValue("runoffCoefficient", Dom(0.7));
    const double typedDesign = value(*vm, "designFlow");
    EXPECT_NE(typedDesign, design);

    ASSERT_TRUE(vm->setPropertyValue("partSizeId", Dom("GI-900")));
    CacheManager::Instance()->clearCache(context);
    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    vm->refresh();
    for (const auto& [key, typed] : {std::pair<const char*, double>{"tributaryArea", 2 * computedArea},
                                     {"ToC", 15.0},
                                     {"runoffCoefficient", 0.7}})
        EXPECT_NEAR(value(*vm, key), typed, 1e-9) << key;
    EXPECT_NEAR(value(*vm, "designFlow"), typedDesign, 1e-9);
    // A selection read anew takes the computed catchment.
    EXPECT_NEAR(value(*viewModel(), "tributaryArea"), computedArea, 1e-9);
}

// An inlet the analysis gives up on says why in its panel, and shows no flow.
TEST_F(HarbourAvenueInletTest, AnInletThatCannotBeAnalysedSaysWhyInItsPanel)
{
    const auto inletNamed = [this](const std::wstring& name) {
        kvon::CityObject rows(db, L"PipeConnector");
        for (int64_t fid : rows.queryIDs())
            if (rows.queryID(fid) && rows.get(kvon::CityObject::_Name()).AsString() == name)
                return ClassFeatureID(rows.getClassID(), fid);
        return ClassFeatureID();
    };
    // The combination inlet: its curb opening beside the grate.
    const ClassFeatureID combination = inletNamed(L"Harbour Avenue Inlet 3");
    ASSERT_TRUE(combination.isValid());
    struct Case {
        const char* what;
        ClassFeatureID inlet;
        const char* key; // typed in the panel, when given
        double value;
        std::string note;
    } cases[] = {
        {"an analysed grate", grate, nullptr, 0.0, ""},
        // Set facing along the road like the street's grates: its gutter lies
        // on the other side of its insertion point.
        {"the street's curb opening", inletNamed(L"Harbour Avenue Inlet 2"), nullptr, 0.0, ""},
        // No runoff is a flow of 0, not a failure: the inlet is analysed.
        {"a catchment without runoff", grate, "runoffCoefficient", 0.0, ""},
        {"a combination inlet's curb opening sunk deeper than it is high", combination, "localDepression", 1.0,
         "The curb opening is no higher than the gutter and local depressions, so no water can enter it."},
    };
    for (const Case& c : cases) {
        InletManholeViewModel vm(context, model.get(), {c.inlet}, "Inlet", kvon::UC_Metric);
        if (c.key) {
            ASSERT_TRUE(vm.setPropertyValue(c.key, Dom(c.value))) << c.what;
        }
        EXPECT_EQ(vm.getPropertyValue("analysisNote").asString(), c.note) << c.what;
        EXPECT_EQ(vm.getPropertyValue("designFlow").isNumber(), c.note.empty()) << c.what;
        EXPECT_EQ(vm.getPropertyValue("efficiency").isNumber(), c.note.empty()) << c.what;
    }
}

// The inlet analysed once under the 1/10 standard keeps no period of its
// own: when the standard asks for the 1/100 storm, its panel shows the
// built-in curve's 1/100 intensity, i = 101 / (12 + t)^0.81 in/h.
TEST_F(HarbourAvenueInletTest, AnAnalysedInletFollowsAChangedDesignReturnPeriod)
{
    const double tenYear = value(*viewModel(), "rainfallIntensity");
    ASSERT_GT(tenYear, 0.0);

    QTemporaryDir standard;
    ASSERT_TRUE(standard.isValid());
    const QString shipped = QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage");
    const QString copied = standard.path() + QStringLiteral("/Standards/Drainage");
    ASSERT_TRUE(QDir().mkpath(copied));
    for (const QString& name : QDir(shipped).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped + '/' + name, copied + '/' + name)) << name.toStdString();
    QFile rule(copied + QStringLiteral("/InletAnalysis.template"));
    ASSERT_TRUE(rule.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(rule.readAll());
    rule.close();
    const QRegularExpression ari(QStringLiteral("(\"ARI\": \\[\\s*\\{\\s*\"then\": \\{\\s*\"ari\": )10\\b"));
    const QRegularExpressionMatch found = ari.match(text);
    ASSERT_TRUE(found.hasMatch());
    text.replace(found.capturedEnd(1), 2, QStringLiteral("100"));
    ASSERT_TRUE(rule.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rule.write(text.toUtf8());
    rule.close();
    services->resources = standard.path().toStdWString();

    const auto vm = viewModel();
    const double toc = value(*vm, "ToC");
    ASSERT_GT(toc, 0.0);
    const double hundredYear = 101.0 / std::pow(12.0 + toc, 0.81);
    EXPECT_NEAR(value(*vm, "rainfallIntensity"), hundredYear, 0.01 * hundredYear)
        << "t = " << toc << " min, 1/10 gave " << tenYear << " in/h";
    EXPECT_GT(hundredYear, 1.2 * tenYear);
    services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
}
