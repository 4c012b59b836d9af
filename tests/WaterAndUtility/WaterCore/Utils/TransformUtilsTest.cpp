#include <WaterAndUtility/WaterCore/Utils/TransformUtils.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>

#include <gtest/gtest.h>

#include <limits>

using kvon::WaterModelAPI::DrainageDesignUtils::TransformUtils;

TEST(TransformUtils, AFrameFromTwoCodesIsCentredOnThePointOfTheFirstSystem)
{
    const kvon::Vec3d at(500000.0, 5500000.0, 120.0);
    const auto cs = TransformUtils::CreateLocalCS(L"EPSG:32633", L"LL84", at);
    ASSERT_TRUE(cs);
    ASSERT_TRUE(cs->coordinateSystem());
    EXPECT_FALSE(cs->coordinateSystem()->IsGeographic());
    const kvon::Vec3d origin = cs->world2LocalPoint(at);
    EXPECT_NEAR(origin.x, 0.0, 1e-6);
    EXPECT_NEAR(origin.y, 0.0, 1e-6);
    const kvon::Vec3d east = cs->world2LocalPoint(kvon::Vec3d(at.x + 10.0, at.y, at.z));
    EXPECT_NEAR(east.x, 10.0, 1e-6);

    // The second must be a longitude/latitude system; codes that make none fail.
    EXPECT_FALSE(TransformUtils::CreateLocalCS(L"EPSG:32633", L"EPSG:32633", at));
    EXPECT_FALSE(TransformUtils::CreateLocalCS(L"no such system", L"LL84", at));
    EXPECT_FALSE(TransformUtils::CreateLocalCS(nullptr, L"LL84", at));
    EXPECT_FALSE(TransformUtils::CreateLocalCS(L"EPSG:32633", L"LL84",
                                               kvon::Vec3d(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0)));
}
