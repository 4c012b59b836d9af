#include <WaterAndUtility/WaterCore/Storage/StorageUtils.h>

#include "../Rainfall/RainfallModelFixture.h"
#include "../TestModelCoreServices.h"

#include <common/LogCapture.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Math/PolygonClip.h>
#include <Oriv_StormSeries/Rainfall.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::GeometryBuffer;
using kvon::Vec2d;
using kvon::Vec3d;
using kvon::storage::core::DrainageBasinValidator;
using kvon::storage::core::StorageUtils;

namespace {

GeometryBuffer ring(std::initializer_list<Vec2d> points, bool close = true)
{
    GeometryBuffer outline;
    bool first = true;
    for (const Vec2d& p : points) {
        outline.AddPoint(first, p.x, p.y, 0.0);
        first = false;
    }
    if (close)
        outline.Close();
    return outline;
}

} // namespace

// The shipped model's rainfalls, with the built-in IDF curve of the shipped library.
class RequiredStorageTest : public RainfallManagerTest {
protected:
    class LibraryServices : public water_test::ModelCoreServices {
    public:
        std::wstring localLibraryDataPath() const override
        {
            return QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString();
        }
    };
    void SetUp() override
    {
        RainfallManagerTest::SetUp();
        water_test::ModelCoreServices::registerService(std::make_shared<LibraryServices>());
    }
    void TearDown() override
    {
        water_test::ModelCoreServices::unregisterService();
        RainfallManagerTest::TearDown();
    }
    struct Result {
        bool ok;
        double pre, post, storage;
    };
    static Result run(const std::wstring& id, bool chosen)
    {
        Result r{false, -1, -1, -1};
        // 10.0 ac; C 0.2 / 30 min before, 0.7 / 5 min after; 10 years.
        r.ok = StorageUtils::CalculateRequiredStorage(r.pre, r.post, r.storage, 0.2, 30, 0.7, 5, 40469.0, 10, id,
                                                      chosen);
        return r;
    }
};

// Qpre 6.57 ft³/s = 0.186 m³/s, post peak 51.5 ft³/s = 1.459 m³/s, storage 39,470 ft³ = 1,118 m³
// (the rational method's 1.008 turns acre-inches an hour into ft³/s).
TEST_F(RequiredStorageTest, BuiltInCurveAndChosenRainfall)
{
    // The chosen rainfall stored in mm/h: the same curve, asked in in/h.
    auto metric = std::make_shared<solvane::EquationRainfall>();
    metric->setUnit(solvane::RainfallUnit_MillimeterPerHour);
    metric->setExpression("B/(D+TOC)^E", false);
    metric->setParamTable({{10, {{"B", 73.0 * 25.4}, {"D", 10.5}, {"E", 0.84}}}}, true);
    ASSERT_TRUE(manager().addRainfall(L"IDF/Metric", metric));

    const struct {
        const char* name;
        std::wstring id;
        bool chosen;
    } cases[] = {
        {"built-in curve", L"IDF/Metric", false},
        {"chosen, no id: the built-in curve", L"", true},
        {"chosen metric rainfall", L"IDF/Metric", true},
        {"chosen built-in rainfall", kvon::ModelSettings::DefaultRainfallID, true},
    };
    for (const auto& c : cases) {
        const Result r = run(c.id, c.chosen);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_NEAR(r.pre, 0.186, 0.0005) << c.name;
        EXPECT_NEAR(r.post, 1.459, 0.002) << c.name;
        EXPECT_NEAR(r.storage, 1118, 5) << c.name;
    }
}

TEST_F(RequiredStorageTest, NoStormFailsWithZeroOutputs)
{
    oriv::test::LogCapture log(kvon::Log::Error);
    const Result unknown = run(L"IDF/None", true);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.pre, 0.0);
    EXPECT_EQ(unknown.post, 0.0);
    EXPECT_EQ(unknown.storage, 0.0);
    EXPECT_TRUE(log.contains(L"Failed to calculate the required storage volume."));

    double pre = -1, post = -1, storage = -1; // no such return period in the curve
    EXPECT_FALSE(StorageUtils::CalculateRequiredStorage(pre, post, storage, 0.2, 30, 0.7, 5, 40469.0, 7, L"", false));
    EXPECT_EQ(storage, 0.0);

    // A storm, but no post-development time of concentration: the sizing
    // fails and the pre-development flow is still Qpre = 0.2 x 3.259 in/h
    // x 10 ac x 1.008 = 6.57 ft³/s = 0.186 m³/s.
    EXPECT_FALSE(StorageUtils::CalculateRequiredStorage(pre, post, storage, 0.2, 30, 0.7, 0, 40469.0, 10, L"", false));
    EXPECT_NEAR(pre, 0.186, 0.0005);
    EXPECT_EQ(post, 0.0);
    EXPECT_EQ(storage, 0.0);
}

TEST(StorageUtils, FarthestPointAlongDirection)
{
    const GeometryBuffer ccw = ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const GeometryBuffer cw = ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    const GeometryBuffer open = ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
    for (const GeometryBuffer* outline : {&ccw, &cw, &open}) {
        Vec3d vertex(-9, -9, -9);
        ASSERT_TRUE(StorageUtils::FindFarthestPointAlongDirection(*outline, Vec2d(1, 0), vertex));
        EXPECT_EQ(vertex.x, 1.0);
        EXPECT_EQ(vertex.y, 0.0);
    }
    Vec3d vertex;
    ASSERT_TRUE(StorageUtils::FindFarthestPointAlongDirection(ring({{0, 0}, {4, 1}, {2, 3}}), Vec2d(0, 1), vertex));
    EXPECT_EQ(vertex.x, 2.0);
    EXPECT_EQ(vertex.y, 3.0);
    EXPECT_FALSE(StorageUtils::FindFarthestPointAlongDirection(ring({{0, 0}, {1, 0}}, false), Vec2d(1, 0), vertex));
    EXPECT_FALSE(StorageUtils::FindFarthestPointAlongDirection(GeometryBuffer(), Vec2d(1, 0), vertex));
}

TEST(StorageUtils, AdjustedPointBasedOnGrading)
{
    // Either ring order: 2 units down at 0.5 is 4 units inside, square to the edge leaving the vertex.
    const struct {
        const char* name;
        GeometryBuffer outline;
        int index;
        double slope;
        Vec2d expected;
    } cases[] = {
        {"steep: the vertex", ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 1, 60, {10, 0}},
        {"counter-clockwise", ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0, 0.5, {0, 4}},
        {"clockwise", ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), 0, 0.5, {4, 0}},
        {"closing vertex takes the first edge", ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 4, 0.5, {0, 4}},
    };
    for (const auto& c : cases) {
        Vec2d point(-99, -99);
        ASSERT_TRUE(StorageUtils::GetAdjustedPointBasedOnGrading(c.outline, c.index, c.slope, 10, 8, point)) << c.name;
        EXPECT_NEAR(point.x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(point.y, c.expected.y, 1e-9) << c.name;
    }
    Vec2d point;
    const GeometryBuffer square = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(StorageUtils::GetAdjustedPointBasedOnGrading(square, 5, 0.5, 10, 8, point));
    EXPECT_FALSE(StorageUtils::GetAdjustedPointBasedOnGrading(square, -1, 0.5, 10, 8, point));
    EXPECT_FALSE(StorageUtils::GetAdjustedPointBasedOnGrading(square, 0, 0.0, 10, 8, point)); // flat: never meets
}

// How far in inside slopes can run: the largest circle's radius.
TEST(StorageUtils, InscribedRadius)
{
    using kvon::PlanPolygon;
    const struct {
        const char* name;
        PlanPolygon polygon;
        double radius;
    } cases[] = {
        {"40 x 20 m rectangle", {{{0, 0}, {40, 0}, {40, 20}, {0, 20}}, {}}, 10.0},
        {"3-4-5 triangle: (3 + 4 - 5) / 2", {{{0, 0}, {4, 0}, {0, 3}}, {}}, 1.0},
        // On the diagonal t from a corner meets the hole's corner at sqrt(2) (8 - t).
        {"20 m square round a 4 m hole", {{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {{{8, 8}, {12, 8}, {12, 12}, {8, 12}}}},
         8.0 * std::sqrt(2.0) / (1.0 + std::sqrt(2.0))},
        {"two points", {{{0, 0}, {10, 0}}, {}}, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StorageUtils::GetInscribedRadius(c.polygon), c.radius, 1e-3) << c.name;
}

TEST(StorageUtils, BasinValidator)
{
    EXPECT_FALSE(DrainageBasinValidator::IsElevationsValid(10, 4, 6));
    EXPECT_TRUE(DrainageBasinValidator::IsElevationsValid(10, 4, 5.9));
    for (double bad : {0.0, -1.0, std::nan("")}) {
        EXPECT_FALSE(DrainageBasinValidator::IsMaximiumDepthValid(bad)) << bad;
        EXPECT_FALSE(DrainageBasinValidator::IsBermWithValid(bad)) << bad;
    }
    EXPECT_TRUE(DrainageBasinValidator::IsBermWithValid(3.0));
}

// 40 × 20 m at berm 10.0, slopes 3:1, flat bottom 8.0: 620 m³ to berm −
// freeboard 0.5, 976 m³ to the berm; a lower bottom holds more.
TEST(StorageUtils, BasinVolume)
{
    GeometryBuffer outline = ring({{0, 0}, {40, 0}, {40, 20}, {0, 20}});
    outline.SetGeometryType(GeometryBuffer::GT_Polygon);
    const struct {
        double bottom, plane, volume;
    } cases[] = {{8.0, 9.5, 619.5}, {8.0, 10.0, 976.0},
                 // 0.5 lower: a 25 × 5 m bottom 2.0 under the plane, 2.5 m of 3:1 slopes
                 {7.5, 9.5, 25 * 5 * 2.0 + 30 * 3 * 4.0 + (4.0 / 3) * 9 * 8.0}};
    for (const auto& c : cases) {
        double volume = -1;
        ASSERT_TRUE(StorageUtils::GetBasinVolume(outline, 10.0, 3.0, Vec3d(20, 10, c.bottom), Vec3d(20, 10, c.bottom),
                                                 c.plane, volume));
        EXPECT_NEAR(volume, c.volume, c.volume * 0.005) << c.bottom << " " << c.plane;
    }
    double volume = -1;
    EXPECT_FALSE(StorageUtils::GetBasinVolume(outline, 10.0, 3.0, Vec3d(20, 10, 0), Vec3d(20, 10, 0), 9.5, volume));
    EXPECT_FALSE(StorageUtils::GetBasinVolume(GeometryBuffer(), 10.0, 3.0, Vec3d(), Vec3d(), 9.5, volume));
}
