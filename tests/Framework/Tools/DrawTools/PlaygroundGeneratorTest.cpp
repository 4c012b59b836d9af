// The playground's geometry edits (insert, remove, split near the cursor) and
// the screen scale of gizmos through a real camera.

#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <gtest/gtest.h>

#include <cmath>

using kvon::GeometryBuffer;
using kvon::PlaygroundGenerator;
using kvon::Vec3d;

namespace {

GeometryBuffer playgroundTestShape(std::initializer_list<Vec3d> points, int type)
{
    GeometryBuffer g(8, GeometryBuffer::Dim_XY, true);
    bool first = true;
    for (const Vec3d& p : points) {
        g.AddPoint(first, p);
        first = false;
    }
    if (type == GeometryBuffer::GT_Polygon)
        g.Close();
    g.SetGeometryType(type);
    return g;
}

// An 800 x 600 canvas that draws nothing, seen through a real camera.
class PlaygroundTestCanvas : public kvon::ICanvas {
public:
    PlaygroundTestCanvas()
    {
        camera.setViewportSize(800, 600);
        camera.setViewPoint(kvon::ViewPoint({0, -100, 100}, {0, 0, 0}, {0, 0, 1}));
    }
    int width() const override { return 800; }
    int height() const override { return 600; }
    void pauseRendering() override {}
    void resumeRendering() override {}
    bool renderingPaused() const override { return false; }
    void addTerrainOverlay(const kvon::ClassFeatureID&) override {}
    void removeTerrainOverlay(const kvon::ClassFeatureID&) override {}
    std::vector<kvon::ClassFeatureID> terrainOverlays() const override { return {}; }
    bool containsOverlay(const kvon::ClassFeatureID&) const override { return false; }
    void setTerrainOverlayOpacity(const kvon::ClassFeatureID&, float) override {}
    void setTerrainOverlayVisible(const kvon::ClassFeatureID&, bool) override {}
    Vec3d world2Screen(const Vec3d& world) const override { return camera.world2Screen(world, 800, 600); }
    kvon::ICamera* getCamera() const override { return const_cast<kvon::BrivoCamera*>(&camera); }

    kvon::BrivoCamera camera;
};

} // namespace

TEST(PlaygroundGenerator, RemovesInsertsAndSplitsNearTheCursor)
{
    const PlaygroundGenerator gen(nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(PlaygroundGenerator::markupHeighOffset(), 0.5);
    const GeometryBuffer triangle =
        playgroundTestShape({{0, 0, 0}, {10, 0, 0}, {5, 8, 0}}, GeometryBuffer::GT_Polygon);
    const GeometryBuffer quad =
        playgroundTestShape({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, GeometryBuffer::GT_Polygon);
    const GeometryBuffer pair = playgroundTestShape({{0, 0, 0}, {10, 0, 0}}, GeometryBuffer::GT_LineString);
    const GeometryBuffer line =
        playgroundTestShape({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, GeometryBuffer::GT_LineString);

    GeometryBuffer out;
    int index = -1;
    EXPECT_FALSE(gen.RemovePoint({5, 8, 0}, triangle, out)) << "a triangle keeps its vertices";
    EXPECT_FALSE(gen.RemovePoint({0, 0, 0}, pair, out)) << "a two-point line too";
    EXPECT_FALSE(gen.RemovePoint({30, 30, 0}, quad, out)) << "nothing within 5";
    ASSERT_TRUE(gen.RemovePoint({10.5, 9.5, 0}, quad, out, &index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(out, playgroundTestShape({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, GeometryBuffer::GT_Polygon))
        << "a closed triangle";
    ASSERT_TRUE(gen.RemovePoint({-1, 0, 0}, quad, out, &index)) << "the first vertex of a ring";
    EXPECT_EQ(out, playgroundTestShape({{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, GeometryBuffer::GT_Polygon));

    // However far the cursor, the nearest edge gets the vertex.
    ASSERT_TRUE(gen.AddPoint({15, 500, 0}, line, out, &index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(out, playgroundTestShape({{0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}}, GeometryBuffer::GT_LineString));
    ASSERT_TRUE(gen.AddPoint({-3, 5, 0}, quad, out, &index)) << "the closing edge of a ring";
    EXPECT_EQ(index, 4);
    EXPECT_EQ(out, playgroundTestShape({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 5, 0}},
                                       GeometryBuffer::GT_Polygon));
    EXPECT_FALSE(gen.AddPoint({1, 1, 0}, playgroundTestShape({{0, 0, 0}}, GeometryBuffer::GT_Point), out));

    GeometryBuffer first, second;
    EXPECT_FALSE(gen.SplitGeom({15, 6, 0}, line, first, second)) << "more than 5 from every edge";
    EXPECT_FALSE(gen.SplitGeom({5, 1, 0}, quad, first, second)) << "only lines split";
    ASSERT_TRUE(gen.SplitGeom({15, 2, 0}, line, first, second));
    EXPECT_EQ(first, playgroundTestShape({{0, 0, 0}, {10, 0, 0}, {15, 0, 0}}, GeometryBuffer::GT_LineString));
    EXPECT_EQ(second, playgroundTestShape({{15, 0, 0}, {20, 0, 0}}, GeometryBuffer::GT_LineString));
}

TEST(PlaygroundGenerator, GizmoScaleIsZeroUnlessAVertexIsOnScreenInFront)
{
    PlaygroundTestCanvas canvas;
    const PlaygroundGenerator gen(nullptr, &canvas, nullptr);
    const struct {
        const char* what;
        Vec3d at;
        bool onScreen;
    } cases[] = {
        {"at the target", {0, 0, 0}, true},
        {"far off to the side", {5000, 0, 0}, false},
        {"behind the camera", {0, -300, 200}, false},
    };
    for (const auto& c : cases) {
        GeometryBuffer point(8, GeometryBuffer::Dim_XYZ, false);
        point.AddPoint(true, c.at);
        point.SetGeometryType(GeometryBuffer::GT_Point);
        const float scale = gen.ComputeGizmoScreenScale(point);
        if (c.onScreen)
            EXPECT_GT(scale, 0.0f) << c.what;
        else
            EXPECT_EQ(scale, 0.0f) << c.what;
    }
    // Twice as far, twice the world size for the same pixels.
    GeometryBuffer near(8, GeometryBuffer::Dim_XYZ, false), far(8, GeometryBuffer::Dim_XYZ, false);
    near.AddPoint(true, {0, 0, 0});
    far.AddPoint(true, {0, 100, -100}); // on the line of sight, beyond the target
    near.SetGeometryType(GeometryBuffer::GT_Point);
    far.SetGeometryType(GeometryBuffer::GT_Point);
    EXPECT_NEAR(gen.ComputeGizmoScreenScale(far) / gen.ComputeGizmoScreenScale(near), 2.0, 1e-3);
    EXPECT_EQ(PlaygroundGenerator(nullptr, nullptr, nullptr).ComputeGizmoScreenScale(near), 0.0f) << "no canvas";
}
