// A road drawn on from its start is handed to the draw controller turned
// round and turned back at the commit: the turn must keep every PI and curve,
// the spirals of a curve changing ends.

#include <Oriv_RoadsApp/ReverseRoadAlignmentFeaturizer.h>

#include <gtest/gtest.h>

namespace {

namespace dg = kvon::DesignGeom;

TEST(ReverseRoadAlignment, TurningRoundKeepsThePIsAndCurvesAndSwapsEachCurvesSpirals)
{
    dg::HAlignment road({{0, 0}, {400, 0}, {400, 400}, {800, 400}}, 1000.0);
    dg::CurveValues arc;
    arc.radius = 150;
    dg::CurveValues spirals;
    spirals.curveType = 2;
    spirals.radius = 120;
    spirals.spiralLength1 = 30;
    spirals.spiralLength2 = 40;
    ASSERT_EQ(road.setPICurveValues(1, arc), dg::StatusCode::Ok);
    ASSERT_EQ(road.setPICurveValues(2, spirals), dg::StatusCode::Ok);

    const dg::HAlignment turned = kvon::ReverseRoadAlignmentFeaturizer::Reversed(road);
    ASSERT_EQ(turned.vertexCount(), 4u);
    EXPECT_DOUBLE_EQ(turned.vertex(0).point.x, 800);
    EXPECT_DOUBLE_EQ(turned.vertex(3).point.x, 0);
    EXPECT_DOUBLE_EQ(turned.startStation(), 1000.0);
    EXPECT_NEAR(turned.length(), road.length(), 1e-6);
    EXPECT_EQ(turned.vertex(1).type, road.vertex(2).type);
    EXPECT_DOUBLE_EQ(turned.curveValues(1).spiralLength1, 40) << "the spiral leaving the curve now enters it";
    EXPECT_DOUBLE_EQ(turned.curveValues(1).spiralLength2, 30);
    EXPECT_DOUBLE_EQ(turned.curveValues(2).radius, 150);

    const dg::HAlignment back = kvon::ReverseRoadAlignmentFeaturizer::Reversed(turned);
    ASSERT_EQ(back.vertexCount(), road.vertexCount());
    for (std::size_t i = 0; i < road.vertexCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(back.vertex(i).point.x, road.vertex(i).point.x);
        EXPECT_DOUBLE_EQ(back.vertex(i).point.y, road.vertex(i).point.y);
        EXPECT_EQ(back.vertex(i).type, road.vertex(i).type);
        EXPECT_DOUBLE_EQ(back.curveValues(i).radius, road.curveValues(i).radius);
        EXPECT_DOUBLE_EQ(back.curveValues(i).spiralLength1, road.curveValues(i).spiralLength1);
    }
}

} // namespace
