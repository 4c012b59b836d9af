#include <Oriv_Visualization/Frustum.h>
#include <Oriv_Visualization/ModelInstances.h>
#include <Oriv_Visualization/ModelMesh.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using kvon::BBox3d;
using kvon::Color;
using kvon::Frustum;
using kvon::InstanceModel;
using kvon::Mat4d;
using kvon::ModelInstances;
using kvon::ModelMesh;
using kvon::ObjectInfo;
using kvon::Ray;
using kvon::RenderList;
using kvon::ScenePick;
using kvon::TileCoords;
using kvon::Vec3d;

namespace {

// A sphere of radius 1 around (0, 0, 1), standing on the origin, of
// 2 * 24 * 48 triangles: enough for the simplifier to make coarser forms.
ModelMesh modelInstancesSphere()
{
    ModelMesh m;
    const int rings = 24, segments = 48;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const double t = M_PI * i / rings, p = 2 * M_PI * j / segments;
            const Vec3d v(std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), 1.0 + std::cos(t));
            m.positions.push_back(v);
            m.colors.push_back(Color(40, 140, 40));
            m.bounds.extend(v);
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = uint32_t(i * segments + j), b = uint32_t(i * segments + (j + 1) % segments);
            const uint32_t c = a + segments, d = b + segments;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    return m;
}

std::shared_ptr<const InstanceModel> modelInstancesModel(double lodDistance = 100.0, int levels = 2)
{
    static const ModelMesh sphere = modelInstancesSphere();
    return InstanceModel::FromModelMesh(sphere, lodDistance, levels);
}

// A camera at the origin looking along +x, 90 degrees across, seeing to 10 km.
Frustum modelInstancesFrustum()
{
    return Frustum(Vec3d(0, 0, 1), Vec3d(1, 0, 0), Vec3d(0, -1, 0), Vec3d(0, 0, 1), 1.0, 1.0, 0.1, 10000.0);
}

} // namespace

TEST(ModelInstances, LevelsOfDetailTakeOverAtTheStylesDistancesAndSaveTriangles)
{
    const auto model = modelInstancesModel(100.0, 2);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->levels().size(), 3u) << "the full model and two coarser forms";
    EXPECT_EQ(model->levels()[1].fromDistance, 100.0);
    EXPECT_EQ(model->levels()[2].fromDistance, 200.0) << "each next one at twice the distance";
    EXPECT_LT(model->levels()[1].mesh->triangleCount(), model->levels()[0].mesh->triangleCount() * 9 / 10);
    EXPECT_LT(model->levels()[2].mesh->triangleCount(), model->levels()[1].mesh->triangleCount());
    // Each coarser form stays about the model's size.
    for (const auto& level : model->levels()) {
        const BBox3d box = level.mesh->bounds();
        EXPECT_NEAR(box.max.z, 2.0, 0.3);
        EXPECT_NEAR(box.min.z, 0.0, 0.3);
    }
    const struct {
        double distance;
        size_t level;
    } cases[] = {{0.0, 0}, {99.9, 0}, {100.0, 1}, {199.0, 1}, {200.0, 2}, {1e6, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(model->levelAt(c.distance), c.level) << c.distance;

    const auto direct = modelInstancesModel(100.0, 0);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->levels().size(), 1u) << "no levels: the model in full at every distance";
    EXPECT_EQ(direct->levelAt(1e6), 0u);
}

TEST(ModelInstances, EachPlaceIsCulledAndGivenItsLevelByItsDistance)
{
    const auto model = modelInstancesModel(100.0, 2);
    // Places along +x (in view) at 10, 150 and 500 m; one behind the eye,
    // one far off to the side (outside the 90 degree view).
    const std::vector<Vec3d> at = {{10, 0, 0}, {150, 0, 0}, {500, 0, 0}, {-50, 0, 0}, {20, 300, 0}};
    std::vector<Mat4d> placements;
    std::vector<ObjectInfo> objects;
    for (size_t i = 0; i < at.size(); ++i) {
        placements.push_back(Mat4d::translation(at[i]));
        objects.emplace_back(5, int64_t(i + 1));
    }
    const auto placed = ModelInstances::Make(model, placements, objects);
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->count(), 5u);

    const Frustum frustum = modelInstancesFrustum();
    ModelInstances::Selection selection;
    placed->select(&frustum, Vec3d(0, 0, 1), selection);
    EXPECT_EQ(selection.culled, 2u) << "behind the eye and beside the view";
    ASSERT_EQ(selection.byLevel.size(), 3u);
    EXPECT_EQ(selection.byLevel[0], (std::vector<uint32_t>{0}));
    EXPECT_EQ(selection.byLevel[1], (std::vector<uint32_t>{1}));
    EXPECT_EQ(selection.byLevel[2], (std::vector<uint32_t>{2}));

    // Without a frustum nothing is culled; the distance is to the place's
    // box, so the eye inside a large one draws it in full.
    placed->select(nullptr, Vec3d(500, 0, 1), selection);
    EXPECT_EQ(selection.culled, 0u);
    EXPECT_EQ(selection.byLevel[0], (std::vector<uint32_t>{2}));
    EXPECT_TRUE(selection.byLevel[1].empty());
    EXPECT_EQ(selection.byLevel[2], (std::vector<uint32_t>{0, 1, 3, 4})) << "the places 350 m and more away";
}

TEST(ModelInstances, APlaceIsPickedAsItsOwnFeatureWhereItsPlacementPutIt)
{
    const auto model = modelInstancesModel();
    // One place scaled 3 times and turned; one that cannot be inverted.
    const Mat4d big = Mat4d::translation(Vec3d(50, 20, 0)) * Mat4d::rotation(Vec3d(0, 0, 1), 0.5)
                      * Mat4d::scaling(Vec3d(3, 3, 3));
    const Mat4d flat = Mat4d::translation(Vec3d(80, 0, 0)) * Mat4d::scaling(Vec3d(1, 1, 0));
    const auto placed = ModelInstances::Make(
        model, {Mat4d::translation(Vec3d(10, 0, 0)), big, flat},
        {ObjectInfo(4, 1), ObjectInfo(4, 2), ObjectInfo(4, 3)});
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->count(), 2u) << "a zero scale places nothing";
    EXPECT_NEAR(placed->bounds(1).max.z, 6.0, 1e-9);

    RenderList list;
    // A tile of placed models alone is a tile.
    list.setTileTrees(1, TileCoords(0, 0, 0), {}, false, {}, {placed});
    ASSERT_FALSE(list.isEmpty());
    ScenePick pick;
    // Straight down onto the big one's top (6 m up at its centre).
    ASSERT_TRUE(list.pick(Ray(Vec3d(50, 20, 100), Vec3d(0, 0, -1)), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(4, 2));
    EXPECT_NEAR(pick.point.z, 6.0, 0.05);
    EXPECT_NEAR(pick.normal.z, 1.0, 0.05) << "the sphere's top faces up after scaling";
    // Beside the small one: 1.2 m off its centre misses it (radius 1).
    EXPECT_FALSE(list.pick(Ray(Vec3d(11.2, 0, 100), Vec3d(0, 0, -1)), nullptr, pick));
    EXPECT_TRUE(list.pick(Ray(Vec3d(10.9, 0, 100), Vec3d(0, 0, -1)), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(4, 1));
    EXPECT_FALSE(list.pick(Ray(Vec3d(80, 0, 100), Vec3d(0, 0, -1)), nullptr, pick)) << "the flat one is left out";

    // A ground square under the small place: the place, nearer, wins; seen
    // from below the square is hit first.
    auto ground = std::make_shared<kvon::SceneMesh>();
    ground->addFeature(ObjectInfo(9, 9), {Vec3d(0, -5, 0.5), Vec3d(20, -5, 0.5), Vec3d(20, 5, 0.5), Vec3d(0, 5, 0.5)},
                       {0, 1, 2, 0, 2, 3}, Color(90, 90, 90));
    list.setTile(0, TileCoords(0, 0, 0), {ground}, true);
    ASSERT_TRUE(list.pick(Ray(Vec3d(10, 0, 100), Vec3d(0, 0, -1)), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(4, 1));
    ASSERT_TRUE(list.pick(Ray(Vec3d(10, 0, -10), Vec3d(0, 0, 1)), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(9, 9));
    // A layer filtered out is not picked.
    ASSERT_TRUE(list.pick(Ray(Vec3d(10, 0, 100), Vec3d(0, 0, -1)),
                          [](int64_t layer, bool) { return layer != 1; }, pick));
    EXPECT_EQ(pick.object, ObjectInfo(9, 9));
    // Taking the places away removes the tile.
    list.setTileTrees(1, TileCoords(0, 0, 0), {}, false, {}, {});
    EXPECT_FALSE(list.pick(Ray(Vec3d(50, 20, 100), Vec3d(0, 0, -1)), nullptr, pick));
}

TEST(ModelInstances, APickMeetsThePlaceAsItIsDrawnFromTheRaysOrigin)
{
    // A 1 m square drawn from 50 m on as a 4 m one.
    const auto square = [](double half) {
        auto mesh = std::make_shared<kvon::SceneMesh>();
        mesh->addFeature(ObjectInfo(), {Vec3d(-half, -half, 0), Vec3d(half, -half, 0), Vec3d(half, half, 0), Vec3d(-half, half, 0)},
                         {0, 1, 2, 0, 2, 3}, Color(50, 150, 50));
        mesh->origin = Vec3d();
        for (kvon::Vec3f& p : mesh->positions)
            p = kvon::Vec3f(p.x - float(half), p.y - float(half), p.z);
        return mesh;
    };
    const auto model = InstanceModel::Make(square(0.5), {{square(2.0), 50.0}});
    ASSERT_TRUE(model);
    ASSERT_EQ(model->levels().size(), 2u);
    const auto placed = ModelInstances::Make(model, {Mat4d::translation(Vec3d(10, 0, 0))}, {ObjectInfo(3, 7)});
    ModelInstances::Hit hit;
    // 1.5 m off the place's centre: only the coarse square reaches there.
    EXPECT_TRUE(placed->intersect(Ray(Vec3d(11.5, 0, 100), Vec3d(0, 0, -1)), 1e9, hit)) << "seen from 100 m";
    EXPECT_FALSE(placed->intersect(Ray(Vec3d(11.5, 0, 10), Vec3d(0, 0, -1)), 1e9, hit)) << "seen from 10 m";
    EXPECT_TRUE(placed->intersect(Ray(Vec3d(10.2, 0, 10), Vec3d(0, 0, -1)), 1e9, hit));
    EXPECT_NEAR(hit.distance, 10.0, 1e-9);
}
