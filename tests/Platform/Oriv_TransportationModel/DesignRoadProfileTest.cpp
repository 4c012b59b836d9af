// A design road's profile answers grades, curve boxes and clearance points,
// and its elevations convert between the local frame and metres.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/DesignRoadProfileGeomTransformer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace ModelCore = kvon::ModelCore;
using kvon::BBox2d;
using kvon::Vec2d;
using kvon::Vec3d;

namespace {

// PVIs (0, 10), (200, 4) with a 100 m sag curve, (500, 19).
std::shared_ptr<kvon::ProfileGeomManip> drpSagProfile()
{
    // The manipulator starts on an empty constraint manager, with no road, database or alignment
    // behind it; the tests below need only the vertical side.
    auto profile = std::make_shared<kvon::ProfileGeomManip>(std::make_shared<kvon::ConstraintManager>());
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The ends go
    // in before the middle PVI, so its 100 m curve has a grade on both sides when it is added, and
    // it takes index 1.
    EXPECT_TRUE(profile->addPVI(0, 10, 0));
    EXPECT_TRUE(profile->addPVI(500, 19, 0));
    EXPECT_TRUE(profile->addPVI(200, 4, 100));
    return profile;
}

} // namespace

TEST(DesignRoadProfile, GradesAndCurveBoxes)
{
    const auto profile = drpSagProfile();
    struct Case {
        unsigned pvi;
        bool hasIn;
        Vec2d in;
        bool hasOut;
        Vec2d out;
    };
    // A grade is given as run and rise, not as a ratio: into PVI 1 it is (200 - 0, 4 - 10) = (200,
    // -6), out of it (500 - 200, 19 - 4) = (300, 15). The first PVI has none in, the last none
    // out, and index 3 does not exist.
    for (const Case& c : {Case{0, false, {}, true, {200, -6}}, Case{1, true, {200, -6}, true, {300, 15}},
                          Case{2, true, {300, 15}, false, {}}, Case{3, false, {}, false, {}}}) {
        SCOPED_TRACE(c.pvi);
        Vec2d v(-1, -1);
        EXPECT_EQ(profile->getPVIGradeIn(c.pvi, v), c.hasIn);
        if (c.hasIn) {
            EXPECT_EQ(v, c.in);
        }
        EXPECT_EQ(profile->getPVIGradeOut(c.pvi, v), c.hasOut);
        if (c.hasOut) {
            EXPECT_EQ(v, c.out);
        }
        // Nothing here converts between model and profile values, so the model grade is expected
        // to equal the plain one.
        Vec2d model(-1, -1);
        EXPECT_EQ(profile->getPVIModelGradeOut(c.pvi, model), c.hasOut);
        if (c.hasOut) {
            EXPECT_EQ(model, c.out);
        }
    }

    // The sag's box: PVC (150, 5.5) and PVT (250, 6.5); its low point lies
    // between, below both ends, and bounds the curve everywhere.
    BBox2d box;
    // The curve reaches 50 m either side of station 200. At -3 % its start is 4 + 1.5 = 5.5, and
    // at +5 % its end is 4 + 2.5 = 6.5, the top of the box.
    ASSERT_TRUE(profile->getVerticalCurveBoundingBox(1, box));
    EXPECT_DOUBLE_EQ(box.min.x, 150.0);
    EXPECT_DOUBLE_EQ(box.max.x, 250.0);
    EXPECT_DOUBLE_EQ(box.max.y, 6.5);
    EXPECT_LT(box.min.y, 5.5);
    // Samples the curve every 5 m, both ends included, as a box taken from the end points alone
    // would miss the low point.
    for (double s = 150; s <= 250; s += 5) {
        double z = 0;
        ASSERT_TRUE(profile->getElevationAtStationEx(s, z));
        EXPECT_GE(z, box.min.y - 1e-9) << s;
        EXPECT_LE(z, box.max.y + 1e-9) << s;
    }
    // A PVI without a curve is its own box; beyond the PVIs there is none.
    ASSERT_TRUE(profile->getVerticalCurveBoundingBox(2, box));
    EXPECT_EQ(box.min, Vec2d(500, 19));
    EXPECT_EQ(box.max, Vec2d(500, 19));
    // Index 3 is one past the last PVI.
    EXPECT_FALSE(profile->getVerticalCurveBoundingBox(3, box));
}

// Each case is evaluated first, then adjusted, then evaluated again. The profile may only move up
// or down as a whole, so its grades and curves keep their shape.
TEST(DesignRoadProfile, ClearancePointsRaiseOrLowerTheWholeProfile)
{
    struct Case {
        const char* name;
        std::vector<Vec2d> points;
        ModelCore::ClearanceType type;
        ModelCore::ClearanceStatus status;
        double shift; // of every PVI
    };
    // On the grades the road is at 8.5 at station 50, 7 at 100 and 14 at 400. Going over, it must
    // be at or above each point; going under, at or below, so a point at 6 lowers it by 1. One
    // point that cannot be judged stops any shift, even if another could be met.
    const Case cases[] = {
        {"over, already clear", {{50, 5}, {400, 10}}, ModelCore::ClearanceType::RoadOver,
         ModelCore::ClearanceStatus::Clear, 0.0},
        // At 100 the road is at 7; it must reach 9.5. At 400 it is at 14.
        {"over, raised", {{100, 9.5}, {400, 12}}, ModelCore::ClearanceType::RoadOver,
         ModelCore::ClearanceStatus::Adjusted, 2.5},
        {"under a structure, lowered", {{100, 6}, {400, 20}}, ModelCore::ClearanceType::RoadUnder,
         ModelCore::ClearanceStatus::Adjusted, -1.0},
        {"a point beyond the road", {{100, 9.5}, {800, 0}}, ModelCore::ClearanceType::RoadOver,
         ModelCore::ClearanceStatus::NotCleared, 0.0},
        {"a point that is no number", {{NAN, 9.5}}, ModelCore::ClearanceType::RoadOver,
         ModelCore::ClearanceStatus::NotCleared, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto profile = drpSagProfile();
        std::vector<ModelCore::VerticalDesignData> data;
        const ModelCore::ClearanceStatus before = profile->evalProfileForClearancePoints(c.points, c.type, data);
        // There is one result for each point, including a point off the road or one that is no
        // number.
        ASSERT_EQ(data.size(), c.points.size());
        // Before the adjustment only clear or not clear is compared, since Adjusted can only be
        // the outcome of the call that moves the profile.
        EXPECT_EQ(before == ModelCore::ClearanceStatus::Clear, c.status == ModelCore::ClearanceStatus::Clear);
        EXPECT_EQ(profile->adjustProfileForClearancePoints(c.points, c.type), c.status);
        const double elevations[] = {10, 4, 19};
        for (unsigned i = 0; i < 3; ++i) {
            double s = 0, e = 0;
            ASSERT_TRUE(profile->getPVIStationElevation(i, s, e));
            // All three PVIs must show the same shift. When it is 0 this also proves that a
            // refused case left the profile alone.
            EXPECT_NEAR(e, elevations[i] + c.shift, 1e-9) << i;
        }
        if (c.status == ModelCore::ClearanceStatus::Adjusted) {
            // Afterwards every point is cleared, the tightest exactly.
            EXPECT_EQ(profile->evalProfileForClearancePoints(c.points, c.type, data), ModelCore::ClearanceStatus::Clear);
            // The smallest margin must be 0, so the road moved no further than needed. Raised by
            // 2.5 it is at 9.5 over the point at 9.5, and at 16.5 over the one at 12.
            double tightest = 1e9;
            for (const auto& d : data)
                tightest = std::min(tightest, d.margin);
            EXPECT_NEAR(tightest, 0.0, 1e-9);
        }
    }
    // An empty constraint manager has no PVIs, and that is reported with its own status, apart
    // from a point that could not be cleared.
    kvon::ProfileGeomManip none(std::make_shared<kvon::ConstraintManager>());
    EXPECT_EQ(none.adjustProfileForClearancePoints({{0, 0}}, ModelCore::ClearanceType::RoadOver),
              ModelCore::ClearanceStatus::NoProfile);
}

TEST(DesignRoadProfile, ElevationsConvertBetweenLocalFrameAndMetres)
{
    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    // Only the height of 100 matters for the conversions: local elevations are measured from it.
    geometry->setReferencePoint(Vec3d(1000, 2000, 100), nullptr);
    struct Case {
        kvon::Unit unit;
        double local;
        double metres;
    };
    // The reference height is added before the unit is applied: 5 + 100 = 105 feet, times 0.3048
    // is 32.004 m. A local -100 therefore comes out as 0 m.
    for (const Case& c : {Case{kvon::UOM_Meter, 5.0, 105.0}, Case{kvon::UOM_Foot, 5.0, 105.0 * 0.3048},
                          Case{kvon::UOM_Foot, -100.0, 0.0}}) {
        SCOPED_TRACE(c.unit);
        const kvon::DesignRoadProfileGeomTransformer t(geometry, c.unit);
        EXPECT_NEAR(t.convElevLocalToMetric(Vec2d(3, 4), c.local), c.metres, 1e-9);
        // Each direction is asked once by plan point and once by station. Both must agree, because
        // the offset is the same all along the road.
        EXPECT_NEAR(t.convElevMetricToLocalAtLocalPnt(Vec2d(3, 4), c.metres), c.local, 1e-9);
        EXPECT_NEAR(t.convElevMetricToLocal(120.0, c.metres), c.local, 1e-9);
        EXPECT_NEAR(t.convElevLocalToMetricAtStation(120.0, c.local), c.metres, 1e-9);
    }
    // Without a geometry there is no reference height to add, so in metres the value passes
    // through unchanged.
    const kvon::DesignRoadProfileGeomTransformer bare(nullptr, kvon::UOM_Meter);
    EXPECT_DOUBLE_EQ(bare.convElevLocalToMetric(Vec2d(), 7.0), 7.0);
}

// A PVI whose curves touch the curves beside it cannot move sideways; a
// drag up that lands a little off its station still raises it.
TEST(DesignRoadProfile, APviHeldByItsCurvesStillTakesItsNewHeight)
{
    auto geometry = std::make_shared<kvon::DesignGeometryDef>();
    // The alignment is straight along x from the origin, so the x of a dragged point is its
    // station.
    geometry->getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment({{0.0, 0.0}, {400.0, 0.0}});
    // The curves run from 60 to 140, 140 to 220 and 220 to 320. The middle one touches both
    // neighbours, so PVI 2 cannot shift either way without an overlap.
    geometry->getConstraintManager()->vertical() =
        kvon::DesignGeom::VProfile({{0, 10, 0}, {100, 14, 80}, {180, 15, 80}, {270, 12, 100}, {400, 11, 0}});
    // Built straight on the geometry with no database, so the drag works on the constraint manager
    // alone.
    kvon::DesignRoadModel road(nullptr, kvon::ClassFeatureID(1, 1), 52, L"{road}", BBox2d(), 0, geometry);
    kvon::CONTROL_POINT_ID pvi;
    // The key of the control point is the index of the PVI, as the checks on pvis()[2] show.
    pvi.key = 2;
    // The drag lands 6 cm past station 180. The sideways part is dropped and the height of 25 is
    // kept, so the call succeeds where refusing the whole move would lose the new height.
    ASSERT_TRUE(road.setVerticalControlPoints({{pvi, Vec3d(180.06, 0.0, 25.0)}}));
    // Fetches the PVIs anew at each call, so the checks see the state after the latest drag.
    const auto pvis = [&geometry] { return geometry->getConstraintManager()->vertical().pvis(); };
    EXPECT_DOUBLE_EQ(pvis()[2].station, 180.0);
    EXPECT_DOUBLE_EQ(pvis()[2].elevation, 25.0);
    // With room beside it, it goes where it is put.
    pvi.key = 4;
    // The last PVI has no curve and the one before it ends at station 320, so a move from 400 to
    // 390 fits and both values are taken.
    ASSERT_TRUE(road.setVerticalControlPoints({{pvi, Vec3d(390.0, 0.0, 9.0)}}));
    EXPECT_DOUBLE_EQ(pvis()[4].station, 390.0);
    EXPECT_DOUBLE_EQ(pvis()[4].elevation, 9.0);
}
