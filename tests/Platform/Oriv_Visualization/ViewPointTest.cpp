/*
 * Tests ViewPoint without a graphics context: what counts as valid, that a view point written to a
 * Dom reads back equal, that a refused Dom changes nothing, and that an overview of a box looks at
 * it from above.
 */
#include <Oriv_Visualization/ViewPoint.h>

#include <gtest/gtest.h>

using kvon::BBox3d;
using kvon::Dom;
using kvon::Vec3d;
using kvon::ViewPoint;

TEST(ViewPoint, DefaultIsNotValid)
{
    EXPECT_FALSE(ViewPoint().isValid());
    EXPECT_TRUE(ViewPoint(Vec3d(0, 0, 10), Vec3d(0, 0, 0), Vec3d(0, 1, 0)).isValid());
}

TEST(ViewPoint, RoundTripsThroughDom)
{
    const ViewPoint vp(Vec3d(1.5, -2, 3e6), Vec3d(4, 5, 6), Vec3d(0, 0, 1));
    ViewPoint read;
    ASSERT_TRUE(ViewPoint::fromDom(vp.toDom(), read));
    EXPECT_EQ(read, vp);
}

TEST(ViewPoint, RefusesIncompleteDomAndKeepsTheTarget)
{
    const ViewPoint before(Vec3d(1, 2, 3), Vec3d(4, 5, 6), Vec3d(0, 0, 1));
    Dom missingUp = before.toDom();
    missingUp.remove("up");
    Dom shortEye = before.toDom();
    shortEye["eye"].removeAt(2);
    Dom textual = before.toDom();
    textual["target"][0] = "x";
    // Three have one defect each: no up, an eye of two numbers, a text coordinate. The last is
    // empty. A partly read view point would show in out.
    for (const Dom& bad : {missingUp, shortEye, textual, Dom()}) {
        ViewPoint out = before;
        EXPECT_FALSE(ViewPoint::fromDom(bad, out)) << bad.ToJson();
        EXPECT_EQ(out, before);
    }
}

TEST(ViewPoint, OverviewLooksAtTheBoxFromOutsideIt)
{
    // A box without height: the eye's distance has to come from its extent on the ground.
    const BBox3d box(Vec3d(0, 0, 0), Vec3d(1000, 500, 0));
    const ViewPoint vp = ViewPoint::CreateOverviewPerspective(box, false, 0.0);
    ASSERT_TRUE(vp.isValid());
    EXPECT_EQ(vp.target, box.center());
    EXPECT_GT(vp.eye.z, 500.0) << "above the box, far enough to see it whole";
    EXPECT_NEAR((vp.target - vp.eye).normalized().dot(vp.up), 0.0, 1e-9) << "up is across the view";
    EXPECT_FALSE(ViewPoint::CreateOverviewPerspective(BBox3d(), true, 0.0).isValid());
}
