// The work of the girder-line analysis, counted (never timed): it grows with
// the bridge's length, girders on the same spans share their influence
// lines, and the lever rule's trucks are placed by a running best that
// finds what trying every placement finds.

#include <GirderLineAnalysis/Distribution.h>
#include <GirderLineAnalysis/GirderDesign.h>
#include <GirderLineAnalysis/InputCaps.h>

#include "GirderLineRun.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace girderline_work_test {

using namespace kvon::GirderLine;

LineEffects effectsOf(int spans, double lengthM, bool continuous)
{
    return lineEffects(std::vector<double>(size_t(spans), lengthM), continuous, LiveLoadModel::metric());
}

// Four times the spans take about four times the work, not sixteen: a
// simple span's influence lines are stepped over that span only, and over a
// continuous line the moving loads are placed only where they can reach
// the extremes. (The continuous line's influence ordinates still reach
// over the whole line: they are cheap beside the placements.)
TEST(GirderLineWork, GrowsWithTheSpans)
{
    const struct {
        const char* what;
        int spans;
        double lengthM;
        bool continuous;
    } cases[] = {
        {"simple 30 m spans", 5, 30.0, false},
        {"continuous 30 m spans", 4, 30.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LineEffects n = effectsOf(c.spans, c.lengthM, c.continuous);
        const LineEffects n4 = effectsOf(4 * c.spans, c.lengthM, c.continuous);
        ASSERT_GT(n.placements, 0);
        EXPECT_LT(double(n4.placements) / double(n.placements), 5.0)
            << n.placements << " placements for " << c.spans << " spans, " << n4.placements << " for "
            << 4 * c.spans;
        if (!c.continuous) {
            EXPECT_LT(double(n4.ordinates) / double(n.ordinates), 5.0)
                << n.ordinates << " ordinates for " << c.spans << " spans, " << n4.ordinates << " for "
                << 4 * c.spans;
        }
    }
}

// Every girder line of a bridge stands on the same spans: one set of
// influence lines serves them all, and each girder's results are those of
// analysing it alone.
TEST(GirderLineWork, IdenticalGirdersShareTheirInfluenceLines)
{
    GirderLineCase c;
    c.spanLengthsM = {30.0, 30.0};
    c.continuous = true;
    c.girderPositionsM = {-4.5, -1.5, 1.5, 4.5};
    c.deckLeftM = -6.0;
    c.deckRightM = 6.0;
    c.lanes = 3;
    c.slabThicknessM = 0.25;
    c.kind = GirderKind::Steel;
    c.plates = {0.4, 0.02, 1.5, 0.012, 0.5, 0.03};

    SharedLineEffects shared;
    const LineEffects& first = shared.forCase(c);
    for (int girder = 0; girder < 4; ++girder) {
        SCOPED_TRACE(girder);
        c.girder = girder;
        const LineEffects& effects = shared.forCase(c);
        EXPECT_EQ(&effects, &first) << "the same spans take the same influence lines";
        const GirderLineResult together = analyseGirderLine(c, effects);
        const GirderLineResult alone = analyseGirderLine(c);
        ASSERT_EQ(together.ratios.size(), alone.ratios.size());
        for (size_t k = 0; k < alone.ratios.size(); ++k)
            EXPECT_EQ(together.ratios[k].ratio, alone.ratios[k].ratio) << alone.ratios[k].what;
        EXPECT_EQ(together.report, alone.report);
    }
    EXPECT_EQ(shared.lines(), 1u);

    c.spanLengthsM = {30.0, 31.0};
    EXPECT_NE(&shared.forCase(c), &first) << "other spans, other influence lines";
    c.liveLoad = LiveLoadModel::usCustomary();
    shared.forCase(c);
    EXPECT_EQ(shared.lines(), 3u) << "another live load, other envelopes";
}

// Every placement of 1 to 3 trucks (wheels 1.8 m apart, trucks 1.2 m
// apart, wheel lines on the 0.1 m grid from the curb) tried in turn. A
// truck's share at y is the lever rule's on a deck where it fits there only.
double everyPlacement(const std::vector<double>& g, int girder, double from, double right, int trucks)
{
    if (trucks == 0)
        return 0.0;
    double best = -1.0;
    for (int i = 0; from + i * 0.1 + 1.8 <= right + 1e-9; ++i) {
        const double y = from + i * 0.1;
        const double rest = everyPlacement(g, girder, y + 3.0, right, trucks - 1);
        if (rest < 0.0)
            break;
        const double here = leverRule(g, girder, y - 0.6, y + 1.8 + 0.6, 1) / multiplePresence(1);
        best = std::max(best, here + rest);
    }
    return best;
}

TEST(GirderLineWork, TheLeverRuleFindsTheBestPlacement)
{
    const struct {
        std::vector<double> girders;
        double left, right;
    } decks[] = {
        {{-4.5, -1.5, 1.5, 4.5}, -6.0, 6.0},
        {{-5.0, -2.6, 0.0, 2.6, 5.0}, -6.3, 6.3},
        {{-3.0, 0.0, 3.0}, -4.0, 4.0},
        {{-1.2, 1.2}, -2.9, 2.9},
    };
    for (const auto& d : decks) {
        for (int girder = 0; girder < int(d.girders.size()); ++girder) {
            double expected = 0.0;
            for (int trucks = 1; trucks <= 3; ++trucks) {
                const double total = everyPlacement(d.girders, girder, d.left + 0.6, d.right - 0.6, trucks);
                if (total < 0.0)
                    break;
                expected = std::max(expected, multiplePresence(trucks) * total);
            }
            EXPECT_NEAR(leverRule(d.girders, girder, d.left, d.right, 3), expected, 1e-12)
                << d.girders.size() << " girders, girder " << girder;
        }
    }
}

// The girders a run reports (lines times spans) have a cap of their own:
// each report takes its own time.
TEST(GirderLineWork, TheReportedGirdersHaveACap)
{
    using namespace girderline_run_test;
    for (const int lines : {6, 7}) {
        SCOPED_TRACE(lines);
        Input::Configuration c = simpleSpans(lines, 100);
        const auto problems = capProblems(c);
        if (lines * 100 <= Caps::ReportedGirders) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.front(), "Girders to report (the girder lines analysed times their spans): 700, the "
                                        "program takes at most 600.");
        }
        // Naming fewer lines in the design task brings it within the cap.
        designTask(c).girderLineRefs() = {1, 2, 3};
        EXPECT_TRUE(capProblems(c).empty());
    }
}

} // namespace girderline_work_test
