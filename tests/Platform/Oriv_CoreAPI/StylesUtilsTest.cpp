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

TEST(StylesUtils, AStyleFitsTheClassesOfItsType)
{
    const struct {
        const wchar_t* style;
        kvon::ClassType type;
        bool compatible;
    } cases[] = {
        {L"Street/Urban/Two Lanes", kvon::ClassType_Road, true},
        {L"Default/Street", kvon::ClassType_Road, true},
        {L"Bridge/Steel/Arch", kvon::ClassType_Road, false},
        {L"Bridge/Steel/Arch", kvon::ClassType_Bridge, true},
        {L"Streets/Urban/Two Lanes", kvon::ClassType_Road, false}, // the whole segment counts
        // Models stand along barriers; both names of the model type fit.
        {L"3D Model/Fences/Picket", kvon::ClassType_Barrier, true},
        {L"InstancedModel/Fences/Picket", kvon::ClassType_Barrier, true},
        {L"Barrier/Walls/Stone", kvon::ClassType_Barrier, true},
        {L"Grading/Slopes/Gentle", kvon::ClassType_LandArea, true},
        {L"Grading/Slopes/Gentle", kvon::ClassType_Coverage, false},
        {L"", kvon::ClassType_Road, false},
        {L"Street/Urban/Two Lanes", kvon::ClassType_PointCloud, false}, // a class without styles
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvon::StylesUtils::IsCompatible(c.style, c.type), c.compatible) << c.type;
    EXPECT_EQ(kvon::StylesUtils::CompatibleStyleTypeNames(kvon::ClassType_PipeConnector),
              (std::vector<std::wstring>{L"PipeConnector", L"3D Model"}));
}
