// The paths the grading grips slide along: a zone's edge line in road
// stations (bounded by its truncated first and its last station, snapping
// onto intersection and bridge ends) and a grading's moving boundary
// stationed from 0 or through a road station convertor.

#include <Framework/Tools/DrawTools/DesignGeometry/ItemData.h>
#include <Framework/Tools/DrawTools/FootprintGripPath.h>
#include <Framework/Tools/DrawTools/GradingBoundaryProvider.h>
#include <Framework/Tools/DrawTools/GradingGripBase.h>
#include <Framework/Tools/DrawTools/GripMovePath.h>
#include <Framework/Tools/DrawTools/IGradingStationConvertor.h>

#include <Oriv_VisAPI/SceneGraph.h>

#include <gtest/gtest.h>

#include <limits>

namespace gradinggrippathstest {

using kvon::FootprintGripPath;
using kvon::GripMovePath;
using kvon::SightAnalysisRoadLine;
using kvon::Vec3d;
using Location = kvon::IComponentRangeGrip::PathLocationData;

// A straight line eastwards whose points carry the stations given.
SightAnalysisRoadLine eastwards(double from, double to, bool roadStations)
{
    std::vector<Vec3d> points;
    std::vector<double> stations;
    for (double s = from; s < to; s += 10.0) {
        points.emplace_back(s, 0.0, 1.0);
        stations.push_back(s);
    }
    points.emplace_back(to, 0.0, 1.0);
    stations.push_back(to);
    return roadStations ? SightAnalysisRoadLine(points, stations) : SightAnalysisRoadLine(points);
}

Location at(double station)
{
    Location l;
    l.station = station;
    l.dx = 1.0;
    return l;
}

TEST(GradingGripPaths, AnEdgePathBoundsDragsByItsTruncatedMinimumAndSnapsOntoOccupiedEnds)
{
    kvon::ItemData start{1, L"Grading"}, end{0, L"Grading"};
    const FootprintGripPath plain(eastwards(12.7, 88.2, true), {});
    EXPECT_DOUBLE_EQ(plain.getMinStation(), 12.0);
    EXPECT_DOUBLE_EQ(plain.getMaxStation(), 88.2);
    const FootprintGripPath occupied(eastwards(0.0, 100.0, true), {{40.0, 60.0}});
    const FootprintGripPath empty(SightAnalysisRoadLine(), {});
    EXPECT_DOUBLE_EQ(empty.getMaxStation(), std::numeric_limits<double>::max());

    struct Case {
        const FootprintGripPath* path;
        kvon::ItemData* item;
        double station;
        bool accepted;
        double result;
    } cases[] = {
        {&plain, &start, 12.2, true, 12.2},  // the minimum is truncated to 12
        {&plain, &start, 11.9, false, 0},
        {&plain, &end, 88.5, false, 0},
        {&plain, &end, 50.0, true, 50.0},
        {&occupied, &start, 43.0, true, 40.0}, // within 5 of an end
        {&occupied, &end, 64.5, true, 60.0},
        {&occupied, &start, 34.0, true, 34.0},
        {&empty, &start, 1e9, true, 1e9},
        {&empty, &start, -1.0, false, 0},
    };
    for (const Case& c : cases) {
        Location l = at(c.station);
        const bool ok = const_cast<FootprintGripPath*>(c.path)->snapLocation(c.item, l);
        EXPECT_EQ(ok, c.accepted) << c.station;
        EXPECT_DOUBLE_EQ(l.station, ok ? c.result : c.station) << c.station << ": a refusal leaves it";
        if (ok && c.path != &empty) {
            EXPECT_NEAR(l.x, std::max(c.path->edgeLine().rawPoints().front().x, c.result), 1e-9) << "on the line";
        }
    }

    FootprintGripPath path(eastwards(20.0, 80.0, true), {});
    Location l;
    EXPECT_FALSE(path.locateStation(&start, 10.0, 0.0, l)) << "off the line's stations: Invalid location";
    ASSERT_TRUE(path.locateStation(&start, 35.0, 0.0, l));
    EXPECT_DOUBLE_EQ(l.x, 35.0);
    EXPECT_DOUBLE_EQ(l.length, 15.0) << "the distance along the line";
    ASSERT_TRUE(path.locatePoint(&start, Vec3d(47.0, 6.0, 0.0), l));
    EXPECT_DOUBLE_EQ(l.station, 47.0);
    EXPECT_DOUBLE_EQ(l.y, 0.0);
    EXPECT_DOUBLE_EQ(l.dx, 1.0);

    // The grip frame: x to the right of the direction, shifted by the side
    // offset along it.
    l.sideOffset = 2.0;
    kvon::Mat4f m;
    ASSERT_TRUE(path.gripMatrix(&start, l, m));
    EXPECT_FLOAT_EQ(m(0, 3), 47.0f);
    EXPECT_FLOAT_EQ(m(1, 3), -2.0f);
    EXPECT_FLOAT_EQ(m(1, 0), -1.0f) << "x axis points south for an eastward path";
    EXPECT_FLOAT_EQ(m(0, 1), 1.0f);
}

// Stations are x + 100, but no point is given back for a station.
class HalfConvertor : public kvon::IGradingStationConvertor {
public:
    bool getStationAtPoint(const Vec3d& point, double& station) const override
    {
        station = point.x + 100.0;
        return true;
    }
    bool getPointAtStation(const double, Vec3d&) const override { return false; }
    bool getStationLength(const std::vector<Vec3d>&, double&) const override { return false; }
};

TEST(GradingGripPaths, AMovePathUsesRoadStationsWhereItsConvertorGivesThemAndItsOwnElsewhere)
{
    GripMovePath own(eastwards(3.6, 47.9, false), nullptr);
    EXPECT_DOUBLE_EQ(own.getMinStation(), 0.0) << "stationed from 0 at its first point";
    EXPECT_NEAR(own.getMaxStation(), 44.3, 1e-9);

    GripMovePath converted(eastwards(3.6, 47.9, false), std::make_shared<HalfConvertor>());
    EXPECT_DOUBLE_EQ(converted.getMinStation(), 103.0) << "the road station 103.6, truncated";
    EXPECT_DOUBLE_EQ(converted.getMaxStation(), 147.9);
    for (const auto& [station, accepted] : std::vector<std::pair<double, bool>>{{103.2, true}, {148.0, false}}) {
        Location l = at(station);
        EXPECT_EQ(converted.snapLocation(nullptr, l), accepted) << station;
    }
    Location l;
    ASSERT_TRUE(converted.locatePoint(nullptr, Vec3d(20.0, 3.0, 0.0), l));
    EXPECT_DOUBLE_EQ(l.station, 120.0);
    ASSERT_TRUE(converted.locateStation(nullptr, 10.0, 0.0, l)) << "falls back to the line's own stations";
    EXPECT_DOUBLE_EQ(l.x, 13.6);
    EXPECT_DOUBLE_EQ(l.station, 10.0);

    GripMovePath empty(SightAnalysisRoadLine(), nullptr);
    Location far = at(1e12);
    EXPECT_TRUE(empty.snapLocation(nullptr, far));
}

TEST(GradingGripPaths, ABoundaryPointIsWhereThePathsNormalMeetsTheNearerDaylightLine)
{
    struct Case {
        const char* what;
        std::vector<Vec3d> daylight;
        bool answers;
        Vec3d boundary;
    };
    const std::vector<Case> cases = {
        {"daylight 8 to the right", {{0, -8, 0}, {100, -8, 0}}, true, {30, -8, 0}},
        {"daylight 6 to the left", {{0, 6, 2}, {100, 6, 2}}, true, {30, 6, 2}},
        {"both sides: the nearer", {{0, 9, 0}, {100, 9, 0}, {100, -4, 0}, {0, -4, 0}}, true, {30, -4, 0}},
        {"none across: the path point", {{200, 5, 0}, {300, 5, 0}}, true, {30, 0, 1}},
        {"no daylight", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvon::GradingBoundaryProvider boundary(eastwards(0, 100, false), SightAnalysisRoadLine(c.daylight), nullptr);
        ASSERT_TRUE(boundary.getMovePath());
        Location l = at(30);
        l.x = 30.0;
        l.y = 0.5;
        Vec3d onPath, across;
        ASSERT_EQ(boundary.getBoundaryPoints(l, onPath, across), c.answers);
        if (!c.answers)
            continue;
        EXPECT_NEAR(onPath.x, 30.0, 1e-9);
        EXPECT_NEAR(onPath.y, 0.0, 1e-9);
        EXPECT_NEAR(across.x, c.boundary.x, 1e-6);
        EXPECT_NEAR(across.y, c.boundary.y, 1e-6);
        EXPECT_NEAR(across.z, c.boundary.z, 1e-6);
    }
}

// The bar across the grading is drawn only where it is at least 1 long and
// not seen from farther than 2.5 times its length; else the default shape.
TEST(GradingGripPaths, TheGripsBarNeedsALengthOfOneAndANearEnoughView)
{
    struct Case {
        double length;
        float screenScale;
        bool bar;
    };
    for (const Case& c : {Case{0.99, 0.1f, false}, Case{1.0, 0.1f, true}, Case{4.0, 10.0f, true},
                          Case{4.0, 10.01f, false}}) {
        std::shared_ptr<kvon::SceneGraph> graph;
        EXPECT_EQ(kvon::GradingGripBase::barShape(Vec3d(5, 5, 1), Vec3d(5, 5 + c.length, 1), c.screenScale, graph),
                  c.bar)
            << c.length << " long at scale " << c.screenScale;
        EXPECT_EQ(graph != nullptr, c.bar);
    }
}

} // namespace gradinggrippathstest
