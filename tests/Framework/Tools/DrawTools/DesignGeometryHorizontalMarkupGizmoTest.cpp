// The plan markup: how much of each tangent the grey lines through a PI
// keep, its levels of committed changes, the shapes an edit hides, and its
// visibility by the view's direction.

#include <Framework/Tools/DrawTools/DesignGeometryHorizontalMarkupGizmo.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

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
