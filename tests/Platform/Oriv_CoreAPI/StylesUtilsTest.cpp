// Default style identifiers by feature class.

#include <Oriv_CoreAPI/StylesUtils.h>

#include <gtest/gtest.h>

TEST(StylesUtils, DefaultStyleByClassType)
{
    const struct {
        kvon::ClassType type;
        const wchar_t* style;
    } cases[] = {
        // The site-design classes share the project-site style type.
        {234, L"Default/Area of Interest"},
        {239, L"Default/Area of Interest"},
        {240, L"Default/Area of Interest"},
        {241, L"Default/Area of Interest"},
        {205, L"Default/Street"},
        {208, L"Default/Facade"},
        {2001, L"Default/DrainageBasin"},
        // Classes drawn without a style, and numbers no class has.
        {103, L""},
        {105, L""},
        {0, L""},
        {kvon::ClassType_Unknown, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvon::StylesUtils::DefaultStyle(c.type), c.style) << c.type;
}
