// Component roads swept with the cross section their style gives: each part
// across the road where the section puts it, in its colour; a theme colours
// every part; a road whose style gives no section stays a ribbon.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Generator/RoadSectionSweep.h>
#include <Oriv_Generator/TileMeshGenerator.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace {

struct RoadSectionDrawn {
    double minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    std::map<uint8_t, size_t> trianglesByRed;
};

RoadSectionDrawn roadSectionCollect(Database* db, const TileMeshGenerator& generator, int64_t feature)
{
    RoadSectionDrawn drawn;
    TileMeshModel::forEachMesh(db, generator, [&](const TileSetInfo&, const TileCoords&, const SceneMesh& mesh) {
        for (size_t t = 0; t < mesh.triangleCount(); ++t) {
            if (mesh.triangleObject(t).featureID() != feature)
                continue;
            ++drawn.trianglesByRed[mesh.colors[mesh.indices[3 * t]].r];
            for (int k = 0; k < 3; ++k) {
                const Vec3d p = mesh.position(mesh.indices[3 * t + k]);
                drawn.minX = std::min(drawn.minX, p.x);
                drawn.maxX = std::max(drawn.maxX, p.x);
                drawn.minZ = std::min(drawn.minZ, p.z);
                drawn.maxZ = std::max(drawn.maxZ, p.z);
            }
        }
    });
    return drawn;
}

} // namespace

TEST(TileMeshRoadSection, AComponentRoadIsSweptWithItsStylesSectionElseARibbon)
{
    TileMeshModel model;
    const ClassID roads = model.addClass(L"ConstrainedDefinition", ClassType_ConstrainedDefinition,
                                         {{CityFeature::_ManualStyle(), fdo::DataType_String}});
    ASSERT_GE(roads, 0) << model.error.toStdString();
    // Northwards, so the section's x runs along the model's x.
    const auto road = [&](double x, const wchar_t* style) {
        GeometryBuffer g(3, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0, 0.0);
        g.LineTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 40, 0.0);
        g.LineTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 80, 0.0);
        return model.add(roads, g, [&](CityObject& row) { row.set(CityFeature::_ManualStyle(), style); });
    };
    const int64_t swept = road(0, L"Component/Wide");
    const int64_t ribbon = road(60, L"Component/None");

    TileMeshGenerator generator(model.db.get());
    std::atomic<int> asked{0};
    generator.setRoadSectionProvider([&](const std::wstring& styleId, TileMeshGenerator::RoadSection& section) {
        ++asked;
        if (styleId != L"Component/Wide")
            return false;
        // A 7 m slab left of the line (red 10) and a 0.5 m kerb on its right (red 20).
        section.parts = {{{Vec2d(-7, 0), Vec2d(0, 0), Vec2d(0, -0.3), Vec2d(-7, -0.3)}, Color(10, 0, 0)},
                         {{Vec2d(0, 0), Vec2d(0.5, 0), Vec2d(0.5, 0.15), Vec2d(0, 0.15)}, Color(20, 0, 0)}};
        return true;
    });
    const RoadSectionDrawn a = roadSectionCollect(model.db.get(), generator, swept);
    EXPECT_NEAR(a.minX - TileMeshModel::X0, -7.0, 1e-3) << "the line runs north: its left is west";
    EXPECT_NEAR(a.maxX - TileMeshModel::X0, 0.5, 1e-3);
    EXPECT_NEAR(a.maxZ - a.minZ, 0.45, 1e-3) << "from the slab's foot to the kerb's top";
    EXPECT_NEAR(a.maxZ, 0.15 + TileMeshGenerator::DrapeOffset, 1e-3) << "a flat top needs no lift";
    EXPECT_EQ(a.trianglesByRed.size(), 2u);
    EXPECT_EQ(a.trianglesByRed.count(10), 1u);
    EXPECT_EQ(a.trianglesByRed.count(20), 1u);

    const RoadSectionDrawn b = roadSectionCollect(model.db.get(), generator, ribbon);
    EXPECT_NEAR(b.maxX - b.minX, TileMeshGenerator::DefaultLineWidth(ClassType_ConstrainedDefinition), 1e-3);
    EXPECT_LE(asked.load(), 4) << "a tile asks once per style";

    generator.setFeatureColorProvider([&](ClassID, int64_t id, Color& color) {
        color = Color(30, 0, 0);
        return id == swept;
    });
    const RoadSectionDrawn themed = roadSectionCollect(model.db.get(), generator, swept);
    EXPECT_EQ(themed.trianglesByRed.size(), 1u);
    EXPECT_EQ(themed.trianglesByRed.count(30), 1u);
}

// A road converted to a component road carries its instanced assembly (a
// body beginning with "{") and is swept like its definition; a road of a
// named street style stays a ribbon whatever the provider would give.
TEST(TileMeshRoadSection, ARoadStyledWithAnInstancedAssemblyIsSweptAStreetStyleStaysARibbon)
{
    TileMeshModel model;
    const ClassID roads = model.addClass(L"Street", ClassType_Road, {{CityFeature::_ManualStyle(), fdo::DataType_String}});
    ASSERT_GE(roads, 0) << model.error.toStdString();
    const auto road = [&](double x, const std::wstring& style) {
        GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0, 0.0);
        g.LineTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 80, 0.0);
        return model.add(roads, g, [&](CityObject& row) { row.set(CityFeature::_ManualStyle(), style); });
    };
    const std::wstring instanced = L"{\"componentStyle\": \"{}\"}";
    const int64_t converted = road(0, instanced);
    const int64_t street = road(60, L"Main Street");

    TileMeshGenerator generator(model.db.get());
    generator.setRoadSectionProvider([](const std::wstring&, TileMeshGenerator::RoadSection& section) {
        section.parts = {{{Vec2d(-4, 0), Vec2d(4, 0), Vec2d(4, -0.3), Vec2d(-4, -0.3)}, Color(10, 0, 0)}};
        return true;
    });
    const RoadSectionDrawn a = roadSectionCollect(model.db.get(), generator, converted);
    EXPECT_NEAR(a.maxX - a.minX, 8.0, 1e-3);
    EXPECT_EQ(a.trianglesByRed.count(10), 1u);
    const RoadSectionDrawn b = roadSectionCollect(model.db.get(), generator, street);
    EXPECT_NEAR(b.maxX - b.minX, TileMeshGenerator::DefaultLineWidth(ClassType_Road), 1e-3);
    EXPECT_EQ(b.trianglesByRed.count(10), 0u);
}

TEST(TileMeshRoadSection, TheSweepKeepsItsWidthThroughABendAndClosesBothEnds)
{
    // A square 1 m section along a right-angled bend.
    const std::vector<Vec2d> outline = {Vec2d(-1, 0), Vec2d(1, 0), Vec2d(1, 1), Vec2d(-1, 1)};
    const std::vector<Vec3d> line = {Vec3d(0, 0, 0), Vec3d(0, 10, 0), Vec3d(0, 10, 0), Vec3d(10, 10, 0)};
    std::vector<Vec3d> corners;
    std::vector<uint32_t> indices;
    ASSERT_TRUE(RoadSectionSweep::Sweep(outline, line, corners, indices));
    // The outer corner of the bend lies at (-1, 11): the mitre keeps 1 m to each leg.
    const bool outer = std::any_of(corners.begin(), corners.end(), [](const Vec3d& p) {
        return std::fabs(p.x + 1) < 1e-9 && std::fabs(p.y - 11) < 1e-9;
    });
    EXPECT_TRUE(outer);
    // Two legs of four faces of two triangles, and two triangles at each end.
    EXPECT_EQ(indices.size(), size_t(3 * (2 * 4 * 2 + 2 * 2)));
    for (const uint32_t i : indices)
        ASSERT_LT(i, corners.size());

    // A gutter falling to a curb: its top is lowest at the flow line, not at the foot.
    EXPECT_NEAR(RoadSectionSweep::LowestTop({Vec2d(0, 0), Vec2d(0.45, -0.03), Vec2d(0.45, 0.12), Vec2d(0.6, 0.12),
                                             Vec2d(0.6, -0.45), Vec2d(0, -0.45)}),
                -0.03, 1e-6);
    EXPECT_FALSE(RoadSectionSweep::Sweep({Vec2d(0, 0), Vec2d(1, 0)}, line, corners, indices));
    EXPECT_FALSE(RoadSectionSweep::Sweep(outline, {Vec3d(0, 0, 0), Vec3d(0, 0.0001, 0)}, corners, indices));
}

// A superelevated curve tilts each side by its bank: the right side of a
// level section rising 8 % more than its section does lifts its outer edge
// 0.24 m 3 m out; the left side stays.
TEST(TileMeshRoadSection, TheSweepTiltsEachSideByItsBank)
{
    const std::vector<Vec2d> outline = {Vec2d(-3, -0.3), Vec2d(3, -0.3), Vec2d(3, 0), Vec2d(-3, 0)};
    const std::vector<Vec3d> line = {Vec3d(0, 0, 10), Vec3d(10, 0, 10)};
    const std::vector<Vec2d> bank(line.size(), Vec2d(0.0, 0.08));
    std::vector<Vec3d> corners;
    std::vector<uint32_t> indices;
    ASSERT_TRUE(RoadSectionSweep::Sweep(outline, line, corners, indices, &bank));
    double leftTop = -INFINITY, rightTop = -INFINITY;
    for (const Vec3d& p : corners)
        (p.y > 0 ? leftTop : rightTop) = std::max(p.y > 0 ? leftTop : rightTop, p.z); // the right lies at -y
    EXPECT_NEAR(leftTop, 10.0, 1e-9);
    EXPECT_NEAR(rightTop, 10.24, 1e-9);
    // A bank that does not match the line is refused.
    const std::vector<Vec2d> tooShort(1);
    EXPECT_FALSE(RoadSectionSweep::Sweep(outline, line, corners, indices, &tooShort));
}

// A model without terrain draws a level ground that nothing cuts for a road:
// a 3-D component road lying on it (a design road's profile on the ground)
// keeps the lowest of its tops over it, as a draped one does, so its crowned
// lanes show and a click meets them; one well above it keeps its height.
TEST(TileMeshRoadSection, A3DRoadLyingOnALevelGroundWithoutTerrainKeepsItsLanesOverIt)
{
    TileMeshModel model;
    const ClassID roads = model.addClass(L"ConstrainedDefinition", ClassType_ConstrainedDefinition,
                                         {{CityFeature::_ManualStyle(), fdo::DataType_String}});
    ASSERT_GE(roads, 0) << model.error.toStdString();
    const auto road = [&](double x, double z) {
        GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0, z);
        g.LineTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 80, z);
        return model.add(roads, g, [&](CityObject& row) { row.set(CityFeature::_ManualStyle(), L"Component/Crowned"); });
    };
    TileMeshGenerator generator(model.db.get());
    generator.setRoadSectionProvider([](const std::wstring&, TileMeshGenerator::RoadSection& section) {
        // A 3.5 m lane falling 2 % from the line to its edge, 0.3 m deep.
        section.parts = {{{Vec2d(0, 0), Vec2d(3.5, -0.07), Vec2d(3.5, -0.37), Vec2d(0, -0.3)}, Color(10, 0, 0)}};
        return true;
    });
    const struct {
        const char* name;
        double z, top; // the line's height, the drawn section's highest point
    } cases[] = {
        {"on the ground", 0.0, 0.07 + TileMeshGenerator::DrapeOffset},
        {"just under it", -0.4, 0.07 + TileMeshGenerator::DrapeOffset},
        {"a flyover", 10.0, 10.0},
    };
    double x = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t id = road(x += 40.0, c.z);
        const RoadSectionDrawn drawn = roadSectionCollect(model.db.get(), generator, id);
        ASSERT_TRUE(std::isfinite(drawn.maxZ));
        EXPECT_NEAR(drawn.maxZ, c.top, 1e-3);
        EXPECT_NEAR(drawn.maxZ - drawn.minZ, 0.37, 1e-3) << "the section keeps its shape";
    }
}
