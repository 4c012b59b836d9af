#include <Framework/Utils/AssetUtil.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

namespace {

TEST(AssetUtil, EachClassTypeHasItsIconOrTheDefaultWithADebugLine)
{
    const struct {
        kvon::ClassType type;
        const char* icon;
        bool logged;
    } cases[] = {
        {205, ":/Icons/Common/transportation_32.png", false},
        {243, ":/Icons/Common/transportation_32.png", false}, // tunnels share the road icon
        {216, ":/Icons/Common/landarea_32.png", false},
        {105, ":/Icons/Common/point_cloud_32.ico", false},
        {242, ":/Icons/Common/FeatureClass.png", false}, // its own icon is the default one
        {52, ":/Icons/Common/FeatureClass.png", true},
        {9999, ":/Icons/Common/FeatureClass.png", true},
    };
    for (const auto& c : cases) {
        oriv::test::LogCapture log(kvon::Log::Debug);
        EXPECT_EQ(kvon::AssetUtil::GetDefaultIconPath(c.type), QString::fromLatin1(c.icon)) << c.type;
        EXPECT_EQ(log.contains(L"No icon defined for feature type " + std::to_wstring(c.type)), c.logged) << c.type;
    }
}

} // namespace
