// The cross-section of a side slope with benches or a retaining wall,
// worked by hand, and how a zone's values and a stored grading carry it.

#include <Oriv_Json/Dom.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/SideSlopeProfile.h>
#include <Oriv_Tin/TerrainOperation.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::Dom;
using kvon::SideSlopeProfile;

namespace {

// Two benches in the cut: faces of 1:2 (rise over run 0.5) climbing 2 m,
// benches 3 m wide; a 1:3 cut slope beyond them.
SideSlopeProfile sspTwoBenches()
{
    SideSlopeProfile p;
    SideSlopeProfile::Benches b;
    b.number = 2;
    b.inCut = true;
    b.slope = 0.5;
    b.width = 3.0;
    b.height = 2.0;
    p.benches = b;
    return p;
}

// A wall 1 m out from the edge, 0.5 m thick, holding at most 3 m, on a
// 1 m footing, standing 1 m over what it holds.
SideSlopeProfile sspWall(bool inCut)
{
    SideSlopeProfile p;
    SideSlopeProfile::Wall w;
    w.inCut = inCut;
    w.distance = 1.0;
    w.thickness = 0.5;
    w.maximumHeightAboveGround = 3.0;
    w.heightBelowGround = 1.0;
    w.heightFromGrading = 1.0;
    p.wall = w;
    return p;
}

} // namespace

TEST(SideSlopeProfile, ABenchedFaceClimbsBenchByBenchThenTakesTheGradingsSlope)
{
    const SideSlopeProfile p = sspTwoBenches();
    // Each face runs 2 / 0.5 = 4 m: the first 0..4 (to 2 m), bench 4..7,
    // the second 7..11 (to 4 m), bench 11..14, then 1:3.
    const struct {
        double d, height;
    } cases[] = {{0.0, 0.0}, {2.0, 1.0}, {4.0, 2.0}, {5.5, 2.0},  {7.0, 2.0},
                 {9.0, 3.0}, {11.0, 4.0}, {12.5, 4.0}, {14.0, 4.0}, {17.0, 5.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(p.face(c.d, true, 1.0 / 3.0), c.height, 1e-9) << "at " << c.d;
    // The fill keeps its plain slope: the benches are in the cut.
    EXPECT_NEAR(p.face(6.0, false, 0.25), 1.5, 1e-9);

    // Met at 17 m (5 m up): every corner on the way; met on the first
    // face at 2 m, the later corners lie on the daylight point.
    const std::vector<std::pair<double, double>> full{{0, 0}, {4, 2}, {7, 2}, {11, 4}, {14, 4}, {17, 5}};
    EXPECT_EQ(p.corners(true, 17.0, 5.0), full);
    const std::vector<std::pair<double, double>> early{{0, 0}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}};
    EXPECT_EQ(p.corners(true, 2.0, 1.0), early);
    EXPECT_EQ(p.corners(false, 3.0, 0.75).size(), 2u) << "the fill has no corners";
}

TEST(SideSlopeProfile, AWallHoldsTheGroundLevelToItAndStandsOverWhatItHolds)
{
    const SideSlopeProfile cut = sspWall(true);
    // Level with the edge out to its back at 1.5 m, then 3 m up and the
    // 1:2 slope on from there.
    EXPECT_DOUBLE_EQ(cut.face(1.2, true, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(cut.face(1.5, true, 0.5), 3.0);
    EXPECT_DOUBLE_EQ(cut.face(3.5, true, 0.5), 4.0);
    EXPECT_DOUBLE_EQ(cut.face(3.5, false, 0.5), 1.75) << "no wall in the fill";

    const struct {
        const char* what;
        bool inCut;
        double reach, reachHeight;
        bool stands;
        double foot, top;
    } cases[] = {
        {"cut, the ground met at its back 2 m up", true, 1.5, 2.0, true, -1.0, 3.0},
        {"cut, holding its most, the slope beyond", true, 6.0, 5.0, true, -1.0, 4.0},
        {"fill, the ground 2 m down at its back", false, 1.5, 2.0, true, -3.0, 1.0},
        {"cut, the ground met before it", true, 0.8, 0.0, false, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SideSlopeProfile::WallSection w;
        ASSERT_EQ(sspWall(c.inCut).wallAt(c.inCut, c.reach, c.reachHeight, w), c.stands);
        if (!c.stands)
            continue;
        EXPECT_DOUBLE_EQ(w.face, 1.0);
        EXPECT_DOUBLE_EQ(w.back, 1.5);
        EXPECT_DOUBLE_EQ(w.foot, c.foot);
        EXPECT_DOUBLE_EQ(w.top, c.top);
    }
    SideSlopeProfile::WallSection w;
    EXPECT_FALSE(cut.wallAt(false, 3.0, 2.0, w)) << "a cut wall in the fill";
    // Met at its back, lower than it could hold: its top corner there.
    const std::vector<std::pair<double, double>> corners{{0, 0}, {1.5, 0}, {1.5, 2}, {1.5, 2}};
    EXPECT_EQ(cut.corners(true, 1.5, 2.0), corners);
}

TEST(SideSlopeProfile, AZonesValuesAndAStoredGradingCarryTheProfile)
{
    const Dom value = Dom::FromJson(R"({"benching": {"number": 3, "direction": "Fill", "slope": 1.0, "width": 1.5,
        "height": 4}, "retainingWall": {"direction": "Fill", "thickness": 0.4, "distance": 2, "height": 0.8}})");
    const SideSlopeProfile both = SideSlopeProfile::FromZoneValue(value, true, true);
    ASSERT_TRUE(both.benches && both.wall);
    EXPECT_EQ(both.benches->number, 3);
    EXPECT_FALSE(both.benches->inCut);
    EXPECT_DOUBLE_EQ(both.benches->width, 1.5);
    EXPECT_FALSE(both.wall->inCut);
    EXPECT_DOUBLE_EQ(both.wall->thickness, 0.4);
    EXPECT_DOUBLE_EQ(both.wall->heightFromGrading, 0.8);
    EXPECT_DOUBLE_EQ(both.wall->maximumHeightAboveGround, 3.0) << "a missing value takes the row's default";

    const struct {
        const char* what;
        const char* value;
        bool benches;
    } cases[] = {
        {"no benches", R"({"benching": {"number": 0}})", false},
        {"too many", R"({"benching": {"number": 9}})", false},
        {"no benching group", R"({})", false},
        {"a bad slope keeps the default", R"({"benching": {"number": 1, "slope": -2}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SideSlopeProfile p = SideSlopeProfile::FromZoneValue(Dom::FromJson(c.value), true, false);
        EXPECT_EQ(bool(p.benches), c.benches);
        EXPECT_FALSE(p.wall);
        if (p.benches) {
            EXPECT_DOUBLE_EQ(p.benches->slope, 0.5);
        }
    }
    EXPECT_FALSE(SideSlopeProfile::FromZoneValue(value, false, false).benches) << "not asked for";

    // Filed and read back with its grading, the terrain follows the benches.
    kvon::GeometryBuffer footprint(4, kvon::GeometryBuffer::Dim_XYZ, false);
    footprint.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    footprint.MoveTo(0, 0, 10);
    footprint.LineTo(10, 0, 10);
    footprint.LineTo(10, 10, 10);
    footprint.LineTo(0, 10, 10);
    auto component = std::make_shared<kvon::FixedSlopeGrading>(40.0, 1.0 / 3.0, 1.0 / 3.0,
                                                                kvon::GradingComponent::SlopeDirection3, L"", L"");
    kvon::Grading grading(footprint, component);
    grading.setProfile(sspTwoBenches());
    Dom body = Dom::Object();
    grading.toDom(body);
    const auto read = kvon::TerrainOperation::Create(kvon::TerrainOperation::GradingKind, footprint, body);
    ASSERT_TRUE(read);
    for (const double d : {2.0, 5.5, 9.0, 17.0}) {
        bool has = true;
        double z = 100.0; // high ground east of the footprint: cut
        read->apply(10.0 + d, 5.0, has, z);
        EXPECT_NEAR(z, 10.0 + sspTwoBenches().face(d, true, 1.0 / 3.0), 1e-9) << "at " << d;
    }
}
