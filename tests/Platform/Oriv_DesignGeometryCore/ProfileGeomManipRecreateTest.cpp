// A new profile made from the ground along the road: fitted to it or draped
// on it, and refused (the old profile kept) where there is no ground; a
// profile that reached its alignment's end follows that end.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Samples = std::vector<std::pair<double, double>>;

// A ridge: up 2 % to station 100, then down 3 %, sampled every 10 m.
Samples pgmrtRidge()
{
    Samples samples;
    for (int i = 0; i <= 20; ++i) {
        const double s = 10.0 * i;
        samples.emplace_back(s, s <= 100.0 ? 20.0 + 0.02 * s : 22.0 - 0.03 * (s - 100.0));
    }
    return samples;
}

TEST(ProfileGeomManipRecreate, TheNewProfileFollowsTheGround)
{
    auto manager = std::make_shared<kvon::ConstraintManager>();
    manager->vertical() = kvon::DesignGeom::VProfile({{0, 5, 0}, {200, 5, 0}});
    kvon::ProfileGeomManip manip(manager);
    // Unordered, doubled and broken samples are the sampler's business, not the profile's.
    Samples given = pgmrtRidge();
    given.emplace_back(50.0, 21.0);
    given.emplace_back(75.0, std::numeric_limits<double>::quiet_NaN());
    std::swap(given.front(), given.back());
    manip.setGroundSampler([given]() { return given; });

    ASSERT_TRUE(manip.reCreateDrapedProfile());
    const auto& draped = manager->vertical();
    ASSERT_EQ(draped.getPVICount(), 21u) << "a PVI on every sample";
    for (const auto& [station, elevation] : pgmrtRidge()) {
        double z = 0.0;
        ASSERT_TRUE(draped.elevationAt(station, z));
        EXPECT_NEAR(z, elevation, 1e-9) << station;
    }
    for (const auto& pvi : draped.pvis())
        EXPECT_EQ(pvi.curveLength, 0.0);

    ASSERT_TRUE(manip.reCreateProfile());
    const auto& fitted = manager->vertical();
    EXPECT_LT(fitted.getPVICount(), 21u) << "fitted, not draped";
    EXPECT_GE(fitted.getPVICount(), 3u) << "the ridge needs a PVI at its top";
    for (const auto& [station, elevation] : pgmrtRidge()) {
        double z = 0.0;
        ASSERT_TRUE(fitted.elevationAt(station, z));
        EXPECT_NEAR(z, elevation, 0.5 + 1e-6) << station;
    }
}

TEST(ProfileGeomManipRecreate, WithoutGroundTheProfileStays)
{
    const Samples cases[] = {{}, {{10.0, 4.0}}, {{10.0, 4.0}, {10.0, 5.0}}};
    for (const Samples& ground : cases) {
        SCOPED_TRACE(ground.size());
        auto manager = std::make_shared<kvon::ConstraintManager>();
        manager->vertical() = kvon::DesignGeom::VProfile({{0, 5, 0}, {100, 7, 20}, {200, 5, 0}});
        kvon::ProfileGeomManip manip(manager);
        manip.setGroundSampler([ground]() { return ground; });
        EXPECT_FALSE(manip.reCreateProfile());
        EXPECT_FALSE(manip.reCreateDrapedProfile());
        EXPECT_EQ(manager->vertical().getPVICount(), 3u);
        EXPECT_DOUBLE_EQ(manager->vertical().pvis()[1].elevation, 7.0);
    }
    kvon::ProfileGeomManip unsampled(std::make_shared<kvon::ConstraintManager>());
    EXPECT_FALSE(unsampled.reCreateDrapedProfile()) << "no sampler: no ground";
}

} // namespace

// A road whose end came nearer (a curve made wider) keeps no PVI past its
// end: the profile is cut at the end on its own grade, the curve before it
// shortened to fit. A longer road gets an end PVI; a profile that stopped
// short of the end before is left alone.
TEST(ProfileGeomManipRecreate, AProfileThatReachedItsAlignmentsEndFollowsThatEnd)
{
    struct Case {
        double alignmentEnd;
        bool reachedEnd;
        std::vector<kvon::DesignGeom::PVI> expected;
        const char* what;
    } cases[] = {
        {500, true, {{0, 10, 0}, {300, 16, 100}, {500, 12, 0}}, "unchanged"},
        {450, true, {{0, 10, 0}, {300, 16, 100}, {450, 13, 0}}, "shorter: cut on the 2 % grade down"},
        {320, true, {{0, 10, 0}, {300, 16, 40}, {320, 15.42, 0}}, "in the curve: cut at its height, the curve fits"},
        {600, true, {{0, 10, 0}, {300, 16, 100}, {500, 12, 0}, {600, 12, 0}}, "longer: level on from the end"},
        {450, false, {{0, 10, 0}, {300, 16, 100}, {500, 12, 0}}, "the profile did not reach the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvon::DesignGeometryDef geometry;
        auto manager = geometry.getConstraintManager();
        manager->horizontal() = kvon::DesignGeom::HAlignment({{0, 0}, {c.alignmentEnd, 0}}, 0.0);
        manager->vertical() = kvon::DesignGeom::VProfile({{0, 10, 0}, {300, 16, 100}, {500, 12, 0}});
        ASSERT_FALSE(manager->vertical().isEmpty());
        kvon::ProfileGeomManip::ExtendToAlignment(geometry, nullptr, false, c.reachedEnd);
        const auto& pvis = manager->vertical().pvis();
        ASSERT_EQ(pvis.size(), c.expected.size());
        for (std::size_t i = 0; i < pvis.size(); ++i) {
            EXPECT_NEAR(pvis[i].station, c.expected[i].station, 1e-9) << i;
            EXPECT_NEAR(pvis[i].elevation, c.expected[i].elevation, 1e-9) << i;
            EXPECT_NEAR(pvis[i].curveLength, c.expected[i].curveLength, 1e-9) << i;
        }
    }
}
