// The cross-section through an outfall's start structure: daylight points on
// the road's outer border, the pipe end each rule picks, the leading points a
// profile sheds, and the ground sampled from a real model with terrain.

#include "../TestModelCoreServices.h"

#include <WaterAndUtility/WaterCore/DrainageGeometry/CulvertGeometryUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/RoadXSectionHelper.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/TerrainXSectionHelper.h>

#include <Oriv_CoreAPI/CoreModel.h>
#include <Oriv_CoreAPI/CoreModelManager.h>
#include <Oriv_CoreAPI/DatabaseUpgradeJournal.h>
#include <Oriv_Data/SampleModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace outfallsectiontest {

using kvon::GeometryBuffer;
using kvon::LocalCSTransforms;
using kvon::SectionLine;
using kvon::Vec2d;
using kvon::Vec3d;
using kvon::WaterCore::OutfallUtils::RoadXSectionHelper;
using kvon::WaterCore::OutfallUtils::TerrainXSectionHelper;

std::shared_ptr<LocalCSTransforms> frameAt(const Vec3d& origin)
{
    auto cs = std::make_shared<LocalCSTransforms>(nullptr, false);
    cs->initialize(origin);
    return cs;
}

// A closed ring of local points.
GeometryBuffer ring(std::initializer_list<Vec3d> points)
{
    GeometryBuffer g(8, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_Polygon);
    bool first = true;
    for (const Vec3d& p : points) {
        first ? g.MoveTo(p) : g.LineTo(p);
        first = false;
    }
    g.LineTo(*points.begin());
    return g;
}

// Opens what the tests check; the sampling stays the real one.
class Helper : public RoadXSectionHelper {
public:
    using RoadXSectionHelper::RoadXSectionHelper;
    using RoadXSectionHelper::getNearestPt;
    using RoadXSectionHelper::getSampleData;
    using RoadXSectionHelper::setXSectionCacheDta;
};

const Vec3d kOrigin{500000.0, 4000000.0, 0.0};

// A road along local x: its border 6 m to the left at 101, 8 m to the right at 100.
const GeometryBuffer kBorder = ring({{-20, -8, 100}, {20, -8, 100}, {20, 6, 101}, {-20, 6, 101}});

Helper helperAt(const Vec3d& startLocal, double offset, bool inlet, std::shared_ptr<GeometryBuffer> left = {},
                std::shared_ptr<GeometryBuffer> right = {})
{
    const auto cs = frameAt(kOrigin);
    return Helper(cs->local2WorldPoint(startLocal), Vec2d{1.0, 0.0}, cs, left, right, offset, inlet);
}

TEST(OutfallSectionHelpers, ThePipeEndIsTheDaylightPointEachRulePicks)
{
    struct Case {
        const char* name;
        Vec3d start;
        double offset;
        bool inlet;
        double endY;
    };
    const Case cases[] = {
        {"no offset: the lower side", {0, 0, 99}, 0.0, false, -8.0},
        {"an offset of 0.0005 is none", {0, 0, 99}, 0.0005, false, -8.0},
        {"a negative offset: left", {0, 0, 99}, -0.002, false, 6.0},
        {"a positive offset: right", {0, 3, 99}, 0.5, false, -8.0},
        {"an inlet: the nearer side", {0, 3, 99}, 0.0, true, 6.0},
        {"an inlet half-way: right on a tie", {0, -1, 99}, 0.0, true, -8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Helper helper = helperAt(c.start, c.offset, c.inlet);
        // No model to sample: the section fails after the daylight points.
        EXPECT_FALSE(helper.initComputation(kBorder));
        EXPECT_NEAR(helper.getLeftDaylightPtLCS().y, 6.0, 1e-9);
        EXPECT_NEAR(helper.getLeftDaylightPtLCS().z, 101.0, 1e-9);
        EXPECT_NEAR(helper.getRightDaylightPtLCS().y, -8.0, 1e-9);
        EXPECT_TRUE(helper.isLeftSideDaylightPtHigher());
        EXPECT_NEAR(helper.getLowestDaylightPtLL().y, kOrigin.y - 8.0, 1e-6);
        const Vec3d end = helper.getOutFallPipeEndPt();
        EXPECT_NEAR(end.x, kOrigin.x, 1e-6);
        EXPECT_NEAR(end.y, kOrigin.y + c.endY, 1e-6);
        EXPECT_NEAR(end.z, 99.0, 1e-9) << "the pipe end keeps the start's height";
    }
}

TEST(OutfallSectionHelpers, DaylightPointsAreTheNearestCrossingOnEachSide)
{
    // Two crossings on the left, at 8 and 12: the nearer one.
    const GeometryBuffer twoLeft = [] {
        GeometryBuffer g = ring({{-20, -5, 100}, {20, -5, 100}, {20, 12, 100}, {-20, 12, 100}});
        // An open line across the road at 8 m, reaching past the ring.
        g.AddPoint(true, -30, 8, 100.5);
        g.AddPoint(false, 30, 8, 100.5);
        return g;
    }();
    Helper helper = helperAt({0, 0, 99}, 0.0, false);
    helper.initComputation(twoLeft);
    EXPECT_NEAR(helper.getLeftDaylightPtLCS().y, 8.0, 1e-9);
    EXPECT_NEAR(helper.getRightDaylightPtLCS().y, -5.0, 1e-9);

    // Crossed only on one side, or not at all, or without transforms: nothing.
    Helper oneSide = helperAt({0, 0, 99}, 0.0, false);
    EXPECT_FALSE(oneSide.initComputation(ring({{-20, 2, 100}, {20, 2, 100}, {20, 6, 100}, {-20, 6, 100}})));
    EXPECT_EQ(oneSide.getOutFallPipeEndPt(), Vec3d());
    Helper none = helperAt({0, 0, 99}, 0.0, false);
    EXPECT_FALSE(none.initComputation(GeometryBuffer()));
    Helper noFrame(kOrigin, Vec2d{1.0, 0.0}, nullptr, nullptr, nullptr, 0.0, false);
    EXPECT_FALSE(noFrame.initComputation(kBorder));
}

TEST(OutfallSectionHelpers, SampleLinesRunFromTheTopBorderThroughTheDaylightPoint)
{
    // The lower side is the right one (100 at 8 m): its line starts on the
    // right boundary, 2 m out.
    const auto right = std::make_shared<GeometryBuffer>(ring({{-20, -2, 99.5}, {20, -2, 99.5}}));
    Helper helper = helperAt({0, 0, 99}, 0.0, false, nullptr, right);
    helper.initComputation(kBorder);
    const auto lines = helper.getSampleData();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].first.y - kOrigin.y, -2.0, 1e-6);
    EXPECT_NEAR(lines[0].first.z, 99.5, 1e-9);
    EXPECT_NEAR(lines[0].second.y - kOrigin.y, -8.0, 1e-6);
    EXPECT_NEAR(lines[1].second.y - kOrigin.y, -23.0, 1e-6) << "15 m beyond the daylight point";
    // Without boundaries the border point is the start itself.
    Helper bare = helperAt({0, 0, 99}, 0.0, false);
    bare.initComputation(kBorder);
    EXPECT_NEAR(bare.getSampleData().front().first.y, kOrigin.y, 1e-6);
    // A positive offset with a right top border higher than its daylight
    // point samples the right side first, then the left one.
    const auto high = std::make_shared<GeometryBuffer>(ring({{-20, 3, 102}, {20, 3, 102}}));
    const auto highRight = std::make_shared<GeometryBuffer>(ring({{-20, -3, 101}, {20, -3, 101}}));
    Helper both = helperAt({0, 0, 99}, 1.0, false, high, highRight);
    both.initComputation(kBorder);
    const auto four = both.getSampleData();
    ASSERT_EQ(four.size(), 4u);
    EXPECT_NEAR(four[0].second.y - kOrigin.y, -8.0, 1e-6);
    EXPECT_NEAR(four[2].second.y - kOrigin.y, 6.0, 1e-6);
}

TEST(OutfallSectionHelpers, ProfilesShedAtMostThreeBunchedLeadingPoints)
{
    Helper helper = helperAt({0, 0, 99}, 0.0, false);
    const auto profile = [](std::initializer_list<double> distances) {
        std::vector<Vec3d> points;
        for (double d : distances)
            points.push_back(kOrigin + Vec3d{d, 0.0, 100.0});
        return points;
    };
    helper.setXSectionCacheDta({profile({0, 0.05, 0.08, 5}), profile({0, 0.01, 0.02, 0.03, 0.04, 5}),
                                profile({0, 0.05}), profile({7})});
    const auto distances = [](const SectionLine& line) {
        std::vector<double> d;
        for (const auto& p : line)
            d.push_back(std::round(p.w * 100.0) / 100.0);
        return d;
    };
    ASSERT_EQ(helper.getVecXYZStaVecLCS().size(), 2u);
    EXPECT_EQ(distances(helper.getVecXYZStaVecLCS()[0]), (std::vector<double>{0.08, 5}));
    EXPECT_EQ(distances(helper.getVecXYZStaVecLCS()[1]), (std::vector<double>{0.03, 0.04, 5}));
    ASSERT_EQ(helper.getVecXYZStaVecOtherSideLCS().size(), 2u);
    EXPECT_EQ(distances(helper.getVecXYZStaVecOtherSideLCS()[0]), (std::vector<double>{0.05}));
    EXPECT_TRUE(helper.getVecXYZStaVecOtherSideLCS()[1].empty()) << "one point is no profile";
    EXPECT_EQ(helper.getNearestPt({1, 2, 3}, {}), (Vec3d{1, 2, 3}));
}

TEST(OutfallSectionHelpers, CrossingsOfAHoleAreIgnored)
{
    using kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils::intersect3DGeomBuffWith2DGeomBuff;
    GeometryBuffer outline = ring({{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}});
    outline += ring({{4, 4, 2}, {6, 4, 2}, {6, 6, 2}, {4, 6, 2}});
    GeometryBuffer line(2, GeometryBuffer::Dim_XYZ, false);
    line.MoveTo(-1, 5, 0);
    line.LineTo(11, 5, 0);
    std::vector<Vec3d> points;
    ASSERT_TRUE(intersect3DGeomBuffWith2DGeomBuff(outline, line, 0, points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (Vec3d{0, 5, 1}));
    EXPECT_EQ(points[1], (Vec3d{10, 5, 1}));
}

// The contours left out of a border: holes and islands, and those of too
// few points; a contour marked earlier contains nothing. The crossings are
// appended to what the caller holds.
TEST(OutfallSectionHelpers, InnerAndShortContoursAreLeftOutAndCrossingsAppended)
{
    namespace cgu = kvon::WaterModelAPI::DrainageDesignUtils::CulvertGeometryUtils;
    GeometryBuffer holed = ring({{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}});
    holed += ring({{4, 4, 2}, {6, 4, 2}, {6, 6, 2}, {4, 6, 2}});
    std::vector<bool> skip;
    EXPECT_EQ(cgu::filterInnerBoundaries(holed, skip, 0), 1);
    EXPECT_EQ(skip, (std::vector<bool>{false, true}));
    // Both rings have fewer than 8 points.
    skip.clear();
    EXPECT_EQ(cgu::filterInnerBoundaries(holed, skip, 8), 2);

    // Two overlapping squares, each starting inside the other: the first is
    // marked, and being marked it no longer hides the second.
    GeometryBuffer overlapping = ring({{5, 5, 1}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}});
    overlapping += ring({{8, 8, 3}, {8, 0, 3}, {0, 0, 3}, {0, 8, 3}});
    skip.clear();
    EXPECT_EQ(cgu::filterInnerBoundaries(overlapping, skip, 0), 1);
    EXPECT_EQ(skip, (std::vector<bool>{true, false}));

    GeometryBuffer line(2, GeometryBuffer::Dim_XYZ, false);
    line.MoveTo(-1, 4, 0);
    line.LineTo(20, 4, 0);
    std::vector<Vec3d> points{{99, 99, 99}};
    ASSERT_TRUE(cgu::intersect3DGeomBuffWith2DGeomBuff(overlapping, line, 0, points));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], (Vec3d{99, 99, 99}));
    EXPECT_EQ(points[1], (Vec3d{0, 4, 3}));
    EXPECT_EQ(points[2], (Vec3d{8, 4, 3}));
}

// The ground of the section comes from a real model with terrain.
class OutfallSectionOnTerrain : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_options.features = 5120;
        s_options.size = 1000.0;
        s_created = kvon::CreateSampleModel(s_dir->path(), "Ground", s_options, &s_error);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_created) << s_error.toStdString();
        model = manager.openCityModel(s_dir->filePath("Ground.sqlite").toStdWString(), journal);
        ASSERT_TRUE(model);
        services = std::make_shared<ModelServices>();
        services->model = model.get();
        water_test::ModelCoreServices::registerService(services);
    }
    void TearDown() override { water_test::ModelCoreServices::unregisterService(); }

    struct ModelServices : water_test::ModelCoreServices {
        kvon::api::CoreModel* model = nullptr;
        kvon::api::CoreModel* activeModel() const override { return model; }
    };

    static inline QTemporaryDir* s_dir = nullptr;
    static inline kvon::SampleModelOptions s_options;
    static inline bool s_created = false;
    static inline QString s_error;
    kvon::api::CoreModelManager manager;
    kvon::DatabaseUpgradeJournal journal;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::shared_ptr<ModelServices> services;
};

TEST_F(OutfallSectionOnTerrain, TheSectionsGroundIsTheModelsTerrain)
{
    const Vec3d centre{s_options.originX + 500.0, s_options.originY + 500.0, 0.0};
    const auto cs = frameAt(centre);
    RoadXSectionHelper road(centre + Vec3d{0, 0, 50}, Vec2d{1.0, 0.0}, cs, nullptr, nullptr, 0.0, false);
    ASSERT_TRUE(road.initComputation(kBorder));
    ASSERT_EQ(road.getVecXYZStaVecLCS().size(), 2u);
    const auto onGround = [&](const std::vector<SectionLine>& lines) {
        for (const SectionLine& line : lines)
            for (const auto& p : line) {
                const Vec3d world = cs->local2WorldPoint({p.x, p.y, p.z});
                EXPECT_NEAR(world.z, kvon::SampleModelElevation(s_options, world.x, world.y), 0.5);
                EXPECT_NEAR(p.w, std::hypot(p.x, p.y), 1e-9);
            }
    };
    onGround(road.getVecXYZStaVecLCS());
    // The second line reaches 15 m beyond the right daylight point.
    EXPECT_NEAR(road.getVecXYZStaVecLCS()[1].back().y, -23.0, 1e-6);

    TerrainXSectionHelper terrain(centre, centre + Vec3d{10, 0, 0}, cs, 5.0);
    ASSERT_TRUE(terrain.initComputation());
    ASSERT_EQ(terrain.getVecXYZStaVecLCS().size(), 2u);
    onGround(terrain.getVecXYZStaVecLCS());
    EXPECT_NEAR(terrain.getVecXYZStaVecLCS()[1].back().w, 15.0, 1e-9);
    TerrainXSectionHelper copy = terrain;
    EXPECT_EQ(copy.getVecXYZStaVecLCS().size(), 2u);
    EXPECT_FALSE(TerrainXSectionHelper(centre, centre, nullptr, 5.0).initComputation());
}

} // namespace outfallsectiontest
