// The lines of a design road drawn with the road tool: its centre line and
// its edges at the widths its style gives, and the outline between them.

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelEvaluationEngine/RoadData.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProvider.h>
#include <Oriv_ModelEvaluationEngine/RoadLineProviderFactory.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>

#include "common/DrawnDesignRoad.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using kvon::ClassFeatureID;
using kvon::GeometryBuffer;
using kvon::Vec3d;
using kvon::ModelCore::CacheManager;

// A street 200 m due east, 8 m wide. Not in an anonymous namespace: the
// tests derive from it in the unity build.
class RoadLinesTest : public ::testing::Test {
protected:
    // Registers three things that outlive a single test object: the cache session, the road model
    // factory and the width provider. TearDown takes them back in the reverse order.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        drawn = std::make_unique<oriv::test::DrawnDesignRoad>(dir, 200.0);
        ASSERT_TRUE(drawn->row.isValid()) << drawn->error.toStdString();
        db = drawn->db.get();
        road = drawn->row;
        ctx = CacheManager::GenerateContext(db);
        CacheManager::Instance()->registerSession(ctx, db);
        kvon::DesignRoadModel::RegisterRoadModelFactory();
        // The solver gets 8.0 as the whole width of the road, which the tests see as 4 m on each
        // side of the centre line.
        kvon::RoadDataFactory::instance()->setWidthProvider(
            [](const std::shared_ptr<const kvon::ModelCore::IRoadModel>& model) {
                return std::make_shared<kvon::RoadWidthSolver>(model, 8.0);
            });
    }

    // The factory and the cache are shared by the whole process, so a provider or session left
    // behind would reach the tests that run after this one, and the session would point to a
    // closed database.
    void TearDown() override
    {
        kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        CacheManager::Instance()->unregisterSession(ctx);
    }

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the road's database is closed before its
    // directory is removed.
    std::unique_ptr<oriv::test::DrawnDesignRoad> drawn;
    // Not owned; it points into drawn and is valid only as long as that is.
    kvon::Database* db = nullptr;
    ClassFeatureID road;
    int64_t ctx = 0;
};

TEST_F(RoadLinesTest, CentreAndEdgeLinesFollowTheAlignmentAtTheStyleWidths)
{
    const auto data = kvon::RoadDataFactory::instance()->createRoadData(db, road);
    ASSERT_TRUE(data);
    // The data goes by the id of the road's constrained definition, which is looked up from the
    // row's id, so the two must not be used for each other.
    EXPECT_EQ(data->id(), kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road));
    double left = 0, right = 0;
    ASSERT_TRUE(data->getRoadWidths(100.0, left, right));
    // Widths are signed offsets from the centre line, negative to the left, so 8 m gives -4 and 4.
    EXPECT_DOUBLE_EQ(left, -4.0);
    EXPECT_DOUBLE_EQ(right, 4.0);

    const auto lines = kvon::RoadLineProviderFactory::instance()->createRoadLineProvider(data, 10.0);
    ASSERT_TRUE(lines);
    // Heading east, the left edge lies north of the centre line.
    const struct {
        const char* name;
        // A pointer to the getter lets one loop check all three lines. dy is a shift in northing,
        // so its sign is the opposite of the offset's: the left edge at offset -4 lies 4 m north.
        bool (kvon::RoadLineProvider::*get)(GeometryBuffer&) const;
        double dy;
    } cases[] = {{"centre", &kvon::RoadLineProvider::getCenterLine, 0.0},
                 {"left edge", &kvon::RoadLineProvider::getLeftEdgeLine, 4.0},
                 {"right edge", &kvon::RoadLineProvider::getRightEdgeLine, -4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryBuffer line;
        ASSERT_TRUE(((*lines).*c.get)(line));
        // 200 m in steps of 10 m make 20 intervals and, with both ends, 21 points; the last one
        // has x = 500100 + 10 * 20 = 500300.
        ASSERT_EQ(line.point_count(), 21u); // every 10 m
        for (size_t i = 0; i < line.point_count(); ++i) {
            EXPECT_NEAR(line.GetPoint(i).x, 500100.0 + 10.0 * i, 1e-6);
            EXPECT_NEAR(line.GetPoint(i).y, 5500200.0 + c.dy, 1e-6);
        }
    }
    GeometryBuffer outline;
    ASSERT_TRUE(kvon::RoadLineProviderFactory::getDesignRoadBufferBoundary(db, road, outline));
    EXPECT_NEAR(outline.PolygonArea(0), 200.0 * 8.0, 1e-6);
    // The outline reaches 4 m north of the centre line at 5500200, so 5500203 is inside and
    // 5500205 is not.
    EXPECT_TRUE(outline.PointInPolygon(500200.0, 5500203.0));
    EXPECT_FALSE(outline.PointInPolygon(500200.0, 5500205.0));
    GeometryBuffer leftEdge, rightEdge;
    // This overload gives the two edges apart; at their first points they lie at 5500204 and
    // 5500196.
    ASSERT_TRUE(kvon::RoadLineProviderFactory::getDesignRoadBufferBoundary(db, road, leftEdge, rightEdge));
    EXPECT_NEAR(leftEdge.GetPoint(0).y - rightEdge.GetPoint(0).y, 8.0, 1e-6);
}

TEST_F(RoadLinesTest, WithoutWidthsOnlyTheCentreLineAndNoRoadNoData)
{
    // Without a width provider the road data is still made, and the centre line needs nothing
    // more. The edges and the outline depend on widths and report false.
    kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
    const auto data = kvon::RoadDataFactory::instance()->createRoadData(db, road);
    ASSERT_TRUE(data);
    const auto lines = kvon::RoadLineProviderFactory::instance()->createRoadLineProvider(data, 10.0);
    GeometryBuffer line;
    EXPECT_TRUE(lines->getCenterLine(line));
    EXPECT_FALSE(lines->getLeftEdgeLine(line));
    EXPECT_FALSE(kvon::RoadLineProviderFactory::getDesignRoadBufferBoundary(db, road, line));

    // An invalid road, a missing database and missing road data each give null, not a half-filled
    // object.
    EXPECT_FALSE(kvon::RoadDataFactory::instance()->createRoadData(db, ClassFeatureID()));
    EXPECT_FALSE(kvon::RoadDataFactory::instance()->createRoadData(nullptr, road));
    EXPECT_FALSE(kvon::RoadLineProviderFactory::instance()->createRoadLineProvider(nullptr, 10.0));
}

// A lane zone adds lanes beside the outermost one, as wide as the road's
// lane, and takes them from the outside in; within a transition the lane
// coming or going is as wide as the zone makes it.
TEST(RoadDataLanesTest, LaneZonesWidenAndNarrowEachSideFromTheOutside)
{
    // Each lane is a pair of offsets, inner edge first and outer edge second, and the left side's
    // are negative. Both lanes are 3.5 m wide.
    const kvon::RoadLanes lanes{{{-0.1, -3.6}}, {{0.1, 3.6}}};
    using Lanes = std::vector<std::pair<double, double>>;
    // left and right say how much width each side gains or loses; the sign means the same on both
    // sides, so -1.0 on the left moves the outer edge from -3.6 to -2.6. A gain is split into
    // lanes of 3.5: 7.0 gives 3.6 to 7.1 and 7.1 to 10.6, and 1.75 gives one narrow lane from 3.6
    // to 5.35. A loss of the full 3.5 or more leaves the side empty.
    const struct {
        const char* what;
        double left, right;
        Lanes expectLeft, expectRight;
    } cases[] = {
        {"no zone", 0.0, 0.0, {{-0.1, -3.6}}, {{0.1, 3.6}}},
        {"half a lane coming", 0.0, 1.75, {{-0.1, -3.6}}, {{0.1, 3.6}, {3.6, 5.35}}},
        {"two more lanes", 0.0, 7.0, {{-0.1, -3.6}}, {{0.1, 3.6}, {3.6, 7.1}, {7.1, 10.6}}},
        {"a lane going", -1.0, 0.0, {{-0.1, -2.6}}, {{0.1, 3.6}}},
        {"the lane gone", -3.5, 0.0, {}, {{0.1, 3.6}}},
        {"more taken than there is", 0.0, -5.0, {{-0.1, -3.6}}, {}},
    };
    for (const auto& c : cases) {
        const kvon::RoadLanes widened = kvon::RoadData::Widened(lanes, c.left, c.right, 3.5);
        // Both counts are asserted before the loops, which index the result by the expected size.
        ASSERT_EQ(widened.left.size(), c.expectLeft.size()) << c.what;
        ASSERT_EQ(widened.right.size(), c.expectRight.size()) << c.what;
        for (size_t k = 0; k < c.expectLeft.size(); ++k) {
            EXPECT_NEAR(widened.left[k].first, c.expectLeft[k].first, 1e-9) << c.what;
            EXPECT_NEAR(widened.left[k].second, c.expectLeft[k].second, 1e-9) << c.what;
        }
        for (size_t k = 0; k < c.expectRight.size(); ++k) {
            EXPECT_NEAR(widened.right[k].first, c.expectRight[k].first, 1e-9) << c.what;
            EXPECT_NEAR(widened.right[k].second, c.expectRight[k].second, 1e-9) << c.what;
        }
    }
}

// The road data of a road whose lane zones add a lane to its right from
// station 100 lists that lane there and not before; asked without a station
// it gives its cross section's lanes.
TEST_F(RoadLinesTest, RoadDataListsTheLanesOfTheZoneAtEachStation)
{
    auto* factory = kvon::RoadDataFactory::instance();
    factory->setLaneProvider([](const kvon::Database*, const ClassFeatureID&,
                                const std::shared_ptr<const kvon::ModelCore::IRoadModel>&, kvon::RoadLanes& lanes) {
        lanes = kvon::RoadLanes{{{-0.1, -3.6}}, {{0.1, 3.6}}};
        return true;
    });
    // Filled by the provider while createRoadData runs, which shows which lane width the road data
    // passes on to the zones.
    double askedWidth = 0.0;
    factory->setLaneZoneProvider([&askedWidth](const kvon::Database&, const ClassFeatureID&, double laneWidth,
                                               std::function<void(double, double&, double&)>& extra) {
        askedWidth = laneWidth;
        // The change begins at station 100 itself, since only stations below it get 0. The
        // function captures nothing, so the road data can go on calling it after the provider is
        // cleared.
        extra = [](double station, double& left, double& right) {
            left = 0.0;
            right = station < 100.0 ? 0.0 : 3.5;
        };
        return true;
    });
    const auto data = factory->createRoadData(db, road);
    // Cleared before the first assertion: a failing one would leave the test at once, with the
    // shared factory still holding a lambda that refers to the local askedWidth.
    factory->setLaneZoneProvider(nullptr);
    factory->setLaneProvider(nullptr);
    ASSERT_TRUE(data);
    EXPECT_NEAR(askedWidth, 3.5, 1e-9) << "its lanes' mean width";
    // The first argument is the side, 1 for the right and -1 for the left. Without a station the
    // zone is left out of account, so the added lane is not counted.
    EXPECT_EQ(data->getLaneCount(1), 1);
    EXPECT_EQ(data->getLaneCount(1, 50.0), 1);
    EXPECT_EQ(data->getLaneCount(1, 150.0), 2);
    EXPECT_EQ(data->getLaneCount(-1, 150.0), 1);
    double start = 0.0, end = 0.0;
    // Lanes are counted from 0 at the centre outwards, so index 1 is the added one, running from
    // the old outer edge at 3.6 to 3.6 + 3.5 = 7.1.
    ASSERT_TRUE(data->getLaneOffsets(1, 1, 150.0, start, end));
    EXPECT_NEAR(start, 3.6, 1e-9);
    EXPECT_NEAR(end, 7.1, 1e-9);
    // At station 50, and in the cross section itself, the right side has lane 0 alone, so asking
    // for lane 1 returns false.
    EXPECT_FALSE(data->getLaneOffsets(1, 1, 50.0, start, end));
    EXPECT_FALSE(data->getLaneOffsets(1, 1, start, end));
}
