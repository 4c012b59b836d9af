// The rotation and height grips of a bounding box: they only measure a
// turn from horizontal mouse movement or a typed angle, and a height above
// a fixed base from vertical drags or a typed value.

#include "Framework/Tools/DrawTools/GizmoTestSupport.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/RotationGrip.h>
#include <Framework/Tools/DrawTools/ScalingGrip.h>
#include <Framework/Tools/DrawTools/TriadGizmoMover.h>

#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/TriadGizmo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvon;

namespace boxgriptest {

// Seen from the south and above, looking at the origin.
struct Scene {
    Scene()
    {
        view.scene.setSize(400, 300);
        view.scene.setViewPoint(ViewPoint(Vec3d(0, -60, 60), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
        tool.attachView(&view);
    }
    ~Scene() { tool.detachView(); }
    MouseEvent at(float x, float y, int button = 1) const
    {
        MouseEvent e;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
    gizmotest::CanvasOnlyView<BrivoGraphicsContext> view;
    EditTool tool;
};

} // namespace boxgriptest

TEST(RotationGrip, HorizontalDragsTurnAndTypedDegreesSetTheAngle)
{
    oriv::test::app();
    boxgriptest::Scene scene;
    const RotationGrip::RotationAxis axis{Vec3f(0, 0, 0), Vec3f(0, 0, 1)};
    RotationGrip grip(&scene.tool, nullptr, axis, Vec3f(0, -1, 0), 0.0f, 0.0f);
    EXPECT_EQ(grip.BrivoRotationAxis(), 2);
    EXPECT_EQ(grip.getShapes().size(), 3u) << "an arc and two arrowheads";
    EXPECT_FALSE(grip.OnMouseButtonDown(scene.at(100, 100, 2))) << "not the right button";

    ASSERT_TRUE(grip.OnMouseButtonDown(scene.at(100, 100)));
    EXPECT_TRUE(grip.OnMousePosition(scene.at(257, 140)));
    EXPECT_NEAR(grip.RotationAngle(), 1.57, 1e-4) << "0.01 radian a pixel, only sideways";
    ASSERT_NE(grip.angleEdit(), nullptr);
    EXPECT_NEAR(grip.angleEdit()->getValue(), 90.0, 0.1);
    EXPECT_TRUE(grip.OnMouseButtonUp(scene.at(257, 140)));
    EXPECT_TRUE(grip.IsDone());
    EXPECT_EQ(grip.miniToolBar(), nullptr) << "a turn ends the grip's bar";

    grip.setInitialRotationAngle(0.0f);
    EXPECT_FALSE(grip.IsDone());
    ASSERT_TRUE(grip.OnMouseButtonDown(scene.at(100, 100)));
    EXPECT_TRUE(grip.OnMouseButtonUp(scene.at(100, 100)));
    EXPECT_FALSE(grip.IsDone()) << "a click leaves the bar for typing";
    ASSERT_NE(grip.angleEdit(), nullptr);
    grip.angleEdit()->setText(QStringLiteral("90"));
    EXPECT_TRUE(grip.KeyTest(Qt::Key_Return));
    EXPECT_NEAR(grip.RotationAngle(), M_PI / 2, 1e-6);
    EXPECT_TRUE(grip.KeyTest(Qt::Key_Escape));
    EXPECT_TRUE(grip.IsDone());
}

TEST(ScalingGrip, DragsMoveItAboveItsBaseOnlyAndTypedHeightsApply)
{
    oriv::test::app();
    boxgriptest::Scene scene;
    ScalingGrip grip(&scene.tool, nullptr, Vec3f(0, 0, 10), Vec3f(0, 0, 0));
    EXPECT_FLOAT_EQ(grip.heightAboveBase(), 10.0f);
    const Vec3d top = scene.view.scene.world2Screen(Vec3d(0, 0, 10));
    const float x = float(top.x), y = float(top.y);

    ASSERT_TRUE(grip.OnMouseButtonDown(scene.at(x, y)));
    EXPECT_TRUE(grip.hasStartHeight());
    EXPECT_TRUE(grip.OnMousePosition(scene.at(x, y - 40)));
    EXPECT_GT(grip.Position().z, 11.0f) << "up the screen is up";
    EXPECT_FLOAT_EQ(grip.Position().x, 0.0f);
    const float raised = grip.Position().z;
    EXPECT_GT(grip.scaleFactor(), 1.0f);
    EXPECT_TRUE(grip.OnMousePosition(scene.at(x, y + 280)));
    EXPECT_FLOAT_EQ(grip.Position().z, raised) << "never below its base";
    EXPECT_TRUE(grip.OnMouseButtonUp(scene.at(x, y + 280)));
    EXPECT_FALSE(grip.IsDragging());

    ScalingGrip typed(&scene.tool, nullptr, Vec3f(0, 0, 10), Vec3f(0, 0, 2));
    ASSERT_TRUE(typed.OnMouseButtonDown(scene.at(x, y)));
    EXPECT_FALSE(typed.OnMouseButtonUp(scene.at(x, y))) << "no move: the bar stays";
    ASSERT_NE(typed.heightEdit(), nullptr);
    EXPECT_DOUBLE_EQ(typed.heightEdit()->getValue(), 8.0);
    typed.heightEdit()->setText(QStringLiteral("4"));
    EXPECT_TRUE(typed.KeyTest(Qt::Key_Enter));
    EXPECT_FLOAT_EQ(typed.Position().z, 6.0f) << "4 above the base";

    ScalingGrip flat(&scene.tool, nullptr, Vec3f(0, 0, 2), Vec3f(0, 0, 2));
    ASSERT_TRUE(flat.OnMouseButtonDown(scene.at(x, y)));
    EXPECT_FALSE(flat.hasStartHeight()) << "a start on the base gives no scale";
}

TEST(TriadGizmoMover, DragsMoveAlongThePartHeldAndEscapeRestoresTheStart)
{
    oriv::test::app();
    boxgriptest::Scene scene;
    const auto pixel = [&scene](const Vec3f& p) {
        const Vec3d s = scene.view.scene.world2Screen(Vec3d(p));
        return Vec2f(float(s.x), float(s.y));
    };
    struct Case {
        const char* name;
        Vec3f grab;     // a point on the part, in triad units
        Vec2f drag;     // pixels
        int part;
        bool escape;
    };
    const Case cases[] = {
        {"X arrow", Vec3f(2.6f, 0, 0), Vec2f(60, 0), TriadGizmo::XPart, false},
        {"Z arrow", Vec3f(0, 0, 2.6f), Vec2f(0, -40), TriadGizmo::ZPart, false},
        {"plane, cancelled", Vec3f(1, 1, 0), Vec2f(60, 20), TriadGizmo::PlanePart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriadGizmoMover mover(&scene.tool, nullptr, Vec3f(0, 0, 0));
        mover.SetSize(5, 5, 5);
        const Vec2f at = pixel(c.grab * 5.0f);
        EXPECT_FALSE(mover.OnMouseButtonDown(scene.at(at.x, at.y, 2))) << "not the right button";
        ASSERT_TRUE(mover.OnMouseButtonDown(scene.at(at.x, at.y)));
        EXPECT_EQ(mover.activePart(), c.part);
        EXPECT_FALSE(mover.OnMousePosition(scene.at(at.x + 2, at.y + 1))) << "3 pixels or less do nothing";
        EXPECT_EQ(mover.Delta(), Vec3f(0, 0, 0));
        EXPECT_TRUE(mover.OnMousePosition(scene.at(at.x + c.drag.x, at.y + c.drag.y)));
        const Vec3f moved = mover.Delta();
        if (c.part == TriadGizmo::XPart) {
            EXPECT_GT(moved.x, 1.0f);
            EXPECT_EQ(moved.y, 0.0f) << "only along the arrow";
        } else if (c.part == TriadGizmo::ZPart) {
            EXPECT_GT(moved.z, 1.0f);
            EXPECT_EQ(moved.x, 0.0f);
        }
        EXPECT_EQ(mover.Position(), moved) << "the mover follows the drag";
        ASSERT_NE(mover.miniToolBar(), nullptr);
        if (c.escape)
            mover.KeyTest(Qt::Key_Escape);
        EXPECT_TRUE(mover.OnMouseButtonUp(scene.at(at.x + c.drag.x, at.y + c.drag.y)));
        EXPECT_FALSE(mover.IsDragging());
        if (c.escape)
            EXPECT_EQ(mover.Delta(), Vec3f(0, 0, 0)) << "Escape gives back the start";
        else
            EXPECT_EQ(mover.Delta(), moved);
    }
}
