#pragma once

// Run folders for the real girder-line program: a small continuous steel
// bridge written with the input records, and the program started on a folder.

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

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace girderline_run_test {

using namespace kvon;
using namespace kvon::BridgeAnalysis;

// Two continuous 30 m spans of four steel plate girders 3 m apart under a
// 12 m roadway; girder refs "g<line>-<span>".
inline Input::Configuration steelBridge()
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

// The steel bridge with `change` made to it, as the input's text.
inline std::string changedBridge(const std::function<void(Input::Configuration&, Input::SuperStructure&)>& change)
{
    Input::Configuration c = steelBridge();
    change(c, *c.bridges().front()->superStructure());
    return c.toJson("", "");
}

inline void setSpans(Input::SuperStructure& s, int count, double lengthM)
{
    const auto first = s.spans().front();
    s.spans().clear();
    for (int k = 0; k < count; ++k) {
        auto span = std::make_shared<Input::Span>(*first);
        span->setEffectiveLength(lengthM);
        s.spans().push_back(span);
    }
}

inline Input::TaskParameters& createTask(Input::Configuration& c) { return *c.tasks().front()->taskParameters(); }
inline Input::TaskParameters& designTask(Input::Configuration& c) { return *c.tasks().back()->taskParameters(); }

// The steel bridge on `spans` simple 30 m spans with `lines` girders across
// and a girder line for each.
inline Input::Configuration simpleSpans(int lines, int spans)
{
    Input::Configuration c = steelBridge();
    auto& s = *c.bridges().front()->superStructure();
    s.setGirderContinuity(GirderContinuityType::SIMPLY_SUPPORTED);
    s.girderGroups()[0]->setNumberOfGirders(uint32_t(lines));
    setSpans(s, spans, 30.0);
    auto& all = createTask(c).girderLines();
    const auto first = all.front();
    all.clear();
    for (int k = 1; k <= lines; ++k) {
        auto line = std::make_shared<Input::GirderLine>(*first);
        line->setReferenceID(uint32_t(k));
        line->girderLineSpans().assign(size_t(spans), first->girderLineSpans().front());
        all.push_back(line);
    }
    return c;
}

inline void writeInput(const QString& run, const std::string& text)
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

inline ProgramRun runProgram(const QString& folder)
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

} // namespace girderline_run_test
