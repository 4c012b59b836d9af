// Snapping a placed point: the choice between a line's ends, vertices and
// edges by weighted distance, the tolerance, angle and grid snapping against
// the drawn geometry, and the feature search of a real model.

#include <Framework/Tools/DrawTools/Snapper.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

using kvon::GeometryBuffer;
using kvon::Snapper;
using kvon::Vec3d;

namespace {

GeometryBuffer snapperTestLine(std::initializer_list<Vec3d> points, int type = GeometryBuffer::GT_LineString)
{
    GeometryBuffer g(8, GeometryBuffer::Dim_XYZ, false);
    bool first = true;
    for (const Vec3d& p : points) {
        if (first)
            g.MoveTo(p);
        else
            g.LineTo(p);
        first = false;
    }
    g.SetGeometryType(type);
    return g;
}

Snapper::SnapPoint snapperTestStart(double tolerance)
{
    Snapper::SnapPoint best;
    best.distance2 = tolerance * tolerance;
    return best;
}

} // namespace

TEST(Snapper, PicksEndsVerticesAndEdgesByWeightedDistanceWithinTheTolerance)
{
    // An L: vertex (10, 0) at the corner, the long leg along y = 0.
    const GeometryBuffer line = snapperTestLine({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const struct {
        const char* what;
        Vec3d point;
        int bits;
        double tolerance;
        bool snaps;
        int kind;
        Vec3d at;
    } cases[] = {
        // The vertex at 1.0 beats the edge at 0.7 (0.36 < 0.49).
        {"vertex over a nearer edge", {9.3, 0.7, 0}, 4 | 2, 5.0, true, Snapper::SnapVertex, {10, 0, 0}},
        {"edge without the vertex bit", {9.0, 0.7, 0}, 2, 5.0, true, Snapper::SnapEdge, {9.0, 0, 0}},
        // The edge wins once it is more than 0.6 times closer.
        {"a much nearer edge", {5, 0.5, 0}, 4 | 2, 10.0, true, Snapper::SnapEdge, {5, 0, 0}},
        {"an edge exactly at the tolerance", {5, 1.0, 0}, 2, 1.0, false, 0, {}},
        {"an edge just inside", {5, 0.999, 0}, 2, 1.0, true, Snapper::SnapEdge, {5, 0, 0}},
        {"the end point", {10.5, 9.0, 0}, 16, 5.0, true, Snapper::SnapEnd, {10, 10, 0}},
        {"the start point", {0.5, 1.0, 0}, 32, 5.0, true, Snapper::SnapStart, {0, 0, 0}},
        {"no bit that applies", {5, 0.5, 0}, 8, 5.0, false, 0, {}},
    };
    for (const auto& c : cases) {
        Snapper::SnapPoint best = snapperTestStart(c.tolerance);
        EXPECT_EQ(Snapper::SnapPolyline(best, c.point, line, c.bits), c.snaps) << c.what;
        if (!c.snaps)
            continue;
        EXPECT_EQ(best.kind, c.kind) << c.what;
        EXPECT_NEAR(best.point.x, c.at.x, 1e-9) << c.what;
        EXPECT_NEAR(best.point.y, c.at.y, 1e-9) << c.what;
    }

    // A previous point on the snapped vertex cancels this feature's snap.
    Snapper::SnapPoint best = snapperTestStart(5.0);
    const Vec3d previous(10.005, 0.005, 0);
    EXPECT_FALSE(Snapper::SnapPolyline(best, {9.5, 0.5, 0}, line, 4, &previous));
    // A polygon has no line ends.
    const GeometryBuffer square =
        snapperTestLine({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, GeometryBuffer::GT_Polygon);
    best = snapperTestStart(5.0);
    EXPECT_FALSE(Snapper::SnapPolyline(best, {0.5, 3.5, 0}, square, 16 | 32));
}

TEST(Snapper, SnapsToTheGridOfTheFirstSegmentTruncatingTowardZero)
{
    const GeometryBuffer drawn = snapperTestLine({{0, 0, 0}, {10, 0, 0}});
    const struct {
        Vec3d point;
        Vec3d at;
    } cases[] = {
        {{-1.7 * 2.0, 3.2, 0}, {-2.0, 4.0, 0}}, // -1.7 steps: trunc(-1.2) = -1
        {{2.9, -0.9, 0}, {2.0, 0.0, 0}},
        {{3.1, 5.0, 0}, {4.0, 6.0, 0}},
    };
    for (const auto& c : cases) {
        Snapper::SnapPoint best = snapperTestStart(2.0);
        ASSERT_TRUE(Snapper::SnapToGrid(best, c.point, drawn, 2.0));
        EXPECT_EQ(best.kind, Snapper::SnapGrid);
        EXPECT_NEAR(best.point.x, c.at.x, 1e-9) << c.point.x;
        EXPECT_NEAR(best.point.y, c.at.y, 1e-9) << c.point.y;
    }
    // A grid turned with its first segment.
    const GeometryBuffer diagonal = snapperTestLine({{0, 0, 0}, {1, 1, 0}});
    Snapper::SnapPoint best = snapperTestStart(1.0);
    ASSERT_TRUE(Snapper::SnapToGrid(best, {1.5, 1.3, 0}, diagonal, std::sqrt(2.0)));
    EXPECT_NEAR(best.point.x, 1.0, 1e-9);
    EXPECT_NEAR(best.point.y, 1.0, 1e-9);
    EXPECT_FALSE(Snapper::SnapToGrid(best, {1, 1, 0}, snapperTestLine({{0, 0, 0}}), 1.0));
}

TEST(Snapper, TurnsTheNewVertexToMultiplesOf45DegreesNearThem)
{
    // Drawing on from (10, 0) after (0, 0): the new vertex is index 2.
    GeometryBuffer drawn = snapperTestLine({{0, 0, 0}, {10, 0, 0}, {20, 0.5, 0}});
    Snapper::SnapPoint best = snapperTestStart(1.0);
    ASSERT_TRUE(Snapper::SnapToAngle(best, drawn.GetPoint(2), drawn, 2));
    EXPECT_EQ(best.kind, Snapper::SnapAngle);
    EXPECT_NEAR(best.point.y, 0.0, 1e-9) << "straight on";
    EXPECT_NEAR(best.point.x, 10.0 + std::hypot(10.0, 0.5), 1e-9) << "at the same distance";

    drawn.SetPoint(2, {16.9, 7.3, 0}); // 50.6 degrees: within 5 of 45
    ASSERT_TRUE(Snapper::SnapToAngle(best, drawn.GetPoint(2), drawn, 2));
    EXPECT_NEAR(best.point.y - 0.0, best.point.x - 10.0, 1e-9);
    EXPECT_GT(best.point.y, 0.0);

    drawn.SetPoint(2, {16.0, 5.0, 0}); // 39.8 degrees: not within 5
    EXPECT_FALSE(Snapper::SnapToAngle(best, drawn.GetPoint(2), drawn, 2));
    EXPECT_FALSE(Snapper::SnapToAngle(best, drawn.GetPoint(2), drawn, -1)) << "no vertex index";
    EXPECT_FALSE(Snapper::SnapToAngle(best, {1, 1, 0}, snapperTestLine({{0, 0, 0}}, GeometryBuffer::GT_Point), 0));
}

TEST(Snapper, SearchesTheModelsFeaturesOfCompatibleClasses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    auto db = kvon::Database::Create(dir.filePath(QStringLiteral("Snap.sqlite")).toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const kvon::ClassID roads = db->AddClass(L"Road", kvon::ClassType_Road, {});
    const kvon::ClassID rails = db->AddClass(L"Railway", kvon::ClassType_Railway, {});
    ASSERT_GE(roads, 0);
    ASSERT_GE(rails, 0);
    kvon::DatabaseTable road(db.get(), roads);
    road.setGeometryBuffer(snapperTestLine({{100, 100, 5}, {200, 100, 7}}));
    const int64_t roadId = road.insert();
    ASSERT_GT(roadId, 0);
    kvon::DatabaseTable rail(db.get(), rails);
    rail.setGeometryBuffer(snapperTestLine({{100, 103, 0}, {200, 103, 0}}));
    ASSERT_GT(rail.insert(), 0);

    const Snapper snapper(db.get(), nullptr);
    const GeometryBuffer none;
    const struct {
        const char* what;
        kvon::ClassType target;
        bool snaps;
        double y;
    } cases[] = {
        {"roads", kvon::ClassType_Road, true, 100.0},
        {"bridges snap to roads", kvon::ClassType_Bridge, true, 100.0},
        {"railways", kvon::ClassType_Railway, true, 103.0},
        {"buildings: none there", kvon::ClassType_Building, false, 101.0},
    };
    for (const auto& c : cases) {
        Vec3d point(150, 101, 0);
        kvon::ClassFeatureID found;
        EXPECT_EQ(snapper.SnapGeom(point, found, none, c.target, 2, 3.0, -1), c.snaps) << c.what;
        EXPECT_NEAR(point.y, c.y, 1e-9) << c.what;
    }
    // The road's height comes along; an excluded road is not found.
    Vec3d point(150, 101, 0);
    kvon::ClassFeatureID found;
    ASSERT_TRUE(snapper.SnapGeom(point, found, none, kvon::ClassType_Road, 2, 3.0, -1));
    EXPECT_EQ(found, kvon::ClassFeatureID(roads, roadId));
    EXPECT_NEAR(point.z, 6.0, 1e-9);
    const std::set<kvon::ClassFeatureID> exclude = {found};
    point = Vec3d(150, 101, 0);
    EXPECT_FALSE(snapper.SnapGeom(point, found, none, kvon::ClassType_Road, 2, 3.0, -1, nullptr, &exclude));
    EXPECT_FALSE(snapper.SnapGeom(point, found, none, kvon::ClassType_Road, 0, 3.0, -1)) << "no bits";
    EXPECT_FALSE(snapper.SnapGeom(point, found, none, kvon::ClassType_Road, 2, 0.0, -1)) << "no distance";
}
