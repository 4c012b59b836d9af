// The ramp tool's plan and profile arithmetic: which side an assembly has
// lanes on, where a road's lanes end, where a ramp end ties in to the
// centreline and the station-elevation map of the finished ramp.

#include <RoadsHighwaysUi/DrawTools/RampGeometry.h>

#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kvon::Dom;
using kvon::RampGeometry;
using kvon::RoadEdgeSnap;
using kvon::Vec2d;
using kvon::Vec3d;

Dom rampReferences(std::initializer_list<std::pair<const char*, const char*>> parts)
{
    Dom list = Dom::Array();
    for (const auto& [definition, side] : parts) {
        Dom r = Dom::Object();
        r["definition"] = definition;
        r["side"] = side;
        list.append(r);
    }
    return list;
}

TEST(RampGeometry, AnAssemblyIsARampAssemblyWhenItsLanesLieOnOneSide)
{
    struct Case {
        const char* name;
        Dom references;
        int lanes;
    } cases[] = {
        {"nothing", Dom(), 0},
        {"no lanes", rampReferences({{"ComponentDefinition/Shoulder", "left"}}), 0},
        {"left only", rampReferences({{"ComponentDefinition/Lane", "left"}, {"ComponentDefinition/Shoulder", "right"}}), 1},
        {"right only", rampReferences({{"ComponentDefinition/Shoulder", "left"}, {"ComponentDefinition/Lane", "right"}}), 2},
        {"both", rampReferences({{"ComponentDefinition/Lane", "left"}, {"ComponentDefinition/Lane", "right"}}), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RampGeometry::classifyRampAssembly(c.references), c.lanes) << c.name;
}

vrex::api::ComponentModel::CrossSectionPart rampPart(const wchar_t* definition, double x0, double x1, double top0,
                                                     double top1)
{
    vrex::api::ComponentModel::CrossSectionPart part;
    part.definitionId = definition;
    part.outline = {{x0, -0.3}, {x1, -0.3}, {x1, top1}, {x0, top0}};
    part.min[0] = x0;
    part.max[0] = x1;
    part.min[1] = -0.3;
    part.max[1] = std::max(top0, top1);
    return part;
}

TEST(RampGeometry, TheLaneEdgeIsTheOuterEdgeOfTheOutermostLaneOnTheCursorsSide)
{
    vrex::api::ComponentModel::AssemblyCrossSection section;
    // Cross-fall of 2 % away from the centre on both lanes of each side.
    section.parts = {rampPart(L"ComponentDefinition/Shoulder", -7.0, -6.0, -0.14, -0.12),
                     rampPart(L"ComponentDefinition/Lane", -6.0, -3.0, -0.12, -0.06),
                     rampPart(L"ComponentDefinition/Lane", -3.0, 0.0, -0.06, 0.0),
                     rampPart(L"ComponentDefinition/Lane", 0.0, 3.5, 0.0, -0.07),
                     rampPart(L"ComponentDefinition/Curb", 3.5, 4.0, 0.15, 0.15)};
    double offset = 0.0;
    double height = 0.0;
    ASSERT_TRUE(RampGeometry::laneEdge(section, true, offset, height));
    EXPECT_DOUBLE_EQ(offset, -6.0);
    EXPECT_NEAR(height, -0.12, 1e-12);
    ASSERT_TRUE(RampGeometry::laneEdge(section, false, offset, height));
    EXPECT_DOUBLE_EQ(offset, 3.5);
    EXPECT_NEAR(height, -0.07, 1e-12);

    section.parts.erase(section.parts.begin() + 3);
    EXPECT_FALSE(RampGeometry::laneEdge(section, false, offset, height)) << "no lane on the right";

    // Positive offsets lie right of the road's direction.
    const Vec3d edge = RampGeometry::offsetPoint(Vec3d(10, 20, 5), Vec2d(0, 2), 3.5, -0.07);
    EXPECT_NEAR(edge.x, 13.5, 1e-12);
    EXPECT_NEAR(edge.y, 20.0, 1e-12);
    EXPECT_NEAR(edge.z, 4.93, 1e-12);
}

TEST(RampGeometry, BlockedStationsIncludeTheEndsOfEachRange)
{
    const std::vector<std::pair<double, double>> ranges{{40, 60}, {100, 120}};
    for (double s : {40.0, 50.0, 60.0, 120.0})
        EXPECT_TRUE(RampGeometry::isStationBlocked(s, ranges)) << s;
    for (double s : {39.99, 60.01, 99.0})
        EXPECT_FALSE(RampGeometry::isStationBlocked(s, ranges)) << s;
}

TEST(RampGeometry, TheTieInIsSearchedAlongTheRoadByTheSideAndTheDrivingDirection)
{
    // A straight road along x from station 0 to 200.
    const RampGeometry::Evaluate road = [](double s, Vec2d& point, Vec2d& direction) {
        point = Vec2d(s, 0.0);
        direction = Vec2d(1.0, 0.0);
        return true;
    };
    struct Case {
        const char* name;
        double edgeY; // negative: right of the road
        bool rightHand;
        bool sideFlag;
        std::optional<double> station;
    } cases[] = {
        {"right edge, right-hand driving, start of a right-lane ramp: backwards", -5.0, true, true, 40.0},
        {"right edge, right-hand driving, its end: forwards", -5.0, true, false, 60.0},
        {"left edge: both directions reversed", 5.0, true, true, 60.0},
        {"left edge, end", 5.0, true, false, 40.0},
        {"left-hand driving mirrors right-hand", -5.0, false, true, 60.0},
        // An edge 35 m off the centreline is seen under 45 degrees only 40 stations on.
        {"far edge: the first station under 45 degrees", -35.0, true, false, 90.0},
        {"nothing within 90 stations", -95.0, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = RampGeometry::tieInStation(road, 50.0, Vec2d(50.0, c.edgeY), 0.0, 200.0, c.rightHand,
                                                      c.sideFlag);
        ASSERT_EQ(found.has_value(), c.station.has_value());
        if (found) {
            EXPECT_DOUBLE_EQ(*found, *c.station);
        }
    }
    // Five stations before the road's end, searching forwards.
    EXPECT_FALSE(RampGeometry::tieInStation(road, 195.0, Vec2d(195.0, -5.0), 0.0, 200.0, true, false));
}

TEST(RampGeometry, TheStationElevationMapTiesBothEndsOrTakesTheTerrainAtAFreeOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RoadEdgeSnap start;
    start.tieInElevation = 1.0;
    start.edgeElevation = 1.2;
    RoadEdgeSnap end;
    end.edgeElevation = 3.4;
    end.tieInElevation = 3.0;
    const RoadEdgeSnap free;
    struct Case {
        const char* name;
        double c, u, total;
        RoadEdgeSnap a, b;
        double terrainStart, terrainEnd;
        std::map<double, double> map;
    } cases[] = {
        {"tied at both ends", 12, 8, 100, start, end, 9, 9, {{0, 1.0}, {12, 1.2}, {92, 3.4}, {100, 3.0}}},
        {"a free end takes the terrain", 12, 0, 100, start, free, 9, 7.5, {{0, 1.0}, {12, 1.2}, {100, 7.5}}},
        {"no terrain at the free end: left out", 12, 0, 100, start, free, 9, nan, {{0, 1.0}, {12, 1.2}}},
        {"free start", 0, 8, 100, free, end, 2.5, 9, {{0, 2.5}, {92, 3.4}, {100, 3.0}}},
        {"extensions as long as the ramp", 60, 40, 100, start, end, 9, 9, {}},
        {"extensions longer than the ramp", 60, 50, 100, start, end, 9, 9, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RampGeometry::stationElevationMap(c.c, c.u, c.total, c.a, c.b, c.terrainStart, c.terrainEnd), c.map)
            << c.name;
}

} // namespace
