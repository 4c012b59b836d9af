// The plan markup: how much of each tangent the grey lines through a PI
// keep, its levels of committed changes, the shapes an edit hides, and its
// visibility by the view's direction.

#include "Framework/Tools/DrawTools/GizmoTestSupport.h"

#include <Framework/Tools/DrawTools/DesignGeometryHorizontalMarkupGizmo.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// A committed change draws the changed elements into a new level over the
// unchanged ones; undo drops it and shows the level below. While an edit
// runs, the temporary graphics stand for the modified elements, whose
// permanent shapes are hidden until the edit ends.
TEST(DesignGeometryHorizontalMarkupGizmo, CommittedChangesStackLevelsThatUndoDropsAndEditsHideWhatTheyReplace)
{
    using kvon::Vec2d;
    namespace dgk = kvon::DesignGeom;
    oriv::test::app();
    auto def = std::make_shared<kvon::DesignGeometryDef>();
    auto& alignment = def->getConstraintManager()->horizontal();
    ASSERT_EQ(alignment.setPoints({Vec2d(0, 0), Vec2d(100, 0), Vec2d(100, 100)}), dgk::StatusCode::Ok);
    ASSERT_EQ(alignment.elements().size(), 2u);
    const unsigned second = alignment.elements()[1].elementId;

    kvon::DesignGeometryHorizontalMarkupGizmo gizmo(def, kvon::ClassFeatureID(), nullptr, nullptr, 0, {});
    gizmo.updatePermanentGraphics();
    ASSERT_EQ(gizmo.permanentLevelCount(), 1u);
    const std::vector<std::wstring> before = gizmo.drawnElements();
    ASSERT_EQ(before.size(), 3u) << "two tangents and the grey lines at the PI";
    const auto visible = [&](const std::wstring& name) { return gizmo.shapeVisible(gizmo.elementShape(name)); };

    // An edit of the second tangent: its temporary shape replaces it.
    gizmo.updateTempGraphics({}, {second}, {});
    EXPECT_EQ(gizmo.drawnElements().size(), 5u) << "the tangent and its PI's lines drawn again";
    int hidden = 0;
    for (const std::wstring& name : before)
        hidden += !visible(name);
    EXPECT_EQ(hidden, 1) << "only the edited tangent's permanent shape";
    gizmo.updateTempGraphics({}, {}, {});
    for (const std::wstring& name : before)
        EXPECT_TRUE(visible(name)) << "an edit of nothing shows everything again";

    // Committed: a new level over the first.
    gizmo.updatePermanentGraphics({}, {second}, {});
    ASSERT_EQ(gizmo.permanentLevelCount(), 2u);
    const std::vector<std::wstring> after = gizmo.drawnElements();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(after, before);
    EXPECT_EQ(after[0], before[0]) << "the unchanged tangent is shared, not drawn again";
    EXPECT_NE(after[1], before[1]);
    gizmo.undoPermanentGraphics();
    EXPECT_EQ(gizmo.permanentLevelCount(), 1u);
    EXPECT_EQ(gizmo.drawnElements(), before);
    for (const std::wstring& name : before)
        EXPECT_TRUE(visible(name)) << "the level below is shown again";
    gizmo.undoPermanentGraphics();
    EXPECT_EQ(gizmo.permanentLevelCount(), 0u);
    EXPECT_TRUE(gizmo.drawnElements().empty());
}

// A markup shown from above only hides when the view turns to the side,
// and a hidden plan markup lets go of the element for edit.
TEST(DesignGeometryHorizontalMarkupGizmo, TheViewsDirectionShowsOrHidesItByItsVisibility)
{
    using kvon::Vec2d;
    oriv::test::app();
    auto def = std::make_shared<kvon::DesignGeometryDef>();
    ASSERT_EQ(def->getConstraintManager()->horizontal().setPoints({Vec2d(0, 0), Vec2d(100, 0)}),
              kvon::DesignGeom::StatusCode::Ok);
    struct Case {
        int visibility;
        bool planView;
        bool shown;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{1, false, false}, Case{2, true, false},
                          Case{2, false, true}}) {
        kvon::DesignGeometryHorizontalMarkupGizmo gizmo(def, kvon::ClassFeatureID(), nullptr, nullptr, c.visibility, {});
        gizmo.Show();
        kvon::DesignGeometryUI::ViewChangeInfo info;
        info.planView = c.planView;
        gizmo.onViewChanged(info);
        EXPECT_EQ(!gizmo.isHidden(), c.shown) << c.visibility << " " << c.planView;
    }
}

namespace markupscale {

// A draw tool on a 400 x 200 canvas looking down on two tangents, (0, 0) to
// (100, 0) to (100, 100), from `height` metres over their corner's middle.
struct Fixture {
    Fixture()
    {
        oriv::test::app();
        view.scene.setSize(400, 200);
        lookFrom(200.0);
        tool.attachView(&view);
        EXPECT_EQ(def->getConstraintManager()->horizontal().setPoints(
                      {kvon::Vec2d(0, 0), kvon::Vec2d(100, 0), kvon::Vec2d(100, 100)}),
                  kvon::DesignGeom::StatusCode::Ok);
        first = def->getConstraintManager()->horizontal().elements()[0].elementId;
        second = def->getConstraintManager()->horizontal().elements()[1].elementId;
    }
    ~Fixture() { tool.detachView(); }
    void lookFrom(double height)
    {
        view.scene.setViewPoint(kvon::ViewPoint(kvon::Vec3d(50, 0, height), kvon::Vec3d(50, 0, 0), kvon::Vec3d(0, 1, 0)));
    }
    // The drawn width of a shape along x or y: its outline's extent across.
    static float width(const kvon::DesignGeometryHorizontalMarkupGizmo& gizmo, const std::wstring& name)
    {
        const auto graph = gizmo.shapeGraph(gizmo.elementShape(name));
        if (!graph || graph->nodes().empty())
            return 0.0f;
        float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
        for (const kvon::Vec3f& p : graph->nodes().front().shape->positions) {
            lowX = std::min(lowX, p.x);
            highX = std::max(highX, p.x);
            lowY = std::min(lowY, p.y);
            highY = std::max(highY, p.y);
        }
        return std::min(highX - lowX, highY - lowY);
    }
    gizmotest::CanvasOnlyView<kvon::BrivoGraphicsContext> view;
    kvon::DrawToolBase tool;
    std::shared_ptr<kvon::DesignGeometryDef> def = std::make_shared<kvon::DesignGeometryDef>();
    unsigned first = 0, second = 0;
};

} // namespace markupscale

// A zoom the view reports redraws the current level in place at the new
// scale: the shapes keep their ids and whether an edit hides them, and the
// levels below stay for undo, which brings the level below to the scale.
TEST(DesignGeometryHorizontalMarkupGizmo, AReportedZoomRedrawsTheCurrentLevelInPlaceAndKeepsTheLevelsBelow)
{
    markupscale::Fixture f;
    kvon::DesignGeometryHorizontalMarkupGizmo gizmo(f.def, kvon::ClassFeatureID(), &f.tool, nullptr, 0, {});
    gizmo.Show();
    gizmo.updatePermanentGraphics();
    const std::vector<std::wstring> below = gizmo.drawnElements();
    gizmo.updatePermanentGraphics({}, {f.second}, {});
    ASSERT_EQ(gizmo.permanentLevelCount(), 2u);
    const float scale = gizmo.currentLevelScale();
    ASSERT_GT(scale, 0.0f);
    gizmo.updateTempGraphics({}, {f.first}, {});
    const std::vector<std::wstring> current = gizmo.drawnElements();
    const std::wstring firstShape = current.front();
    ASSERT_FALSE(gizmo.shapeVisible(gizmo.elementShape(firstShape))) << "hidden by the edit";
    const int id = gizmo.elementShape(firstShape);
    const float before = f.width(gizmo, firstShape);

    kvon::DesignGeometryUI::ViewChangeInfo zoom;
    zoom.scaleChanged = true;
    zoom.screenScale = scale * 2.0f;
    gizmo.onViewChanged(zoom);
    EXPECT_EQ(gizmo.permanentLevelCount(), 2u) << "no rebuild: the draw tool can still undo";
    EXPECT_FLOAT_EQ(gizmo.currentLevelScale(), scale * 2.0f);
    EXPECT_EQ(gizmo.elementShape(firstShape), id) << "in place";
    EXPECT_FALSE(gizmo.shapeVisible(id)) << "still stood for by the edit";
    EXPECT_NEAR(f.width(gizmo, firstShape), before * 2.0f, before * 1e-3f);

    // The first level was drawn at the old scale; undo shows it at the new.
    const float secondBelow = f.width(gizmo, below[1]);
    gizmo.updateTempGraphics({}, {}, {});
    gizmo.undoPermanentGraphics();
    ASSERT_EQ(gizmo.drawnElements(), below);
    EXPECT_FLOAT_EQ(gizmo.currentLevelScale(), scale * 2.0f);
    EXPECT_NEAR(f.width(gizmo, below[1]), secondBelow * 2.0f, secondBelow * 1e-3f);
    EXPECT_TRUE(gizmo.shapeVisible(gizmo.elementShape(below[1])));
}

// Without a report, a committed change brings the shapes it shares to the
// view's scale only when that moved more than 10 %. An update widens only
// the selected element; the one under the cursor widens when redrawn.
TEST(DesignGeometryHorizontalMarkupGizmo, CommitsFollowTheViewsScaleOverTenPercentAndWidenTheSelectionOnly)
{
    markupscale::Fixture f;
    kvon::DesignGeometryHorizontalMarkupGizmo gizmo(f.def, kvon::ClassFeatureID(), &f.tool, nullptr, 0, {});
    gizmo.Show();
    gizmo.updatePermanentGraphics();
    const float scale = gizmo.currentLevelScale();
    const std::wstring firstShape = gizmo.drawnElements().front();
    const float plain = f.width(gizmo, firstShape);
    ASSERT_GT(plain, 0.0f);

    struct Case {
        double height;
        float widthRatio;
    };
    for (const Case& c : {Case{210.0, 1.0f}, Case{300.0, 1.5f}}) {
        SCOPED_TRACE(c.height);
        f.lookFrom(c.height);
        gizmo.updatePermanentGraphics({}, {f.second}, {});
        EXPECT_EQ(gizmo.drawnElements().front(), firstShape) << "shared with the level below";
        EXPECT_NEAR(f.width(gizmo, firstShape), plain * c.widthRatio, plain * 0.02f);
        EXPECT_NEAR(gizmo.currentLevelScale(), scale * c.widthRatio, scale * 0.02f);
    }
    const float now = f.width(gizmo, firstShape);
    const float marked = kvon::DesignGeometryMarkupGizmo::MarkedWidth / kvon::DesignGeometryMarkupGizmo::PlainWidth;

    gizmo.setHighlightedElement(f.first);
    EXPECT_NEAR(f.width(gizmo, firstShape), now * marked, now * 1e-3f) << "redrawn under the cursor";
    gizmo.updatePermanentGraphics({}, {f.first}, {});
    const std::wstring redrawn = gizmo.drawnElements().front();
    ASSERT_NE(redrawn, firstShape);
    EXPECT_NEAR(f.width(gizmo, redrawn), now, now * 1e-3f) << "an update widens the selection only";
    gizmo.setSelectedElement(f.first);
    EXPECT_NEAR(f.width(gizmo, redrawn), now * marked, now * 1e-3f);
    gizmo.updatePermanentGraphics({}, {f.first}, {});
    EXPECT_NEAR(f.width(gizmo, gizmo.drawnElements().front()), now * marked, now * 1e-3f);
}

// Every element and the grey lines at the PI stand a hundredth of a metre
// above the height of the style the markup is given (half a metre without
// one), over the road rather than in it, and always in the solid stroke.
TEST(DesignGeometryHorizontalMarkupGizmo, ItsLinesStandJustOverTheGivenStylesHeight)
{
    markupscale::Fixture f;
    kvon::MarkupStyle dashedHigh;
    dashedHigh.heightOffset = 2.0;
    dashedHigh.strokeFile = L"styles/symboldef/2d_dash.sd";
    struct Case {
        const kvon::MarkupStyle* style;
        double height;
    };
    std::size_t solidPositions = 0;
    for (const Case& c : {Case{nullptr, 0.51}, Case{&dashedHigh, 2.01}}) {
        SCOPED_TRACE(c.height);
        kvon::DesignGeometryHorizontalMarkupGizmo gizmo(f.def, kvon::ClassFeatureID(), &f.tool, nullptr, 0, {},
                                                         nullptr, c.style);
        gizmo.Show();
        gizmo.updatePermanentGraphics();
        const std::vector<std::wstring> drawn = gizmo.drawnElements();
        ASSERT_EQ(drawn.size(), 3u);
        std::size_t positions = 0;
        for (const std::wstring& name : drawn) {
            const auto graph = gizmo.shapeGraph(gizmo.elementShape(name));
            ASSERT_TRUE(graph && !graph->nodes().empty());
            // A line's outline has a thickness of its own about its height.
            float low = 1e9f, high = -1e9f;
            for (const kvon::SceneGraph::Node& node : graph->nodes())
                for (const kvon::Vec3f& p : node.shape->positions) {
                    low = std::min(low, p.z);
                    high = std::max(high, p.z);
                    ++positions;
                }
            EXPECT_NEAR((low + high) / 2.0, c.height, 1e-3) << std::string(name.begin(), name.end());
        }
        if (!c.style)
            solidPositions = positions;
        else
            EXPECT_EQ(positions, solidPositions) << "not dashed by the given style's stroke";
    }
}
