// The grey tangent lines through a PI that the plan markup draws: how much
// of each tangent stays, by how sharply the alignment turns there.

#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(DesignGeometryExtensionLines, TheTangentsKeepMoreOfThemselvesTheSharperThePITurns)
{
    using kvon::Vec3d;
    struct Case {
        const char* what;
        Vec3d ahead;
        double kept;
    };
    // Back tangent from (0, -10) to the PI at the origin; the ahead one 10 long.
    const double fold = 2.0 * 3.14159265358979 / 180.0; // two degrees off folding back
    for (const Case& c : {Case{"straight", Vec3d(0, 10, 5), 0.2}, Case{"right angle", Vec3d(10, 0, 5), 0.5},
                          Case{"gentle", Vec3d(10 * std::sin(0.5), 10 * std::cos(0.5), 5), 0.2},
                          Case{"hairpin", Vec3d(10 * std::sin(fold), -10 * std::cos(fold), 5), 0.8}}) {
        SCOPED_TRACE(c.what);
        const auto line = kvon::DesignGeometryMarkupGizmo::TrimmedExtensionLine(Vec3d(0, -10, 5), Vec3d(0, 0, 5), c.ahead);
        ASSERT_EQ(line.size(), 3u);
        EXPECT_NEAR(line[0].y, -10 * c.kept, 1e-9);
        EXPECT_NEAR(line[0].x, 0.0, 1e-9);
        EXPECT_EQ(line[1].y, 0.0) << "through the PI";
        EXPECT_NEAR(line[2].x, c.ahead.x * c.kept, 1e-9);
        EXPECT_NEAR(line[2].y, c.ahead.y * c.kept, 1e-9);
        EXPECT_EQ(line[2].z, 5.0);
    }
}
