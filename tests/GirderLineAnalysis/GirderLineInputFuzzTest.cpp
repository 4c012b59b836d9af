// Mutated analysis inputs against what the program does before its
// analysis: reading, the caps and the girder lines' cases. It accepts or
// refuses, never crashes or hangs; what it accepts stays within the caps,
// and its girders' file names are unique and short. Inputs small enough to
// analyse quickly are analysed too: no value that is not finite survives.

#include <GirderLineAnalysis/GirderLineProgram.h>
#include <GirderLineAnalysis/InputCaps.h>

#include <BridgeStructure/analysis/Input/Material.h>

#include "GirderLineRun.h"
#include "common/FuzzLoop.h"

#include <QRegularExpression>

#include <cmath>
#include <numeric>
#include <set>

namespace girderline_input_fuzz {

using namespace girderline_run_test;

std::string girderFuzzCheck(const GirderLine::LineJob& job)
{
    const auto& c = job.analysisCase;
    if (c.spanLengthsM.empty() || c.spanLengthsM.size() > size_t(GirderLine::Caps::Spans))
        return "a line of " + std::to_string(c.spanLengthsM.size()) + " spans";
    for (const double l : c.spanLengthsM)
        if (!(l > 0 && l <= GirderLine::Caps::SpanM))
            return "a span of " + std::to_string(l) + " m";
    if (std::accumulate(c.spanLengthsM.begin(), c.spanLengthsM.end(), 0.0) > GirderLine::Caps::LineLengthM)
        return "a line past the length cap";
    if (c.girderPositionsM.size() > size_t(GirderLine::Caps::GirdersPerSpan))
        return std::to_string(c.girderPositionsM.size()) + " girders across";
    for (const double p : c.girderPositionsM)
        if (!std::isfinite(p))
            return "a girder position that is not finite";
    if (!std::isfinite(c.deckLeftM) || !std::isfinite(c.deckRightM) || !std::isfinite(c.slabThicknessM)
        || !std::isfinite(c.superimposedKNPerM2) || !std::isfinite(c.girderFcMPa) || !std::isfinite(c.fpuMPa)
        || !std::isfinite(c.jackingMPa) || !std::isfinite(c.fyMPa) || !std::isfinite(c.permissibleFactor))
        return "a value of the case that is not finite";
    return {};
}

TEST(GirderLineInputFuzz, Mutations)
{
    using Change = std::function<void(Input::Configuration&, Input::SuperStructure&)>;
    const auto seed = [](const Change& change) { return QByteArray::fromStdString(changedBridge(change)); };
    const auto simple = [](auto&, Input::SuperStructure& s) {
        s.setGirderContinuity(GirderContinuityType::SIMPLY_SUPPORTED);
        setSpans(s, 1, 6.0);
    };
    // A prestressed girder of an outline in millimetres, with its materials.
    const auto prestressed = [simple](auto& c, Input::SuperStructure& s) {
        simple(c, s);
        s.girders()[0]->setGirderType(ModelCore::BridgeModel::PT_BEAM);
        auto concrete = std::make_shared<Input::Material>();
        concrete->setReferenceID(L"C50");
        concrete->setMaterialType(MaterialType::CONCRETE);
        concrete->setStrength(50e6);
        s.materials().push_back(concrete);
        s.girders()[0]->materials()->setPrecastFinalMaterialReferenceID(L"C50");
        s.girders()[0]->materials()->setSlabMaterialReferenceID(L"C50");
    };
    std::vector<QByteArray> seeds = {
        seed([](auto&, auto&) {}),
        seed(simple),
        seed(prestressed),
        seed([](auto&, auto& s) { s.spans()[1]->setEffectiveLength(1e308); }),
        seed([](auto&, auto& s) { s.spans()[0]->setEffectiveLength(1e5); }),
        seed([](auto&, auto& s) { setSpans(s, 1000, 30.0); }),
        seed([](auto&, auto& s) { s.girderGroups()[0]->setNumberOfGirders(100000); }),
        seed([](auto&, auto& s) { s.sections()[0]->girder()->dimensions()->setWebDepth(1e308); }),
        seed([](auto&, auto& s) { s.roadway()->setWidth(1e308); }),
        seed([](auto& c, auto&) { designTask(c).setUserPermissibleFactor(1e308); }),
        // Girder references that meet as file names, and one of 300 characters.
        seed([simple](auto& c, auto& s) {
            simple(c, s);
            const std::wstring names[] = {L"a/b", L"a_b", L"A_B", std::wstring(300, L'r')};
            for (size_t k = 0; k < 4; ++k)
                createTask(c).girderLines()[k]->girderLineSpans()[0]->setGirderInstanceID(names[k]);
        }),
        // More girder lines than girders (the program's 100,000 in small).
        seed([](auto& c, auto&) {
            auto& lines = createTask(c).girderLines();
            for (uint32_t k = 5; k <= 60; ++k) {
                lines.push_back(std::make_shared<Input::GirderLine>(*lines.front()));
                lines.back()->setReferenceID(k);
            }
        }),
    };
    std::string outline = changedBridge(prestressed);
    outline.insert(outline.find("\"dims\":{"), "\"perimeter\":{\"nodesXY\":[-500,0,500,0,300,1600,-300,1600]},");
    seeds.push_back(QByteArray::fromStdString(outline));

    oriv::test::FuzzOptions options;
    options.maxSize = 160 * 1024;
    options.dictionary = {"\"effectiveLength\":", "\"girderSpacing\":[", "\"number\":", "\"webDepth\":",
                          "\"width\":", "\"deckThickness\":", "\"nodesXY\":[", "\"girderID\":\"", "\"strength\":",
                          "\"userPermissibleFactor\":", "\"girderContinuity\":\"FULLY_CONTINUOUS\"",
                          "\"SIMPLY_SUPPORTED\"", "\"PT_BEAM\"", "\"SC_BEAM\"", "1e308", "-1e308", "1e999", "0",
                          "-0.0", "4294967295", "400.0", "5000", "50", "0.001", "null", "[]", "{}", "\"..\"",
                          "\"a/b\"", ","};

    QString defaultsError;
    const GirderLine::Defaults defaults = GirderLine::Defaults::load(&defaultsError);
    ASSERT_TRUE(defaultsError.isEmpty()) << defaultsError.toStdString();
    const QRegularExpression safeName("^[A-Za-z0-9._-]+$");
    size_t accepted = 0, analysed = 0;
    oriv::test::FuzzFirstFailure failure;

    oriv::test::fuzzLoop("girderline-input", seeds, [&](const QByteArray& input) {
        Input::Configuration configuration;
        std::string parseError;
        configuration.fromJson(input.toStdString(), &parseError);
        if (!parseError.empty() || configuration.bridges().empty())
            return;
        const auto problems = GirderLine::capProblems(configuration);
        for (const auto& problem : problems)
            if (problem.empty())
                failure.record(input, "a refusal without a reason");
        if (!problems.empty())
            return;
        ++accepted;
        std::vector<std::string> errors;
        const auto jobs = GirderLine::girderLineJobs(configuration, defaults, errors);
        if (jobs.size() > size_t(GirderLine::Caps::GirdersPerSpan))
            failure.record(input, std::to_string(jobs.size()) + " girder lines");
        for (const auto& job : jobs)
            if (const std::string why = girderFuzzCheck(job); !why.empty())
                failure.record(input, "accepted " + why);

        const auto names = GirderLine::reportFileNames(jobs);
        std::set<QString> seen;
        for (const auto& line : names)
            for (const auto& name : line) {
                if (name.size() > GirderLine::MaxFileNameLength || !safeName.match(name).hasMatch() || name == "."
                    || name == "..")
                    failure.record(input, "the file name " + name.toStdString());
                if (!seen.insert(name.toCaseFolded()).second)
                    failure.record(input, "two girders named " + name.toStdString());
            }

        // Only lines that analyse in a few milliseconds.
        for (const auto& job : jobs) {
            const auto& c = job.analysisCase;
            if (c.continuous || std::accumulate(c.spanLengthsM.begin(), c.spanLengthsM.end(), 0.0) > 8.0)
                continue;
            ++analysed;
            auto result = GirderLine::analyseGirderLine(c);
            GirderLine::dropNonFinite(result);
            for (const auto& r : result.ratios)
                if (!std::isfinite(r.ratio) || !std::isfinite(r.positionM))
                    failure.record(input, "a ratio that is not finite");
        }
    }, options);
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(analysed, 0u);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace girderline_input_fuzz
