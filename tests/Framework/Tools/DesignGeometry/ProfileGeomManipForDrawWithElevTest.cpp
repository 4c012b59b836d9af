// The inert profile manipulator of drawn geometry: a profile "exists", every
// query answers nothing and leaves its outputs alone, every edit is refused.

#include <Framework/Tools/DrawTools/DesignGeometry/ProfileGeomManipForDrawWithElev.h>

#include <gtest/gtest.h>

using kvon::ModelCore::ClearanceStatus;
using kvon::ModelCore::ClearanceType;

TEST(ProfileGeomManipForDrawWithElev, AnswersNothingAndRefusesEveryEdit)
{
    kvon::ProfileGeomManipForDrawWithElev manip;
    const kvon::ModelCore::IProfileGeomManip& profile = manip;
    EXPECT_TRUE(profile.hasProfile());
    EXPECT_EQ(profile.getPVICount(), 0u);

    double a = 7.0, b = 8.0;
    kvon::Vec2d v(1, 2);
    kvon::BBox2d box;
    box.extend(kvon::Vec2d(3, 4));
    kvon::ModelCore::ProfileGeomData data;
    kvon::ModelCore::VerticalCurveProperties curve;
    const kvon::CONTROL_POINT_ID id;
    EXPECT_FALSE(profile.getElevationAtStationEx(10, a));
    EXPECT_FALSE(profile.getGeomDataAtStation(10, data));
    EXPECT_FALSE(profile.getGeomDataAtPVI(id, data));
    EXPECT_FALSE(profile.getElevationRange(a, b));
    EXPECT_FALSE(profile.getGradeRange(a, b));
    EXPECT_FALSE(profile.getVerticalControlPoint(id, v));
    EXPECT_FALSE(profile.getVerticalCurveProperties(0, curve));
    EXPECT_FALSE(profile.getPVIProperties(0, curve, true));
    EXPECT_FALSE(profile.getPVIStationElevation(0, a, b));
    EXPECT_FALSE(profile.getPVIGradeIn(0, v));
    EXPECT_FALSE(profile.getPVIGradeOut(0, v));
    EXPECT_FALSE(profile.getPVIModelGradeIn(0, v));
    EXPECT_FALSE(profile.getPVIModelGradeOut(0, v));
    EXPECT_FALSE(profile.getVerticalCurveBoundingBox(0, box));
    EXPECT_EQ(a, 7.0);
    EXPECT_EQ(b, 8.0);
    EXPECT_EQ(v, kvon::Vec2d(1, 2)) << "outputs are left untouched";
    EXPECT_EQ(box.min, kvon::Vec2d(3, 4));

    std::vector<std::pair<kvon::CONTROL_POINT_ID, int>> ids(2);
    profile.getVerticalControlIds(ids);
    EXPECT_EQ(ids.size(), 2u);
    std::vector<kvon::ModelCore::VerticalDesignData> design(1);
    EXPECT_EQ(profile.evalProfileForClearancePoints({{0, 0}}, ClearanceType::RoadOver, design), ClearanceStatus::Clear);
    EXPECT_EQ(design.size(), 1u);

    EXPECT_FALSE(manip.addPVI(0, 0, 0));
    EXPECT_FALSE(manip.deletePVI(0));
    EXPECT_FALSE(manip.setPVIStnElev(0, 1, 2));
    EXPECT_FALSE(manip.addVerticalCurve(0, 50));
    EXPECT_FALSE(manip.setVerticalCurveLength(0, 50));
    EXPECT_FALSE(manip.deleteVerticalCurve(0));
    EXPECT_FALSE(manip.generateRoadProfile());
    EXPECT_EQ(manip.adjustProfileForClearancePoints({{0, 0}}, ClearanceType::RoadUnder), ClearanceStatus::Clear);
    EXPECT_EQ(manip.getPVICount(), 0u) << "nothing was added";
}
