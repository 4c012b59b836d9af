// The inlet analysis on a real model: the engine's hand-worked numbers
// through the manager, the inlets and flows it refuses, the gutter values of
// the rule, a bypass chain along a gutter, the records' files and ids, and
// inlet assets analysed once per part and restored with their catchment.

#include <WaterAndUtility/WaterCore/Analysis/InletAnalysis.h>
#include <WaterAndUtility/WaterCore/Workflow/InletDataHelper.h>

#include "../ShippedLibraryModel.h"
#include "../SmallSample.h"
#include "../TestModelCoreServices.h"
#include "common/LogCapture.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/IDrainageConnectorModelManip.h>
#include <Oriv_Platform/Files/File.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <iostream>
#include <limits>

using kvon::InletData;
using kvon::analysis::CatchmentAnalysisManager;
using kvon::analysis::CatchmentConfig;
using kvon::analysis::CatchmentInfo;
using kvon::analysis::InletAnalysisManager;
using kvon::analysis::InletAnalysisResult;
using kvon::analysis::InletConfig;
using kvon::analysis::InletInfo;

namespace {

#define EXPECT_WITHIN_1PCT(actual, expected) EXPECT_NEAR((actual), (expected), 0.01 * std::fabs(expected))

constexpr int kSag = 1, kOnGrade = 2;

InletInfo iaCurbOpening(double lengthFt, double heightFt, double localDepressionM = 0.0)
{
    InletInfo info;
    info.inletData.inletType = InletData::CurbOpening;
    info.inletData.curbOpeningLength = lengthFt;
    info.inletData.curbOpeningHeight = heightFt;
    info.LocalDepression = localDepressionM;
    return info;
}

InletInfo iaGrate(double lengthFt, double widthFt)
{
    InletInfo info;
    info.inletData.inletType = InletData::Grate;
    info.inletData.grateLength = lengthFt;
    info.inletData.grateWidth = widthFt;
    return info;
}

InletConfig iaGutter(double n, double sx, double sw, double widthFt, double sl, int location, double q)
{
    InletConfig config;
    config.Gutter.Manning = n;
    config.Gutter.SX = sx;
    config.Gutter.SW = sw;
    config.Gutter.Width = widthFt;
    config.Gutter.LongtitudeSlope = sl;
    config.InletLocation = location;
    config.Q = q;
    return config;
}

// Q 0: the flow comes from a catchment on the built-in curve (ARI 10).
InletConfig iaFromCatchment(double areaHa, double c, double tocSec, double bypass, int location = kOnGrade)
{
    InletConfig config = iaGutter(0.016, 0.02, 0.08, 2.0, 0.01, location, 0.0);
    config.UpstreamBypassFlow = bypass;
    config.Catchment.Area = areaHa;
    config.Catchment.RunoffC = c;
    config.Catchment.TOC = tocSec;
    config.CatchmentConfiguration.Method = L"Rational";
    config.CatchmentConfiguration.RainfallID = kvon::ModelSettings::DefaultRainfallID;
    config.CatchmentConfiguration.ARI = 10.0;
    return config;
}

// The curb opening of the engine's hand-worked case: 2 in over the 2 ft gutter.
const double kIaSw = 0.02 + (2.0 / 12.0) / 2.0;

// Counts the uncached analyses the framework runs.
class CountingInletManager : public InletAnalysisManager {
public:
    using InletAnalysisManager::InletAnalysisManager;
    using InletAnalysisManager::analyze;
    std::shared_ptr<InletAnalysisResult> analyze(const InletInfo& info, const InletConfig& config) override
    {
        ++runs;
        return InletAnalysisManager::analyze(info, config);
    }
    int runs = 0;
};

} // namespace

// Not in an anonymous namespace: the tests derive from it in the unity build.
class InletAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        model = shipped.model;
        water_test::useBuiltPartGenerator();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
        ctx = kvon::ModelCore::CacheManager::GenerateContext(model->Db());
        kvon::ModelCore::CacheManager::Instance()->registerSession(ctx, model->Db());
    }
    void TearDown() override
    {
        kvon::InletDataHelper::clearCache(nullptr);
        kvon::ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        water_test::ModelCoreServices::unregisterService();
    }

    // A drainage inlet of the shipped content, as the network tools write one.
    kvon::ClassFeatureID addInlet(const wchar_t* family, const wchar_t* size, double localDepressionM = 0.0)
    {
        if (inlets < 0) {
            std::vector<fdo::ColumnDef> columns = kvon::DrainageConnectorColumns::List();
            columns.push_back({kvon::CityFeature::_ManualStyle(), fdo::DataType_String});
            QString error;
            inlets = model->Db()->AddClass(L"StreetInlets", kvon::ClassType_PipeConnector, columns, &error);
            EXPECT_GE(inlets, 0) << error.toStdString();
        }
        kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
        g.MoveTo(500030.0, 5500040.0, 2.0);
        kvon::CityObject row(model->Db(), inlets);
        row.setGeometryBuffer(g);
        row.set(kvon::CityFeature::_ManualStyle(), std::wstring(family));
        row.set(kvon::DrainageConnectorColumns::_PartSizeId(), std::wstring(size));
        row.set(kvon::DrainageConnectorColumns::_Kind(), 1);
        row.set(kvon::DrainageConnectorColumns::_LocalDepression(), localDepressionM);
        const int64_t fid = row.insert();
        EXPECT_GE(fid, 0);
        return kvon::ClassFeatureID(inlets, fid);
    }

    std::wstring guidOf(const kvon::ClassFeatureID& id)
    {
        const auto feature = kvon::ModelCore::CacheManager::Instance()->getFeature(ctx, id);
        return feature ? feature->guid() : std::wstring();
    }

    water_test::ShippedLibraryModel shipped;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::shared_ptr<water_test::ModelCoreServices> services = std::make_shared<water_test::ModelCoreServices>();
    int64_t ctx = 0;
    kvon::ClassID inlets = -1;
};

// The engine's own hand-worked cases (its tests) come back through the
// manager: the curb opening L 10 ft, Sx 0.02, 2 in gutter depression over
// 2 ft, n 0.016, SL 0.01, Q 3.0: T 9.40 ft, E 0.906, Qi 2.72; with Sw = Sx
// E 0.520. A 2 × 2 ft grate in a sag takes all of its flow.
TEST_F(InletAnalysisTest, TheEnginesNumbersArriveInTheResult)
{
    InletAnalysisManager manager(model.get());
    const auto curb = manager.analyze(iaCurbOpening(10.0, 0.5), iaGutter(0.016, 0.02, kIaSw, 2.0, 0.01, kOnGrade, 3.0));
    ASSERT_TRUE(curb);
    EXPECT_DOUBLE_EQ(curb->DesignFlow, 3.0);
    EXPECT_WITHIN_1PCT(curb->InterceptedFlow, 2.72);
    EXPECT_WITHIN_1PCT(curb->Efficiency, 0.906);
    EXPECT_WITHIN_1PCT(curb->MaxSpread, 9.40);
    EXPECT_GT(curb->MaxDepth, 0.0);
    EXPECT_GT(curb->DownstreamSpread, 0.0);
    EXPECT_LT(curb->DownstreamSpread, curb->MaxSpread);
    EXPECT_EQ(curb->UpstreamSpread, 0.0);
    EXPECT_EQ(curb->UpstreamSpread2, 0.0);

    const auto uniform = manager.analyze(iaCurbOpening(10.0, 0.5), iaGutter(0.016, 0.02, 0.02, 2.0, 0.01, kOnGrade, 3.0));
    ASSERT_TRUE(uniform);
    EXPECT_WITHIN_1PCT(uniform->Efficiency, 0.520);

    const auto sag = manager.analyze(iaGrate(2.0, 2.0), iaGutter(0.016, 0.02, 0.0, 0.0, 0.01, kSag, 3.0));
    ASSERT_TRUE(sag);
    EXPECT_DOUBLE_EQ(sag->InterceptedFlow, 3.0);
    EXPECT_DOUBLE_EQ(sag->Efficiency, 1.0);
    EXPECT_EQ(sag->UpstreamBypass, 0.0);

    // The throat the engine gets: a 0.5 ft opening over a 1 in local and a
    // (0.08 − 0.02) · 2 ft gutter depression leaves 3.56 in (h 0.2967 ft); a
    // 3 ft opening in a sag then has 0.89 ft² of orifice, and Q 10 gives the
    // head on the throat's centre do = (10 / (0.67 · 0.89))² / (2 · 32.2) =
    // 4.367 ft, at the lip di = do + h/2 = 4.515 ft, at the curb (the lip is
    // the 1 in local depression lower) 4.515 − 0.083 = 4.432 ft. The weir
    // (d 0.757 ft above the normal cross slope) is past its limit h + a = 0.50 ft.
    const auto orifice =
        manager.analyze(iaCurbOpening(3.0, 0.5, 0.0254), iaGutter(0.016, 0.02, 0.08, 2.0, 0.01, kSag, 10.0));
    ASSERT_TRUE(orifice);
    EXPECT_WITHIN_1PCT(orifice->MaxDepth, 4.432);
}

// The throat is the opening height less the gutter's and the inlet's own
// depression: 0.5 ft, 1 in, (0.08 − 0.02) · 2 ft leave 3.56 in; a throat
// at or below 0 is no opening.
TEST_F(InletAnalysisTest, InletsAndFlowsItRefuses)
{
    InletAnalysisManager manager(model.get());
    InletInfo grateWithCurb = iaCurbOpening(3.0, 0.5);
    grateWithCurb.inletData.inletType = InletData::Grate;
    InletInfo unknownType = iaGrate(2.0, 2.0);
    unknownType.inletData.inletType = 7;
    InletInfo combinationWithoutThroat = iaGrate(2.0, 2.0);
    combinationWithoutThroat.inletData.inletType = InletData::Combination;
    combinationWithoutThroat.inletData.curbOpeningLength = 2.0;
    combinationWithoutThroat.inletData.curbOpeningHeight = 0.12; // the gutter's depression exactly
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        InletInfo info;
        double sw, widthFt, bypass;
        const wchar_t* failure; // null: analysed
    } cases[] = {
        {"grate of length 0 with curb dimensions", grateWithCurb, 0.08, 2.0, 0.0,
         L"Failed to call InletAnalysisManager::update..."},
        {"curb opening without grate", iaCurbOpening(3.0, 0.5), 0.08, 2.0, 0.0, nullptr},
        {"unknown type", unknownType, 0.08, 2.0, 0.0, L"Failed to call InletAnalysisManager::update..."},
        {"bypass 0 is taken", iaGrate(2.0, 2.0), 0.08, 2.0, 0.0, nullptr},
        {"negative bypass", iaGrate(2.0, 2.0), 0.08, 2.0, -0.001, L"Failed to call InletAnalysisManager::update..."},
        {"bypass not a number", iaGrate(2.0, 2.0), 0.08, 2.0, nan, L"Failed to call InletAnalysisManager::update..."},
        {"throat 3.56 in", iaCurbOpening(3.0, 0.5, 0.0254), 0.08, 2.0, 0.0, nullptr},
        {"throat 0.04 in", iaCurbOpening(3.0, 0.12 + 1.0 / 12.0 + 0.004, 0.0254), 0.08, 2.0, 0.0, nullptr},
        {"throat below 0", iaCurbOpening(3.0, 0.19, 0.0254), 0.08, 2.0, 0.0, L"Failed to call analyzeInlet"},
        {"combination throat 0", combinationWithoutThroat, 0.08, 2.0, 0.0, L"Failed to call analyzeInlet"},
        {"no gutter depression with Sw <= Sx", iaCurbOpening(3.0, 0.05), 0.015, 2.0, 0.0, nullptr},
        {"no gutter depression with a negative width", iaCurbOpening(3.0, 0.05), 0.08, -1.5, 0.0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        oriv::test::LogCapture log(kvon::Log::Error);
        InletConfig config = iaGutter(0.016, 0.02, c.sw, c.widthFt, 0.01, kOnGrade, 2.0);
        config.UpstreamBypassFlow = c.bypass;
        const auto result = manager.analyze(c.info, config);
        if (c.failure) {
            EXPECT_FALSE(result);
            EXPECT_EQ(log.count(kvon::Log::Error, c.failure), 1u);
        } else {
            ASSERT_TRUE(result);
            EXPECT_GT(result->InterceptedFlow, 0.0);
            EXPECT_EQ(log.count(), 0u);
        }
    }
}

// Hand-worked: 0.2 ha, C 0.9, TOC 600 s on the built-in curve give
// Q 2.59 ft³/s (the catchment analysis's case).
TEST_F(InletAnalysisTest, DesignFlowFromTheCallerOrTheCatchment)
{
    InletAnalysisManager manager(model.get());
    InletConfig tiny = iaFromCatchment(0.2, 0.9, 600.0, 0.5);
    tiny.Q = 0.00005; // counts as not given
    const auto fromCatchment = manager.analyze(iaGrate(2.0, 2.0), tiny);
    ASSERT_TRUE(fromCatchment);
    EXPECT_NEAR(fromCatchment->DesignFlow, 2.59 + 0.5, 0.005);
    EXPECT_DOUBLE_EQ(fromCatchment->UpstreamBypass, 0.5);

    InletConfig given = tiny;
    given.Q = 0.001; // taken as it is, the bypass not added
    const auto fromCaller = manager.analyze(iaGrate(2.0, 2.0), given);
    ASSERT_TRUE(fromCaller);
    EXPECT_DOUBLE_EQ(fromCaller->DesignFlow, 0.001);
    EXPECT_DOUBLE_EQ(fromCaller->UpstreamBypass, 0.5);

    // A catchment of no runoff or no area gives Q 0: the inlet takes what
    // bypassed the inlets upstream, as if that were given as its flow. On
    // grade the 0.5 ft³/s meet the grate as the caller's 0.5 would; in a sag
    // the inlet takes it all. With no bypass either there is nothing to take.
    InletConfig halfGiven = iaGutter(0.016, 0.02, 0.08, 2.0, 0.01, kOnGrade, 0.5);
    const auto givenHalf = manager.analyze(iaGrate(2.0, 2.0), halfGiven);
    ASSERT_TRUE(givenHalf);
    const struct {
        const char* name;
        InletConfig config;
        double design, intercepted, efficiency;
    } dry[] = {
        {"no runoff, bypass on grade", iaFromCatchment(0.2, 0.0, 600.0, 0.5), 0.5, givenHalf->InterceptedFlow,
         givenHalf->InterceptedFlow / 0.5},
        {"no area, bypass in a sag", iaFromCatchment(0.0, 0.9, 600.0, 0.5, kSag), 0.5, 0.5, 1.0},
        {"no runoff, no bypass on grade", iaFromCatchment(0.2, 0.0, 600.0, 0.0), 0.0, 0.0, 0.0},
        {"no runoff, no bypass in a sag", iaFromCatchment(0.2, 0.0, 600.0, 0.0, kSag), 0.0, 0.0, 0.0},
    };
    for (const auto& c : dry) {
        SCOPED_TRACE(c.name);
        oriv::test::LogCapture log(kvon::Log::Error);
        const auto result = manager.analyze(iaGrate(2.0, 2.0), c.config);
        ASSERT_TRUE(result) << manager.failure();
        EXPECT_DOUBLE_EQ(result->DesignFlow, c.design);
        EXPECT_DOUBLE_EQ(result->UpstreamBypass, c.config.UpstreamBypassFlow);
        EXPECT_NEAR(result->InterceptedFlow, c.intercepted, 1e-9);
        EXPECT_NEAR(result->Efficiency, c.efficiency, 1e-9);
        EXPECT_EQ(log.count(), 0u);
    }
    EXPECT_GT(givenHalf->InterceptedFlow, 0.0);
    EXPECT_LT(givenHalf->InterceptedFlow, 0.5);

    // A catchment whose values are no number fails the inlet: no design
    // flow of the analysis before is left standing.
    oriv::test::LogCapture log(kvon::Log::Error);
    EXPECT_FALSE(manager.analyze(iaGrate(2.0, 2.0), iaFromCatchment(std::nan(""), 0.9, 600.0, 0.5)));
    EXPECT_EQ(log.count(kvon::Log::Error, L"The inlet's catchment gives no design flow"), 1u);
    EXPECT_EQ(log.count(kvon::Log::Error, L"Failed to call analyzeInlet"), 1u);

    // Rainfall intensities are the catchment analysis's: i(10 y, 15 min) 4.81 in/h.
    EXPECT_NEAR(manager.rainfallIntensity(kvon::ModelSettings::DefaultRainfallID, 10.0, 15.0), 4.81, 0.005);
}

TEST_F(InletAnalysisTest, GutterValuesNotGivenAreTheRules)
{
    // The shipped rule: Sx 0.02, Sw 0.08, W 2 ft, n 0.016.
    InletAnalysisManager manager(model.get());
    const auto flowOf = [&](const InletConfig& config) {
        const auto result = manager.analyze(iaCurbOpening(6.0, 0.5), config);
        return result ? result->InterceptedFlow : -1.0;
    };
    const double full = flowOf(iaGutter(0.016, 0.02, 0.08, 2.0, 0.01, kOnGrade, 3.0));
    ASSERT_GT(full, 0.0);
    EXPECT_DOUBLE_EQ(flowOf(iaGutter(0.0, 0.0, 0.0, 0.0, 0.01, kOnGrade, 3.0)), full);
    EXPECT_DOUBLE_EQ(flowOf(iaGutter(-0.016, -0.02, -0.08, 2.0, 0.01, kOnGrade, 3.0)), full);
    EXPECT_NE(flowOf(iaGutter(0.02, 0.02, 0.08, 2.0, 0.01, kOnGrade, 3.0)), full);
}

// On-grade inlets A, B, C along one gutter, each taking the bypass of the one
// before: B's design flow is its own catchment's plus A's bypass, and C's
// bypass from upstream is B's design less B's intercepted flow.
TEST_F(InletAnalysisTest, ABypassChainAlongAGutter)
{
    InletAnalysisManager manager(model.get());
    CatchmentAnalysisManager catchments(model.get());
    const auto ownFlow = [&](double areaHa) {
        const InletConfig c = iaFromCatchment(areaHa, 0.9, 600.0, 0.0);
        return catchments.process(c.Catchment, c.CatchmentConfiguration)->getResult()->Q;
    };
    const InletInfo grate = iaGrate(2.0, 2.0);
    const auto a = manager.analyze(grate, iaFromCatchment(0.2, 0.9, 600.0, 0.0));
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->DesignFlow, ownFlow(0.2));
    const double aBypass = a->DesignFlow - a->InterceptedFlow;
    ASSERT_GT(aBypass, 0.0);

    const auto b = manager.analyze(grate, iaFromCatchment(0.15, 0.9, 600.0, aBypass));
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->DesignFlow, ownFlow(0.15) + aBypass);
    EXPECT_DOUBLE_EQ(b->UpstreamBypass, aBypass);

    const auto c = manager.analyze(grate, iaFromCatchment(0.25, 0.9, 600.0, b->DesignFlow - b->InterceptedFlow));
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->UpstreamBypass, b->DesignFlow - b->InterceptedFlow);
    EXPECT_DOUBLE_EQ(c->DesignFlow, ownFlow(0.25) + c->UpstreamBypass);
    EXPECT_GT(c->Efficiency, 0.0);
    EXPECT_LT(c->Efficiency, 1.0);

    // A lone inlet in a sag takes all of its catchment's flow.
    const auto sag = manager.analyze(grate, iaFromCatchment(0.2, 0.9, 600.0, 0.0, kSag));
    ASSERT_TRUE(sag);
    EXPECT_DOUBLE_EQ(sag->DesignFlow, ownFlow(0.2));
    EXPECT_DOUBLE_EQ(sag->InterceptedFlow, sag->DesignFlow);
    EXPECT_EQ(sag->UpstreamBypass, 0.0);
}

TEST_F(InletAnalysisTest, RecordsReadBackFromTheirFiles)
{
    QTemporaryDir dir;
    const std::wstring folder = dir.path().toStdWString();
    InletInfo info = iaGrate(2.0, 2.0);
    info.Family = L"Rinnenkästen";
    info.Size = L"GI-600";
    info.LocalDepression = 0.0254;
    ASSERT_TRUE(info.toJson(folder + L"/info.json"));
    InletInfo readInfo = iaCurbOpening(3.0, 0.5);
    ASSERT_TRUE(readInfo.fromJson(folder + L"/info.json"));
    EXPECT_EQ(readInfo.Family, info.Family);
    EXPECT_EQ(readInfo.Size, info.Size);
    EXPECT_DOUBLE_EQ(readInfo.LocalDepression, 0.0254);
    EXPECT_EQ(readInfo.inletData.inletType, InletData::CurbOpening); // not stored, not touched

    InletConfig config = iaFromCatchment(0.2, 0.9, 600.0, 0.7);
    config.Gutter = {0.016, 0.01, 0.02, 0.08, 2.0};
    config.InletLocation = kSag;
    config.Q = 1.25;
    config.catchment_record_hash = L"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
    ASSERT_TRUE(config.toJson(folder + L"/config.json"));
    QFile file(dir.filePath(QStringLiteral("config.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\r\n\t\"Location\": {\r\n\t\t\"InletLocation\": 1,\r\n\t\t\"Gutter\": {\r\n\t\t\t\"SW\""));
    EXPECT_TRUE(text.contains("\"LongtitudeSlope\": 0.01"));
    EXPECT_FALSE(text.contains("Area"));
    InletConfig readConfig;
    readConfig.UpstreamBypassFlow = 0.3;
    ASSERT_TRUE(readConfig.fromJson(folder + L"/config.json"));
    EXPECT_DOUBLE_EQ(readConfig.Q, 1.25);
    EXPECT_EQ(readConfig.InletLocation, kSag);
    EXPECT_EQ(readConfig.catchment_record_hash, config.catchment_record_hash);
    EXPECT_DOUBLE_EQ(readConfig.Gutter.Manning, 0.016);
    EXPECT_DOUBLE_EQ(readConfig.Gutter.LongtitudeSlope, 0.01);
    EXPECT_DOUBLE_EQ(readConfig.Gutter.SX, 0.02);
    EXPECT_DOUBLE_EQ(readConfig.Gutter.SW, 0.08);
    EXPECT_DOUBLE_EQ(readConfig.Gutter.Width, 2.0);
    EXPECT_DOUBLE_EQ(readConfig.UpstreamBypassFlow, 0.3); // not stored: kept
    EXPECT_EQ(readConfig.Catchment.Area, 0.0);
    EXPECT_EQ(readConfig.getHashID(), [&] {
        InletConfig c = config;
        c.UpstreamBypassFlow = 0.3;
        return c.getHashID();
    }());

    oriv::test::LogCapture log(kvon::Log::Debug);
    EXPECT_FALSE(readInfo.fromJson(folder + L"/missing.json"));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"invalid InletInfo json file: "), 1u);
    EXPECT_FALSE(readConfig.fromJson(folder + L"/missing.json"));
    EXPECT_EQ(log.count(kvon::Log::Warning, L"invalid InletConfig json file: "), 1u);

    InletAnalysisResult result;
    result.DesignFlow = 3.0;
    result.MaxDepth = 0.2;
    kvon::Dom dom;
    result.toDom(dom);
    ASSERT_EQ(dom.size(), 9u);
    EXPECT_EQ(dom.objects().begin()->first, "DesignFlow");
    InletAnalysisResult read;
    ASSERT_TRUE(read.fromDom(dom));
    EXPECT_DOUBLE_EQ(read.MaxDepth, 0.2);
    dom.remove("UpstreamSpread2");
    InletAnalysisResult untouched;
    untouched.DesignFlow = 9.0;
    EXPECT_FALSE(untouched.fromDom(dom));
    EXPECT_DOUBLE_EQ(untouched.DesignFlow, 9.0);
    EXPECT_EQ(log.count(kvon::Log::Debug, L"Storage Framework Schema validation failed... "), 1u);
}

TEST_F(InletAnalysisTest, IdsFollowWhatChangesTheResult)
{
    const InletInfo base = iaGrate(2.0, 2.0);
    const auto infoWith = [&](auto change) {
        InletInfo info = base;
        change(info);
        return info.getHashID();
    };
    EXPECT_EQ(infoWith([](InletInfo&) {}), base.getHashID());
    EXPECT_NE(infoWith([](InletInfo& i) { i.inletData.grateLength = 3.0; }), base.getHashID());
    EXPECT_NE(infoWith([](InletInfo& i) { i.inletData.grateType = 3; }), base.getHashID());
    EXPECT_NE(infoWith([](InletInfo& i) { i.inletData.inletType = InletData::Combination; }), base.getHashID());
    EXPECT_NE(infoWith([](InletInfo& i) { i.inletData.curbOpeningHeight = 0.5; }), base.getHashID());
    EXPECT_NE(infoWith([](InletInfo& i) { i.LocalDepression = 0.01; }), base.getHashID());
    EXPECT_EQ(infoWith([](InletInfo& i) { i.inletData.offsetValue = 1.0; }), base.getHashID());

    const InletConfig fromCatchment = iaFromCatchment(0.2, 0.9, 600.0, 0.0);
    const auto configWith = [](InletConfig config, auto change) {
        change(config);
        return config.getHashID();
    };
    const std::wstring id = fromCatchment.getHashID();
    EXPECT_NE(configWith(fromCatchment, [](InletConfig& c) { c.UpstreamBypassFlow = 0.4; }), id);
    EXPECT_NE(configWith(fromCatchment, [](InletConfig& c) { c.Catchment.Area = 0.3; }), id);
    EXPECT_NE(configWith(fromCatchment, [](InletConfig& c) { c.CatchmentConfiguration.ARI = 25.0; }), id);
    EXPECT_NE(configWith(fromCatchment, [](InletConfig& c) { c.Gutter.SW = 0.05; }), id);
    EXPECT_EQ(configWith(fromCatchment, [](InletConfig& c) { c.catchment_record_hash = L"x"; }), id);
    // With Q given the catchment does not count.
    InletConfig given = fromCatchment;
    given.Q = 2.0;
    EXPECT_EQ(configWith(given, [](InletConfig& c) { c.Catchment.Area = 0.3; }), given.getHashID());
    EXPECT_NE(configWith(given, [](InletConfig& c) { c.Q = 2.5; }), given.getHashID());
}

// As the inlet workflow runs an inlet of the model: the catchment first,
// then the inlet with its flow and the catchment record's id.
TEST_F(InletAnalysisTest, AnInletAssetIsAnalysedOnceAndAgainForAnotherSize)
{
    const kvon::ClassFeatureID inlet = addInlet(L"GrateInlet", L"GI-600", 0.0254);
    CountingInletManager manager(model.get());
    CatchmentAnalysisManager catchments(model.get());
    InletConfig config = iaFromCatchment(0.2, 0.9, 600.0, 0.0);
    const auto catchment = catchments.process(config.Catchment, config.CatchmentConfiguration);
    ASSERT_TRUE(catchment && catchment->getResult());
    config.Q = catchment->getResult()->Q;
    config.catchment_record_hash = catchment->getHashID();

    InletInfo info;
    ASSERT_TRUE(manager.getAssetInfo(inlet, info));
    EXPECT_EQ(info.Size, L"GI-600");
    EXPECT_EQ(info.Family, L"");
    EXPECT_DOUBLE_EQ(info.LocalDepression, 0.0254);
    EXPECT_EQ(info.inletData.inletType, InletData::Grate);

    const auto first = manager.analyze(inlet, config);
    ASSERT_TRUE(first && first->getResult());
    EXPECT_EQ(manager.runs, 1);
    const InletAnalysisResult small = *first->getResult();
    EXPECT_GT(small.InterceptedFlow, 0.0);
    EXPECT_GT(small.Efficiency, 0.0);
    EXPECT_LT(small.Efficiency, 1.0);
    const auto again = manager.analyze(inlet, config);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getHashID(), first->getHashID());
    EXPECT_EQ(manager.runs, 1);
    // Another manager over the model finds it in the store.
    CountingInletManager other(model.get());
    ASSERT_TRUE(other.analyze(inlet, config));
    EXPECT_EQ(other.runs, 0);
    EXPECT_EQ(other.getCatchmentRecordHashID(first->getHashID()), catchment->getHashID());
    EXPECT_EQ(other.getCatchmentRecordHashID(L"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"), L"");

    // The head restores the inlet record and its catchment's.
    const std::wstring guid = guidOf(inlet);
    ASSERT_TRUE(kvon::analysis::AnalysisStore::IsGuidShaped(guid));
    const auto recordFile = [](const std::wstring& root, const std::wstring& id) {
        return kvon::File::ConcatPaths(kvon::File::ConcatPaths(root, L"record"), id + L".json");
    };
    ASSERT_TRUE(kvon::File::Remove(recordFile(manager.getRoot(), first->getHashID())));
    ASSERT_TRUE(kvon::File::Remove(recordFile(catchments.getRoot(), catchment->getHashID())));
    CountingInletManager reopened(model.get());
    const auto head = reopened.getHeadRecord(inlet);
    ASSERT_TRUE(head && head->getResult());
    EXPECT_EQ(head->getHashID(), first->getHashID());
    EXPECT_TRUE(CatchmentAnalysisManager(model.get()).hasRecord(catchment->getHashID()));
    EXPECT_EQ(reopened.runs, 0);

    // The larger size: another part, another record, more taken in.
    const auto connector = kvon::ModelCore::CacheManager::Instance()
                               ->getFeatureAs<kvon::ModelCore::ModelWater::IDrainageConnectorModelManip>(ctx, inlet);
    ASSERT_TRUE(connector);
    connector->setPartSizeId(L"GI-900");
    ASSERT_TRUE(connector->commit());
    const auto larger = manager.analyze(inlet, config);
    ASSERT_TRUE(larger && larger->getResult());
    EXPECT_EQ(manager.runs, 2);
    EXPECT_NE(larger->getHashID(), first->getHashID());
    EXPECT_GT(larger->getResult()->InterceptedFlow, small.InterceptedFlow);
    EXPECT_GT(larger->getResult()->Efficiency, small.Efficiency);
    EXPECT_EQ(manager.getHeadRecord(inlet)->getHashID(), larger->getHashID());
}

TEST_F(InletAnalysisTest, WhatAnAssetAnalysisCannotRunOrKeep)
{
    const kvon::ClassFeatureID inlet = addInlet(L"GrateInlet", L"GI-600");
    CountingInletManager manager(model.get());

    // A run that fails is not kept: asked again, it runs again.
    const InletConfig noFlow = iaFromCatchment(std::nan(""), 0.9, 600.0, 0.0);
    for (int run = 1; run <= 2; ++run) {
        const auto record = manager.analyze(inlet, noFlow);
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->getResult());
        EXPECT_EQ(manager.runs, run);
    }
    // A configuration that names no catchment record keeps no readable head.
    ASSERT_TRUE(manager.analyze(inlet, iaGutter(0.016, 0.02, 0.08, 2.0, 0.01, kOnGrade, 2.0))->getResult());
    EXPECT_FALSE(manager.getHeadRecord(inlet));

    // Unknown inlets, a part the content has not, and no model.
    InletInfo info;
    EXPECT_FALSE(manager.getAssetInfo(kvon::ClassFeatureID(inlets, 9999), info));
    EXPECT_FALSE(manager.analyze(kvon::ClassFeatureID(inlets, 9999), noFlow));
    const kvon::ClassFeatureID unknownPart = addInlet(L"GrateInlet", L"GI-404");
    const auto unknown = manager.analyze(unknownPart, iaGutter(0.016, 0.02, 0.08, 2.0, 0.01, kOnGrade, 2.0));
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->getResult());

    CountingInletManager unbound(nullptr);
    EXPECT_FALSE(unbound.getAssetInfo(inlet, info));
    EXPECT_FALSE(unbound.analyze(inlet, noFlow));
    // Uncached, it still analyses with its rule and catchment manager.
    const auto uncached = unbound.analyze(iaGrate(2.0, 2.0), iaFromCatchment(0.2, 0.9, 600.0, 0.0));
    ASSERT_TRUE(uncached);
    EXPECT_NEAR(uncached->DesignFlow, 2.59, 0.005);
}

// The figure of the analysis README, run by hand with
// --gtest_also_run_disabled_tests: 200 inlets of one gutter, each with its
// catchment and the bypass of the one before, stored, then found again.
TEST_F(InletAnalysisTest, DISABLED_TwoHundredInletsAlongAGutter)
{
    std::vector<kvon::ClassFeatureID> ids;
    for (int i = 0; i < 200; ++i)
        ids.push_back(i % 2 ? addInlet(L"GrateInlet", L"GI-600") : addInlet(L"CombinationInlet", L"CI-900"));
    for (const char* pass : {"analysed and stored", "found in the store"}) {
        InletAnalysisManager manager(model.get());
        CatchmentAnalysisManager catchments(model.get());
        QElapsedTimer timer;
        timer.start();
        double bypass = 0.0;
        for (int i = 0; i < 200; ++i) {
            InletConfig config = iaFromCatchment(0.05 + 0.0001 * i, 0.9, 600.0, bypass);
            const auto catchment = catchments.process(config.Catchment, config.CatchmentConfiguration);
            ASSERT_TRUE(catchment && catchment->getResult());
            config.Q = bypass + catchment->getResult()->Q;
            config.catchment_record_hash = catchment->getHashID();
            const auto record = manager.analyze(ids[i], config);
            ASSERT_TRUE(record && record->getResult());
            bypass = record->getResult()->DesignFlow - record->getResult()->InterceptedFlow;
        }
        std::cout << "200 inlets " << pass << ": " << timer.elapsed() << " ms" << std::endl;
    }
}
