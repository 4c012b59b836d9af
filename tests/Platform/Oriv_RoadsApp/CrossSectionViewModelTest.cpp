// Sections placed on the road: the assembly lifted to the centreline's
// height, the ground sampled across the road to the right of travel, and
// the cut and fill between the road's bottom and that ground.

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_RoadsApp/CrossSectionViewModel.h>

#include <common/SwitchedSuperelevation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using kvon::RoadViewModels::CrossSectionViewModel;
using kvon::RoadViewModels::CutFillArea;
using kvon::RoadViewModels::RoadCrossSection;
using Section = vrex::api::ComponentModel::AssemblyCrossSection;

// Two lanes, each 3 m wide and 0.3 m deep, from offset -3 to 3 (tops at 0).
bool csvmtTwoLanes(double station, Section& section)
{
    section.station = station;
    for (double left : {-3.0, 0.0}) {
        vrex::api::ComponentModel::CrossSectionPart part;
        part.name = "Lane";
        part.outline = {{left, 0.0}, {left + 3.0, 0.0}, {left + 3.0, -0.3}, {left, -0.3}};
        part.min[0] = left;
        part.min[1] = -0.3;
        part.max[0] = left + 3.0;
        part.max[1] = 0.0;
        section.parts.push_back(part);
    }
    return true;
}

double csvmtTotal(const RoadCrossSection& section, int side)
{
    double total = 0.0;
    for (const CutFillArea& area : section.cutFillAreas)
        if ((area.side == 0) == (side == 0))
            total += area.area;
    return total;
}

TEST(CrossSectionViewModelPlacement, SectionsStandOnTheRoadOverTheGroundToTheRightOfTravel)
{
    // The road's centreline at (1000, 2000, 50); the ground rises 0.1 per
    // metre towards the road's right and meets the road's bottom (49.7) on
    // the centreline: fill on the left half, cut on the right, 0.45 m² each.
    const struct {
        const char* name;
        double dirX, dirY;
        std::function<double(double x, double y)> ground;
    } cases[] = {
        {"due north", 0.0, 1.0, [](double x, double) { return 49.7 + 0.1 * (x - 1000.0); }},
        {"due east", 1.0, 0.0, [](double, double y) { return 49.7 - 0.1 * (y - 2000.0); }},
        {"north-east, any length", 3.0, 3.0,
         [](double x, double y) { return 49.7 + 0.1 * ((x - 1000.0) - (y - 2000.0)) / std::sqrt(2.0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrossSectionViewModel model(0.0, 100.0, csvmtTwoLanes);
        model.setPlacement(
            [&c](double, CrossSectionViewModel::Frame& frame) {
                frame = {1000.0, 2000.0, 50.0, c.dirX, c.dirY};
                return true;
            },
            [&c](double x, double y, double& z) {
                z = c.ground(x, y);
                return true;
            });
        const RoadCrossSection section = model.getSectionData(40.0);
        ASSERT_TRUE(section.valid);
        EXPECT_DOUBLE_EQ(section.referenceElevation, 50.0);
        ASSERT_EQ(section.components.size(), 2u);
        EXPECT_DOUBLE_EQ(section.components[0].outline[0].y, 50.0) << "the tops at the centreline's height";
        EXPECT_DOUBLE_EQ(section.components[0].bounds[1], 49.7);
        ASSERT_EQ(section.datumLinks.size(), 2u);
        EXPECT_DOUBLE_EQ(section.datumLinks.front().start.y, 49.7);

        ASSERT_GE(section.terrain.size(), 2u);
        EXPECT_LT(section.terrain.front().x, -3.0) << "the ground reaches beyond the road";
        EXPECT_GT(section.terrain.back().x, 3.0);
        for (const auto& p : section.terrain)
            EXPECT_NEAR(p.y, 49.7 + 0.1 * p.x, 1e-9) << p.x;

        ASSERT_EQ(section.cutFillAreas.size(), 2u);
        EXPECT_EQ(section.cutFillAreas[0].side, 1) << "fill on the left";
        EXPECT_EQ(section.cutFillAreas[1].side, 0) << "cut on the right";
        EXPECT_NEAR(csvmtTotal(section, 1), 0.45, 1e-9);
        EXPECT_NEAR(csvmtTotal(section, 0), 0.45, 1e-9);
        // The cut's outline runs along the road's bottom, then back along the ground.
        const auto& cut = section.cutFillAreas[1].outline;
        ASSERT_GE(cut.size(), 3u);
        EXPECT_NEAR(cut.front().x, 0.0, 1e-9);
        EXPECT_NEAR(cut.front().y, 49.7, 1e-9);
        EXPECT_NEAR(cut.back().x, 0.0, 1e-9);
    }
}

TEST(CrossSectionViewModelPlacement, GroundAboveOrBelowGivesOnlyCutOrOnlyFill)
{
    const struct {
        double ground;
        double cut, fill;
    } cases[] = {{51.0, 6.0 * 1.3, 0.0}, {49.0, 0.0, 6.0 * 0.7}, {49.7, 0.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ground);
        CrossSectionViewModel model(0.0, 100.0, csvmtTwoLanes);
        model.setPlacement(
            [](double, CrossSectionViewModel::Frame& frame) {
                frame = {0.0, 0.0, 50.0, 0.0, 1.0};
                return true;
            },
            [&c](double, double, double& z) {
                z = c.ground;
                return true;
            });
        const RoadCrossSection section = model.getSectionData(10.0);
        EXPECT_NEAR(csvmtTotal(section, 0), c.cut, 1e-9);
        EXPECT_NEAR(csvmtTotal(section, 1), c.fill, 1e-9);
        EXPECT_LE(section.cutFillAreas.size(), 1u);
    }
}

TEST(CrossSectionViewModelPlacement, WithoutADirectionOrGroundTheSectionStaysUnplaced)
{
    CrossSectionViewModel model(0.0, 100.0, csvmtTwoLanes);
    const auto flatGround = [](double, double, double& z) {
        z = 0.0;
        return true;
    };
    // A frame without a direction cannot say where the road's right is.
    model.setPlacement(
        [](double, CrossSectionViewModel::Frame& frame) {
            frame = {0.0, 0.0, 50.0, 0.0, 0.0};
            return true;
        },
        flatGround);
    RoadCrossSection section = model.getSectionData(10.0);
    EXPECT_TRUE(section.valid);
    EXPECT_DOUBLE_EQ(section.referenceElevation, 0.0);
    EXPECT_TRUE(section.terrain.empty());
    EXPECT_TRUE(section.cutFillAreas.empty());

    // No ground under the road: placed, but nothing to cut or fill.
    model.setPlacement(
        [](double, CrossSectionViewModel::Frame& frame) {
            frame = {0.0, 0.0, 50.0, 1.0, 0.0};
            return true;
        },
        [](double, double, double&) { return false; });
    section = model.getSectionData(10.0);
    EXPECT_DOUBLE_EQ(section.referenceElevation, 50.0);
    EXPECT_TRUE(section.terrain.empty());
    EXPECT_TRUE(section.cutFillAreas.empty());
}

} // namespace

namespace {

// Level ground at one height under the two lanes (tops at 50, edges at ±3).
CrossSectionViewModel csvmtOnLevelGround(double ground)
{
    CrossSectionViewModel model(0.0, 100.0, csvmtTwoLanes);
    model.setPlacement(
        [](double, CrossSectionViewModel::Frame& frame) {
            frame = {0.0, 0.0, 50.0, 0.0, 1.0};
            return true;
        },
        [ground](double, double, double& z) {
            z = ground;
            return true;
        });
    return model;
}

} // namespace

// Beyond the outer top edges the road's grading meets the ground: rising in
// cut, falling in fill, at the side's slope, no further than its limit; the
// right of way stands where it meets the ground.
TEST(CrossSectionViewModelPlacement, GradingSlopesRunFromTheEdgesToTheGroundAndTheRightOfWayStandsWhereTheyMeetIt)
{
    using Grading = CrossSectionViewModel::Grading;
    const struct {
        const char* name;
        double ground;
        Grading left;
        int side;        // -1: no slope
        double leftEnd;  // x where each slope ends
        double rightEnd;
    } cases[] = {
        {"ground above: cut at 1:3", 51.0, Grading(), 0, -6.0, 6.0},
        {"ground below: fill at 1:3", 49.0, Grading(), 1, -6.0, 6.0},
        {"a steeper cut on the left", 51.0, Grading{0.5, 1.0 / 3.0, 10.0}, 0, -5.0, 6.0},
        {"too deep: the slope stops at its limit", 47.0, Grading{1.0 / 3.0, 1.0 / 3.0, 4.5}, 1, -7.5, 12.0},
        {"ground at the edges: no slope", 50.0, Grading(), -1, -3.0, 3.0},
        {"a fixed width ends on the ground at its limit", 47.0, Grading{1.0 / 3.0, 1.0 / 3.0, 4.5, true}, 1, -7.5,
         12.0},
        {"a fixed width in cut", 52.0, Grading{1.0, 1.0, 8.0, true}, 0, -11.0, 9.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrossSectionViewModel model = csvmtOnLevelGround(c.ground);
        model.setGrading(c.left, Grading());
        const RoadCrossSection section = model.getSectionData(10.0);
        ASSERT_TRUE(section.valid);
        if (c.side < 0) {
            EXPECT_TRUE(section.firstSlope.points.empty());
            EXPECT_TRUE(section.secondSlope.points.empty());
        } else {
            ASSERT_EQ(section.firstSlope.points.size(), 2u);
            ASSERT_EQ(section.secondSlope.points.size(), 2u);
            EXPECT_EQ(section.firstSlope.side, c.side);
            EXPECT_EQ(section.secondSlope.side, c.side);
            // Left to right: the left slope ends at the road's edge, the right one starts there.
            EXPECT_NEAR(section.firstSlope.points[1].x, -3.0, 1e-9);
            EXPECT_NEAR(section.firstSlope.points[1].y, 50.0, 1e-9);
            EXPECT_NEAR(section.firstSlope.points[0].x, c.leftEnd, 1e-9);
            EXPECT_NEAR(section.secondSlope.points[0].x, 3.0, 1e-9);
            EXPECT_NEAR(section.secondSlope.points[1].x, c.rightEnd, 1e-9);
            const double rate = c.side == 0 ? c.left.cutSlope : -c.left.fillSlope;
            EXPECT_NEAR(section.firstSlope.points[0].y, c.left.tiedAtLimit ? c.ground : 50.0 + rate * (-3.0 - c.leftEnd),
                        1e-9);
        }
        ASSERT_EQ(section.rightOfWays.size(), 2u);
        EXPECT_NEAR(section.rightOfWays[0].offset, c.leftEnd, 1e-9);
        EXPECT_NEAR(section.rightOfWays[1].offset, c.rightEnd, 1e-9);
        for (const auto& row : section.rightOfWays) {
            EXPECT_DOUBLE_EQ(row.anchorElevation, 50.0) << "the road's top";
            EXPECT_DOUBLE_EQ(row.markerElevation, c.ground);
        }
    }

    // Without ground there is nothing to grade to.
    CrossSectionViewModel unplaced(0.0, 100.0, csvmtTwoLanes);
    const RoadCrossSection bare = unplaced.getSectionData(10.0);
    EXPECT_TRUE(bare.firstSlope.points.empty());
    EXPECT_TRUE(bare.rightOfWays.empty());
}

// A grading tied at its limit follows a sloping ground as the graded
// terrain does: at each run d it stands d / limit of the way from the edge
// to the ground. The road's own grading source overrides the set one.
TEST(CrossSectionViewModelPlacement, AFixedWidthGradingFollowsTheGroundToItsLimitAndTheRoadsGradingIsUsed)
{
    using Grading = CrossSectionViewModel::Grading;
    CrossSectionViewModel model(0.0, 100.0, csvmtTwoLanes);
    // Offsets run along model x here; the ground rises to the right.
    model.setPlacement(
        [](double, CrossSectionViewModel::Frame& frame) {
            frame = {0.0, 0.0, 50.0, 0.0, 1.0};
            return true;
        },
        [](double x, double, double& z) {
            z = 50.0 + 0.1 * x;
            return true;
        });
    int asked = 0;
    model.setGradingSource([&asked](double station, Grading& left, Grading& right) {
        ++asked;
        EXPECT_DOUBLE_EQ(station, 10.0);
        left = Grading{1.0 / 3.0, 1.0 / 3.0, 10.0, true};
        right = Grading{0.5, 0.5, 10.0, false};
        return true;
    });
    const RoadCrossSection section = model.getSectionData(10.0);
    ASSERT_TRUE(section.valid);
    EXPECT_EQ(asked, 1);

    const auto& left = section.firstSlope;
    EXPECT_EQ(left.side, 1) << "the ground falls away on the left";
    ASSERT_GT(left.points.size(), 2u) << "a curve, not a straight line";
    EXPECT_NEAR(left.points.front().x, -13.0, 1e-9);
    EXPECT_NEAR(left.points.front().y, 50.0 - 1.3, 1e-9) << "on the ground at the limit";
    EXPECT_NEAR(left.points.back().x, -3.0, 1e-9);
    bool halfway = false;
    for (const auto& p : left.points)
        if (std::fabs(p.x + 8.0) < 1e-9) {
            halfway = true;
            EXPECT_NEAR(p.y, 50.0 + (49.2 - 50.0) * 0.5, 1e-9);
        }
    EXPECT_TRUE(halfway);
    for (size_t i = 1; i < left.points.size(); ++i)
        EXPECT_LT(left.points[i - 1].x, left.points[i].x) << "left to right";

    // The right side at 1:2 meets the ground rising at 1:10 from 0.3 above.
    const auto& right = section.secondSlope;
    EXPECT_EQ(right.side, 0);
    ASSERT_EQ(right.points.size(), 2u);
    const double run = 0.3 / (0.5 - 0.1);
    EXPECT_NEAR(right.points[1].x, 3.0 + run, 1e-9);
    EXPECT_NEAR(right.points[1].y, 50.0 + 0.5 * run, 1e-9);
}

// With the road's superelevation applied, the lanes' ends on the top
// surface are its points and the crown on the centreline its pivot.
TEST(CrossSectionViewModelPlacement, AnAppliedSuperelevationMarksTheLaneEndsAndTheCrownAsItsPivot)
{
    CrossSectionViewModel model = csvmtOnLevelGround(49.0);
    EXPECT_TRUE(model.getSectionData(10.0).superelevationPoints.empty()) << "no superelevation";
    auto superelevation = std::make_shared<oriv::test::SwitchedSuperelevation>(true);
    model.setSuperelevation(superelevation);
    const RoadCrossSection section = model.getSectionData(10.0);
    ASSERT_EQ(section.superelevationPoints.size(), 3u);
    const double xs[] = {-3.0, 0.0, 3.0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(section.superelevationPoints[i].x, xs[i], 1e-9);
        EXPECT_NEAR(section.superelevationPoints[i].y, 50.0, 1e-9);
        EXPECT_EQ(section.superelevationPoints[i].isPivot, i == 1);
    }
    superelevation->applied = false;
    EXPECT_TRUE(model.getSectionData(10.0).superelevationPoints.empty()) << "removed again";
}

// Adds a closed ring through the corners at height z.
void csvmtAddRing(kvon::GeometryBuffer& g, const std::vector<std::pair<double, double>>& corners, double z)
{
    g.MoveTo(corners[0].first, corners[0].second, z);
    for (size_t i = 1; i < corners.size(); ++i)
        g.LineTo(corners[i].first, corners[i].second, z);
    g.Close();
}

// An area of one ring; flat (2-D) at height 0.
kvon::GeometryBuffer csvmtRing(const std::vector<std::pair<double, double>>& corners, double z = 0.0)
{
    kvon::GeometryBuffer g(8, z != 0.0 ? kvon::GeometryBuffer::Dim_XYZ : kvon::GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    csvmtAddRing(g, corners, z);
    return g;
}

kvon::WaterBody csvmtChannel(double x0, double y0, double x1, double y1, double width, double z)
{
    kvon::WaterBody water;
    water.geometry = kvon::GeometryBuffer(2, kvon::GeometryBuffer::Dim_XYZ, false);
    water.geometry.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    water.geometry.MoveTo(x0, y0, z);
    water.geometry.LineTo(x1, y1, z);
    water.halfWidth = width / 2.0;
    water.level = z;
    return water;
}

kvon::WaterBody csvmtArea(kvon::GeometryBuffer geometry, double level)
{
    kvon::WaterBody water;
    water.geometry = std::move(geometry);
    water.level = level;
    return water;
}

// The road runs north through (1000, 2000) at 50 m, over ground at 49 m
// rising 0.1 per metre to its right: its section line runs east along
// y = 2000, offset t at x = 1000 + t, from -13 to 13 (10 m past the lanes).
// Each water's surface spans the stretch of that line it covers, level.
TEST(CrossSectionViewModelPlacement, WaterTheSectionLineCrossesGetsItsSurfaceThere)
{
    using Surfaces = std::vector<std::vector<std::pair<double, double>>>;
    kvon::GeometryBuffer ringWithHole = csvmtRing({{1002, 1990}, {1012, 1990}, {1012, 2010}, {1002, 2010}}, 48.0);
    csvmtAddRing(ringWithHole, {{1005, 1995}, {1005, 2005}, {1008, 2005}, {1008, 1995}}, 48.0);
    const double diagonal = std::sqrt(2.0);
    const struct {
        const char* name;
        std::vector<kvon::WaterBody> waters;
        Surfaces surfaces;
    } cases[] = {
        {"a pond right of the road at its own level",
         {csvmtArea(csvmtRing({{1005, 1990}, {1009, 1990}, {1009, 2010}, {1005, 2010}}, 48.5), 48.5)},
         {{{5, 48.5}, {9, 48.5}}}},
        {"a lake under the whole section, cut at its ends",
         {csvmtArea(csvmtRing({{900, 1900}, {1100, 1900}, {1100, 2100}, {900, 2100}}, 47.0), 47.0)},
         {{{-13, 47.0}, {13, 47.0}}}},
        {"a flat outline lies at the lowest ground it covers",
         {csvmtArea(csvmtRing({{1005, 1990}, {1009, 1990}, {1009, 2010}, {1005, 2010}}), std::nan(""))},
         {{{5, 49.5}, {9, 49.5}}}},
        {"an island in the water parts its surface", {csvmtArea(ringWithHole, 48.0)},
         {{{2, 48.0}, {5, 48.0}}, {{8, 48.0}, {12, 48.0}}}},
        {"a channel 3 m wide along the road, 10 m left",
         {csvmtChannel(990, 1900, 990, 2100, 3.0, 47.5)},
         {{{-11.5, 47.5}, {-8.5, 47.5}}}},
        {"a channel 2 m wide crossing under the road at 45 degrees",
         {csvmtChannel(990, 1990, 1010, 2010, 2.0, 48.0)},
         {{{-diagonal, 48.0}, {diagonal, 48.0}}}},
        {"water off the section line draws nothing",
         {csvmtArea(csvmtRing({{1005, 2050}, {1009, 2050}, {1009, 2060}, {1005, 2060}}, 48.0), 48.0),
          csvmtChannel(980, 1900, 980, 2100, 3.0, 47.0)},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrossSectionViewModel model(0.0, 100.0, csvmtTwoLanes);
        model.setPlacement(
            [](double, CrossSectionViewModel::Frame& frame) {
                frame = {1000.0, 2000.0, 50.0, 0.0, 1.0};
                return true;
            },
            [](double x, double, double& z) {
                z = 49.0 + 0.1 * (x - 1000.0);
                return true;
            });
        const std::vector<kvon::WaterBody> waters = c.waters;
        model.setWaterSource([waters] { return waters; });
        const RoadCrossSection section = model.getSectionData(40.0);
        ASSERT_EQ(section.waterSurfaces.size(), c.surfaces.size());
        for (size_t i = 0; i < c.surfaces.size(); ++i) {
            ASSERT_EQ(section.waterSurfaces[i].size(), c.surfaces[i].size()) << i;
            for (size_t k = 0; k < c.surfaces[i].size(); ++k) {
                EXPECT_NEAR(section.waterSurfaces[i][k].x, c.surfaces[i][k].first, 1e-9) << i << "/" << k;
                EXPECT_NEAR(section.waterSurfaces[i][k].y, c.surfaces[i][k].second, 1e-9) << i << "/" << k;
            }
        }
    }
}
