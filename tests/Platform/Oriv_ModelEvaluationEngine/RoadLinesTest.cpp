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
        kvon::RoadDataFactory::instance()->setWidthProvider(
            [](const std::shared_ptr<const kvon::ModelCore::IRoadModel>& model) {
                return std::make_shared<kvon::RoadWidthSolver>(model, 8.0);
            });
    }

    void TearDown() override
    {
        kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
        kvon::DesignRoadModel::UnregisterRoadModelFactory();
        CacheManager::Instance()->unregisterSession(ctx);
    }

    QTemporaryDir dir;
    std::unique_ptr<oriv::test::DrawnDesignRoad> drawn;
    kvon::Database* db = nullptr;
    ClassFeatureID road;
    int64_t ctx = 0;
};

TEST_F(RoadLinesTest, CentreAndEdgeLinesFollowTheAlignmentAtTheStyleWidths)
{
    const auto data = kvon::RoadDataFactory::instance()->createRoadData(db, road);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->id(), kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road));
    double left = 0, right = 0;
    ASSERT_TRUE(data->getRoadWidths(100.0, left, right));
    EXPECT_DOUBLE_EQ(left, -4.0);
    EXPECT_DOUBLE_EQ(right, 4.0);

    const auto lines = kvon::RoadLineProviderFactory::instance()->createRoadLineProvider(data, 10.0);
    ASSERT_TRUE(lines);
    // Heading east, the left edge lies north of the centre line.
    const struct {
        const char* name;
        bool (kvon::RoadLineProvider::*get)(GeometryBuffer&) const;
        double dy;
    } cases[] = {{"centre", &kvon::RoadLineProvider::getCenterLine, 0.0},
                 {"left edge", &kvon::RoadLineProvider::getLeftEdgeLine, 4.0},
                 {"right edge", &kvon::RoadLineProvider::getRightEdgeLine, -4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryBuffer line;
        ASSERT_TRUE(((*lines).*c.get)(line));
        ASSERT_EQ(line.point_count(), 21u); // every 10 m
        for (size_t i = 0; i < line.point_count(); ++i) {
            EXPECT_NEAR(line.GetPoint(i).x, 500100.0 + 10.0 * i, 1e-6);
            EXPECT_NEAR(line.GetPoint(i).y, 5500200.0 + c.dy, 1e-6);
        }
    }
    GeometryBuffer outline;
    ASSERT_TRUE(kvon::RoadLineProviderFactory::getDesignRoadBufferBoundary(db, road, outline));
    EXPECT_NEAR(outline.PolygonArea(0), 200.0 * 8.0, 1e-6);
    EXPECT_TRUE(outline.PointInPolygon(500200.0, 5500203.0));
    EXPECT_FALSE(outline.PointInPolygon(500200.0, 5500205.0));
    GeometryBuffer leftEdge, rightEdge;
    ASSERT_TRUE(kvon::RoadLineProviderFactory::getDesignRoadBufferBoundary(db, road, leftEdge, rightEdge));
    EXPECT_NEAR(leftEdge.GetPoint(0).y - rightEdge.GetPoint(0).y, 8.0, 1e-6);
}

TEST_F(RoadLinesTest, WithoutWidthsOnlyTheCentreLineAndNoRoadNoData)
{
    kvon::RoadDataFactory::instance()->setWidthProvider(nullptr);
    const auto data = kvon::RoadDataFactory::instance()->createRoadData(db, road);
    ASSERT_TRUE(data);
    const auto lines = kvon::RoadLineProviderFactory::instance()->createRoadLineProvider(data, 10.0);
    GeometryBuffer line;
    EXPECT_TRUE(lines->getCenterLine(line));
    EXPECT_FALSE(lines->getLeftEdgeLine(line));
    EXPECT_FALSE(kvon::RoadLineProviderFactory::getDesignRoadBufferBoundary(db, road, line));

    EXPECT_FALSE(kvon::RoadDataFactory::instance()->createRoadData(db, ClassFeatureID()));
    EXPECT_FALSE(kvon::RoadDataFactory::instance()->createRoadData(nullptr, road));
    EXPECT_FALSE(kvon::RoadLineProviderFactory::instance()->createRoadLineProvider(nullptr, 10.0));
}
