/*
 * Checks ray picking at three levels, each resting on the one before: a ray against the triangle
 * tree of one mesh, a ray against a list of tiles grouped by layer, and a canvas pixel or a world
 * point turned into such a ray by the graphics context. The helpers build flat squares as features
 * and rays that fall straight down, so an expected hit can be read off from x, y and height. Rules
 * that choose between surfaces lying close together are tested on the list, and the context tests
 * then cover the camera, layer visibility and ground lookup. The last part feeds mutated bytes as
 * meshes to both the tree and the list.
 */
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/MeshBVH.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>

using kvon::Color;
using kvon::MeshBVH;
using kvon::MeshHit;
using kvon::ObjectInfo;
using kvon::Ray;
using kvon::RenderList;
using kvon::SceneMesh;
using kvon::TileCoords;
using kvon::Vec3d;

namespace {

// A horizontal square from (x0, y0) to (x1, y1) at height z, wound
// counter-clockwise seen from above.
void scenePickAddSquare(SceneMesh& mesh, const ObjectInfo& object, double x0, double y0, double x1, double y1,
                        double z, const Vec3d& offset = Vec3d())
{
    // Both triangles share the diagonal from (x0, y0) to (x1, y1). The first covers the side
    // towards (x1, y0) and the second the side towards (x0, y1), which is what tests that check a
    // triangle index rely on.
    mesh.addFeature(object,
                    {offset + Vec3d(x0, y0, z), offset + Vec3d(x1, y0, z), offset + Vec3d(x1, y1, z),
                     offset + Vec3d(x0, y1, z)},
                    {0, 1, 2, 0, 2, 3}, Color(200, 10, 10));
}

// Returns the mesh as const because the list takes it that way; a test that needs to set flags on
// it, such as underlay, has to copy it first.
std::shared_ptr<const SceneMesh> scenePickSquare(const ObjectInfo& object, double x0, double y0, double x1,
                                                  double y1, double z, const Vec3d& offset = Vec3d())
{
    auto mesh = std::make_shared<SceneMesh>();
    scenePickAddSquare(*mesh, object, x0, y0, x1, y1, z, offset);
    return mesh;
}

// The ray starts at height 100 and has unit length, so a surface at height z is met at distance
// 100 - z, and anything above 100 would be missed.
const Ray scenePickDown(double x, double y) { return Ray(Vec3d(x, y, 100.0), Vec3d(0.0, 0.0, -1.0)); }

} // namespace

TEST(MeshBVH, FindsTheTriangleItsPointAndNormal)
{
    SceneMesh mesh;
    scenePickAddSquare(mesh, ObjectInfo(7, 1), -1, -1, 1, 1, 0);
    // The tree gets its own copy, so the local mesh remains at hand for turning the hit's triangle
    // index back into a feature.
    MeshBVH tree(std::make_shared<SceneMesh>(mesh));

    MeshHit hit;
    // Direction not of unit length: the point is still where the ray meets the plane.
    ASSERT_TRUE(tree.intersect(Ray(Vec3d(0.25, -0.5, 10.0), Vec3d(0.0, 0.0, -5.0)), 1e9, hit));
    EXPECT_NEAR(hit.point.x, 0.25, 1e-12);
    EXPECT_NEAR(hit.point.y, -0.5, 1e-12);
    EXPECT_NEAR(hit.point.z, 0.0, 1e-12);
    // The first triangle's edges from (-1, -1) are (2, 0, 0) and (2, 2, 0); their cross product is
    // (0, 0, 4), which normalises to straight up.
    EXPECT_NEAR(hit.normal.z, 1.0, 1e-12) << "counter-clockwise from above faces up";
    EXPECT_EQ(hit.triangle, 0u) << "below the diagonal from (-1, -1) to (1, 1)";
    EXPECT_EQ(mesh.triangleObject(hit.triangle), ObjectInfo(7, 1));

    EXPECT_TRUE(tree.intersect(Ray(Vec3d(0, 0, -3), Vec3d(0, 0, 1)), 1e9, hit)) << "back faces are hit too";
    EXPECT_FALSE(tree.intersect(Ray(Vec3d(0, 0, 10), Vec3d(0, 0, 1)), 1e9, hit)) << "pointing away";
    EXPECT_FALSE(tree.intersect(Ray(Vec3d(3, 0, 10), Vec3d(0, 0, -1)), 1e9, hit)) << "beside";
    // The square is 100 away from the ray's start, twice the reach of 50 given here, although the
    // ray points right at it.
    EXPECT_FALSE(tree.intersect(scenePickDown(0, 0), 50.0, hit)) << "beyond the reach";
    EXPECT_FALSE(tree.intersect(Ray(Vec3d(0, 0, 1), Vec3d(1, 0, 0)), 1e9, hit)) << "parallel to the plane";
}

TEST(MeshBVH, AgreesWithTestingEveryTriangle)
{
    // A cloud of random triangles near a geocentric origin: the tree must
    // find exactly what a brute-force search finds.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(-50.0, 50.0), small(-3.0, 3.0);
    // Coordinates of this size test precision as well as the search: a float near 4.5 million
    // moves in steps of 0.5, while the distances below have to agree to 1e-6.
    const Vec3d origin(4'510'731.0, 712'386.0, 4'440'620.0);
    SceneMesh mesh;
    for (int f = 0; f < 600; ++f) {
        const Vec3d centre = origin + Vec3d(coord(random), coord(random), coord(random));
        std::vector<Vec3d> corners;
        for (int k = 0; k < 3; ++k)
            corners.push_back(centre + Vec3d(small(random), small(random), small(random)));
        mesh.addFeature(ObjectInfo(3, f), corners, {0, 1, 2}, Color(1, 2, 3));
    }
    auto shared = std::make_shared<const SceneMesh>(mesh);
    MeshBVH tree(shared);
    // Built at the first ray through its bounds: the same answers.
    MeshBVH deferred(shared, MeshBVH::Build::AtFirstPick);

    // One tree per triangle: the brute-force answer.
    std::vector<MeshBVH> singles;
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        auto one = std::make_shared<SceneMesh>();
        // The corners are read back from the finished mesh, not taken from the random input, so
        // any rounding made when the feature was added is part of both answers.
        one->addFeature(ObjectInfo(), {mesh.position(mesh.indices[3 * t]), mesh.position(mesh.indices[3 * t + 1]),
                                       mesh.position(mesh.indices[3 * t + 2])},
                        {0, 1, 2}, Color());
        singles.emplace_back(one);
    }
    int hits = 0;
    for (int r = 0; r < 400; ++r) {
        // Starts are spread over twice the cloud's half-width and targets over half of it, so the
        // rays run through the crowded middle, and some begin inside the cloud.
        const Vec3d from = origin + Vec3d(coord(random), coord(random), coord(random)) * 2.0;
        const Vec3d to = origin + Vec3d(coord(random), coord(random), coord(random)) * 0.5;
        const Ray ray(from, (to - from).normalized());
        // Infinity stands for no hit: if no single triangle is met it is left as it is, and
        // isfinite below then gives the brute-force answer to whether anything was found.
        double best = std::numeric_limits<double>::infinity();
        for (const MeshBVH& single : singles) {
            MeshHit h;
            if (single.intersect(ray, 1e9, h))
                best = std::min(best, h.distance);
        }
        MeshHit hit, late;
        const bool found = tree.intersect(ray, 1e9, hit);
        ASSERT_EQ(found, std::isfinite(best)) << "ray " << r;
        ASSERT_EQ(deferred.intersect(ray, 1e9, late), found) << "ray " << r;
        if (found) {
            ++hits;
            // The brute-force side is compared by distance, as each single tree numbers its one
            // triangle 0. The two full trees share one mesh, so their triangle indices can be
            // compared directly.
            EXPECT_NEAR(hit.distance, best, 1e-6) << "ray " << r;
            EXPECT_EQ(late.triangle, hit.triangle) << "ray " << r;
        }
    }
    EXPECT_GT(hits, 50) << "the rays must actually test something";
}

TEST(RenderList, TheLaterDrawnOfTwoFeaturesAtOneHeightWins)
{
    // Same mesh: the later triangle; other meshes: the later in drawing
    // order (ground first, then layers by id).
    SceneMesh both;
    scenePickAddSquare(both, ObjectInfo(5, 1), 0, 0, 10, 10, 2);
    scenePickAddSquare(both, ObjectInfo(5, 2), 0, 0, 10, 10, 2);
    RenderList list;
    list.setTile(4, TileCoords(1, 0, 0), {std::make_shared<SceneMesh>(both)});
    kvon::ScenePick pick;
    ASSERT_TRUE(list.pick(scenePickDown(3, 7), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(5, 2));

    list.setTile(9, TileCoords(1, 0, 0), {scenePickSquare(ObjectInfo(6, 1), 0, 0, 10, 10, 2)});
    list.setTile(2, TileCoords(1, 0, 0), {scenePickSquare(ObjectInfo(1, 1), 0, 0, 10, 10, 2)}, true);
    ASSERT_TRUE(list.pick(scenePickDown(3, 7), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(6, 1)) << "layer 9 is drawn after layer 4";
    EXPECT_EQ(pick.layer, 9);

    // A filter receives the layer id and the ground flag and returns true for layers to keep.
    // Without layer 9, layers 2 and 4 are left, tied at height 2.
    const auto notNine = [](int64_t layer, bool) { return layer != 9; };
    ASSERT_TRUE(list.pick(scenePickDown(3, 7), notNine, pick));
    EXPECT_EQ(pick.object, ObjectInfo(5, 2)) << "the ground layer 2 is drawn before layer 4";

    // Nearer still wins over later.
    list.setTile(2, TileCoords(1, 0, 0), {scenePickSquare(ObjectInfo(1, 1), 0, 0, 10, 10, 2.01)}, true);
    // The ground square at 2.01 is met at distance 97.99 and the others at 98, so a centimetre is
    // enough for distance to decide before drawing order does.
    ASSERT_TRUE(list.pick(scenePickDown(3, 7), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(1, 1));
    EXPECT_NEAR(pick.point.z, 2.01, 1e-9);
}

TEST(RenderList, AnUnderlayAreaGivesWayToAFeatureLyingOnIt)
{
    // An underlay area at 0.02 m over ground at 0; what else the ray meets
    // and what the pick finds.
    const ObjectInfo area(20, 1), road(5, 1), ground(1, 1);
    // With the area at 0.02, a road at 0.0 is met second but lies close enough to win, while one
    // at -5.0 does not. In the last case the road is just 0.03 under the area, but the ground at 0
    // lies between them, so the area stays picked. The ground itself takes the pick when it is
    // nearer, as at 0.5, and not when it lies just beneath.
    const struct {
        const char* what;
        double roadZ;   // NAN: no road
        double groundZ; // the ground's height under the area
        ObjectInfo picked;
    } cases[] = {
        {"a road over it", 0.05, 0.0, road},
        {"a road sunk just under it", 0.0, -0.05, road},
        {"nothing on it but the ground", NAN, 0.0, area},
        {"a road far under it", -5.0, -10.0, area},
        {"the ground over it (a hill in front)", NAN, 0.5, ground},
        {"a road under the ground", -0.01, 0.0, area},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderList list;
        list.setTile(1, TileCoords(1, 0, 0), {scenePickSquare(ground, 0, 0, 10, 10, c.groundZ)}, true);
        // The helper hands out a const mesh, so it is copied to set the flag, which must be done
        // before the tile goes into the list.
        auto under = std::make_shared<SceneMesh>(*scenePickSquare(area, 0, 0, 10, 10, 0.02));
        under->underlay = true;
        // The area's layer is drawn after the road's: a later draw wins no pick.
        list.setTile(8, TileCoords(1, 0, 0), {under});
        // NAN compares unequal to everything, itself included, so the absent road has to be
        // recognised with isnan.
        if (!std::isnan(c.roadZ))
            list.setTile(3, TileCoords(1, 0, 0), {scenePickSquare(road, 2, 2, 8, 8, c.roadZ)});
        kvon::ScenePick pick;
        ASSERT_TRUE(list.pick(scenePickDown(5, 5), nullptr, pick));
        EXPECT_EQ(pick.object, c.picked);
    }
}

TEST(RenderList, AHigherRankedUnderlayWinsOverTheOnesItLiesWith)
{
    // A watershed (rank 2) and a land use (rank 1) covering it, the land
    // use's layer drawn later; a road on both in one case.
    const ObjectInfo shed(220, 1), landUse(223, 1), road(5, 1);
    // At equal height the drawing order alone would pick the land use, since layer 8 comes after
    // layer 4; the shed wins by rank. It still wins when the land use is 0.01 nearer, but not when
    // it is 4.98 nearer. Rank settles matters between underlays: the road, which has none set and
    // is drawn before both, is picked over them.
    const struct {
        const char* what;
        double landUseZ;
        double roadZ; // NAN: no road
        ObjectInfo picked;
    } cases[] = {
        {"at one height", 0.02, NAN, shed},
        {"the land use a little over it (another tessellation)", 0.03, NAN, shed},
        {"the land use far over it", 5.0, NAN, landUse},
        {"a road on both", 0.02, 0.05, road},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderList list;
        const auto underlay = [](const ObjectInfo& object, double z, int rank) {
            auto mesh = std::make_shared<SceneMesh>(*scenePickSquare(object, 0, 0, 10, 10, z));
            mesh->underlay = true;
            mesh->underlayRank = rank;
            return mesh;
        };
        list.setTile(4, TileCoords(1, 0, 0), {underlay(shed, 0.02, 2)});
        list.setTile(8, TileCoords(1, 0, 0), {underlay(landUse, c.landUseZ, 1)});
        if (!std::isnan(c.roadZ))
            list.setTile(3, TileCoords(1, 0, 0), {scenePickSquare(road, 2, 2, 8, 8, c.roadZ)});
        kvon::ScenePick pick;
        ASSERT_TRUE(list.pick(scenePickDown(5, 5), nullptr, pick));
        EXPECT_EQ(pick.object, c.picked);
    }
}

TEST(RenderList, APickerAnswersEveryRayAsAPickOnTheListItWasMadeFrom)
{
    // Ground at 0, a feature layer over half of it at 1, a layer left out
    // by the filter drawn between them at the feature's height.
    RenderList list;
    list.setTile(1, TileCoords(1, 0, 0), {scenePickSquare(ObjectInfo(1, 1), 0, 0, 10, 10, 0)}, true);
    list.setTile(3, TileCoords(1, 0, 0), {scenePickSquare(ObjectInfo(3, 1), 0, 0, 10, 10, 1)});
    list.setTile(5, TileCoords(1, 0, 0), {scenePickSquare(ObjectInfo(5, 1), 0, 0, 5, 10, 1)});
    const auto notThree = [](int64_t layer, bool) { return layer != 3; };
    // The filter is handed over here once, so the picks that follow need no more than a ray.
    const RenderList::Picker picker = list.picker(notThree);
    // Changed after the picker was made: the picker keeps what it saw.
    list.setTile(5, TileCoords(1, 0, 0), {});
    // At x = 2 the ray meets layer 5 at height 1. At x = 7 it passes through the filtered layer 3
    // and reaches the ground at 0. At x = 12 it is beside every square and finds nothing.
    for (const double x : {2.0, 7.0, 12.0}) {
        SCOPED_TRACE(x);
        kvon::ScenePick fromPicker;
        const bool found = picker.pick(scenePickDown(x, 5), fromPicker);
        ASSERT_EQ(found, x < 10.0);
        if (!found)
            continue;
        EXPECT_EQ(fromPicker.object, x < 5.0 ? ObjectInfo(5, 1) : ObjectInfo(1, 1));
    }
    kvon::ScenePick now;
    ASSERT_TRUE(list.pick(scenePickDown(2, 5), notThree, now));
    EXPECT_EQ(now.object, ObjectInfo(1, 1)) << "the list itself has lost layer 5";
}

TEST(RenderList, ReplacesAndRemovesTilesAndLeavesOutBrokenMeshes)
{
    RenderList list;
    EXPECT_TRUE(list.isEmpty());
    auto broken = std::make_shared<SceneMesh>(*scenePickSquare(ObjectInfo(1, 1), 0, 0, 1, 1, 0));
    // The square has four vertices, so index 99 points past their end; using the mesh would read
    // outside its arrays, and the list has to drop it as it drops the null beside it.
    broken->indices.back() = 99;
    list.setTile(1, TileCoords(0, 0, 0), {broken, nullptr});
    EXPECT_TRUE(list.isEmpty()) << "a tile of nothing valid is no tile";
    const uint64_t nothing = list.revision();
    list.setTile(1, TileCoords(0, 0, 0), {});
    EXPECT_EQ(list.revision(), nothing) << "an empty tile emptied again changes nothing drawn";

    const uint64_t revision = list.revision();
    list.setTile(1, TileCoords(0, 0, 0), {scenePickSquare(ObjectInfo(1, 1), 0, 0, 1, 1, 0)});
    // Same layer and same tile, but now flagged as ground. The earlier entry must go even though
    // the flag differs, or the tile would be held twice; the size of 1 and feature id 2 below show
    // that it was replaced.
    list.setTile(1, TileCoords(0, 0, 0), {scenePickSquare(ObjectInfo(1, 2), 0, 0, 1, 1, 0)}, true);
    EXPECT_GT(list.revision(), revision);
    ASSERT_EQ(list.snapshot().size(), 1u) << "a tile moves when its ground flag changes";
    kvon::ScenePick pick;
    ASSERT_TRUE(list.pick(scenePickDown(0.5, 0.5), nullptr, pick));
    EXPECT_EQ(pick.object, ObjectInfo(1, 2));
    const uint64_t held = list.revision();
    // Unlike the emptying further up, this one takes away something that was drawn, so the
    // revision has to rise for the change to be noticed.
    list.setTile(1, TileCoords(0, 0, 0), {}, true);
    EXPECT_GT(list.revision(), held) << "a tile emptied is drawn again";
    EXPECT_TRUE(list.isEmpty());

    list.setTile(3, TileCoords(0, 0, 0), {scenePickSquare(ObjectInfo(3, 1), 5, 5, 6, 6, 1)});
    EXPECT_EQ(list.bounds().max.x, 6.0);
    list.removeLayer(1);
    // Layer 3 covers 5 to 6 in x and y, so nothing is left under (0.5, 0.5), while the list itself
    // is not yet empty.
    EXPECT_FALSE(list.pick(scenePickDown(0.5, 0.5), nullptr, pick));
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.bounds().isEmpty());
}

TEST(BrivoGraphicsContextPick, HitTestsThePixelThroughTheCamera)
{
    kvon::BrivoGraphicsContext gc;
    const kvon::Vec2i centre(400, 300);
    ObjectInfo object;
    Vec3d world;
    EXPECT_FALSE(gc.hitTest(centre, -1, &world, &object)) << "no size, no camera, no scene";

    gc.setSize(800, 600);
    // The eye is 100 above the origin looking straight down with +y as up, so the centre pixel
    // looks at (0, 0) and x and y on the ground run along the canvas axes.
    gc.setViewPoint(kvon::ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    SceneMesh mesh;
    scenePickAddSquare(mesh, ObjectInfo(2, 10), -50, -50, 50, 50, 0);
    scenePickAddSquare(mesh, ObjectInfo(2, 11), 10, 10, 20, 20, 5); // a raised slab, north-east
    gc.renderList()->setTile(1, TileCoords(0, 0, 0), {std::make_shared<SceneMesh>(mesh)});

    ASSERT_TRUE(gc.hitTest(centre, -1, &world, &object));
    EXPECT_EQ(object, ObjectInfo(2, 10));
    EXPECT_NEAR(world.z, 0.0, 1e-9);
    // The width seen at distance 100 under a 60 degree angle is 2 * 100 * tan(30°) = 115.47, and a
    // share of 1/800 of it is about 0.144.
    const double footprint = 2.0 * 100.0 * std::tan(M_PI / 6.0) / 800.0; // one pixel at 100 m
    EXPECT_LT(std::abs(world.x), footprint);
    EXPECT_LT(std::abs(world.y), footprint);

    // The pixel on which the slab's centre is drawn picks the slab, at its height.
    const Vec3d slab = gc.world2Screen(Vec3d(15, 15, 5));
    // The cast cuts off the fraction, giving the pixel that contains the projected point. The ray
    // through that pixel can therefore miss (15, 15) by part of a pixel, which is about 0.137 wide
    // at the slab's distance of 95, hence the tolerance of 0.2 below.
    const kvon::Vec2i slabPixel(static_cast<int>(slab.x), static_cast<int>(slab.y));
    ASSERT_TRUE(gc.hitTest(slabPixel, 2, &world, &object));
    EXPECT_EQ(object, ObjectInfo(2, 11));
    EXPECT_NEAR(world.z, 5.0, 1e-9);
    EXPECT_LE(std::abs(world.x - 15.0), 0.2) << "within a pixel's footprint";
    // Both outputs may be null when the caller just wants to know whether something is there.
    EXPECT_TRUE(gc.hitTest(slabPixel, 1, nullptr, nullptr));

    // Columns run from 0 to 799, so 800 is the first one outside.
    EXPECT_FALSE(gc.hitTest(kvon::Vec2i(800, 300), -1, &world, &object)) << "outside the canvas";
    EXPECT_FALSE(gc.hitTest(kvon::Vec2i(-1, 300), -1, &world, &object));
    gc.setLayerVisible(1, false);
    EXPECT_FALSE(gc.hitTest(centre, -1, &world, &object)) << "hidden layers are not drawn";
}

TEST(BrivoGraphicsContextPick, FindsTheGroundUnderAPoint)
{
    // The vertical is the scene's: away from the earth's centre in an
    // earth-centred scene, z in a model's own coordinates even where a
    // projected zone's numbers lie millions of metres from the origin.
    const struct {
        const char* scene;
        bool geocentric;
        Vec3d point;
    } cases[] = {
        {"earth-centred", true, Vec3d(4'510'731.0, 712'386.0, 4'440'620.0)},
        {"projected zone", false, Vec3d(500'000.0, 5'500'000.0, 120.0)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.scene);
        kvon::BrivoGraphicsContext gc;
        gc.setGeocentric(tc.geocentric);
        const Vec3d up = tc.geocentric ? tc.point.normalized() : Vec3d(0, 0, 1);
        // A ground patch 30 m below the point, across the vertical.
        const Vec3d east = tc.geocentric ? cross(Vec3d(0, 0, 1), up).normalized() : Vec3d(1, 0, 0);
        const Vec3d north = cross(up, east);
        const Vec3d c = tc.point - up * 30.0;
        SceneMesh ground;
        ground.addFeature(ObjectInfo(102, 1),
                          {c - east * 50 - north * 50, c + east * 50 - north * 50, c + east * 50 + north * 50,
                           c - east * 50 + north * 50},
                          {0, 1, 2, 0, 2, 3}, Color(0, 90, 0));
        // A building roof above the point is no ground.
        SceneMesh roof;
        roof.addFeature(ObjectInfo(208, 1),
                        {tc.point + up * 5 - east * 5 - north * 5, tc.point + up * 5 + east * 5 - north * 5,
                         tc.point + up * 5 + north * 5},
                        {0, 1, 2}, Color(90, 90, 90));

        Vec3d point = tc.point;
        EXPECT_FALSE(gc.findElevationECEF(point));
        EXPECT_EQ(point, tc.point) << "unchanged without ground";

        // The final argument marks the patch as ground. The roof is added without it, so it must
        // not be taken for the ground under the point.
        gc.renderList()->setTile(1, TileCoords(), {std::make_shared<SceneMesh>(ground)}, true);
        gc.renderList()->setTile(2, TileCoords(), {std::make_shared<SceneMesh>(roof)});
        ASSERT_TRUE(gc.findElevationECEF(point));
        // The lookup writes its answer into the point passed in, which should now be the middle of
        // the patch, 30 m down the vertical.
        EXPECT_LE((point - c).length(), 1e-6);

        kvon::BBox<3, float> extent;
        gc.worldExtent(extent);
        EXPECT_FALSE(extent.isEmpty());
        // The extent is held in floats, which near 5.5 million move in steps of 0.5, so the point
        // is narrowed to floats as well before it is compared.
        EXPECT_TRUE(extent.contains(kvon::Vec3f(c)));
    }
}

// The ground under a point is looked up on a picker kept between calls: after
// each change of the ground's tiles or of what is shown it answers as a pick
// made from scratch on the list does, and nothing else changes its answer.
TEST(BrivoGraphicsContextPick, TheGroundUnderAPointFollowsEveryChangeOfTheGroundAndWhatIsShown)
{
    kvon::BrivoGraphicsContext gc;
    kvon::RenderList& list = *gc.renderList();
    const auto ground = [](double z) { return scenePickSquare(ObjectInfo(102, 1), -50, -50, 50, 50, z); };
    // The steps build on each other and must stay in this order: each changes the list or
    // visibility that the earlier ones left behind, and its height is what holds after all changes
    // so far.
    const struct {
        const char* change;
        std::function<void()> apply;
        double height; // NaN: no ground found
    } steps[] = {
        {"no ground yet", [] {}, NAN},
        {"a ground tile", [&] { list.setTile(1, TileCoords(), {ground(10)}, true); }, 10},
        {"a roof above, no ground",
         [&] { list.setTile(2, TileCoords(), {scenePickSquare(ObjectInfo(208, 1), -5, -5, 5, 5, 60)}); }, 10},
        {"the ground tile made again higher", [&] { list.setTile(1, TileCoords(), {ground(25)}, true); }, 25},
        {"a second ground layer above it", [&] { list.setTile(3, TileCoords(), {ground(40)}, true); }, 40},
        {"that layer hidden", [&] { gc.setLayerVisible(3, false); }, 25},
        {"shown again", [&] { gc.setLayerVisible(3, true); }, 40},
        {"that layer removed", [&] { list.removeLayer(3); }, 25},
        {"the first tile emptied", [&] { list.setTile(1, TileCoords(), {}, true); }, NAN},
        {"ground again, then all cleared",
         [&] {
             list.setTile(1, TileCoords(), {ground(5)}, true);
             // No lookup happens between adding the tile and clearing the list, so the answer
             // after this step must reflect both changes at once.
             list.clear();
         },
         NAN},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        // The first round asks right after the change and the second with nothing changed since,
        // so a stale answer and one spoiled by the lookup itself both show up.
        for (int again = 0; again < 2; ++again) {
            // The point starts at height 0, below all the ground heights in the steps, and the
            // ground is still expected to be found above it.
            Vec3d point(3.0, 4.0, 0.0);
            const bool found = gc.findElevationECEF(point);
            ScenePick fresh;
            const bool freshFound = list.pick(Ray(Vec3d(3.0, 4.0, 1.0e5), Vec3d(0.0, 0.0, -1.0)),
                                              [&gc](int64_t layer, bool isGround) {
                                                  // This filter states what counts as ground for the
                                                  // lookup: flagged as ground and currently visible.
                                                  // It leaves out the roof at 60, which would
                                                  // otherwise be the first thing met.
                                                  return isGround && gc.isLayerVisible(layer);
                                              },
                                              fresh);
            ASSERT_EQ(found, freshFound);
            ASSERT_EQ(found, !std::isnan(step.height));
            if (found) {
                EXPECT_NEAR(point.z, fresh.point.z, 1e-9);
                EXPECT_NEAR(point.z, step.height, 1e-9);
            }
        }
    }
}

namespace {

// Bytes -> a mesh: a vertex count, that many float triples, then indices
// (some of them out of range). What a tile generator might hand over when
// the model's geometry is broken.
std::shared_ptr<SceneMesh> scenePickFuzzMesh(const QByteArray& bytes)
{
    auto mesh = std::make_shared<SceneMesh>();
    if (bytes.isEmpty())
        return mesh;
    const size_t count = static_cast<uint8_t>(bytes[0]) % 64;
    size_t at = 1;
    // Takes the next four bytes in the machine's own byte order and reports false, without moving
    // on, when fewer remain. The copy avoids reading a misaligned integer out of the byte array.
    const auto next32 = [&](uint32_t& out) {
        if (at + 4 > size_t(bytes.size()))
            return false;
        std::memcpy(&out, bytes.constData() + at, 4);
        at += 4;
        return true;
    };
    for (size_t v = 0; v < count; ++v) {
        kvon::Vec3f p;
        for (int k = 0; k < 3; ++k) {
            uint32_t raw = 0;
            // Input that ends within the vertices yields a mesh without indices or objects.
            // Positions and colours are appended together further down, so their counts still
            // match.
            if (!next32(raw))
                return mesh;
            std::memcpy(&p[k], &raw, 4);
        }
        mesh->positions.push_back(p);
        mesh->colors.push_back(Color(1, 2, 3));
    }
    mesh->objects.push_back(ObjectInfo(1, 1));
    // The remainder by count + 2 lets two invalid indices through on purpose: with 4 vertices the
    // values run from 0 to 5, and 4 and 5 are out of range. It also keeps the divisor above zero
    // when there are no vertices.
    for (uint32_t raw = 0; next32(raw);)
        mesh->indices.push_back(raw % uint32_t(count + 2));
    // Drops a trailing partial triangle, for example 8 indices become 6, so that the per-triangle
    // object list set next matches the indices.
    mesh->indices.resize(mesh->indices.size() / 3 * 3);
    mesh->triangleObjects.assign(mesh->triangleCount(), 0);
    return mesh;
}

// Writes the layout that scenePickFuzzMesh reads: one count byte, three raw floats for each
// position, then four bytes for each index, with no padding.
QByteArray scenePickFuzzBytes(const std::vector<kvon::Vec3f>& positions, const std::vector<uint32_t>& indices)
{
    QByteArray bytes(1, char(positions.size()));
    for (const kvon::Vec3f& p : positions)
        for (int k = 0; k < 3; ++k)
            bytes.append(reinterpret_cast<const char*>(&p[k]), 4);
    for (uint32_t i : indices)
        bytes.append(reinterpret_cast<const char*>(&i), 4);
    return bytes;
}

} // namespace

TEST(MeshBVHFuzz, Mutations)
{
    // The second seed is degenerate from the start: its first triangle has three equal corners and
    // the other two have their corners on one line, so none has an area or a usable normal.
    std::vector<QByteArray> seeds = {
        scenePickFuzzBytes({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3}),
        scenePickFuzzBytes({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2, 2, 3, 4, 4, 3, 2}),
    };
    SceneMesh cloud;
    for (int f = 0; f < 20; ++f)
        scenePickAddSquare(cloud, ObjectInfo(2, f), f, -f, f + 2.5, 3 - f, f * 0.25);
    seeds.push_back(scenePickFuzzBytes(cloud.positions, cloud.indices));

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    oriv::test::FuzzOptions options;
    // The values go in as raw four-byte patterns, the form in which the mesh reader takes its
    // coordinates, because random byte changes would rarely produce an exact NaN or infinity.
    for (float special : {nan, inf, -inf, 0.0f, -0.0f, 1e30f, 1e-30f, 1.0f})
        options.dictionary.push_back(QByteArray(reinterpret_cast<const char*>(&special), 4));
    options.maxSize = 4096;

    oriv::test::fuzzLoop("MeshBVH", seeds, [](const QByteArray& bytes) {
        auto mesh = scenePickFuzzMesh(bytes);
        // The tree receives the mesh directly, broken indices included, while the list below may
        // reject the whole mesh; the two results are therefore checked separately and not against
        // each other.
        MeshBVH tree(mesh);
        RenderList list;
        list.setTile(1, TileCoords(), {mesh});
        for (const Ray& ray : {scenePickDown(0.5, 0.5), Ray(Vec3d(-5, 0.5, 0.1), Vec3d(1, 0, 0)),
                               Ray(Vec3d(0, 0, 0), Vec3d(0.3, -0.2, 0.9).normalized())}) {
            MeshHit hit;
            if (tree.intersect(ray, 1e9, hit)) {
                // A NaN distance fails this check too, since any ordered comparison with NaN is
                // false.
                ASSERT_GE(hit.distance, 0.0);
                ASSERT_LE(hit.distance, 1e9);
                ASSERT_LT(hit.triangle, mesh->triangleCount());
            }
            kvon::ScenePick pick;
            if (list.pick(ray, nullptr, pick)) {
                // Every triangle refers to object 0 and that is the sole object in the mesh, so
                // any other value would have come from outside its data.
                ASSERT_EQ(pick.object, ObjectInfo(1, 1));
            }
        }
    }, options);
}
