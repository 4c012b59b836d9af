// The real program over run folders: a small continuous steel bridge written
// with the input records, and inputs it must refuse without leaving results.

#include <GirderLineAnalysis/GirderLineProgram.h>

#include <BridgeStructure/analysis/Input/Bridge.h>
#include <BridgeStructure/analysis/Input/Configuration.h>
#include <BridgeStructure/analysis/Input/Girder.h>
#include <BridgeStructure/analysis/Input/GirderGroup.h>
#include <BridgeStructure/analysis/Input/GirderLine.h>
#include <BridgeStructure/analysis/Input/GirderLineSpan.h>
#include <BridgeStructure/analysis/Input/Roadway.h>
#include <BridgeStructure/analysis/Input/Section.h>
#include <BridgeStructure/analysis/Input/SectionGirder.h>
#include <BridgeStructure/analysis/Input/SectionLocation.h>
#include <BridgeStructure/analysis/Input/Span.h>
#include <BridgeStructure/analysis/Input/SuperStructure.h>
#include <BridgeStructure/analysis/Input/Task.h>
#include <BridgeStructure/analysis/Input/TaskParameters.h>
#include <BridgeStructure/analysis/Output/AnalysisResults.h>
#include <BridgeStructure/analysis/Output/Bridge.h>
#include <BridgeStructure/analysis/Output/LongitudinalBeam.h>
#include <BridgeStructure/analysis/Output/LongitudinalBeamPerformanceRatio.h>
#include <BridgeStructure/analysis/Output/LongitudinalBeamResults.h>
#include <BridgeStructure/analysis/Output/Span.h>

#include "common/TestSupport.h"

#include <QDir>
#include <set>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace girderline_run_test {

using namespace kvon;
using namespace kvon::BridgeAnalysis;

// Two continuous 30 m spans of four steel plate girders 3 m apart under a
// 12 m roadway; girder refs "g<line>-<span>".
Input::Configuration steelBridge()
{
    Input::Configuration c;
    auto bridge = std::make_shared<Input::Bridge>();
    bridge->setReferenceID(L"bridge-1");
    auto& s = *bridge->superStructure();
    s.setDeckThickness(0.25);
    s.setGirderContinuity(GirderContinuityType::FULLY_CONTINUOUS);
    s.roadway()->setWidth(12.0);
    s.roadway()->setWearingSurfaceThickness(0.075);
    auto section = std::make_shared<Input::Section>();
    section->setReferenceID(L"S1");
    auto* d = section->girder()->dimensions();
    d->setWebDepth(1.5);
    d->setWebThick(0.012);
    d->setTopFlangeWidth(0.4);
    d->setTopFlangeThick(0.02);
    d->setBtmFlangeWidth(0.5);
    d->setBtmFlangeThick(0.03);
    s.sections().push_back(section);
    auto girder = std::make_shared<Input::Girder>();
    girder->setReferenceID(L"G1");
    girder->setGirderType(ModelCore::BridgeModel::SC_BEAM);
    girder->setLength(30.0);
    auto location = std::make_shared<Input::SectionLocation>();
    location->setSectionReferenceID(L"S1");
    location->setStartProportion(0.0);
    location->setEndProportion(1.0);
    girder->sectionLocations().push_back(location);
    s.girders().push_back(girder);
    auto group = std::make_shared<Input::GirderGroup>();
    group->setReferenceID(L"GG1");
    group->setGirderReferenceID(L"G1");
    group->setNumberOfGirders(4);
    s.girderGroups().push_back(group);
    for (int k = 0; k < 2; ++k) {
        auto span = std::make_shared<Input::Span>();
        span->setEffectiveLength(30.0);
        span->girderSpacings().push_back(3.0);
        span->girderGroupReferenceIDs().push_back(L"GG1");
        s.spans().push_back(span);
    }
    c.bridges().push_back(bridge);
    auto create = std::make_shared<Input::Task>();
    create->setTaskType(TaskType::CREATE_BRIDGE);
    create->taskParameters()->setBridgeType(BridgeType::GIRDER_LINE);
    for (uint32_t line = 1; line <= 4; ++line) {
        auto gl = std::make_shared<Input::GirderLine>();
        gl->setReferenceID(line);
        for (int span = 1; span <= 2; ++span) {
            auto gs = std::make_shared<Input::GirderLineSpan>();
            gs->setGirderInstanceID(L"g" + std::to_wstring(line) + L"-" + std::to_wstring(span));
            gl->girderLineSpans().push_back(gs);
        }
        create->taskParameters()->girderLines().push_back(gl);
    }
    c.tasks().push_back(create);
    auto design = std::make_shared<Input::Task>();
    design->setTaskType(TaskType::DESIGN_GIRDER);
    design->taskParameters()->setBridgeType(BridgeType::GIRDER_LINE);
    c.tasks().push_back(design);
    return c;
}

void writeInput(const QString& run, const std::string& text)
{
    ASSERT_TRUE(QDir(run).mkpath("Json"));
    QFile file(run + "/Json/BridgeAnalysisInput.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
}

struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

ProgramRun runProgram(const QString& folder)
{
    QProcess process;
    process.start(ORIV_GIRDERLINE_PROGRAM, {folder});
    ProgramRun r;
    if (!process.waitForFinished(oriv::test::hangTimeoutMs))
        return r;
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

TEST(GirderLineProgram, AnalysesEveryGirderLineOfAContinuousSteelBridge)
{
    QTemporaryDir run;
    writeInput(run.path(), steelBridge().toJson("\t", "\r\n"));
    const ProgramRun r = runProgram(run.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("progress 0 4\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("progress 4 4\n"));
    EXPECT_TRUE(r.out.contains("reports 8 8\n"));

    QFile file(run.filePath("Json/BVOutput.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Output::AnalysisResults results;
    results.fromJson(file.readAll().toStdString());
    ASSERT_EQ(results.bridges().size(), 1u) << "version 1.0.0, readable";
    auto& bridge = *results.bridges()[0];
    EXPECT_EQ(bridge.bridgeReferenceID(), L"bridge-1");
    ASSERT_EQ(bridge.spans().size(), 2u);
    ASSERT_EQ(bridge.spans()[1]->longitudinalBeams().size(), 4u);
    auto& beam = *bridge.spans()[1]->longitudinalBeams()[2];
    EXPECT_EQ(beam.girderLineReferenceID(), 3u);
    EXPECT_EQ(beam.girderReferenceID(), L"g3-2");
    EXPECT_EQ(beam.designReportFileName(), L"g3-2.pdf");
    ASSERT_TRUE(beam.analysisResults());
    EXPECT_EQ(beam.analysisResults()->status(), AnalysisResultType::OK);
    // Steel over a pier: sagging and hogging, ultimate and service, shear and
    // construction, each a plausible ratio.
    std::set<std::pair<int, int>> kinds;
    for (const auto& p : beam.analysisResults()->performanceRatios()) {
        kinds.insert({int(p->analysisType()), int(p->loadOriginType()) * 10 + int(p->limitStateType())});
        EXPECT_GT(p->ratio(), 0.05);
        EXPECT_LT(p->ratio(), 5.0);
    }
    EXPECT_TRUE(kinds.count({int(PerformanceRatioAnalysisType::LIVE_BENDING), 22})) << "ULS hogging";
    EXPECT_TRUE(kinds.count({int(PerformanceRatioAnalysisType::LIVE_BENDING), 11})) << "SLS sagging";
    EXPECT_TRUE(kinds.count({int(PerformanceRatioAnalysisType::LIVE_SHEAR), 2}));
    EXPECT_TRUE(kinds.count({int(PerformanceRatioAnalysisType::CONSTRUCTION), 2}));

    QFile pdf(run.filePath("Report/g3-2.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    QFile log(run.filePath("Log/g3-2.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("not a checked design program"));
    EXPECT_TRUE(text.contains("Mp "));
}

// Nothing readable, another version, no girder lines: a failure exit and no
// result file at all.
TEST(GirderLineProgram, RefusesInputItCannotUse)
{
    Input::Configuration noLines = steelBridge();
    noLines.tasks().clear();
    const std::string cases[] = {"{ not json", "{\"version\": \"2.0.0\", \"bridges\": []}",
                                 noLines.toJson("\t", "\n")};
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 30));
        QTemporaryDir run;
        writeInput(run.path(), text);
        const ProgramRun r = runProgram(run.path());
        EXPECT_EQ(r.exitCode, int(GirderLine::RunBadInput));
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(QFile::exists(run.filePath("Json/BVOutput.json")));
    }
    const ProgramRun missing = runProgram("/nonexistent/run");
    EXPECT_EQ(missing.exitCode, int(GirderLine::RunBadArguments));
}

// Girder references come from the model: as file names they stay in their folder.
TEST(GirderLineProgram, GirderReferencesAreSafeFileNames)
{
    const std::pair<std::wstring, QString> cases[] = {
        {L"5f35c14a-1e95-4210-82fa-9097d6ae2947", "5f35c14a-1e95-4210-82fa-9097d6ae2947"},
        {L"../../etc/passwd", ".._.._etc_passwd"},
        {L"..", "girder"},
        {L"", "girder"},
        {L"a b\\c", "a_b_c"},
    };
    for (const auto& [reference, name] : cases)
        EXPECT_EQ(GirderLine::safeFileName(reference), name);
}

} // namespace girderline_run_test
