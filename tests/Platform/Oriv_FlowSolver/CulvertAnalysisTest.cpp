// The culvert engine against hand-worked HDS-5 cases (ft, ft³/s), each
// number to three significant figures, on the shipped entrance table.

#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_FlowSolver/CulvertHydrologyData.h>
#include <Oriv_FlowSolver/CulvertModelData.h>

#include <Oriv_Json/Dom.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace solvane;

// The tolerance is half a percent of the expected value, so 4.86 passes within about 0.024 either
// way. It scales with the number, which lets the metric cases reuse the macro, but an expected
// value of 0 would leave no tolerance at all.
#define EXPECT_3SF(actual, expected) EXPECT_NEAR((actual), (expected), 0.005 * std::fabs(expected))

class CulvertAnalysisTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite. The loaded table is then
    // shared by every test here, so a test that changed it would affect those that run after it.
    // The L"" prefix turns the adjacent path literal into a wide one.
    static void SetUpTestSuite() { ASSERT_TRUE(CulvertAnalysisUtils::LoadEntranceTypes(L"" ORIV_SHIPPED_RESOURCES)); }
};

// Each call builds a new record, so a test can alter its copy freely. A barrel count of 0 is
// accepted here because the refusal test needs such a record.
std::shared_ptr<CulvertModelData> pipe36(int barrels = 1)
{
    auto m = std::make_shared<CulvertModelData>();
    m->Shape = CulvertShapeCircular;
    m->Material = CulvertMaterialConcretePipe;
    m->EntranceType = CulvertEntranceConcreteSquareEdgeHeadwall;
    m->BarrelCount = barrels;
    m->Rise = 3.0;
    m->Length = 100.0;
    m->InletInvert = 101.0; // S 0.01
    m->OutletInvert = 100.0;
    m->ManningN = 0.012;
    return m;
}

std::shared_ptr<CulvertModelData> box6x4()
{
    auto m = std::make_shared<CulvertModelData>();
    m->Shape = CulvertShapeBox;
    m->Material = CulvertMaterialConcreteBox;
    m->EntranceType = CulvertEntranceBoxFlares30To75;
    m->Rise = 4.0;
    m->Span = 6.0;
    m->Length = 100.0;
    m->InletInvert = 100.5; // S 0.005
    m->OutletInvert = 100.0;
    m->ManningN = 0.012;
    return m;
}

// The depth is measured from an outlet invert of 100.0, which both model builders use; a depth of
// 2 becomes elevation 102. A model with another outlet invert would need its own elevation.
std::shared_ptr<CulvertHydrologyData> flow(double q, double tailwaterDepth)
{
    auto h = std::make_shared<CulvertHydrologyData>();
    h->DesignFlow = q;
    h->TailwaterType = CulvertTailwaterConstantElevation;
    h->TailwaterElevation = 100.0 + tailwaterDepth;
    return h;
}

// Expected results for one run. A zero in hwo skips the outlet headwater, the control type and the
// governing headwater together; a zero in outletVelocity skips just that check.
struct Case {
    const char* name;
    std::shared_ptr<CulvertModelData> model;
    double q, tw;
    int inletFlow;
    double hwi, hwo; // 0: not checked
    int control;
    double outletVelocity;
};

TEST_F(CulvertAnalysisTest, HeadwaterControlAndOutletVelocityOfWorkedCases)
{
    // Outlet headwater is outlet depth plus head loss minus the fall of the barrel. For the pipe
    // at 60 cfs, TW 2 gives 2.75 + 2.36 - 1.0 = 4.11, below the inlet's 4.86, so the inlet
    // controls. TW 4 gives 4 + 2.36 - 1.0 = 5.36 and control moves to the outlet. Two pipes at 60
    // cfs carry 30 each, hence the same figures as one pipe at 30.
    const Case cases[] = {
        {"pipe 60 cfs, TW 2", pipe36(), 60, 2, CulvertInletFlowSubmerged, 4.86, 4.11, CulvertControlInlet, 11.4},
        {"pipe 60 cfs, TW 4", pipe36(), 60, 4, CulvertInletFlowSubmerged, 4.86, 5.36, CulvertControlOutlet, 8.49},
        {"pipe 30 cfs", pipe36(), 30, 2, CulvertInletFlowUnsubmerged, 2.67, 1.98, CulvertControlInlet, 0},
        {"two pipes 60 cfs", pipe36(2), 60, 2, CulvertInletFlowUnsubmerged, 2.67, 1.98, CulvertControlInlet, 0},
        {"box 150 cfs", box6x4(), 150, 0, CulvertInletFlowUnsubmerged, 4.35, 0, 0, 0},
        {"box 180 cfs", box6x4(), 180, 0, CulvertInletFlowTransition, 5.08, 0, 0, 0},
        {"box 250 cfs, TW 3", box6x4(), 250, 3, CulvertInletFlowSubmerged, 7.00, 6.30, CulvertControlInlet, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = flow(c.q, c.tw);
        // A failed analysis ends the whole test here, since the fields read below would hold no
        // results.
        ASSERT_TRUE(CulvertAnalysisUtils::Analyze(c.model, h));
        EXPECT_EQ(h->InletFlowType, c.inletFlow);
        EXPECT_3SF(h->InletHeadwater, c.hwi);
        if (c.hwo > 0) {
            EXPECT_3SF(h->OutletHeadwater, c.hwo);
            EXPECT_EQ(h->ControlType, c.control);
            // The governing headwater must be the controlling value itself, not a rounded or
            // recomputed one, so the comparison is much tighter than for the hand-worked numbers.
            EXPECT_DOUBLE_EQ(h->Headwater, c.control == CulvertControlInlet ? h->InletHeadwater : h->OutletHeadwater);
            EXPECT_DOUBLE_EQ(h->HeadwaterElevation, c.model->InletInvert + h->Headwater);
        }
        if (c.outletVelocity > 0) {
            EXPECT_3SF(h->OutletVelocity, c.outletVelocity);
        }
    }
}

TEST_F(CulvertAnalysisTest, IntermediateValuesOfTheOutletControl)
{
    auto h = flow(60, 2);
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(pipe36(), h));
    EXPECT_3SF(h->CriticalDepth, 2.50);
    EXPECT_3SF(h->FullVelocity, 8.49);
    EXPECT_3SF(h->HeadLoss, 2.36);
    // Mean of critical depth and rise, (2.50 + 3.0) / 2 = 2.75, which counts because it exceeds
    // the tailwater of 2.
    EXPECT_3SF(h->OutletHydraulicDepth, 2.75);
    EXPECT_3SF(h->NormalDepth, 2.09);
    EXPECT_3SF(h->NormalDepthVelocity, 11.4);

    auto low = flow(30, 2);
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(pipe36(), low));
    EXPECT_3SF(low->CriticalDepth, 1.77);

    auto box = flow(250, 3);
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(box6x4(), box));
    EXPECT_3SF(box->FullVelocity, 10.4);
    EXPECT_3SF(box->HeadLoss, 2.91);
    EXPECT_3SF(box->CriticalDepth, 3.78);
    // Again the mean, (3.78 + 4.0) / 2 = 3.89, above the tailwater of 3. With the head loss of
    // 2.91 and a fall of 0.5 it yields the 6.30 in the case table.
    EXPECT_3SF(box->OutletHydraulicDepth, 3.89);
    EXPECT_3SF(box->NormalDepth, 3.47);
    auto box150 = flow(150, 0);
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(box6x4(), box150));
    EXPECT_3SF(box150->CriticalDepth, 2.69);
}

TEST_F(CulvertAnalysisTest, TailwaterTypesSetTheOutletDepth)
{
    struct { int type; double expectedTailwater; } cases[] = {
        {CulvertTailwaterMeanCriticalAndRise, (2.50 + 3.0) / 2.0},
        {CulvertTailwaterCriticalDepth, 2.50},
        {CulvertTailwaterCrown, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The constant elevation set here equals a depth of 0, so a nonzero tailwater can come
        // only from the type assigned next.
        auto h = flow(60, 0);
        h->TailwaterType = c.type;
        ASSERT_TRUE(CulvertAnalysisUtils::Analyze(pipe36(), h));
        EXPECT_3SF(h->Tailwater, c.expectedTailwater);
    }
    auto stream = flow(60, 0);
    stream->TailwaterType = CulvertTailwaterNormalDepth;
    // This type takes its depth from the record. A depth of 4 must give the same outlet headwater
    // as a constant tailwater 4 above the invert.
    stream->TailwaterDepth = 4.0;
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(pipe36(), stream));
    EXPECT_3SF(stream->OutletHeadwater, 5.36);
}

TEST_F(CulvertAnalysisTest, MetricRecordsGiveTheSameCulvertInMetres)
{
    constexpr double m = 0.3048;
    auto model = pipe36();
    // Unit 1 makes the engine read and return metres and m³/s. Lengths and elevations are scaled
    // below, while Manning's n stays as it is because it has the same value in both systems.
    model->DataUnit = 1;
    model->Rise *= m;
    model->Length *= m;
    model->InletInvert *= m;
    model->OutletInvert *= m;
    auto h = std::make_shared<CulvertHydrologyData>();
    h->DesignFlow = 60 / 35.3146667;
    h->TailwaterType = CulvertTailwaterConstantElevation;
    h->TailwaterElevation = 102.0 * m;
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(model, h));
    EXPECT_3SF(h->InletHeadwater, 4.86 * m);
    EXPECT_3SF(h->OutletHeadwater, 4.11 * m);
    EXPECT_3SF(h->OutletVelocity, 11.4 * m);
    // With a single barrel the barrel flow equals the design flow, and it must come back in m³/s.
    EXPECT_3SF(h->BarrelFlow, 60 / 35.3146667);
}

TEST_F(CulvertAnalysisTest, RefusesWhatItCannotAnalyse)
{
    std::wstring error;
    auto noRow = pipe36();
    noRow->EntranceType = 7;
    EXPECT_FALSE(CulvertAnalysisUtils::Analyze(noRow, flow(60, 2), &error));
    EXPECT_EQ(error, L"Entrance type 7 has no coefficients");

    auto boxEntranceOnPipe = pipe36();
    // The box tests use this entrance successfully, so the refusal comes from pairing it with a
    // circular barrel.
    boxEntranceOnPipe->EntranceType = CulvertEntranceBoxFlares30To75;
    EXPECT_FALSE(CulvertAnalysisUtils::Analyze(boxEntranceOnPipe, flow(60, 2)));
    auto noBarrels = pipe36(0);
    EXPECT_FALSE(CulvertAnalysisUtils::Analyze(noBarrels, flow(60, 2)));
    auto badTailwater = flow(60, 2);
    badTailwater->TailwaterType = 9;
    EXPECT_FALSE(CulvertAnalysisUtils::Analyze(pipe36(), badTailwater));
    EXPECT_FALSE(CulvertAnalysisUtils::Analyze(pipe36(), nullptr));
}

TEST_F(CulvertAnalysisTest, EntranceAndMaterialListsComeFromTheTable)
{
    const auto concrete = CulvertAnalysisUtils::GetEntranceTypes(CulvertMaterialConcretePipe, true);
    // Passing true lets plastic borrow the concrete pipe entrances; with false its own list is
    // empty.
    EXPECT_EQ(CulvertAnalysisUtils::GetEntranceTypes(CulvertMaterialPlastic, true), concrete);
    EXPECT_TRUE(CulvertAnalysisUtils::GetEntranceTypes(CulvertMaterialPlastic, false).empty());
    EXPECT_NE(std::find(concrete.begin(), concrete.end(), 1), concrete.end());
    EXPECT_EQ(std::find(concrete.begin(), concrete.end(), 4), concrete.end());
    // Vectors compare element by element, so the order of the materials is checked as well.
    EXPECT_EQ(CulvertAnalysisUtils::GetMaterialTypes(CulvertShapeCircular),
              (std::vector<int>{CulvertMaterialConcretePipe, CulvertMaterialMetalPipe, CulvertMaterialPlastic}));
    EXPECT_EQ(CulvertAnalysisUtils::GetMaterialTypes(CulvertShapeBox),
              (std::vector<int>{CulvertMaterialMetalBox, CulvertMaterialConcreteBox}));
    EXPECT_EQ(CulvertAnalysisUtils::GetMaterialTypes(CulvertShapePipeArch),
              (std::vector<int>{CulvertMaterialMetalPipe}));
    const auto form2 = CulvertAnalysisUtils::GetEntranceCoefficients(18);
    ASSERT_TRUE(form2);
    EXPECT_EQ(form2->form, 2);
    EXPECT_DOUBLE_EQ(form2->K, 0.486);
}

TEST_F(CulvertAnalysisTest, AMalformedTableKeepsTheOneLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Standards/Drainage")));
    QFile file(dir.filePath(QStringLiteral("Standards/Drainage/CulvertEntranceTypes.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text is valid JSON and is refused for its content. It reuses code 1 with form 3, so a
    // table wrongly replaced would show up in the last check, which expects form 1.
    file.write(R"({"entranceTypes": [{"code": 1, "form": 3, "K": 1, "M": 1, "c": 1, "Y": 1, "ke": 1}]})");
    // Closing flushes the buffered text to disk before the loader opens the file.
    file.close();
    EXPECT_FALSE(CulvertAnalysisUtils::LoadEntranceTypes(dir.path().toStdWString()));
    EXPECT_FALSE(CulvertAnalysisUtils::LoadEntranceTypes(L"/nonexistent"));
    ASSERT_TRUE(CulvertAnalysisUtils::GetEntranceCoefficients(1));
    EXPECT_EQ(CulvertAnalysisUtils::GetEntranceCoefficients(1)->form, 1);
}

TEST_F(CulvertAnalysisTest, RecordsKeepTheirValuesThroughJson)
{
    auto h = flow(60, 2);
    ASSERT_TRUE(CulvertAnalysisUtils::Analyze(pipe36(), h));
    kvon::Dom dom;
    h->toDom(dom);
    CulvertHydrologyData back;
    // Going through JSON text, not just the Dom, also checks that doubles survive being written
    // and parsed.
    ASSERT_TRUE(back.fromDom(kvon::Dom::FromJson(dom.ToJson())));
    EXPECT_DOUBLE_EQ(back.Headwater, h->Headwater);
    EXPECT_EQ(back.ControlType, h->ControlType);
    kvon::Dom modelDom;
    box6x4()->toDom(modelDom);
    CulvertModelData model;
    ASSERT_TRUE(model.fromDom(modelDom));
    EXPECT_DOUBLE_EQ(model.slope(), 0.005);
    // An object without the model's fields must be refused, not accepted as a record of defaults.
    EXPECT_FALSE(model.fromDom(kvon::Dom::Object()));
}

} // namespace
