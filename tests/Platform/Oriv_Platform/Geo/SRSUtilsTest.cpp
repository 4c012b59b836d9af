#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSUtils.h>

#include <gtest/gtest.h>

#include <QString>

#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace kvon;

namespace {

const SRSUtils::CoordSysInfo* utilsFind(const std::wstring& category, const std::wstring& code)
{
    const auto& list = SRSUtils::GetCoordinateSystemList();
    const auto range = list.equal_range(category);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.code == code)
            return &it->second;
    return nullptr;
}

TEST(SRSUtils, Catalogue)
{
    std::vector<std::wstring> categories;
    SRSUtils::GetCategories([&](const wchar_t* name) {
        categories.push_back(name);
        return true;
    });
    EXPECT_EQ(categories, (std::vector<std::wstring>{L"Arbitrary", L"Geographic", L"Projected"}));

    int calls = 0;
    SRSUtils::GetCategories([&](const wchar_t*) { return ++calls < 2; });
    EXPECT_EQ(calls, 2) << "false stops the walk";

    const SRSUtils::CoordSysInfo* ll84 = utilsFind(L"Geographic", L"LL84");
    ASSERT_TRUE(ll84);
    EXPECT_TRUE(ll84->geographic);
    EXPECT_FALSE(ll84->arbitrary);
    const SRSUtils::CoordSysInfo* utm = utilsFind(L"Projected", L"EPSG:32633");
    ASSERT_TRUE(utm);
    EXPECT_EQ(utm->description, L"WGS 84 / UTM zone 33N");
    const SRSUtils::CoordSysInfo* feet = utilsFind(L"Arbitrary", L"XY-FT");
    ASSERT_TRUE(feet);
    EXPECT_TRUE(feet->arbitrary);
    EXPECT_GT(SRSUtils::GetCoordinateSystemList().size(), 5000u);

    // Every listed code names a system of its kind (all local ones and a
    // sample of the database's).
    std::set<std::wstring> seen;
    int n = 0;
    for (const auto& [category, info] : SRSUtils::GetCoordinateSystemList()) {
        EXPECT_TRUE(seen.insert(info.code).second) << "listed twice";
        if (category != L"Arbitrary" && n++ % 250 != 0)
            continue;
        const auto sys = SRSCoordSys::Create(info.code);
        ASSERT_TRUE(sys) << QString::fromStdWString(info.code).toStdString();
        EXPECT_EQ(sys->IsArbitrary(), info.arbitrary);
        EXPECT_EQ(sys->IsGeographic(), info.geographic);
    }
}

TEST(SRSUtils, CatalogueIsBuiltAgainAfterCleanup)
{
    const size_t size = SRSUtils::GetCoordinateSystemList().size();
    SRSCoordSys::Cleanup();
    EXPECT_TRUE(SRSCoordSys::LL84()) << "LL84 outlives Cleanup";
    EXPECT_EQ(SRSUtils::GetCoordinateSystemList().size(), size);
}

TEST(SRSUtils, AbbreviationAndDescription)
{
    const auto utm = SRSCoordSys::Create(L"EPSG:32633");
    EXPECT_EQ(SRSUtils::GetAbbreviation(utm), L"EPSG:32633");
    EXPECT_EQ(SRSUtils::GetDescription(utm), L"WGS 84 / UTM zone 33N");
    EXPECT_EQ(SRSUtils::GetAbbreviation(SRSCoordSys::LL84()), L"LL84");
    EXPECT_EQ(SRSUtils::GetAbbreviation(nullptr), L"");
    EXPECT_EQ(SRSUtils::GetDescription(std::shared_ptr<const SRSCoordSys>()), L"");
}

TEST(SRSUtils, Domain)
{
    const BBox2d world = SRSUtils::GetDomain(SRSCoordSys::LL84());
    EXPECT_EQ(world, BBox2d(Vec2d(-180, -90), Vec2d(180, 90)));

    // UTM 33N is used from 12 to 18 degrees east, equator to 84 degrees north.
    const BBox2d utm = SRSUtils::GetDomain(SRSCoordSys::Create(L"EPSG:32633"));
    EXPECT_NEAR(utm.min.y, 0.0, 1e-6);
    EXPECT_NEAR(utm.min.x, 166021.44, 0.01);
    EXPECT_NEAR(utm.max.x, 833978.56, 0.01);
    EXPECT_TRUE(utm.contains(Vec2d(500000.0, 5761038.0)));

    constexpr double big = std::numeric_limits<double>::max();
    const BBox2d everywhere(Vec2d(-big, -big), Vec2d(big, big));
    EXPECT_EQ(SRSUtils::GetDomain(SRSCoordSys::Create(L"XY-M")), everywhere);
    EXPECT_EQ(SRSUtils::GetDomain(SRSCoordSys::Create(L"+proj=tmerc +lon_0=7 +ellps=GRS80 +type=crs")), everywhere);
    EXPECT_TRUE(SRSUtils::GetDomain(nullptr).isEmpty());
}

} // namespace
