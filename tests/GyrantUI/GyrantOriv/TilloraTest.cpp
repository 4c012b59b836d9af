// The navigation wheel on a real camera core: each wedge's drag drives its
// camera operation, the wheel menu switches wheels, modifiers swap the
// alternative wedges, walk speed steps, and the layouts' region maps.

#include "WheelFixture.h"

#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/HeightRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/OrbitRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/PivotPickRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/RollRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/Regions/WalkRegionListener.h>
#include <GyrantUI/GyrantOriv/Tillora/TilloraLayout.h>

#include <cmath>
#include <functional>

using namespace Gyrant;
using namespace wheeltest;

TEST_F(WheelFixture, EachWedgeDragDrivesItsOperationOnTheCamera)
{
    start();
    const CameraParameters before = operations.applicationCamera;
    const Vector3 view = Unit(before.target - before.eye);
    const struct Case {
        const char* name;
        Vector3 key;
        int dx, dy;
        std::function<void(const CameraParameters&)> check;
    } cases[] = {
        {"orbit", fullOrbit, 60, 0,
         [&](const CameraParameters& c) {
             EXPECT_GT(std::fabs(c.eye.x - before.eye.x), 0.1);
             EXPECT_NEAR((c.eye - c.pivot).Length(), (before.eye - before.pivot).Length(), 1e-6);
         }},
        {"pan", fullPan, 60, 0,
         [&](const CameraParameters& c) {
             EXPECT_GT(std::fabs(c.eye.x - before.eye.x), 0.1);
             gyranttest::expectVectorNear(c.target - c.eye, before.target - before.eye, 1e-6);
         }},
        {"zoom", fullZoom, 0, 60,
         [&](const CameraParameters& c) {
             EXPECT_GT(std::fabs(c.eye.z - before.eye.z), 0.1);
             gyranttest::expectVectorNear(Unit(c.target - c.eye), view, 1e-6);
         }},
        {"look", fullLook, 60, 0,
         [&](const CameraParameters& c) {
             gyranttest::expectVectorNear(c.eye, before.eye, 1e-6);
             EXPECT_GT((Unit(c.target - c.eye) - view).Length(), 0.01);
         }},
        {"walk", fullWalk, 0, 150,
         [&](const CameraParameters& c) { EXPECT_LT(c.eye.z, before.eye.z - 1e-3); }},
        {"up-down", fullUpDown, 0, 60,
         [&](const CameraParameters& c) {
             EXPECT_GT(std::fabs(c.eye.y - before.eye.y), 1e-3);
             gyranttest::expectVectorNear(Unit(c.target - c.eye), view, 1e-6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        operations.applicationCamera = before;
        const int entries = wheel.GetRewindHistory()->Size();
        TrackMenu* menu = show(FullNavigationWheel);
        drag(menu, c.key, c.dx, c.dy);
        c.check(operations.applicationCamera);
        EXPECT_TRUE(menu->IsVisible()) << "the wheel returns after the drag";
        EXPECT_GT(wheel.GetRewindHistory()->Size(), entries) << "the drag left a rewind entry";
        EXPECT_EQ(operations.GetOperation(OrbitOperationKind), nullptr);
    }
}

TEST_F(WheelFixture, ThePivotBallShowsAtThePivotDuringAnOrbit)
{
    start();
    TrackMenu* menu = show(FullNavigationWheel);
    PivotBall* ball = wheel.GetPivotBall();
    ASSERT_NE(ball, nullptr);
    operations.applicationCamera.pivot = Vector3(0.5, 0.25, 0);
    const Vector2 p = hover(menu, fullOrbit);
    wheel.MouseDown(int(p.x), int(p.y));
    wheel.MouseMove(int(p.x) + 20, int(p.y));
    frame();
    EXPECT_TRUE(ball->IsVisible());
    gyranttest::expectVectorNear(ball->GetPosition(), operations.GetCurrentCamera().pivot, 1e-9);
    EXPECT_GT(ball->GetRadius(), 0.0);
    EXPECT_FALSE(menu->IsVisible());
    wheel.MouseUp(int(p.x) + 20, int(p.y));
    EXPECT_FALSE(ball->IsVisible());
}

TEST_F(WheelFixture, RewindClickStepsBackAndAHoldOrADragOpensTheFilmStrip)
{
    start();
    const CameraParameters first = operations.applicationCamera;
    TrackMenu* menu = show(FullNavigationWheel);
    drag(menu, fullOrbit, 80, 0);
    RewindHistory* history = wheel.GetRewindHistory();
    ASSERT_EQ(history->Size(), 2);

    // A click: back one view over a short transition.
    const Vector2 p = hover(menu, fullRewind);
    wheel.MouseDown(int(p.x), int(p.y));
    wheel.MouseUp(int(p.x), int(p.y));
    ASSERT_NE(operations.GetShot(), nullptr);
    for (int i = 0; i < 15; ++i)
        frame();
    gyranttest::expectVectorNear(operations.applicationCamera.eye, first.eye, 1e-6);
    EXPECT_EQ(history->CurrentIndex(), 0);
    EXPECT_TRUE(history->IsRewinding()) << "the strip shows for a moment after a click";
    ASSERT_TRUE(oriv::test::waitFor([&] { return !history->IsRewinding(); }));
    EXPECT_TRUE(menu->IsVisible());

    // 3 pixels is still a press; 4 open the strip at once.
    const Vector2 q = hover(menu, fullRewind);
    wheel.MouseDown(int(q.x), int(q.y));
    wheel.MouseMove(int(q.x) + 3, int(q.y) - 3);
    EXPECT_FALSE(history->IsRewinding());
    wheel.MouseMove(int(q.x) + 4, int(q.y));
    EXPECT_TRUE(history->IsRewinding());
    wheel.MouseUp(int(q.x) + 4, int(q.y));
    EXPECT_FALSE(history->IsRewinding());
    ASSERT_FALSE(renderer.cursorMoves.empty()) << "the pointer goes to the bracket";

    // Held still, the strip opens after a quarter second without moving the camera.
    const CameraParameters held = operations.applicationCamera;
    wheel.MouseMove(int(q.x), int(q.y));
    wheel.MouseDown(int(q.x), int(q.y));
    EXPECT_FALSE(history->IsRewinding());
    ASSERT_TRUE(oriv::test::waitFor([&] { return history->IsRewinding(); }));
    wheel.MouseUp(int(q.x), int(q.y));
    gyranttest::expectVectorNear(operations.applicationCamera.eye, held.eye, 1e-9);
}

TEST_F(WheelFixture, TheWheelMenuSwitchesWheelsAndTheCloseWedgeClosesOnRelease)
{
    start();
    for (int type = 0; type < Tillora::WheelCount; ++type) {
        wheel.Show(type);
        EXPECT_EQ(wheel.GetCurrentType(), type);
        EXPECT_TRUE(wheel.GetWheel(type)->IsVisible());
        if (type > 0) {
            EXPECT_FALSE(wheel.GetWheel(type - 1)->IsVisible());
        }
    }
    wheel.Show(7); // no such wheel: nothing changes
    EXPECT_EQ(wheel.GetCurrentType(), MiniFullNavigationWheel);
    EXPECT_EQ(observer.log.size(), 7u);
    EXPECT_EQ(observer.log.back(), "shown 6");

    TrackMenu* menu = show(FullNavigationWheel);
    observer.log.clear();
    const Vector2 close = hover(menu, fullClose);
    wheel.MouseDown(int(close.x), int(close.y));
    EXPECT_TRUE(menu->IsFrozen());
    EXPECT_EQ(wheel.GetCurrentType(), FullNavigationWheel);
    wheel.MouseUp(int(close.x), int(close.y));
    EXPECT_EQ(wheel.GetCurrentType(), NoWheel);
    EXPECT_EQ(observer.log, (std::vector<std::string>{"clicked 1", "closed"}));

    // The closing message stays while its timer runs.
    ASSERT_TRUE(wheel.IsHudMessageTimerRunning());
    renderer.ClearFrame();
    wheel.Draw();
    DynamicIcon2D* message = renderer.HeldIcon(33);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(renderer.drawnIcons, std::vector<DynamicIcon2D*>{message});

    // The menu wedge asks the renderer for the wheel's menu.
    wheel.Show(FullNavigationWheel);
    const Vector2 m = hover(menu, fullMenu);
    wheel.MouseDown(int(m.x), int(m.y));
    wheel.MouseUp(int(m.x), int(m.y));
    EXPECT_EQ(renderer.openedMenus, std::vector<int>{2});

    wheel.GetParameters().showMessages = false;
    wheel.Show(NoWheel);
    renderer.ClearFrame();
    wheel.Draw();
    EXPECT_TRUE(renderer.drawnIcons.empty());
}

TEST_F(WheelFixture, ModifiersSwapTheAlternativeWedges)
{
    auto currentListener = [&](TrackMenu* menu, Vector3 key) {
        hover(menu, key);
        return menu->GetCurrentRegion()->listener;
    };
    start();
    wheel.KeyDown(0);
    TrackMenu* menu = show(FullNavigationWheel);
    EXPECT_NE(dynamic_cast<HeightRegionListener*>(currentListener(menu, fullWalk)), nullptr)
        << "Shift held before showing: the walk wedge walks up and down";
    EXPECT_NE(dynamic_cast<OrbitRegionListener*>(currentListener(menu, fullOrbit)), nullptr)
        << "kept upright, Shift does not roll";
    wheel.KeyDown(1);
    EXPECT_NE(dynamic_cast<PivotPickRegionListener*>(currentListener(menu, fullOrbit)), nullptr);
    wheel.KeyUp(1);
    wheel.KeyUp(0);
    EXPECT_NE(dynamic_cast<WalkRegionListener*>(currentListener(menu, fullWalk)), nullptr);
    EXPECT_NE(dynamic_cast<OrbitRegionListener*>(currentListener(menu, fullOrbit)), nullptr);

    wheel.GetParameters().keepUpright = false;
    wheel.KeyDown(0);
    wheel.KeyDown(1);
    EXPECT_NE(dynamic_cast<RollRegionListener*>(currentListener(menu, fullOrbit)), nullptr)
        << "roll comes later in the layout than pivot pick";
}

TEST_F(WheelFixture, WalkSpeedStepsByTenthsWithinItsLimits)
{
    start();
    const struct {
        double from, up, down;
    } cases[] = {{1.0, 1.3, 0.8}, {0.5, 0.6, 0.4}, {0.8, 1.0, 0.6}, {0.6, 0.8, 0.5},
                 {0.3, 0.4, 0.2}, {0.1, 0.2, 0.1}, {50.0, 50.0, 40.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        wheel.GetParameters().walkSpeed = c.from;
        wheel.IncreaseWalkSpeed();
        EXPECT_DOUBLE_EQ(wheel.GetParameters().walkSpeed, c.up);
        EXPECT_DOUBLE_EQ(operations.GetApplicationParameters().walkSpeed.Value(), c.up);
        wheel.GetParameters().walkSpeed = c.from;
        wheel.DecreaseWalkSpeed();
        EXPECT_DOUBLE_EQ(wheel.GetParameters().walkSpeed, c.down);
    }
}

TEST_F(WheelFixture, MiniWheelsHideTheCursorBelowTheBigSize)
{
    wheel.GetParameters().miniWheelSize = 100;
    start();
    for (int type = 0; type < Tillora::WheelCount; ++type)
        EXPECT_EQ(wheel.GetWheel(type)->GetCursor(), Tillora::IsBigType(type) ? CursorArrow : CursorHidden);
    wheel.SetMiniWheelSize(128);
    EXPECT_EQ(wheel.GetWheel(MiniViewObjectWheel)->GetCursor(), CursorArrow);
}

TEST_F(WheelFixture, ZoomAndLookTooltipsFollowTheirSettings)
{
    wheel.GetParameters().rectangleZoom = false;
    wheel.GetParameters().shiftLookAt = false;
    start();
    auto tooltipOf = [&](int type, Vector3 key) {
        TrackMenu* menu = wheel.GetWheel(type);
        for (int i = menu->RegionCount() - 1; i >= 0; --i) {
            if ((menu->GetRegion(i)->color - key).Length() < 1e-9)
                return menu->GetRegion(i)->tooltipId;
        }
        return -1;
    };
    EXPECT_EQ(tooltipOf(FullNavigationWheel, fullZoom), 11);
    EXPECT_EQ(tooltipOf(MiniViewObjectWheel, Vector3(1, 1, 0)), 27);
    EXPECT_EQ(tooltipOf(FullNavigationWheel, fullLook), 3);
    EXPECT_EQ(tooltipOf(MiniTourBuildingWheel, Vector3(0, 0, 0.5)), 16);
    EXPECT_EQ(tooltipOf(TwoDWheel, Vector3(1, 0, 0)), 109) << "the 2-D wheel's zoom has no tooltip";
}

TEST_F(WheelFixture, EveryWedgeKeyLiesOnItsRegionMapAndAMarkerIsNeverCurrent)
{
    start();
    for (int type = 0; type < Tillora::WheelCount; ++type) {
        SCOPED_TRACE(type);
        const TilloraLayout* layout = GetTilloraLayout(type);
        TrackMenu* menu = show(type);
        menu->SetSize(256, 256); // sample the maps at their own size
        for (int i = 0; i < layout->rowCount; ++i) {
            const TilloraLayoutRow& row = layout->rows[i];
            const Vector3 key(row.colour[0], row.colour[1], row.colour[2]);
            if (row.listener == TilloraLayoutRow::Marker) {
                EXPECT_FALSE(menu->GetRegion(i)->enabled);
                continue;
            }
            if (row.flags & TilloraLayoutRow::Disabled)
                continue;
            hover(menu, key);
            EXPECT_EQ(menu->GetCurrentRegion()->listener, menu->GetRegion(i)->listener) << "row " << i;
        }
    }
}

TEST_F(WheelFixture, ACreateWithoutARegionMapFailsAndLeavesThatWheelAndTheLaterOnesEmpty)
{
    renderer.images[35] = QImage(); // no map for the full navigation wheel
    EXPECT_FALSE(wheel.Create());
    EXPECT_GT(wheel.GetWheel(BasicTourBuildingWheel)->RegionCount(), 0);
    EXPECT_EQ(wheel.GetWheel(FullNavigationWheel)->RegionCount(), 0);
    EXPECT_EQ(wheel.GetWheel(MiniFullNavigationWheel)->RegionCount(), 0);
    wheel.SetViewSize(viewWidth, viewHeight);
    wheel.Show(FullNavigationWheel);
    wheel.Draw(); // an empty wheel draws nothing and takes presses without effect
    EXPECT_TRUE(wheel.MouseDown(400, 300));
    EXPECT_TRUE(wheel.MouseUp(400, 300));
}
