#include <BridgeStructure/analysis/Version.h>

#include <gtest/gtest.h>

using kvon::BridgeAnalysis::Version;

TEST(BridgeAnalysisVersion, ParsesTextByItsParts)
{
    struct Case {
        const wchar_t* text;
        uint32_t major, minor, patch;
    };
    const Case cases[] = {
        {L"1.0.0", 1, 0, 0},
        {L"2.5", 2, 5, 0},
        {L"7", 0, 0, 0},
        {L"", 0, 0, 0},
        {L"1.2.3.4", 1, 2, 3},
        {L"1.2.", 1, 2, 0},
        {L"12.3.45", 12, 3, 45},
        {L"a.b.c", 0, 0, 0},
        {L"1..2", 1, 0, 2},
        {L"4294967295.0.0", 4294967295u, 0, 0},
    };
    for (const Case& c : cases) {
        const Version v = Version::FromString(c.text);
        EXPECT_EQ(v, Version(c.major, c.minor, c.patch)) << std::string(c.text, c.text + wcslen(c.text));
    }
    EXPECT_EQ(Version::FromString(L"1.0.0").ToString(), L"1.0.0");
    EXPECT_EQ(Version(12, 3, 45).ToString(), L"12.3.45");
    EXPECT_EQ(Version().ToString(), L"0.0.0");
}

TEST(BridgeAnalysisVersion, OrdersByMajorMinorPatchUnsigned)
{
    EXPECT_GT(Version(1, 10, 0), Version(1, 9, 9));
    EXPECT_GT(Version(2, 0, 0), Version(1, 99, 99));
    EXPECT_GT(Version(4294967295u, 0, 0), Version(1, 0, 0));
    EXPECT_LT(Version(1, 0, 0), Version(1, 0, 1));

    const Version a(1, 0, 0);
    const Version b(1, 0, 0);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
}
