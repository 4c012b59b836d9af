// A roundabout arm's profile with its standard's vertical transition radius:
// level off the circulatory road, the arm road's own grade at its mouth,
// each change of grade a parabolic vertical curve (grade changes by 1/R a
// metre). Hand-worked: rise H over D between the curves' ends, start grade
// 0, end grade g1; the straight grade g solves
//   g D - R g^2 + R g (0 + g1) - R g1^2 / 2 = H   (both curves: g > 0, g > g1)
// and a curve of length L = R |g - g_prev| rises by s^2 / (2 R) from its start.

#include <Oriv_Data/JunctionSurface.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using kvon::JunctionSurface;
using kvon::Vec3d;

// A road through north-south at 10 m (half width 5) and an arm east whose
// road lies at 12 m at its mouth, 45 m out, rising beyond it at `grade`;
// stored as a roundabout's record with `radius` as its standard's.
std::optional<JunctionSurface> jstRoundabout(const char* radius, double grade)
{
    QJsonArray arms;
    for (const double dy : {1.0, -1.0}) {
        QJsonObject main;
        main.insert("direction", QJsonArray{0.0, dy});
        main.insert("halfWidth", 5.0);
        main.insert("length", 60.0);
        main.insert("mouth", 45.0);
        main.insert("main", true);
        main.insert("heights", QJsonArray{10.0, 10.0});
        arms.append(main);
    }
    QJsonObject east;
    east.insert("direction", QJsonArray{1.0, 0.0});
    east.insert("halfWidth", 3.5);
    east.insert("length", 60.0);
    east.insert("mouth", 45.0);
    east.insert("heights", QJsonArray{12.0 - 45.0 * grade, 12.0 + 15.0 * grade});
    arms.append(east);
    QJsonObject root;
    root.insert("kind", 1);
    root.insert("reference", QJsonArray{0.0, 0.0, 10.0});
    root.insert("offset", QJsonArray{0.0, 0.0});
    root.insert("centreZ", 10.0);
    root.insert("arms", arms);
    if (radius)
        root.insert("attributes", QJsonObject{{"VerticalTransitionRadius", QString::fromLatin1(radius)}});
    return JunctionSurface::FromRecord(
        QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)).toStdWString());
}

TEST(JunctionSurfaceTest, ARoundaboutArmsProfileFollowsItsVerticalTransitionRadius)
{
    // D = 40 m (from the circulatory road's edge, 5 m out, to the mouth), H = 2 m.
    // R 100, g1 0: 100 g^2 - 40 g + 2 = 0, g = 0.0585786, L = 5.85786 m.
    // R 1000 does not fit: the largest that does, D^2 / (4 H) = 200 m, g = 0.1.
    // R 100, g1 0.02: 100 g^2 - 42 g + 2.02 = 0, g = 0.0554040, L1 = 5.54040,
    //   L2 = 3.54040; at 38 m: 0.153480 + 1.713047 + 0.085344 - 0.011864 = 1.940007.
    const struct {
        const char* radius;
        double grade, x, z;
    } cases[] = {
        {"100", 0.0, 7.0, 10.0 + 4.0 / 200.0},     // 2 m into the first curve
        {"100", 0.0, 5.0 + 5.85786, 10.171573},    // its end: g L / 2
        {"100", 0.0, 25.0, 11.0},                  // halfway, by symmetry
        {"100", 0.0, 43.0, 12.0 - 4.0 / 200.0},    // 2 m before the mouth
        {"100", 0.0, 50.0, 12.0},                  // the arm's road itself
        {"1000", 0.0, 7.0, 10.0 + 4.0 / 400.0},    // the radius that fits: 200 m
        {"1000", 0.0, 25.0, 11.0},
        {"100", 0.02, 43.0, 11.940007},
        {"100", 0.02, 50.0, 12.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", grade " << c.grade << ", at " << c.x);
        const std::optional<JunctionSurface> surface = jstRoundabout(c.radius, c.grade);
        ASSERT_TRUE(surface);
        EXPECT_NEAR(surface->verticalTransitionRadius(), std::atof(c.radius), 1e-9);
        const double rise = c.z - 10.0;
        EXPECT_NEAR(surface->heightAt(c.x, 0.0) - 10.0, rise, 0.01 * rise);
    }

    // Without a radius the arm blends as before; an unreadable one is none.
    for (const char* radius : {static_cast<const char*>(nullptr), "wide"}) {
        const std::optional<JunctionSurface> surface = jstRoundabout(radius, 0.0);
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->verticalTransitionRadius(), 0.0);
        const double u = 2.0 / 40.0;
        EXPECT_NEAR(surface->heightAt(7.0, 0.0), 10.0 + 2.0 * u * u * (3.0 - 2.0 * u), 1e-9);
    }
}

TEST(JunctionSurfaceTest, ATransitionKeepsItsEndsAndGradesWhateverItsRadius)
{
    // Ends at 0 and the rise; the grades at the ends those asked for.
    for (const double radius : {0.0, 50.0, 400.0, 1e6})
        for (const double endGrade : {-0.03, 0.0, 0.04}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", end grade " << endGrade);
            const auto rise = [&](double s) { return JunctionSurface::TransitionRise(s, 30.0, 1.5, 0.0, endGrade, radius); };
            EXPECT_NEAR(rise(0.0), 0.0, 1e-9);
            EXPECT_NEAR(rise(30.0), 1.5, 1e-6);
            if (radius > 0.0) {
                EXPECT_NEAR((rise(1e-4) - rise(0.0)) / 1e-4, 0.0, 1e-3);
                EXPECT_NEAR((rise(30.0) - rise(30.0 - 1e-4)) / 1e-4, endGrade, 1e-3);
            }
        }
}

} // namespace

namespace {

// An intersection: a road through east-west at 100 m (half width 3.5, no
// cross slope), the crossing road's north arm at 104.5 m and its south arm
// at 97 m, both with their mouths 15 m out.
JunctionSurface jstCrossing()
{
    std::vector<JunctionSurface::Arm> arms;
    for (const double dx : {1.0, -1.0}) {
        JunctionSurface::Arm main;
        main.direction = Vec3d(dx, 0.0, 0.0);
        main.main = true;
        main.heights = {100.0, 100.0};
        arms.push_back(main);
    }
    for (const auto& [dy, z] : {std::pair{1.0, 104.5}, std::pair{-1.0, 97.0}}) {
        JunctionSurface::Arm arm;
        arm.direction = Vec3d(0.0, dy, 0.0);
        arm.heights = {z, z};
        arms.push_back(arm);
    }
    return JunctionSurface(Vec3d(0.0, 0.0, 100.0), arms);
}

} // namespace

// The ramp from the road's edge (3.5 m out) to the mouth (15 m) eases in
// and out (3u^2 - 2u^3 of the rise), steepest halfway at 1.5 times the mean
// grade: 4.5 m over 11.5 m gives 1.5 * 4.5 / 11.5 = 58.70 %, 3 m down gives
// -39.13 %. The road that goes through has no tie-in.
TEST(JunctionSurfaceTest, ATieInsGradeIsTheSteepestOfItsRampToTheMouth)
{
    const JunctionSurface surface = jstCrossing();
    const struct {
        std::size_t arm;
        double grade;
    } cases[] = {{0, 0.0}, {1, 0.0}, {2, 1.5 * 4.5 / 11.5}, {3, -1.5 * 3.0 / 11.5}};
    for (const auto& c : cases) {
        const double grade = surface.tieInGrade(c.arm);
        if (c.grade == 0.0)
            EXPECT_EQ(grade, 0.0) << "arm " << c.arm;
        else
            EXPECT_NEAR(grade, c.grade, 0.01 * std::abs(c.grade)) << "arm " << c.arm;
    }
}
