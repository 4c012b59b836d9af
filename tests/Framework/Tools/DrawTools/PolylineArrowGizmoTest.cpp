// Polylines and arrows drawn through the playground generator: a polyline
// redraws only when its screen scale, the scene or its geometry changed; an
// arrow's outline, fill and border, with the border re-stroked each frame.

#include <Framework/Tools/DrawTools/ArrowGizmo.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/Shape.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <Styles/LinearFeatureStyle.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <vector>

using namespace kvon;

namespace polylinetest {

// Remembers the scale and style of every styling it is asked for.
class RecordingGenerator : public PlaygroundGenerator {
public:
    // Only the canvas is passed on; the base class gets null for its other two arguments.
    explicit RecordingGenerator(const ICanvas* canvas) : PlaygroundGenerator(nullptr, canvas, nullptr) {}
    // Records the request and then lets the base class do the real work, so the gizmos get true
    // graphics. The length of `scales` is the number of drawings made, which is how the tests
    // below tell a redraw from a frame that changed nothing.
    std::shared_ptr<SceneGraph> stylizePolygonMarkup(const GeometryBuffer& geometry, const MarkupStyle& style,
                                                     float screenScale) const override
    {
        scales.push_back(screenScale);
        styles.push_back(style);
        return PlaygroundGenerator::stylizePolygonMarkup(geometry, style, screenScale);
    }
    // Mutable because the overridden method is const.
    mutable std::vector<float> scales;
    mutable std::vector<MarkupStyle> styles;
};

// Looking down from 50 m onto the origin.
struct Scene {
    // The generator receives the canvas's address, so the canvas is declared first: it is built
    // before the generator and destroyed after it.
    Scene() : generator(&canvas)
    {
        canvas.setSize(400, 300);
        lookFrom(50.0);
    }
    // Moves the camera straight up or down. Twice the height makes a pixel cover twice the ground,
    // which the scale test relies on.
    void lookFrom(double height)
    {
        canvas.setViewPoint(ViewPoint(Vec3d(0, 0, height), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    }
    BrivoGraphicsContext canvas;
    RecordingGenerator generator;
};

// Rises from y = 0 to y = 5, so it is not parallel to an axis. x0 and x1 place it within the view
// or far outside it.
GeometryBuffer line(double x0, double x1)
{
    GeometryBuffer g;
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    g.MoveTo(x0, 0.0, 0.0);
    g.LineTo(x1, 5.0, 0.0);
    return g;
}

} // namespace polylinetest

TEST(PolylineGizmo, RedrawsOnlyWhenScaleSceneOrGeometryChange)
{
    oriv::test::app();
    polylinetest::Scene scene;
    PolylineGizmo gizmo(&scene.canvas, nullptr, &scene.generator);
    EXPECT_EQ(gizmo.style().heightOffset, 0.5);
    EXPECT_EQ(gizmo.style().color.a, 0) << "the default style is fully transparent";

    MarkupStyle red = PolylineGizmo::DefaultStyle();
    red.color = Color(255, 0, 0, 255);
    const GeometryBuffer geometry = polylinetest::line(0.0, 10.0);
    gizmo.UpdateGeom(&geometry, &red);
    ASSERT_EQ(scene.generator.scales.size(), 1u);
    EXPECT_GT(scene.generator.scales.back(), 0.0f);
    EXPECT_EQ(scene.generator.styles.back().color.r, 255) << "drawn in the style handed over";
    EXPECT_EQ(gizmo.getShapes().size(), 1u);
    const float first = gizmo.screenScale();
    EXPECT_EQ(first, scene.generator.scales.back());

    // A copy at another address shows that geometry is compared by its content and not by its
    // pointer.
    const GeometryBuffer copy = geometry;
    gizmo.UpdateGeom(&copy, &red);
    EXPECT_TRUE(gizmo.onGizmoUpdate(0, 0, 0));
    EXPECT_TRUE(gizmo.onGizmoUpdate(0, 0, 0));
    EXPECT_EQ(scene.generator.scales.size(), 1u) << "an equal copy in an unchanged view draws nothing again";

    const GeometryBuffer longer = polylinetest::line(0.0, 12.0);
    gizmo.UpdateGeom(&longer, nullptr);
    EXPECT_EQ(scene.generator.scales.size(), 2u) << "new geometry";
    EXPECT_EQ(scene.generator.styles.back().color.r, 255) << "a null style keeps the last one";

    // Moving the camera draws nothing by itself; the next onGizmoUpdate notices the new scale and
    // redraws.
    scene.lookFrom(100.0);
    gizmo.onGizmoUpdate(0, 0, 0);
    ASSERT_EQ(scene.generator.scales.size(), 3u) << "the camera moved";
    EXPECT_NEAR(scene.generator.scales.back(), 2.0f * first, 0.05f * first) << "twice as far, twice the scale";
    EXPECT_EQ(gizmo.getShapes().size(), 1u) << "the old drawing is replaced";
}

// A drawing changes the canvas's gizmo layer, not what the lines lie on: two
// polylines shown together (an inlet's spread and catchment) draw once each.
TEST(PolylineGizmo, TwoPolylinesDoNotRedrawEachOther)
{
    oriv::test::app();
    polylinetest::Scene scene;
    PolylineGizmo spread(&scene.canvas, nullptr, &scene.generator);
    PolylineGizmo catchment(&scene.canvas, nullptr, &scene.generator);
    const GeometryBuffer a = polylinetest::line(0.0, 10.0);
    const GeometryBuffer b = polylinetest::line(-5.0, 5.0);
    spread.UpdateGeom(&a, nullptr);
    catchment.UpdateGeom(&b, nullptr);
    ASSERT_EQ(scene.generator.scales.size(), 2u);
    for (int frame = 0; frame < 4; ++frame) {
        spread.onGizmoUpdate(0, 0, frame);
        catchment.onGizmoUpdate(0, 0, frame);
    }
    EXPECT_EQ(scene.generator.scales.size(), 2u) << "a still view draws neither again";
    EXPECT_EQ(spread.getShapes().size(), 1u);
    EXPECT_EQ(catchment.getShapes().size(), 1u);
}

// Two scales are kept apart here: screenScale() holds the last usable one, drawnScale() the one
// the present drawing was made with.
TEST(PolylineGizmo, OffScreenGeometryIsStyledAtZeroAndKeepsTheLastScale)
{
    oriv::test::app();
    polylinetest::Scene scene;
    PolylineGizmo gizmo(&scene.canvas, nullptr, &scene.generator);
    const GeometryBuffer near = polylinetest::line(0.0, 10.0);
    gizmo.UpdateGeom(&near, nullptr);
    const float remembered = gizmo.screenScale();
    ASSERT_GT(remembered, 0.0f);

    const GeometryBuffer far = polylinetest::line(5000.0, 5010.0);
    gizmo.UpdateGeom(&far, nullptr);
    ASSERT_EQ(scene.generator.scales.size(), 2u);
    EXPECT_EQ(scene.generator.scales.back(), 0.0f);
    EXPECT_EQ(gizmo.screenScale(), remembered);
    EXPECT_EQ(gizmo.drawnScale(), 0.0f);
}

// The geometry is stored even though nothing can be drawn, and the frame update still returns
// true.
TEST(PolylineGizmo, WithoutAGeneratorDrawsNothing)
{
    oriv::test::app();
    BrivoGraphicsContext canvas;
    PolylineGizmo gizmo(&canvas, nullptr, nullptr);
    const GeometryBuffer geometry = polylinetest::line(0.0, 10.0);
    gizmo.UpdateGeom(&geometry, nullptr);
    EXPECT_TRUE(gizmo.onGizmoUpdate(0, 0, 0));
    EXPECT_TRUE(gizmo.getShapes().empty());
    EXPECT_TRUE(gizmo.geometry() == geometry);
}

// A head nearly as long as the arrow, or longer, is cut to half the arrow's length. For a length
// of 8, a head of 7.8 is kept while 7.95 becomes 4, so the limit lies a little below the full
// length.
TEST(ArrowGizmo, AHeadAsLongAsTheArrowBecomesHalfOfIt)
{
    oriv::test::app();
    BrivoGraphicsContext canvas;
    ArrowGizmo arrow(&canvas, nullptr, nullptr, false);
    const struct {
        double length, head, expected;
    } cases[] = {{8.0, 8.0, 4.0}, {8.0, 7.8, 7.8}, {8.0, 7.95, 4.0}, {8.0, 9.0, 4.0}, {8.0, 2.0, 2.0}};
    for (const auto& c : cases) {
        // The last argument is false, so the values are stored without building anything; the
        // missing outline after the loop rests on that.
        arrow.setArrow(Vec3d(0, 0, 0), Vec3d(1, 0, 0), c.length, c.head, 8.0, false);
        EXPECT_DOUBLE_EQ(arrow.headLength(), c.expected) << "head " << c.head;
    }
    EXPECT_EQ(arrow.outline(), nullptr) << "nothing is built without update";
    EXPECT_TRUE(arrow.getShapes().empty());
}

// The arrow is centred on its position. Length 8 puts the tip at x = 4 and the tail at -4, head 2
// puts the head's base at x = 2, and width 8 gives a half width of 4 for the head and 2 for the
// shaft. The eighth point repeats the tip to close the ring.
TEST(ArrowGizmo, OutlineRunsFromTheTipRoundTheHeadAndShaft)
{
    oriv::test::app();
    BrivoGraphicsContext canvas;
    ArrowGizmo arrow(&canvas, nullptr, nullptr, false);
    const struct {
        Vec3d direction;
        std::vector<Vec3d> points;
    } cases[] = {
        {Vec3d(1, 0, 0),
         {{4, 0, 0}, {2, 4, 0}, {2, 2, 0}, {-4, 2, 0}, {-4, -2, 0}, {2, -2, 0}, {2, -4, 0}, {4, 0, 0}}},
        // A longer direction doubles every distance.
        {Vec3d(2, 0, 0),
         {{8, 0, 0}, {4, 8, 0}, {4, 4, 0}, {-8, 4, 0}, {-8, -4, 0}, {4, -4, 0}, {4, -8, 0}, {8, 0, 0}}},
        // Straight up there is no sideways normal: a degenerate outline.
        {Vec3d(0, 0, 1),
         {{0, 0, 4}, {0, 0, 2}, {0, 0, 2}, {0, 0, -4}, {0, 0, -4}, {0, 0, 2}, {0, 0, 2}, {0, 0, 4}}},
    };
    // The same arrow is reused, so each case also shows that setArrow replaces the outline built
    // before it.
    for (const auto& c : cases) {
        arrow.setArrow(Vec3d(0, 0, 0), c.direction, 8.0, 2.0, 8.0, true);
        ASSERT_NE(arrow.outline(), nullptr);
        ASSERT_EQ(arrow.outline()->point_count(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            const Vec3d p = arrow.outline()->GetPoint(i);
            EXPECT_NEAR((p - c.points[i]).length(), 0.0, 1e-9)
                << "direction (" << c.direction.x << ", " << c.direction.z << ") point " << i;
        }
    }
}

TEST(ArrowGizmo, FillThenBorderAndEachFrameRestrokesOnlyTheBorder)
{
    oriv::test::app();
    polylinetest::Scene scene;
    ArrowGizmo arrow(&scene.canvas, nullptr, &scene.generator, false);
    // A frame may come before any arrow is set; it must succeed and leave the generator alone.
    EXPECT_TRUE(arrow.onGizmoUpdate(0, 0, 0));
    EXPECT_TRUE(scene.generator.scales.empty()) << "no outline yet: nothing to stroke";

    // The colours are set without an update, so only setArrow below draws. This is why exactly one
    // styling is expected.
    arrow.setFillColor({1.0f, 0.5f, 0.0f, 1.0f}, false);
    arrow.setBorderColor({0.0f, 0.0f, 1.0f, 1.0f}, false);
    arrow.setArrow(Vec3d(1, 2, 0), Vec3d(1, 0, 0), 8.0, 2.0, 8.0, true);
    // The order is fixed: the fill comes first and the border second, and the checks below index
    // the shapes by it.
    const std::vector<int> shapes = arrow.getShapes();
    ASSERT_EQ(shapes.size(), 2u);

    const auto fill = arrow.shapeGraph(shapes[0]);
    ASSERT_EQ(fill->nodes().size(), 1u);
    const Shape& mesh = *fill->nodes()[0].shape;
    ASSERT_EQ(mesh.positions.size(), 7u) << "the outline without its closing point";
    // Point 0 is the tip, 1 and 6 the head's outer corners, 2 and 5 the joints of head and shaft,
    // 3 and 4 the tail. Triangle 0-1-6 is the head; 2-3-5 and 5-3-4 make up the shaft.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 6, 2, 3, 5, 5, 3, 4}));
    // The centre's x of 1 plus half the length of 8.
    EXPECT_FLOAT_EQ(mesh.positions[0].x, 5.0f);
    EXPECT_FLOAT_EQ(mesh.positions[0].z, 0.5f) << "raised to the markup height";
    EXPECT_EQ(mesh.color.r, 255);
    EXPECT_EQ(mesh.color.g, 128) << "0.5 * 255 + 0.5, truncated";
    EXPECT_EQ(mesh.effectName, L"SolidColorEffect");

    ASSERT_EQ(scene.generator.styles.size(), 1u);
    const MarkupStyle& border = scene.generator.styles.back();
    EXPECT_EQ(border.strokeFile, L"styles/symboldef/Solid_Centerline.sd");
    EXPECT_EQ(border.color.b, 255);
    EXPECT_FALSE(border.drawControlPolyline);
    EXPECT_TRUE(border.auxiliaryFlag);

    // Kept for comparison after the next frame: the shape ids stay the same while the graph behind
    // the border's id is exchanged.
    const auto borderGraph = arrow.shapeGraph(shapes[1]);
    EXPECT_TRUE(arrow.onGizmoUpdate(0, 0, 0));
    EXPECT_EQ(arrow.getShapes(), shapes);
    EXPECT_EQ(arrow.shapeGraph(shapes[0]), fill) << "the fill stays";
    EXPECT_NE(arrow.shapeGraph(shapes[1]), borderGraph) << "the border is stroked again";
}

// An arrow's border is styled at the border scale times the screen scale. Off screen, where there
// is no screen scale, the factor is 1, whereas a polyline is then styled at 0.
TEST(ArrowGizmo, OffScreenBorderUsesTheBorderScaleAlone)
{
    oriv::test::app();
    polylinetest::Scene scene;
    ArrowGizmo arrow(&scene.canvas, nullptr, &scene.generator, false);
    arrow.setBorderScale(3.0, false);
    arrow.setArrow(Vec3d(0, 0, 0), Vec3d(1, 0, 0), 8.0, 2.0, 8.0, true);
    ASSERT_EQ(scene.generator.scales.size(), 1u);
    const float onScreen = scene.generator.scales.back();
    // Refers to the arrow's present outline, so it is used up before the next setArrow builds
    // another.
    const GeometryBuffer& outline = *arrow.outline();
    EXPECT_FLOAT_EQ(onScreen, 3.0f * scene.generator.ComputeGizmoScreenScale(outline));

    arrow.setArrow(Vec3d(9000, 0, 0), Vec3d(1, 0, 0), 8.0, 2.0, 8.0, true);
    EXPECT_FLOAT_EQ(scene.generator.scales.back(), 3.0f) << "1 times the border scale";
}
