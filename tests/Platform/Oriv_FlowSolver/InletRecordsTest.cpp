// The inlet engine's records: their JSON forms and the collection's lookups.

#include <Oriv_FlowSolver/GutterHydraulicData.h>
#include <Oriv_FlowSolver/GutterModelData.h>
#include <Oriv_FlowSolver/InletAnalysisData.h>
#include <Oriv_FlowSolver/InletHydraulicData.h>
#include <Oriv_FlowSolver/InletModelData.h>
#include <Oriv_FlowSolver/SingleInletData.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace solvane;
using kvon::Dom;

std::shared_ptr<InletModelData> filledModel()
{
    auto m = std::make_shared<InletModelData>();
    m->GutterModel->LongitudinalSlope = 0.01;
    m->GutterModel->CrossSlopeX = 0.02;
    m->GutterModel->CrossSlopeW = 0.08;
    m->GutterModel->GutterWidth = 2.0;
    m->GutterModel->ManningCoefficient = 0.016;
    m->InletLocation = 2;
    m->InletType = 6;
    m->GrateType = 3;
    m->GrateWidth = 1.5;
    m->GrateLength = 2.5;
    m->GrateOpeningArea = 3.75;
    m->CurbOpeningLength = 4.0;
    m->CurbThroatHeight = 3.56;
    m->LocalDepression = 1.0;
    return m;
}

TEST(InletRecords, ModelRoundTripAndOrder)
{
    const auto written = filledModel();
    Dom dom;
    written->toDom(dom);
    // Written in the order of the record: the opening area before the curb.
    std::vector<std::string> keys;
    for (const auto& member : dom.objects())
        keys.push_back(member.first);
    const std::vector<std::string> expected {"GutterModelData", "InletLocation", "InletType", "GrateType",
                                             "GrateWidth", "GrateLength", "GrateOpeningArea",
                                             "CurbOpeningLength", "CurbThroatHeight", "LocalDepression"};
    EXPECT_EQ(keys, expected);

    InletModelData read;
    ASSERT_TRUE(read.fromDom(Dom::FromJson(dom.ToJson())));
    EXPECT_EQ(read.InletLocation, 2);
    EXPECT_EQ(read.InletType, 6);
    EXPECT_EQ(read.GrateType, 3);
    EXPECT_DOUBLE_EQ(read.GrateWidth, 1.5);
    EXPECT_DOUBLE_EQ(read.GrateLength, 2.5);
    EXPECT_DOUBLE_EQ(read.GrateOpeningArea, 3.75);
    EXPECT_DOUBLE_EQ(read.CurbOpeningLength, 4.0);
    EXPECT_DOUBLE_EQ(read.CurbThroatHeight, 3.56);
    EXPECT_DOUBLE_EQ(read.LocalDepression, 1.0);
    EXPECT_DOUBLE_EQ(read.GutterModel->LongitudinalSlope, 0.01);
    EXPECT_DOUBLE_EQ(read.GutterModel->CrossSlopeX, 0.02);
    EXPECT_DOUBLE_EQ(read.GutterModel->CrossSlopeW, 0.08);
    EXPECT_DOUBLE_EQ(read.GutterModel->GutterWidth, 2.0);
    EXPECT_DOUBLE_EQ(read.GutterModel->ManningCoefficient, 0.016);
}

TEST(InletRecords, MissingKeysStopTheReadWhereTheyAre)
{
    GutterHydraulicData source;
    source.setValues(1.0, 2.0, 3.0, 4.0, 5.0, 0.6);
    Dom dom;
    source.toDom(dom);
    dom.remove("Eo");
    GutterHydraulicData read;
    read.Eo = 9.0;
    EXPECT_FALSE(read.fromDom(dom));
    EXPECT_DOUBLE_EQ(read.DesignFlow, 1.0);
    EXPECT_DOUBLE_EQ(read.GutterArea, 5.0);
    EXPECT_DOUBLE_EQ(read.Eo, 9.0);

    // A nested record that fails fails the outer one.
    InletHydraulicData hydraulic;
    hydraulic.setValues(0.5, 1.8, 2.2, 4.8, 3.0, 0.46, 0.2, 8.1, true);
    Dom hDom;
    hydraulic.toDom(hDom);
    hDom["GutterHydraulicOut"].remove("DesignFlow");
    InletHydraulicData hRead;
    EXPECT_FALSE(hRead.fromDom(hDom));
    EXPECT_DOUBLE_EQ(hRead.InterceptedFlow, 0.0);

    hDom = Dom();
    hydraulic.toDom(hDom);
    ASSERT_TRUE(hRead.fromDom(hDom));
    EXPECT_TRUE(hRead.IsInletWeirControl);
    EXPECT_DOUBLE_EQ(hRead.InletSpread, 8.1);
}

TEST(InletRecords, SingleInletReadsAppendAndNeedAnArray)
{
    SingleInletData written;
    written.InletModel = filledModel();
    written.HydraulicData.push_back(std::make_shared<InletHydraulicData>());
    written.HydraulicData.back()->InterceptedFlow = 1.25;
    Dom dom;
    written.toDom(dom);
    ASSERT_TRUE(dom["GutterHydraulicData"].isArray());

    SingleInletData read;
    ASSERT_TRUE(read.fromDom(dom));
    ASSERT_TRUE(read.fromDom(dom));
    ASSERT_EQ(read.HydraulicData.size(), 2u);
    EXPECT_DOUBLE_EQ(read.HydraulicData[1]->InterceptedFlow, 1.25);

    Dom broken = dom;
    broken["GutterHydraulicData"] = Dom::Object();
    const auto before = read.InletModel;
    EXPECT_FALSE(read.fromDom(broken));
    EXPECT_NE(read.InletModel, before); // replaced before the array was checked
    EXPECT_EQ(read.HydraulicData.size(), 2u);
}

TEST(InletRecords, CollectionFindsEntriesByIdentity)
{
    InletAnalysisData data;
    data.CollectionNumber = 7;
    const auto a = filledModel();
    const auto equalToA = filledModel();
    const auto never = filledModel();
    const auto h1 = std::make_shared<InletHydraulicData>();
    const auto h2 = std::make_shared<InletHydraulicData>();

    data.addInletModel(a);
    data.addInletModel(a);
    ASSERT_EQ(data.Inlets.size(), 1u);
    EXPECT_EQ(data.Inlets[0]->CollectionNumber, 7);

    data.addInletHydraulicData(a, h1);
    data.addInletHydraulicData(equalToA, h2); // equal values, another object
    ASSERT_EQ(data.Inlets.size(), 2u);
    const auto ofA = data.inletHydraulicData(a);
    ASSERT_EQ(ofA.size(), 1u);
    EXPECT_EQ(ofA[0], h1); // the shared record itself
    EXPECT_EQ(data.inletHydraulicData(equalToA).size(), 1u);
    EXPECT_TRUE(data.inletHydraulicData(never).empty());
}

} // namespace
