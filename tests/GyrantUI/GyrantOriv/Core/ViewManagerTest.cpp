// The view manager: start-up and shut-down, the tool registry, routing of
// pointer and key input to the active tool, the camera commands, and the
// per-frame drawing through the navigation renderer.

#include "FakeCameraOperations.h"

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Gyrant;
using gyranttest::FakeCameraOperations;

namespace viewmanagertest {

using CallLog = std::vector<std::string>;

// Logs the calls a view manager's frame makes of a renderer.
class ViewLogRenderer : public Renderer {
public:
    // Holds the log by reference, so the log must outlive the renderer.
    explicit ViewLogRenderer(CallLog& log) : log(log) {}

    // Logs before giving the result, so a refused creation still leaves an entry and a test can
    // tell a failed attempt from one never made.
    bool Create() override
    {
        log.push_back("Create");
        return createSucceeds;
    }
    bool Destroy() override { return true; }
    bool LoadTexture(TextureID) override { return true; }
    void ReleaseTexture(TextureID) override {}
    bool BeginRender(const Box2&, const CameraParameters&, RenderMode) override
    {
        log.push_back("BeginRender");
        return beginSucceeds;
    }
    bool EndRender() override
    {
        log.push_back("EndRender");
        return true;
    }
    bool RenderGeometry(unsigned, const float*, const float*, const MaterialParams*) override { return false; }
    bool Render(ResourceIcon3D*) override { return false; }
    bool Render(DynamicIcon2D*) override { return false; }
    bool Render(ResourceIcon2D* icon) override
    {
        log.push_back("Render icon " + std::to_string(icon->GetTexture()));
        return true;
    }
    std::wstring LoadStringResource(int) override { return std::wstring(); }
    PixelIcon2D* CreateImageData(TextureID) override { return nullptr; }
    DynamicIcon2D* CreateSceneScreenshot(int, int, const CameraParameters&) override { return nullptr; }
    DynamicIcon2D* CreateTextLabel(const wchar_t*, float, int, int) override { return nullptr; }
    DynamicIcon2D* CreateTooltip(const wchar_t*) override { return nullptr; }
    DynamicIcon2D* CreateTooltipHUD(const wchar_t*) override { return nullptr; }
    DynamicIcon2D* CreateMessageHUD(const wchar_t*) override { return nullptr; }
    DynamicIcon2D* CreatePivotLabel(const wchar_t*) override { return nullptr; }
    DynamicIcon2D* CreateMiniWheelLabel(const wchar_t*) override { return nullptr; }
    DynamicIcon2D* CreateUCSMenuLabel(const wchar_t*, const wchar_t*, bool, int) override { return nullptr; }
    bool DestroyIcon(DynamicIcon2D*&) override { return false; }
    bool QueryRaySceneIntersection(const Vector3&, const Vector3&, Vector3&) override { return false; }
    // Logs the request and then lets the base class decide whether the cursor has to be shown. The
    // log therefore tells requests, "SetCursor n", from cursors really shown, "cursor shown n".
    bool SetCursor(CursorID cursor) override
    {
        log.push_back("SetCursor " + std::to_string(cursor));
        return Renderer::SetCursor(cursor);
    }
    bool SetCursorPosition(int, int) override { return false; }
    bool OpenMenu(MenuID) override { return false; }
    bool OpenUCSMenu(int, int) override { return false; }

    CallLog& log;
    bool createSucceeds = true;
    bool beginSucceeds = true;

protected:
    bool SetCursorIcon(CursorID cursor) override
    {
        log.push_back("cursor shown " + std::to_string(cursor));
        return true;
    }
};

// A tool that takes presses inside its own square (x and y from 100 to 200)
// and logs what the manager asks of it.
class SquareTool : public Tool {
public:
    explicit SquareTool(CallLog& log) : log(log) {}
    // Makes ownership visible: a tool deleted at an unexpected moment adds an entry and breaks the
    // exact log comparisons.
    ~SquareTool() override { log.push_back("destroyed"); }

    // Logs and then forwards to the base class, as the next two setters do, because the tests read
    // the stored pointers back from the tool.
    void SetCameraOperations(CameraOperations* operations) override
    {
        log.push_back("SetCameraOperations");
        Tool::SetCameraOperations(operations);
    }
    void SetRenderer(Renderer* renderer_) override
    {
        log.push_back("SetRenderer");
        Tool::SetRenderer(renderer_);
    }
    void SetRewindHistory(RewindHistory* history) override
    {
        log.push_back("SetRewindHistory");
        Tool::SetRewindHistory(history);
    }
    // The base class sees the press first, but its result is ignored: the square alone decides,
    // edges included. The answer is kept in active until the release, so (150, 150) is taken and
    // (400, 150) is left.
    bool OnButtonDown(int x_, int y_) override
    {
        Tool::OnButtonDown(x_, y_);
        const bool inside = x_ >= 100 && x_ <= 200 && y_ >= 100 && y_ <= 200;
        log.push_back(std::string("press ") + (inside ? "taken" : "left"));
        active = inside;
        return inside;
    }
    // Reports the release as taken only if the press before it was. The flag is read before it is
    // cleared, so a second release in a row returns false.
    bool OnButtonUp(int x_, int y_) override
    {
        Tool::OnButtonUp(x_, y_);
        log.push_back("release");
        const bool was = active;
        active = false;
        return was;
    }
    bool OnMouseWheel(int x_, int y_, int delta) override
    {
        Tool::OnMouseWheel(x_, y_, delta);
        log.push_back("wheel " + std::to_string(delta));
        return true;
    }
    // Takes key 8 alone, which lets a test tell a key that was passed on and refused from one that
    // was used.
    bool OnKeyDown(int key) override
    {
        Tool::OnKeyDown(key);
        return key == 8;
    }
    void Activate(int id) override { log.push_back("Activate " + std::to_string(id)); }
    void Deactivate() override { log.push_back("Deactivate"); }

    CallLog& log;
};

// Logs the creation of the pivot ball, to place it among the renderer and tool calls, and counts
// layout requests. UpdateLayout does not call the base class, so no real layout takes place under
// this manager.
class LoggingViewManager : public ViewManager {
public:
    explicit LoggingViewManager(CallLog& log) : log(log) {}
    PivotBall* CreatePivotBall() override
    {
        log.push_back("CreatePivotBall");
        return ViewManager::CreatePivotBall();
    }
    void UpdateLayout() override { ++layouts; }

    CallLog& log;
    int layouts = 0;
};

// Keeps the parameters of each requested shot and reports success without starting it. The camera
// thus stays where the test put it, and the goals can be checked without running a clock.
class RecordingShotsOperations : public FakeCameraOperations {
public:
    bool StartTransitionShot(const TransitionShot::Parameters& parameters) override
    {
        transitions.push_back(parameters);
        return true;
    }
    bool StartCenterShot(const CenterShot::Parameters& parameters) override
    {
        centres.push_back(parameters);
        return true;
    }
    ShotObserver* Observer() const { return shotObserver; }
    std::vector<TransitionShot::Parameters> transitions;
    std::vector<CenterShot::Parameters> centres;
};

// The order of the members matters: the log comes first because the renderer and the manager are
// built with references to it. Destruction runs in reverse, so the manager goes first, while the
// camera operations, the renderer and the log still exist.
struct ViewFixture : ::testing::Test {
    CallLog log;
    FakeCameraOperations operations;
    ViewLogRenderer renderer{log};
    LoggingViewManager manager{log};

    // The returned pointer is for looking at the tool only; the manager keeps the tool until a
    // test takes it back with UnregisterTool.
    SquareTool* addTool(int id)
    {
        auto* tool = new SquareTool(log);
        EXPECT_TRUE(manager.RegisterTool(id, tool));
        return tool;
    }
    // Both core objects are set before StartUp, which refuses without them. The log is cleared
    // last, so a test sees just its own calls. A failed ASSERT here leaves this helper only, and
    // the calling test goes on.
    void startUp()
    {
        manager.SetCameraOperations(&operations);
        manager.SetRenderer(&renderer);
        ASSERT_TRUE(manager.StartUp());
        manager.SetViewportSize(800, 600);
        log.clear();
    }
};

} // namespace viewmanagertest

using viewmanagertest::ViewFixture;
using viewmanagertest::SquareTool;
using viewmanagertest::CallLog;
using viewmanagertest::RecordingShotsOperations;

// Adds the missing pieces one at a time, so each refusal has a single cause: first nothing is set,
// then only the renderer is missing, then the renderer itself fails.
TEST_F(ViewFixture, StartUpRefusesWithoutCoreObjectsOrWhenTheRendererFails)
{
    SquareTool* tool = addTool(14);
    EXPECT_FALSE(manager.StartUp());
    manager.SetCameraOperations(&operations);
    EXPECT_FALSE(manager.StartUp()); // no renderer
    manager.SetRenderer(&renderer);
    renderer.createSucceeds = false;
    log.clear();
    EXPECT_FALSE(manager.StartUp());
    // Start-up stops at the failed Create: no pivot ball is made and the tool is handed nothing,
    // so its renderer is still null.
    EXPECT_EQ(log, (CallLog{"Create"}));
    EXPECT_EQ(tool->renderer, nullptr);
}

// Pins the order of start-up, in which the renderer's resources exist before a tool receives its
// pointers, and what is left after shut-down.
TEST_F(ViewFixture, StartUpCreatesResourcesThenHandsTheCoreToTheToolsAndShutDownDropsTheActiveTool)
{
    SquareTool* tool = addTool(14);
    manager.SetCameraOperations(&operations);
    manager.SetRenderer(&renderer);
    log.clear();
    ASSERT_TRUE(manager.StartUp());
    EXPECT_EQ(log, (CallLog{"Create", "CreatePivotBall", "SetCameraOperations", "SetRenderer", "SetRewindHistory"}));
    EXPECT_EQ(tool->cameraOperations, &operations);
    EXPECT_EQ(tool->renderer, &renderer);
    EXPECT_NE(manager.rewindShotObserver, nullptr);

    ASSERT_TRUE(manager.ActivateTool(14));
    log.clear();
    EXPECT_TRUE(manager.ShutDown());
    // The tool is deactivated but not destroyed, as "destroyed" would show in the log.
    EXPECT_EQ(log, (CallLog{"Deactivate"}));
    EXPECT_EQ(manager.activeTool, nullptr);
    // The id survives although the active tool pointer is null, so after shut-down the id does not
    // tell whether a tool is active.
    EXPECT_EQ(manager.GetActiveToolId(), 14);
    EXPECT_EQ(manager.rewindShotObserver, nullptr);
    EXPECT_EQ(manager.tools.size(), 1u); // the registry outlives shut-down
}

// Covers refused registrations, switching between tools, the protection of a busy tool, and taking
// a tool back out of the registry.
TEST_F(ViewFixture, ToolRegistryAndActivation)
{
    startUp();
    SquareTool* orbit = addTool(14);
    SquareTool* pan = addTool(18);
    EXPECT_EQ(orbit->cameraOperations, &operations); // registered after start-up: handed at once
    // Lives on the stack, so the manager must not keep it; each registration below that names it
    // has to be refused.
    SquareTool stray(log);
    EXPECT_FALSE(manager.RegisterTool(0, &stray)) << "id 0 is no tool";
    EXPECT_FALSE(manager.RegisterTool(14, &stray)) << "a taken id";
    EXPECT_FALSE(manager.RegisterTool(15, nullptr));
    EXPECT_FALSE(manager.ActivateTool(99));

    log.clear();
    const int updates = operations.updateRequests;
    EXPECT_TRUE(manager.ActivateTool(14));
    EXPECT_TRUE(manager.ActivateTool(18));
    // The old tool is deactivated before the new one is activated. Each of the two switches also
    // asks for one redraw, hence the two updates expected next.
    EXPECT_EQ(log, (CallLog{"Activate 14", "Deactivate", "Activate 18"}));
    EXPECT_EQ(operations.updateRequests, updates + 2);
    EXPECT_EQ(manager.UnregisterTool(18), nullptr) << "the active tool stays registered";

    // A busy tool is not cut off, but choosing it again is no change.
    pan->busy = true;
    log.clear();
    // Id 0 means no tool. Leaving a busy tool is refused for it just as for another tool.
    EXPECT_FALSE(manager.ActivateTool(0));
    EXPECT_FALSE(manager.ActivateTool(14));
    EXPECT_TRUE(manager.ActivateTool(18));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.GetActiveToolId(), 18);
    pan->busy = false;
    EXPECT_TRUE(manager.ActivateTool(0));
    EXPECT_EQ(manager.activeTool, nullptr);

    // Unregistering hands the tool back to the caller, who deletes it. The other tool stays with
    // the manager.
    Tool* taken = manager.UnregisterTool(14);
    EXPECT_EQ(taken, orbit);
    delete taken;
}

// Runs presses through the manager and compares both what it returns and what the tool was shown,
// since a press can be consumed without the tool ever seeing it.
TEST_F(ViewFixture, LeftPressesReachTheActiveToolOnlyWhereTheNavigationMayTakeThem)
{
    startUp();
    SquareTool* tool = addTool(14);
    manager.ActivateTool(14);
    // With the view 800 x 600 and y counted from the bottom, the reserve covers x up to 300 and y
    // from 550. So (150, 580) lies in it and (400, 580) is to its right.
    manager.SetReservedTopSize(300, 50);
    manager.SetReserveTopSpace(true);

    struct Case {
        const char* what;
        int x, y;
        bool consumed;
        const char* toolSees; // nullptr: the tool is not offered the press
    };
    const Case cases[] = {
        {"inside the tool's square", 150, 150, true, "press taken"},
        {"outside it: the scene's own", 400, 150, false, "press left"},
        {"in the reserved band", 150, 580, true, nullptr},
        {"right of the band", 400, 580, false, "press left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        EXPECT_EQ(manager.OnLeftButtonDown(c.x, c.y), c.consumed);
        // The release counts as taken only where the tool took the press. In the reserved band the
        // press is consumed, yet its release returns false.
        EXPECT_EQ(manager.OnLeftButtonUp(c.x, c.y), c.toolSees && std::string(c.toolSees) == "press taken");
        // The tool gets the release even when the press was withheld from it, so a tool must cope
        // with a release that has no press before it.
        const CallLog expected = c.toolSees ? CallLog{c.toolSees, "release"} : CallLog{"release"};
        EXPECT_EQ(log, expected);
    }

    // With the right button held the left press is ignored, and so is its
    // release.
    log.clear();
    manager.OnRightButtonDown(150, 150);
    EXPECT_FALSE(manager.OnLeftButtonDown(150, 150));
    EXPECT_FALSE(manager.OnLeftButtonUp(150, 150));
    manager.OnRightButtonUp(150, 150);
    EXPECT_TRUE(log.empty());

    // A busy tool that wraps asks for the pointer to wrap while pressed.
    tool->busy = true;
    manager.OnLeftButtonDown(150, 150);
    EXPECT_TRUE(manager.wrapCursor);
    manager.OnLeftButtonUp(150, 150);
    EXPECT_FALSE(manager.wrapCursor);
}

namespace viewmanagertest {

// A 3-D mouse controller that logs what the view manager asks of it.
class LoggingCam3DController : public Gyrant::Cam3DController {
public:
    explicit LoggingCam3DController(CallLog& log) : log(log) {}
    // Logs the attempt first. With startSucceeds false the && stops there, and the base class is
    // not started.
    bool StartUp() override
    {
        log.push_back("controller StartUp");
        return startSucceeds && Cam3DController::StartUp();
    }
    bool ShutDown() override
    {
        log.push_back("controller ShutDown");
        return Cam3DController::ShutDown();
    }
    // Does not call the base class: the test needs to know when it is drawn, not what it draws.
    bool Render() override
    {
        log.push_back("controller Render");
        return true;
    }
    CallLog& log;
    bool startSucceeds = true;
};

} // namespace viewmanagertest

// The controller is wired at start-up, held off while a press goes to the
// navigation, drawn after the overlays and shut down with the rest.
TEST_F(ViewFixture, TheThreeDMouseControllerFollowsTheViewsNavigation)
{
    viewmanagertest::LoggingCam3DController controller(log);
    manager.SetCam3DController(&controller);
    controller.startSucceeds = false;
    manager.SetCameraOperations(&operations);
    manager.SetRenderer(&renderer);
    // A controller that cannot start makes the manager's own start-up fail. The same manager
    // starts once the controller can, so a failed attempt may be repeated.
    EXPECT_FALSE(manager.StartUp());
    controller.startSucceeds = true;
    startUp();
    EXPECT_EQ(controller.cameraOperations, &operations);
    EXPECT_EQ(controller.GetRenderer(), &renderer);
    EXPECT_NE(controller.GetPivotBall(), nullptr);

    addTool(14);
    manager.ActivateTool(14);
    // A press the tool takes keeps the controller off until the release.
    manager.OnLeftButtonDown(150, 150);
    EXPECT_FALSE(controller.IsEnabled());
    manager.OnLeftButtonUp(150, 150);
    EXPECT_TRUE(controller.IsEnabled());
    // A press nobody takes gives it back at once.
    manager.OnLeftButtonDown(400, 150);
    EXPECT_TRUE(controller.IsEnabled());
    manager.OnLeftButtonUp(400, 150);
    manager.OnRightButtonDown(400, 150);
    EXPECT_TRUE(controller.IsEnabled());
    manager.OnRightButtonUp(400, 150);

    log.clear();
    manager.Render(true);
    ASSERT_FALSE(log.empty());
    // Counted rather than compared as a whole log, because the frame also logs the renderer's
    // calls.
    EXPECT_EQ(std::count(log.begin(), log.end(), "controller Render"), 1);
    log.clear();
    EXPECT_TRUE(manager.ShutDown());
    EXPECT_EQ(log.back(), "controller ShutDown");
    // The controller must let go of the pivot ball at shut-down, having been given it at start-up.
    EXPECT_EQ(controller.GetPivotBall(), nullptr);
}

// A press alone is not navigation: the flag and the redraw requests change only when the pointer
// has moved beyond the tool's threshold, and again at the release.
TEST_F(ViewFixture, ADragKeepsTheApplicationRedrawingUntilTheRelease)
{
    startUp();
    SquareTool* tool = addTool(14);
    tool->dragThreshold = 4;
    manager.ActivateTool(14);
    // A reference, so the checks below read the live flag and not a copy from before the press.
    bool& navigating = operations.GetApplicationParameters().navigationActive;

    ASSERT_TRUE(manager.OnLeftButtonDown(150, 150));
    EXPECT_FALSE(manager.OnMouseMove(150, 150)) << "the press point again is no motion";
    EXPECT_EQ(tool->x, 150);
    const int updates = operations.updateRequests;
    // 3 pixels from the press, within the threshold of 4, so nothing changes. The next move is 5
    // pixels away and starts the drag with one update; the release adds the second.
    manager.OnMouseMove(153, 150);
    EXPECT_FALSE(navigating) << "within the drag threshold";
    EXPECT_EQ(operations.updateRequests, updates);
    manager.OnMouseMove(155, 150);
    EXPECT_TRUE(navigating);
    EXPECT_EQ(operations.updateRequests, updates + 1);
    manager.OnLeftButtonUp(155, 150);
    EXPECT_FALSE(navigating);
    EXPECT_EQ(operations.updateRequests, updates + 2);
}

// Without an active tool the wheel and the keys are not taken; with one, its answer is what the
// manager returns.
TEST_F(ViewFixture, WheelAndKeysGoToTheActiveTool)
{
    startUp();
    EXPECT_FALSE(manager.OnMouseWheel(10, 10, 120));
    EXPECT_FALSE(manager.OnKeyDown(8));
    addTool(14);
    manager.ActivateTool(14);
    log.clear();
    operations.GetApplicationParameters().navigationActive = true;
    EXPECT_TRUE(manager.OnMouseWheel(10, 10, -120));
    EXPECT_EQ(log, (CallLog{"wheel -120"}));
    EXPECT_TRUE(manager.OnKeyDown(8));
    // The tool refuses this key, yet the shift state is set in both the manager and the tool:
    // tracking it does not depend on the key being taken.
    EXPECT_FALSE(manager.OnKeyDown(0));
    EXPECT_TRUE(manager.shiftDown);
    EXPECT_TRUE(manager.activeTool->shift);
    manager.OnKeyUp(0);
    EXPECT_FALSE(manager.shiftDown);
    EXPECT_FALSE(manager.OnMiddleButtonDown(10, 10)) << "no companion drag without a wheel";
    EXPECT_FALSE(manager.OnMiddleButtonUp(10, 10));
}

// Checks a whole frame by its log, including the frames that must draw little or nothing.
TEST_F(ViewFixture, AFrameDrawsTheActiveToolThenShowsItsCursorOnce)
{
    startUp();
    SquareTool* tool = addTool(14);
    ResourceIcon2D icon(TextureID(7));
    icon.SetSize(32, 32);
    tool->pointerIcon = &icon;
    tool->cursor = CursorID(3);
    manager.ActivateTool(14);
    log.clear();

    manager.Render(false);
    EXPECT_TRUE(log.empty()) << "a frame the view asks not to draw";

    // Set by hand, as no press has been made in this test.
    tool->active = true;
    manager.OnMouseMove(820, -10);
    log.clear();
    manager.Render(true);
    // The cursor is requested twice, after EndRender, but shown once. (820, -10) wraps in the 800
    // x 600 view to (20, 590), and the icon's centre lies 64 below that, at 526.
    EXPECT_EQ(log, (CallLog{"BeginRender", "Render icon 7", "EndRender", "SetCursor 3", "SetCursor 3", "cursor shown 3"}));
    EXPECT_EQ(icon.Centre().x, 20.0) << "the pointer wraps into the view";
    EXPECT_EQ(icon.Centre().y, 590.0 - 64.0);

    // In the reserved band the manager leaves the tool's cursor alone, and a
    // failed BeginRender is not closed.
    renderer.beginSucceeds = false;
    // Wider than the view, so the band spans its full width and (100, 590) is inside it. One
    // cursor request remains instead of two, and EndRender is missing because BeginRender failed.
    manager.SetReservedTopSize(900, 50);
    manager.SetReserveTopSpace(true);
    manager.OnMouseMove(100, 590);
    log.clear();
    manager.Render(true);
    EXPECT_EQ(log, (CallLog{"BeginRender", "SetCursor 3"}));
}

// Checks the goals handed to the shots. LevelView keeps the eye and the viewing distance and
// swings the target to the eye's height.
TEST_F(ViewFixture, FitAndLevelCommandsAnimateTheCamera)
{
    EXPECT_FALSE(manager.FitScene());
    EXPECT_FALSE(manager.LevelView());
    RecordingShotsOperations shots;
    shots.applicationCamera = gyranttest::frontCamera();
    // Given length 2 on purpose: the goal's up vector is expected to have length 1, so the world
    // up must be normalised.
    shots.GetApplicationParameters().worldUp = Vector3(0, 0, 2);
    manager.SetCameraOperations(&shots);
    manager.SetRenderer(&renderer);
    ASSERT_TRUE(manager.StartUp());

    // Without a wheel there is no history: the fit runs, nothing is watched.
    manager.FitScene();
    EXPECT_EQ(shots.transitions.size(), 1u);
    EXPECT_EQ(shots.Observer(), nullptr);

    struct Case {
        const char* what;
        Vector3 eye, target, up;
        Vector3 expectedTarget;
    };
    // In the first case the view runs along (0, 10, -10), 14.142 long, so the level target lies
    // that far along y at height 10. In the second the view has no horizontal part, so the up
    // vector gives the direction and the target lies 10 along y.
    const Case cases[] = {
        {"looking down at 45 degrees", {0, 0, 10}, {0, 10, 0}, {0, 1, 1}, {0, 14.142135623730951, 10}},
        {"straight down the world up keeps the up's way", {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, {0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that index 0 is the shot of this case.
        shots.transitions.clear();
        CameraParameters& current = shots.GetCurrentCamera();
        current.eye = c.eye;
        current.target = c.target;
        current.up = c.up;
        ASSERT_TRUE(manager.LevelView());
        ASSERT_EQ(shots.transitions.size(), 1u);
        const TransitionShot::Parameters& p = shots.transitions[0];
        gyranttest::expectVectorNear(p.goal.eye, c.eye);
        gyranttest::expectVectorNear(p.goal.target, c.expectedTarget);
        // The pivot moves along with the target instead of staying at its old place.
        gyranttest::expectVectorNear(p.goal.pivot, c.expectedTarget);
        gyranttest::expectVectorNear(p.goal.up, Vector3(0, 0, 1));
        EXPECT_EQ(p.easeFraction, 1.0);
        EXPECT_EQ(p.duration, 0.5);
    }

    ASSERT_TRUE(manager.CenterOnPoint(Vector3(1, 2, 3)));
    ASSERT_EQ(shots.centres.size(), 1u);
    gyranttest::expectVectorNear(shots.centres[0].centre, Vector3(1, 2, 3));
    EXPECT_EQ(shots.centres[0].easeFraction, 1.0);
    EXPECT_EQ(shots.centres[0].duration, 1.0);
    // The recording object is local and dies before the fixture's manager, so the manager must
    // drop its pointer first.
    manager.SetCameraOperations(nullptr);
}

// Uses the layout counter to show that setting a value again costs no new layout. Camera
// operations are enough here, without a renderer or start-up, since the view size is written to
// their parameters.
TEST_F(ViewFixture, SettingsReportChangesAndLayOutOnlyThen)
{
    manager.SetCameraOperations(&operations);
    manager.SetViewportSize(640, 480);
    EXPECT_EQ(operations.GetApplicationParameters().viewportWidth, 640);
    EXPECT_EQ(operations.GetApplicationParameters().viewportHeight, 480);
    manager.SetViewportSize(640, 480);
    EXPECT_EQ(manager.layouts, 1);

    EXPECT_TRUE(manager.SetReservedTopSize(640, 50));
    EXPECT_FALSE(manager.SetReservedTopSize(640, 50));
    EXPECT_TRUE(manager.SetReserveTopSpace(true));
    EXPECT_FALSE(manager.SetReserveTopSpace(true));
    // One layout from the view size and one from each of the two changed settings; the repeated
    // calls add none.
    EXPECT_EQ(manager.layouts, 3);
    EXPECT_TRUE(manager.IsTopSpaceReserved());
    manager.SetOverlaysSuppressed(true);
    // Suppressing the overlays overrides the reserve, although the setting itself was not switched
    // off.
    EXPECT_FALSE(manager.IsTopSpaceReserved());
    EXPECT_EQ(manager.layouts, 4);
}
