#include <Styles/DecorationPlacements.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kvon::DecorationPlacement;
using kvon::TransportationStyle;
using kvon::Vec3d;

constexpr double kPi = 3.14159265358979323846;

TransportationStyle::Decoration lights(double spacing, double spacingOffset = 0.0, double side = 0.0)
{
    TransportationStyle::Decoration decoration;
    decoration.instancedModel = L"3D Model/Street Furniture/Street Light";
    decoration.spacing = spacing;
    decoration.spacingOffset = spacingOffset;
    decoration.offset = kvon::Vec<2, double>(side, 0.0);
    return decoration;
}

std::vector<double> stations(const std::vector<DecorationPlacement>& placements)
{
    std::vector<double> out;
    for (const DecorationPlacement& p : placements)
        out.push_back(p.station);
    return out;
}

Vec3d placed(const DecorationPlacement& p, const Vec3d& local)
{
    return p.transform.transformPoint(local);
}

// Hand-worked along a straight 100 m line east: every `spacing` from the
// range's start, shifted by the offset, up to and with its end.
TEST(DecorationPlacements, StandAtTheSpacingFromTheRangesStartToItsEnd)
{
    const std::vector<Vec3d> line{{0, 0, 0}, {100, 0, 0}};
    struct Case {
        const char* what;
        double spacing, spacingOffset, start, end;
        std::vector<double> expected;
    } cases[] = {
        {"both ends", 25, 0, 0, 100, {0, 25, 50, 75, 100}},
        {"end not on the pattern", 30, 0, 10, 80, {10, 40, 70}},
        {"shifted pattern", 25, 5, 0, 60, {5, 30, 55}},
        {"shift over a spacing wraps", 25, 30, 0, 60, {5, 30, 55}},
        {"negative shift", 25, -5, 0, 60, {20, 45}},
        {"range given backwards", 50, 0, 100, 0, {0, 50, 100}},
        {"range past the line is clamped", 40, 0, -20, 130, {0, 40, 80}},
        {"one point", 10, 0, 30, 30, {30}},
        {"spacing zero", 0, 0, 0, 100, {}},
        {"spacing negative", -5, 0, 0, 100, {}},
        {"spacing not finite", NAN, 0, 0, 100, {}},
        {"range off the line", 10, 0, 120, 150, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placements = kvon::placeDecoration(lights(c.spacing, c.spacingOffset), line, c.start, c.end);
        const std::vector<double> got = stations(placements);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-9);
            EXPECT_NEAR(placements[i].position.x, c.expected[i], 1e-9);
            EXPECT_EQ(placements[i].instancedModel, L"3D Model/Street Furniture/Street Light");
        }
    }
    EXPECT_TRUE(kvon::placeDecoration(lights(10), {{0, 0, 0}}, 0, 10).empty()) << "a line of one point";
}

// An L: 30 m east, then 40 m north. Stations run in plan along the line;
// each instance turns with the leg it stands on, and stands `offset` to the
// right of it.
TEST(DecorationPlacements, TurnWithTheLineAndStandToItsSide)
{
    const std::vector<Vec3d> line{{0, 0, 0}, {30, 0, 0}, {30, 40, 0}};
    const auto right = kvon::placeDecoration(lights(20, 0, 5.0), line, 0, 70);
    ASSERT_EQ(stations(right), (std::vector<double>{0, 20, 40, 60}));
    // East leg: right of east is south.
    EXPECT_NEAR(right[1].position.x, 20, 1e-9);
    EXPECT_NEAR(right[1].position.y, -5, 1e-9);
    EXPECT_NEAR(right[1].heading, 0.0, 1e-9);
    // North leg, 10 m and 30 m up it: right of north is east.
    EXPECT_NEAR(right[2].position.x, 35, 1e-9);
    EXPECT_NEAR(right[2].position.y, 10, 1e-9);
    EXPECT_NEAR(right[2].heading, kPi / 2, 1e-9);
    EXPECT_NEAR(right[3].position.y, 30, 1e-9);
    // The model's +y (its arm) reaches left of the road: from (35, 10) west.
    const Vec3d arm = placed(right[2], Vec3d(0, 2, 0));
    EXPECT_NEAR(arm.x, 33, 1e-9);
    EXPECT_NEAR(arm.y, 10, 1e-9);

    // On the left the instance is turned half round: its arm reaches over
    // the road from there too.
    const auto left = kvon::placeDecoration(lights(20, 0, -5.0), line, 0, 70);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_NEAR(left[1].position.y, 5, 1e-9);
    EXPECT_NEAR(left[1].heading, kPi, 1e-9);
    const Vec3d leftArm = placed(left[1], Vec3d(0, 2, 0));
    EXPECT_NEAR(leftArm.x, 20, 1e-9);
    EXPECT_NEAR(leftArm.y, 3, 1e-9);
}

// The decoration's own transform applies in the model's space, before the
// placement; its height offset lifts it; tilting leans it with the grade.
TEST(DecorationPlacements, ApplyTheirTransformHeightAndTilt)
{
    const std::vector<Vec3d> line{{0, 0, 10}, {100, 0, 20}}; // a 10 % grade
    TransportationStyle::Decoration decoration = lights(100, 0, 4.0);
    decoration.offset.y = 0.5;
    decoration.transform.scaling = kvon::Vec<3, double>(2, 2, 2);
    decoration.transform.translation = kvon::Vec<3, double>(1, 0, 0);
    const auto upright = kvon::placeDecoration(decoration, line, 0, 50);
    ASSERT_EQ(upright.size(), 1u);
    EXPECT_NEAR(upright[0].position.z, 10.5, 1e-9);
    // The model's top (0, 0, 8): scaled to 16 m, moved 1 m along, upright.
    const Vec3d top = placed(upright[0], Vec3d(0, 0, 8));
    EXPECT_NEAR(top.x, 1, 1e-9);
    EXPECT_NEAR(top.y, -4, 1e-9);
    EXPECT_NEAR(top.z, 26.5, 1e-9);

    decoration.tilting = true;
    decoration.transform = {};
    const auto tilted = kvon::placeDecoration(decoration, line, 0, 50);
    ASSERT_EQ(tilted.size(), 1u);
    // Leaning with the road: the model's x axis runs up the grade.
    const Vec3d ahead = placed(tilted[0], Vec3d(1, 0, 0));
    const double pitch = std::atan(0.1);
    EXPECT_NEAR(ahead.x, std::cos(pitch), 1e-9);
    EXPECT_NEAR(ahead.z - 10.5, std::sin(pitch), 1e-9);
}

TEST(DecorationPlacements, AreCutShortRatherThanTakeTheMemory)
{
    const std::vector<Vec3d> line{{0, 0, 0}, {1e6, 0, 0}};
    EXPECT_EQ(kvon::placeDecoration(lights(0.001), line, 0, 1e6).size(), kvon::MaxDecorationPlacements);
}

} // namespace
