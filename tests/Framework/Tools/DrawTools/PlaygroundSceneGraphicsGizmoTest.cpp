// Named scene graphics of a draw tool: elements created, replaced, shown,
// hidden and removed by name, batches redrawn once, discs kept at their
// screen size, all drawn and picked through the canvas's gizmo layer.

#include "Framework/Tools/DrawTools/GizmoTestSupport.h"

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>

using namespace kvon;
using kvon::Gizmos::PlaygroundSceneGraphicsGizmo;

namespace playgroundtest {

// 200 x 100 pixels, looking down from 100 m onto the origin.
class SceneView : public gizmotest::CanvasOnlyView<BrivoGraphicsContext> {
public:
    // With the 60-degree view across 200 pixels that the disc test works out, one pixel at the
    // origin's depth is 2 * 100 * tan(30°) / 200 = 0.577 m, and the origin falls on pixel (100,
    // 50). The pixel positions in the tests follow from this: pixel 60 is 40 pixels left of the
    // middle, about x = -23 m.
    SceneView()
    {
        scene.setSize(200, 100);
        scene.setViewPoint(ViewPoint(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    }
};

// Makes two things visible to the tests: how often the gizmo asks for a redraw, and the screen
// scale it computes.
class CountingGizmo : public PlaygroundSceneGraphicsGizmo {
public:
    using PlaygroundSceneGraphicsGizmo::PlaygroundSceneGraphicsGizmo;
    void OnGeomChanged() override
    {
        // Counts the call itself, before the base class decides what to draw, so the number is
        // that of redraw requests and not of shapes made.
        ++redraws;
        PlaygroundSceneGraphicsGizmo::OnGeomChanged();
    }
    using PlaygroundSceneGraphicsGizmo::computeScreenScale;
    int redraws = 0;
};

// Keeps the view attached to the tool for the length of a test. Tests declare the fixture before
// their gizmos, so the gizmos are destroyed first, while tool and view are still joined.
struct Fixture {
    Fixture() { tool.attachView(&view); }
    ~Fixture() { tool.detachView(); }
    // True only if the scene's pick hits something, the hit is a gizmo, and its feature id is this
    // gizmo's selection id. A hit on ordinary scene content or on another gizmo therefore counts
    // as not picked.
    bool picked(const CountingGizmo& gizmo, int x, int y) const
    {
        ObjectInfo object;
        return view.scene.hitTest(Vec2i(x, y), -1, nullptr, &object) && IsGizmo(object)
               && object.featureID() == gizmo.SelectionID();
    }
    SceneView view;
    DrawToolBase tool;
};

// Two triangles sharing the diagonal from (-half, -half) to (half, half), as a plain list of three
// corners each, both counter-clockwise seen from above. With half = 10 the square spans roughly
// pixels 83 to 117 around the middle of the view.
std::vector<Vec3f> playgroundSquare(float half)
{
    return {Vec3f(-half, -half, 0), Vec3f(half, -half, 0), Vec3f(half, half, 0),
            Vec3f(-half, -half, 0), Vec3f(half, half, 0), Vec3f(-half, half, 0)};
}

// A line of 80 m across the middle of the view.
inline GeometryBuffer acrossTheView()
{
    GeometryBuffer line;
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.MoveTo(-40, 0, 0);
    line.LineTo(40, 0, 0);
    return line;
}

} // namespace playgroundtest

using playgroundtest::CountingGizmo;

// Follows one mesh element through its whole life. Existence is checked by name and shape id,
// visibility by picking, because a hidden element still exists but must not be hit.
TEST(PlaygroundSceneGraphicsGizmo, ElementsLiveByNameFromFirstUpdateToRemoval)
{
    playgroundtest::Fixture f;
    CountingGizmo gizmo(&f.tool, nullptr);
    EXPECT_EQ(gizmo.canvas(), f.view.canvas());
    EXPECT_FALSE(gizmo.autoHighlightEnabled());

    gizmo.updateElementMesh(L"area", playgroundtest::playgroundSquare(10.0f), Color(0, 0, 255, 255), 0.0);
    const int first = gizmo.elementShape(L"area");
    ASSERT_NE(first, -1);
    EXPECT_TRUE(f.picked(gizmo, 100, 50));
    // Pixel 60 is at about x = -23 m: outside the square of half 10, inside the one of half 30
    // that replaces it. The same pixel thus tells the old triangles from the new ones.
    EXPECT_FALSE(f.picked(gizmo, 60, 50));
    gizmo.updateElementMesh(L"area", playgroundtest::playgroundSquare(30.0f), Color(0, 0, 255, 255), 0.0);
    EXPECT_EQ(gizmo.elementShape(L"area"), first) << "a mesh keeps its shape";
    EXPECT_TRUE(f.picked(gizmo, 60, 50)) << "but takes its new triangles";
    EXPECT_FALSE(gizmo.hasElement(L"Area")) << "names are case-sensitive";

    struct Step {
        const char* name;
        std::function<void()> change;
        bool drawn;
    };
    // The steps build on each other, so their order matters. The unknown names come while "area"
    // is hidden, which shows that showing a foreign name does not bring it back, and the second
    // removal runs on a name already gone.
    const Step steps[] = {
        {"hidden", [&] { gizmo.hideElement(L"area"); }, false},
        {"unknown names change nothing", [&] { gizmo.showElement(L"nothing"); gizmo.removeElement(L"nothing"); }, false},
        {"shown", [&] { gizmo.showElement(L"area"); }, true},
        {"removed", [&] { gizmo.removeElement(L"area"); }, false},
        {"removed twice", [&] { gizmo.removeElement(L"area"); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(f.picked(gizmo, 100, 50), step.drawn);
    }
    EXPECT_FALSE(gizmo.hasElement(L"area"));
    // The name being gone is not enough: the empty layer shows that the removal also took the
    // drawing out of the canvas.
    EXPECT_TRUE(f.view.scene.gizmoLayer()->isEmpty());
}

// Unlike a mesh, which keeps its shape on update, a line element gets a new shape each time. A
// shape id kept from before an update is therefore no longer valid.
TEST(PlaygroundSceneGraphicsGizmo, LinesAreReplacedByUpdateAndStyledDashedOrBySymbol)
{
    playgroundtest::Fixture f;
    CountingGizmo gizmo(&f.tool, nullptr);
    const GeometryBuffer line = playgroundtest::acrossTheView();
    gizmo.updateElementLines(L"edge", line, Color(255, 0, 0, 255), false, 0.0, 0.0, false, L"", false);
    const int first = gizmo.elementShape(L"edge");
    ASSERT_NE(first, -1) << "update creates an element it does not know";
    // The last argument turns from false to true here, which makes the line pickable; without it
    // the pick at the middle of the view below would miss.
    gizmo.updateElementLines(L"edge", line, Color(255, 0, 0, 255), true, 20.0, 0.0, false, L"", true);
    EXPECT_NE(gizmo.elementShape(L"edge"), first);
    EXPECT_FALSE(gizmo.shapeValid(first)) << "the old shape is gone";
    EXPECT_EQ(gizmo.getShapes().size(), 1u);
    EXPECT_TRUE(f.picked(gizmo, 100, 50));

    struct Case {
        bool dashed;
        const wchar_t* symbol;
        const wchar_t* stroke;
    };
    // The third case sets both a symbol and the dashed flag: the symbol file wins, and the flag
    // matters only when the symbol is empty.
    for (const Case& c : {Case{true, L"", L"styles/symboldef/2d_dash.sd"},
                          Case{false, L"", L"styles/symboldef/Solid_Centerline.sd"},
                          Case{true, L"styles/symboldef/own.sd", L"styles/symboldef/own.sd"}}) {
        const MarkupStyle style = PlaygroundSceneGraphicsGizmo::LineStyle(Color(1, 2, 3, 4), c.dashed, true, c.symbol);
        EXPECT_EQ(style.strokeFile, c.stroke);
        EXPECT_EQ(style.color, Color(1, 2, 3, 4));
        EXPECT_TRUE(style.auxiliaryFlag);
        EXPECT_DOUBLE_EQ(style.heightOffset, 0.0);
        EXPECT_FALSE(style.drawControlPolyline);
    }
}

// The caller's generation value is the lines' width: ten times the value,
// ten times as wide; none gives the gizmo's own width.
TEST(PlaygroundSceneGraphicsGizmo, LinesTakeTheCallersWidth)
{
    playgroundtest::Fixture f;
    CountingGizmo gizmo(&f.tool, nullptr);
    const GeometryBuffer line = playgroundtest::acrossTheView();
    // Measures how wide a line is drawn. The line runs along y = 0, so the distance between the
    // lowest and highest y over all its nodes is its width in metres. Without vertices the result
    // would be -2e30, which the check on "thin" would catch.
    const auto spread = [&gizmo](const wchar_t* name) {
        float lo = 1e30f, hi = -1e30f;
        for (const kvon::SceneGraph::Node& node : gizmo.shapeGraph(gizmo.elementShape(name))->nodes())
            for (const kvon::Vec3f& p : node.shape->positions) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
        return hi - lo;
    };
    gizmo.updateElementLines(L"thin", line, Color(255, 0, 0, 255), false, 0.0, 1.0, false, L"", false);
    gizmo.updateElementLines(L"wide", line, Color(255, 0, 0, 255), false, 0.0, 10.0, false, L"", false);
    gizmo.createElementLines(L"own", line, Color(255, 0, 0, 255), false, 0.0, 0.0, false, L"", false);
    ASSERT_GT(spread(L"thin"), 0.0f);
    EXPECT_NEAR(spread(L"wide") / spread(L"thin"), 10.0f, 0.5f);
    // The width 0 given to "own" stands for the screen scale, about 11.5 here, so that line is
    // some 11.5 times as wide as the one of width 1. The tolerance is five percent of that ratio.
    const float scale = gizmo.computeScreenScale();
    ASSERT_GT(scale, 0.0f);
    EXPECT_NEAR(spread(L"own") / spread(L"thin"), scale, 0.05f * scale);
}

// A line element of shape type 0 is drawn only: a click on it, however wide
// it is drawn, picks the lane under it, by the view's pick and the gizmo's
// own. One of type 1 is picked over the lane.
TEST(PlaygroundSceneGraphicsGizmo, ALineOfShapeTypeZeroLeavesTheClickToTheLaneUnderIt)
{
    playgroundtest::Fixture f;
    const ObjectInfo lane(7, 12);
    auto mesh = std::make_shared<SceneMesh>();
    // The lane spans x -40 to 40 and y -10 to 10, the whole length of the line and more than the
    // rows tested, so a pick that passes through the line lands on it.
    mesh->addFeature(lane, {Vec3d(-40, -10, 0), Vec3d(40, -10, 0), Vec3d(40, 10, 0), Vec3d(-40, 10, 0)},
                     {0, 1, 2, 0, 2, 3}, Color(90, 90, 90, 255));
    f.view.scene.renderList()->setTile(4, TileCoords(), {mesh});
    CountingGizmo gizmo(&f.tool, nullptr);
    const GeometryBuffer line = playgroundtest::acrossTheView();
    // A miss gives the undefined object, which differs from the lane, so a pick that hits nothing
    // fails the comparison too.
    const auto pickedAt = [&f](int x, int y) {
        ObjectInfo object;
        return f.view.scene.hitTest(Vec2i(x, y), -1, nullptr, &object) ? object : ObjectInfo::Undef();
    };
    // Asks the gizmo directly. Both ways need checking, since the scene's pick and the gizmo's own
    // hit test are separate entry points.
    const auto gizmoHit = [&gizmo](int x, int y) {
        ObjectInfo object;
        return gizmo.hitTest(Vec2f(float(x), float(y)), -1, object);
    };
    // Drawn wide: rows of pixels off the line's middle lie on it.
    gizmo.createElementLines(L"outline", line, Color(255, 0, 0, 255), false, 1.0, 100.0, false, L"", false);
    ASSERT_FALSE(f.view.scene.gizmoLayer()->isEmpty()) << "drawn";
    // Row 50 is the line's middle; rows 48 and 52 lie two pixels, about 1.15 m, to either side.
    const int rows[] = {50, 48, 52};
    for (int y : rows) {
        EXPECT_EQ(pickedAt(100, y), lane) << y;
        EXPECT_FALSE(gizmoHit(100, y)) << y;
    }
    // Same name, geometry and width as before; only the last argument differs, so the change in
    // picking comes from the shape type alone.
    gizmo.updateElementLines(L"outline", line, Color(255, 0, 0, 255), false, 1.0, 100.0, false, L"", true);
    for (int y : rows) {
        EXPECT_TRUE(f.picked(gizmo, 100, y)) << y;
        EXPECT_TRUE(gizmoHit(100, y)) << y;
    }
    // Back to type 0 in place of it: the lane again.
    gizmo.updateElementLines(L"outline", line, Color(255, 0, 0, 255), false, 1.0, 100.0, false, L"", false);
    EXPECT_EQ(pickedAt(100, 48), lane);
    gizmo.removeElement(L"outline");
    EXPECT_EQ(pickedAt(100, 50), lane);
}

TEST(PlaygroundSceneGraphicsGizmo, ABatchRedrawsOnceAndAnUnmatchedEndStillRedraws)
{
    playgroundtest::Fixture f;
    CountingGizmo gizmo(&f.tool, nullptr);
    // The brackets nest: updates inside them are held back until the depth returns to zero, and
    // the three meshes then cost one redraw.
    gizmo.beginUpdate();
    gizmo.beginUpdate();
    for (const wchar_t* name : {L"a", L"b", L"c"})
        gizmo.updateElementMesh(name, playgroundtest::playgroundSquare(1.0f), Color(), 0.0);
    gizmo.endUpdate();
    EXPECT_EQ(gizmo.redraws, 0) << "still inside the outer bracket";
    gizmo.endUpdate();
    EXPECT_EQ(gizmo.redraws, 1);
    // An end without a begin leaves the depth at 0 instead of wrapping the unsigned counter, and
    // still asks for a redraw.
    gizmo.endUpdate();
    EXPECT_EQ(gizmo.updateDepth(), 0u);
    EXPECT_EQ(gizmo.redraws, 2);
    gizmo.SetDone();
    gizmo.endUpdate();
    EXPECT_EQ(gizmo.redraws, 2) << "a done gizmo draws no more";
}

// A screen-sized disc needs the scale of the current view, which is applied in onGizmoUpdate.
// Until then it is drawn unscaled at the origin, while a plain disc is in place at once.
TEST(PlaygroundSceneGraphicsGizmo, AScreenSizedDiscStandsAtItsCentreAfterTheNextUpdate)
{
    playgroundtest::Fixture f;
    CountingGizmo gizmo(&f.tool, nullptr);
    const float scale = gizmo.computeScreenScale();
    // 20 pixels of a 200-pixel view 60 degrees wide, 100 m away.
    EXPECT_NEAR(scale, 20.0 * 2.0 * 100.0 * std::tan(M_PI / 6) / 200.0, 1e-3);
    const Vec3f centre(30, 0, 0);
    // Once scaled by about 11.5, this disc at x = 30 reaches in to about x = 18.5 and no longer
    // covers the origin. The plain one at x = -30 appears at pixel 100 - 30 / 0.577 = 48.
    gizmo.updateElementDisc(L"sized", centre, Vec2f(1, 0.1f), Color(), true, 0.0);
    gizmo.updateElementDisc(L"plain", Vec3f(-30, 0, 0), Vec2f(2, 0.1f), Color(), false, 0.0);
    EXPECT_TRUE(f.picked(gizmo, 100, 50)) << "the sized disc waits at the origin";
    EXPECT_TRUE(f.picked(gizmo, 48, 50)) << "the plain one stands at its centre";

    EXPECT_TRUE(gizmo.onGizmoUpdate(0, 0, 0.0));
    // The disc is scaled about its own middle first and then moved. In the other order the centre
    // would be scaled as well, from x = 30 to about 346, far out of view.
    EXPECT_EQ(gizmo.shapeMatrix(gizmo.elementShape(L"sized")),
              Mat4f::translation(centre) * Mat4f::scaling(Vec3f(scale, scale, scale)));
    EXPECT_FALSE(f.picked(gizmo, 100, 50));
    const Vec3d atCentre = gizmo.local2Screen(centre);
    EXPECT_TRUE(f.picked(gizmo, int(atCentre.x), int(atCentre.y)));
    // The scale lives in the matrix of the one shape; the gizmo's own size stays 1, so the plain
    // disc is not enlarged along with it.
    EXPECT_EQ(gizmo.Size(), Vec3f(1, 1, 1));

    // With no tool to supply a view, the scale falls back to 1 even though a canvas is given.
    CountingGizmo toolless(nullptr, f.view.canvas(), nullptr);
    EXPECT_EQ(toolless.computeScreenScale(), 1.0f);
}
