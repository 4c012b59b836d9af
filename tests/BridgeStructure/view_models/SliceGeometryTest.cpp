// Where a girder's slices are measured: the hand-worked parent lengths of
// the last span (35.0 m, its start on a pier, its far end on the end
// abutment) of the textbook bridge's girders 4 m either side of the
// centreline, with the supports' skews as the table gives them, and the
// skewed cross-line point itself.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/view_models/SliceGeometry.h>

#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace slicegeometrytest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

bool setSkew(const std::shared_ptr<mc::IBridgeModelComponent>& support, double degrees)
{
    return support && support->setDefinitionValue("skew", Dom(degrees)) && support->getFeatureUpdate()
           && support->getFeatureUpdate()->commit();
}

// The last span's girder at that lateral offset, its stored length taken
// away so that its supports measure it.
std::shared_ptr<mc::IBridgeGirder> lastSpanGirder(const TextbookBridgeModel& m, double offset)
{
    for (const auto& girder : m.current()->girders()) {
        const auto group = girder->girderGroup();
        const auto segments = girder->segments();
        if (!group || group->spanIndex() != 2 || segments.empty() || std::abs(segments.front().offset - offset) > 1e-6)
            continue;
        Dom data = girder->definition()["girderData"];
        data.remove("length");
        if (!girder->setDefinitionValue("girderData", data) || !girder->getFeatureUpdate()->commit())
            return nullptr;
        for (const auto& fresh : m.current()->girders())
            if (fresh->id() == girder->id())
                return fresh;
    }
    return nullptr;
}

std::shared_ptr<mc::IBridgeModelComponent> endAbutment(const mc::IBridgeModel& bridge)
{
    for (const auto& abutment : bridge.abutments())
        if (!abutment->isStartAbutment())
            return abutment;
    return nullptr;
}

} // namespace

TEST(SliceGeometry, AGirdersParentLengthRunsBetweenItsSkewedSupports)
{
    // Hand-worked: 35.0 m ± 4.00 m × (tan a_end − tan a_start).
    const struct {
        double pierSkew, abutmentSkew, left, right;
    } cases[] = {{0.0, 0.0, 35.0, 35.0},
                 {0.0, 30.0, 35.0 - 4.0 * std::tan(M_PI / 6), 35.0 + 4.0 * std::tan(M_PI / 6)}, // 32.69, 37.31
                 {30.0, 30.0, 35.0, 35.0},
                 {0.0, 90.0, 0.0, 0.0}}; // no point on a cross line along the road
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pierSkew << " " << c.abutmentSkew);
        TextbookBridgeModel m;
        ASSERT_TRUE(m.bridge);
        ASSERT_TRUE(setSkew(m.current()->piers().back(), c.pierSkew));
        ASSERT_TRUE(setSkew(endAbutment(*m.current()), c.abutmentSkew));
        const auto left = lastSpanGirder(m, 4.0), right = lastSpanGirder(m, -4.0);
        ASSERT_TRUE(left && right);
        EXPECT_NEAR(girderParentLength(*left), c.left, 1e-6);
        EXPECT_NEAR(girderParentLength(*right), c.right, 1e-6);
        EXPECT_NEAR(getSliceSkewRadians(*left, 35.0), c.abutmentSkew * M_PI / 180.0, 1e-12);
        EXPECT_NEAR(getSliceSkewRadians(*left, 0.0), c.pierSkew * M_PI / 180.0, 1e-12) << "the pier, not the start abutment";
        EXPECT_EQ(getStartingSkewRadians(*left), getSliceSkewRadians(*left, 0.0));
    }

    // A stored length is the girder's own; a steel plate girder has none.
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto stored = m.current()->girders().front();
    double length = 0.0;
    mc::BridgeModel::GirderDesignType type;
    ASSERT_TRUE(stored->girderData(length, type));
    EXPECT_DOUBLE_EQ(girderParentLength(*stored), length);
    TextbookBridgeModel steel(true);
    ASSERT_TRUE(steel.bridge);
    EXPECT_EQ(girderParentLength(*steel.current()->girders().front()), 0.0);
}

TEST(SliceGeometry, TheCrossLinePointLiesOffsetOverTheCosineFromTheCentre)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.longRoad);
    Vec3d centre, point;
    ASSERT_TRUE(m.longRoad->centrelinePoint(50.0, centre));
    // The road runs along +x: left is +y; turned 30° the line leans back.
    ASSERT_TRUE(calculateScreenPoint(*m.longRoad, 50.0, 2.0, M_PI / 6, point));
    EXPECT_NEAR(std::hypot(point.x - centre.x, point.y - centre.y), 2.0 / std::cos(M_PI / 6), 1e-9); // 2.31 m
    EXPECT_NEAR(point.x - centre.x, -2.0 * std::tan(M_PI / 6), 1e-9);                               // 1.15 m back
    EXPECT_NEAR(point.y - centre.y, 2.0, 1e-9);
    EXPECT_NEAR(point.z, centre.z, 1e-9);
    for (const double skew : {M_PI / 2, -M_PI / 2, double(NAN)})
        EXPECT_FALSE(calculateScreenPoint(*m.longRoad, 50.0, 2.0, skew, point)) << skew;
    EXPECT_FALSE(calculateScreenPoint(*m.longRoad, -10.0, 2.0, 0.0, point)) << "off the road";
}

// Beyond `through` by a distance in plan: (0,0,0)->(3,4,1) is 5 m in plan,
// so 5 m beyond it is (6,8,2); back 2.5 m is (1.5,2,0.5); one point twice
// in plan gives none.
TEST(SliceGeometry, APointLiesAGivenDistanceBeyondAnotherOnTheirLine)
{
    const struct {
        Vec3d from, through;
        double distance;
        bool found;
        Vec3d point;
    } cases[] = {{{0, 0, 0}, {3, 4, 1}, 5.0, true, {6, 8, 2}},
                 {{0, 0, 0}, {3, 4, 1}, -2.5, true, {1.5, 2, 0.5}},
                 {{1, 1, 0}, {1, 1, 9}, 1.0, false, {7, 7, 7}}};
    for (const auto& c : cases) {
        Vec3d point(7, 7, 7);
        EXPECT_EQ(getPointOnLineWithDist(c.from, c.through, c.distance, point), c.found) << c.distance;
        EXPECT_NEAR(point.x, c.point.x, 1e-12);
        EXPECT_NEAR(point.y, c.point.y, 1e-12);
        EXPECT_NEAR(point.z, c.point.z, 1e-12);
    }
}

} // namespace slicegeometrytest
