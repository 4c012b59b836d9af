#include "RecordTestSupport.h"

#include <BridgeStructure/analysis/Output/AnalysisResults.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

// Each file keeps its names to itself: the suite is built in unity batches.
namespace resultstest {

using namespace kvon::BridgeAnalysis;
using namespace kvon::BridgeAnalysis::Output;
using bridgetest::keys;
using bridgetest::written;
using kvon::Dom;

namespace {

// One bridge, one span, one girder with a result of one ratio.
const char* const oneRatioDocument = R"({
  "version": "%s",
  "bridges": [{
    "bridgeRef": "b-1",
    "spans": [{
      "spanRef": 2,
      "longitudinalBeams": [{
        "girderLineRef": 3, "girderRef": "Girder__1", "modelFile": "m.gl", "reportFile": "r.pdf", "logFile": "l.txt",
        "messages": {"warnings": ["slender"]},
        "result": {"status": "OK", "performance": [{
          "groupCombination": 2, "ratio": 0.8, "criticalPos": 17.5,
          "analysisType": "LIVE_BENDING", "loadOriginType": "MAX_NEG", "limitState": "%s"}]}
      }]
    }]
  }]
})";

std::string document(const char* version, const char* limitState = "ULS")
{
    char text[2048];
    std::snprintf(text, sizeof text, oneRatioDocument, version, limitState);
    return text;
}

} // namespace

TEST(AnalysisOutputResults, ReadsOnlyItsOwnVersion)
{
    struct Case {
        const char* version;
        bool read;
    };
    for (const Case& c : {Case{"1.0.0", true}, Case{"1.0", true}, Case{"1.0.1", false}, Case{"2.0.0", false},
                          Case{"1", false}, Case{"", false}}) {
        AnalysisResults results;
        EXPECT_EQ(results.fromDom(Dom::FromJson(document(c.version))), c.read) << c.version;
        EXPECT_EQ(results.bridges().size(), c.read ? 1u : 0u) << c.version;
    }
    AnalysisResults noVersion;
    EXPECT_FALSE(noVersion.fromDom(Dom::FromJson(R"({"bridges": [{"bridgeRef": "b"}]})")));
    EXPECT_TRUE(noVersion.bridges().empty());
}

TEST(AnalysisOutputResults, ReadsTheWholeTreeFromAFileAndWritesItBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("BVOutput.json").toStdString();
    std::ofstream(path, std::ios::binary) << document("1.0.0");

    AnalysisResults results;
    std::ifstream in(path, std::ios::binary);
    results.fromJson(in);
    ASSERT_EQ(results.bridges().size(), 1u);
    Bridge& bridge = *results.bridges()[0];
    EXPECT_EQ(bridge.bridgeReferenceID(), L"b-1");
    ASSERT_EQ(bridge.spans().size(), 1u);
    EXPECT_EQ(bridge.spans()[0]->referenceId(), 2u);
    LongitudinalBeam& beam = *bridge.spans()[0]->longitudinalBeams().at(0);
    EXPECT_EQ(beam.girderLineReferenceID(), 3u);
    EXPECT_EQ(beam.designReportFileName(), L"r.pdf");
    ASSERT_TRUE(beam.errorStates());
    EXPECT_EQ(beam.errorStates()->warnings(), (std::vector<std::wstring>{L"slender"}));
    ASSERT_TRUE(beam.analysisResults());
    EXPECT_EQ(beam.analysisResults()->status(), AnalysisResultType::OK);
    const auto& ratio = *beam.analysisResults()->performanceRatios().at(0);
    EXPECT_EQ(ratio.groupCombination(), 2u);
    EXPECT_DOUBLE_EQ(ratio.ratio(), 0.8);
    EXPECT_DOUBLE_EQ(ratio.criticalPosition(), 17.5);
    EXPECT_EQ(ratio.analysisType(), PerformanceRatioAnalysisType::LIVE_BENDING);
    EXPECT_EQ(ratio.loadOriginType(), PerformanceRatioLoadOriginType::MAX_NEG);
    EXPECT_EQ(ratio.limitStateType(), PerformanceRatioLimitStateType::ULS);

    const Dom out = Dom::FromJson(results.toJson("\t", "\r\n"));
    EXPECT_EQ(keys(out["bridges"][0]), (std::vector<std::string>{"bridgeRef", "spans"}));
    EXPECT_EQ(keys(out["bridges"][0]["spans"][0]["longitudinalBeams"][0]),
              (std::vector<std::string>{"girderLineRef", "girderRef", "modelFile", "reportFile", "logFile", "messages",
                                        "result"}));
    EXPECT_EQ(keys(out["bridges"][0]["spans"][0]["longitudinalBeams"][0]["result"]["performance"][0]),
              (std::vector<std::string>{"groupCombination", "ratio", "analysisType", "loadOriginType", "limitState",
                                        "criticalPos"}));
    EXPECT_EQ(out, Dom::FromJson(document("1.0.0")));
}

TEST(AnalysisOutputResults, LimitStatesReadTheirLongFormsAndWriteTheShortOnes)
{
    struct Case {
        const char* in;
        PerformanceRatioLimitStateType read;
        const char* out; // null: no key
    };
    const Case cases[] = {
        {"SLS_CHARACTERISTIC", PerformanceRatioLimitStateType::SLS, "SLS"},
        {"ULS_PERSISTENT_TRANSIENT", PerformanceRatioLimitStateType::ULS, "ULS"},
        {"FATIGUE", PerformanceRatioLimitStateType::FATIGUE, "FATIGUE"},
        {"sls_characteristic", PerformanceRatioLimitStateType::NotSet, nullptr},
        {"SLS ", PerformanceRatioLimitStateType::NotSet, nullptr},
    };
    for (const Case& c : cases) {
        LongitudinalBeamPerformanceRatio ratio;
        ratio.fromDom(Dom::FromJson(std::string(R"({"limitState": ")") + c.in + "\"}"));
        EXPECT_EQ(ratio.limitStateType(), c.read) << c.in;
        const Dom out = written(ratio);
        if (c.out)
            EXPECT_EQ(out["limitState"].asString(), c.out) << c.in;
        else
            EXPECT_FALSE(out.has("limitState")) << c.in;
    }
}

TEST(AnalysisOutputResults, UnsetValuesAreNotWritten)
{
    LongitudinalBeamPerformanceRatio ratio;
    ratio.fromDom(Dom::FromJson(R"({"ratio": -0.5, "criticalPos": 0, "groupCombination": 0})"));
    EXPECT_EQ(ratio.ratio(), -0.5);
    EXPECT_EQ(written(ratio).size(), 0u);

    LongitudinalBeamResults result;
    result.fromDom(Dom::FromJson(R"({"status": "FAILED"})"));
    EXPECT_EQ(result.status(), AnalysisResultType::NotSet);
    EXPECT_FALSE(written(result).has("status"));

    Span span;
    EXPECT_EQ(written(span).size(), 0u);
    LongitudinalBeam beam;
    EXPECT_EQ(written(beam).size(), 0u);

    // An empty result set writes its version only.
    EXPECT_EQ(AnalysisResults().toJson("", ""), R"({"version":"1.0.0"})");
}

TEST(AnalysisOutputResults, OddShapesReadAsEmptyRecords)
{
    AnalysisResults notAnArray;
    EXPECT_TRUE(notAnArray.fromDom(Dom::FromJson(R"({"version": "1.0.0", "bridges": {"bridgeRef": "b"}})")));
    EXPECT_TRUE(notAnArray.bridges().empty());

    AnalysisResults numberElement;
    numberElement.fromDom(Dom::FromJson(R"({"version": "1.0.0", "bridges": [7]})"));
    ASSERT_EQ(numberElement.bridges().size(), 1u);
    EXPECT_TRUE(numberElement.bridges()[0]->bridgeReferenceID().empty());

    // Messages that are no object still give a message record, written empty.
    LongitudinalBeam beam;
    beam.fromDom(Dom::FromJson(R"({"messages": "none", "girderRef": "G\u0000hidden"})"));
    ASSERT_TRUE(beam.errorStates());
    EXPECT_EQ(beam.girderReferenceID(), L"G");
    EXPECT_EQ(written(beam)["messages"].ToJson(), "{}");
    EXPECT_FALSE(beam.analysisResults());

    // A bridge's message record is made on request, and then written.
    Bridge bridge;
    EXPECT_FALSE(written(bridge).has("messages"));
    bridge.errorStates()->errors().push_back(L"no girders");
    EXPECT_EQ(written(bridge)["messages"].ToJson(), R"({"errors":["no girders"]})");
    // Read again without messages, it keeps the record, emptied.
    bridge.fromDom(Dom::FromJson("{}"));
    ASSERT_TRUE(bridge.errorStates());
    EXPECT_TRUE(bridge.errorStates()->errors().empty());
}

TEST(AnalysisOutputResults, CopiesShareTheirBridges)
{
    AnalysisResults original;
    original.fromDom(Dom::FromJson(document("1.0.0")));
    AnalysisResults copy = original;
    copy.bridges()[0]->setBridgeReferenceID(L"changed");
    EXPECT_EQ(original.bridges()[0]->bridgeReferenceID(), L"changed");
}

} // namespace resultstest
