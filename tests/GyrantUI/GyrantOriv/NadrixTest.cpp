// The navigation cube in a view manager: size and placement, hit tests of
// faces, arrows and the compass, clicks that turn the camera, the drag
// threshold, fading, tooltips, and the routing that gives a press over the
// cube to the cube rather than to the active tool.

#include "Core/FakeCameraOperations.h"
#include "NadrixTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/NadrixObserver.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Gyrant;
using gyranttest::FakeCameraOperations;

namespace nadrixtest {

struct RecordingObserver : NadrixObserver {
    void OnClick(int32_t code) override { clicks.push_back(code); }
    void OnDragStart(int32_t code) override { drags.push_back(code); }
    void OnDragEnd() override { ++dragEnds; }
    void OnLocationChanged(int32_t location) override { locations.push_back(location); }
    std::vector<int> clicks, drags, locations;
    int dragEnds = 0;
};

struct PressTool : Tool {
    bool OnButtonDown(int, int) override
    {
        ++presses;
        return true;
    }
    bool OnButtonUp(int, int) override { return true; }
    int presses = 0;
};

constexpr int W = 1000;
constexpr int H = 800;

// The application's frame: z up, y to the front; the camera looks at the
// cube's front face from 10 units.
class NadrixFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplicationParameters& ap = ops.GetApplicationParameters();
        ap.worldUp = ap.cubeUp = Vector3(0, 0, 1);
        ap.worldFront = ap.cubeFront = Vector3(0, 1, 0);
        CameraParameters c;
        c.eye = Vector3(0, 10, 0);
        c.target = Vector3(0, 0, 0);
        c.pivot = c.target;
        c.up = Vector3(0, 0, 1);
        c.leftAngle = c.rightAngle = c.topAngle = c.bottomAngle = 30.0;
        ops.applicationCamera = c;
        nadrix.parameters = DefaultNadrixParameters();
        nadrix.AddObserver(&observer);
        manager.SetCameraOperations(&ops);
        manager.SetRenderer(&renderer);
        manager.SetNadrix(&nadrix);
        ASSERT_TRUE(manager.StartUp());
        manager.SetViewportSize(W, H);
    }
    void TearDown() override
    {
        manager.ShutDown();
        manager.SetNadrix(nullptr);
    }
    // A pixel (y from the top) over an entry first..last, scanning the
    // cube's corner every other pixel.
    bool find(int first, int& x, int& yTop, int last = -1)
    {
        if (last < first)
            last = first;
        const int reach = int(nadrix.GetBaseSize() * 1.6);
        for (yTop = 0; yTop < reach; yTop += 2)
            for (x = W - reach; x < W; x += 2) {
                nadrix.SetPointer(x, yTop);
                const int entry = nadrix.GetHoveredRegion();
                if (entry >= first && entry <= last)
                    return true;
            }
        return false;
    }
    Vector3 viewDirection() const
    {
        Vector3 d = ops.applicationCamera.target - ops.applicationCamera.eye;
        d.Normalize();
        return d;
    }
    void runShot()
    {
        for (int step = 0; step < 40 && ops.IsShotActive(); ++step) {
            ops.clock += 0.05;
            ops.Update(ops.clock);
        }
    }
    // Press and release through the view manager, y from the top.
    void click(int x, int yTop, int dx = 0, int dy = 0)
    {
        const int y = H - yTop - 1;
        manager.OnMouseMove(x, y);
        manager.OnLeftButtonDown(x, y);
        manager.OnMouseMove(x + dx, y + dy);
        manager.OnLeftButtonUp(x + dx, y + dy);
    }

    FakeCameraOperations ops;
    NadrixTestRenderer renderer;
    Nadrix nadrix;
    ViewManager manager;
    RecordingObserver observer;
};

} // namespace nadrixtest

using nadrixtest::H;
using nadrixtest::NadrixFixture;
using nadrixtest::W;

TEST(Nadrix, SizeAndCornerFollowTheViewAndTheSettings)
{
    struct Case {
        int width, height, size, location;
        int base;
        float anchorX, anchorY;
    };
    const Case cases[] = {
        {1000, 800, 0, 0, 120, 1000, 800}, // trunc(800 x 0.17) = 136, lowered to medium
        {150, 150, 0, 0, 35, 150, 150},    // 25, raised to tiny
        {400, 300, 0, 1, 51, 400, 0},
        {1000, 800, 4, 2, 170, 0, 800},
        {1000, 800, 2, 3, 70, 0, 0},
    };
    for (const Case& c : cases) {
        Nadrix nadrix;
        nadrix.parameters.size = c.size;
        nadrix.parameters.screenLocation = c.location;
        nadrix.SetViewportSize(c.width, c.height);
        EXPECT_EQ(nadrix.GetBaseSize(), c.base) << c.width << " x " << c.height;
        EXPECT_EQ(nadrix.GetAnchorX(), c.anchorX);
        EXPECT_EQ(nadrix.GetAnchorY(), c.anchorY);
    }
    // The compass widens and heightens the cube's area.
    Nadrix nadrix;
    nadrix.parameters.size = 1;
    nadrix.parameters.tinySize = 40;
    nadrix.parameters.drawCompass = true;
    nadrix.SetViewportSize(500, 500);
    int width = 0, height = 0;
    nadrix.ComputeSize(width, height);
    EXPECT_EQ(width, 56);
    EXPECT_EQ(height, 57);
}

TEST_F(NadrixFixture, ACornerChangeIsToldOnce)
{
    observer.locations.clear();
    nadrix.parameters.screenLocation = 3;
    manager.UpdateLayout();
    manager.UpdateLayout();
    EXPECT_EQ(observer.locations, std::vector<int>{3});
    const Box2 rect = manager.ComputeNadrixRect();
    EXPECT_LT(rect.centre.x, W / 2) << "bottom left";
    EXPECT_LT(rect.centre.y, H / 2);
}

TEST_F(NadrixFixture, ClickingTheTopArrowLooksStraightDown)
{
    // Looking straight at the front face, the top face is seen edge-on: what
    // is hit above the cube is the top face's arrow.
    int x = 0, y = 0;
    ASSERT_TRUE(find(3, x, y)) << "the top arrow beside the cube";
    click(x, y);
    EXPECT_EQ(observer.clicks, std::vector<int>{29}) << "the top face's arrow";
    ASSERT_TRUE(ops.IsShotActive());
    runShot();
    EXPECT_FALSE(ops.IsShotActive());
    const double degrees = std::acos(std::min(1.0, -viewDirection().z)) * 180.0 / M_PI;
    EXPECT_LT(degrees, 1.0) << "the camera looks down";
}

TEST_F(NadrixFixture, ClickingAFaceTurnsTheViewAlongIt)
{
    int x = 0, y = 0;
    ASSERT_TRUE(find(1, x, y)) << "the front face, facing the camera";
    nadrix.parameters.transitionDuration = 0.0f;
    // Turned first so that the front face is not the one looked at.
    ops.applicationCamera.eye = Vector3(7, 7, 3);
    ASSERT_TRUE(find(1, x, y));
    click(x, y);
    EXPECT_EQ(observer.clicks, std::vector<int>{1});
    runShot();
    const Vector3 d = viewDirection();
    EXPECT_NEAR(d.y, -1.0, 1e-6) << "looking at the front (+y) face";
}

TEST_F(NadrixFixture, APressBecomesADragBeyondTheThreshold)
{
    struct Case {
        int dx, dy;
        bool drag;
    };
    const Case cases[] = {{4, 4, false}, {5, 0, true}, {0, -5, true}, {-4, 3, false}};
    for (const Case& c : cases) {
        observer.clicks.clear();
        observer.drags.clear();
        ops.EndShot();
        int x = 0, y = 0;
        ASSERT_TRUE(find(1, x, y));
        click(x, y, c.dx, c.dy);
        EXPECT_EQ(observer.drags.size(), c.drag ? 1u : 0u) << c.dx << ", " << c.dy;
        EXPECT_EQ(observer.clicks.size(), c.drag ? 0u : 1u) << c.dx << ", " << c.dy;
        EXPECT_FALSE(nadrix.IsDragging());
    }
    EXPECT_EQ(ops.GetApplicationParameters().orbitFactor, ApplicationParameters().orbitFactor)
        << "the drag's orbit speed is given back";
}

TEST_F(NadrixFixture, TheViewManagersPivotBallShowsWhileTheCubeIsDragged)
{
    ASSERT_NE(manager.pivotBall, nullptr);
    int x = 0, yTop = 0;
    ASSERT_TRUE(find(1, x, yTop));
    const int y = H - yTop - 1;
    manager.OnMouseMove(x, y);
    manager.OnLeftButtonDown(x, y);
    manager.OnMouseMove(x + 10, y);
    ASSERT_TRUE(nadrix.IsDragging());
    EXPECT_TRUE(manager.pivotBall->IsVisible());
    EXPECT_EQ(manager.pivotBall->GetLabel(), 42) << "labelled PIVOT";
    manager.OnLeftButtonUp(x + 10, y);
    EXPECT_FALSE(manager.pivotBall->IsVisible());
}

TEST_F(NadrixFixture, AClickWhileAShotRunsDoesNothing)
{
    int x = 0, y = 0;
    ASSERT_TRUE(find(1, x, y));
    nadrix.GoHome();
    ASSERT_TRUE(ops.IsShotActive());
    observer.clicks.clear();
    click(x, y);
    EXPECT_TRUE(observer.clicks.empty());
    runShot();
    ASSERT_TRUE(find(1, x, y));
    click(x, y);
    EXPECT_EQ(observer.clicks.size(), 1u) << "the click after the shot works";
}

TEST_F(NadrixFixture, TheCubeFadesWithThePointersDistance)
{
    const float S = float(nadrix.GetBaseSize());
    nadrix.SetPointer(W - int(2 * S), int(2 * S));
    EXPECT_FLOAT_EQ(nadrix.opacity, nadrix.parameters.minOpacity);
    EXPECT_FALSE(nadrix.IsNear());
    nadrix.SetPointer(W - int(S / 2), int(S / 2));
    EXPECT_FLOAT_EQ(nadrix.opacity, 1.0f);
    EXPECT_TRUE(nadrix.IsNear());
    ops.GetApplicationParameters().pointerLeftView = true;
    nadrix.SetPointer(W - int(S / 2), int(S / 2));
    EXPECT_FLOAT_EQ(nadrix.opacity, nadrix.parameters.minOpacity) << "the pointer left the view";
}

TEST_F(NadrixFixture, TooltipsNameWhatIsUnderThePointer)
{
    int x = 0, y = 0;
    ASSERT_TRUE(find(1, x, y));
    EXPECT_EQ(manager.GetTooltipText(), L"String 71");
    // Looking down from above, the compass ring lies around the cube.
    ops.applicationCamera.eye = Vector3(0, 6, 8);
    ASSERT_TRUE(find(Nadrix::FirstSegment, x, y, Nadrix::EntryCount - 1));
    EXPECT_EQ(manager.GetTooltipText(), L"String 72");
    nadrix.SetPointer(W / 2, H / 2);
    EXPECT_EQ(manager.GetTooltipText(), L"") << "far from the cube";
}

TEST_F(NadrixFixture, APressOverTheCubeReachesTheCubeNotTheTool)
{
    auto* tool = new nadrixtest::PressTool;
    ASSERT_TRUE(manager.RegisterTool(14, tool));
    ASSERT_TRUE(manager.ActivateTool(14));
    int x = 0, y = 0;
    ASSERT_TRUE(find(1, x, y));
    click(x, y);
    EXPECT_EQ(tool->presses, 0);
    EXPECT_EQ(observer.clicks.size(), 1u);
    click(W / 2, H / 2);
    EXPECT_EQ(tool->presses, 1) << "elsewhere the tool has the press";
    ops.EndShot();
    manager.ActivateTool(0);
}

TEST_F(NadrixFixture, TheMenuButtonAndTheRightButtonOpenTheCubeMenu)
{
    int x = 0, y = 0;
    ASSERT_TRUE(find(1, x, y));
    const int yUp = H - y - 1;
    manager.OnMouseMove(x, yUp);
    EXPECT_TRUE(manager.OnRightButtonDown(x, yUp));
    EXPECT_TRUE(manager.OnRightButtonUp(x, yUp));
    EXPECT_EQ(renderer.menus, std::vector<MenuID>{CubeMenu});
    nadrix.SetPointer(W / 2, H / 2);
    manager.OnMouseMove(W / 2, H / 2);
    EXPECT_FALSE(manager.OnRightButtonDown(W / 2, H / 2));
    EXPECT_FALSE(manager.OnRightButtonUp(W / 2, H / 2));
    EXPECT_EQ(renderer.menus.size(), 1u);
}

TEST_F(NadrixFixture, AHiddenCubeTakesNoInputAndDrawsNothing)
{
    EXPECT_TRUE(manager.SetNadrixVisible(false));
    EXPECT_FALSE(manager.SetNadrixVisible(false)) << "no change";
    renderer.drawn.clear();
    manager.Render(true);
    EXPECT_TRUE(renderer.drawn.empty());
    nadrix.SetPointer(W - 30, 30);
    EXPECT_FALSE(nadrix.OnLeftButtonDown(W - 30, H - 31));
    EXPECT_TRUE(manager.SetNadrixVisible(true));
    manager.Render(true);
    EXPECT_FALSE(renderer.drawn.empty());
}

// Close over a hill (the ground 280 m up and rising to the east and the
// north), with the target the camera turns about deep under the ground or
// on the hillside: each face and compass letter clicked leaves the eye above
// the ground under it and under its line of sight, still looking along the
// view asked for. The bottom face is
// the view from below, and stays there.
TEST_F(NadrixFixture, StandardViewsFromCloseOverAHillKeepTheEyeAboveTheGround)
{
    const auto hill = [](const Vector3& p) { return 280.0 + 0.15 * p.x + 0.1 * p.y; };
    ops.ground = hill;
    nadrix.parameters.drawCompass = true;
    struct Entry {
        int entry;
        Vector3 from; // where the camera starts, from the target, so that the entry shows
        const char* name;
    };
    const Entry entries[] = {
        {0, Vector3(0, -1, 3), "Back"},  {1, Vector3(0, 1, 3), "Front"},  {3, Vector3(0.2, -1, 3), "Top"},
        {4, Vector3(-1, 0, 3), "Right"}, {5, Vector3(1, 0, 3), "Left"},   {26, Vector3(0.3, -1, 3), "compass 26"},
        {27, Vector3(0.3, -1, 3), "compass 27"}, {28, Vector3(0.3, -1, 3), "compass 28"},
        {29, Vector3(0.3, -1, 3), "compass 29"},
    };
    struct Start {
        Vector3 target;
        double distance;
        const char* name;
    };
    const Start starts[] = {{Vector3(0, 0, 0), 320.0, "target under the ground"},
                            {Vector3(0, 0, 280), 300.0, "target on the hillside"}};
    for (const Start& start : starts)
        for (const Entry& e : entries) {
            SCOPED_TRACE(std::string(start.name) + ", " + e.name);
            Vector3 from = e.from;
            from.Normalize();
            CameraParameters c = ops.applicationCamera;
            c.target = c.pivot = start.target;
            c.eye = start.target + from * start.distance;
            c.up = Vector3(0, 0, 1);
            ops.applicationCamera = c;
            ASSERT_GT(c.eye.z, hill(c.eye)) << "the camera starts above the ground";
            int x = 0, y = 0;
            ASSERT_TRUE(find(e.entry, x, y));
            click(x, y);
            ASSERT_TRUE(ops.IsShotActive());
            runShot();
            const CameraParameters& end = ops.applicationCamera;
            EXPECT_GE(end.eye.z, hill(end.eye) + CameraOperations::GroundClearance - 1e-6) << "the eye at "
                << end.eye.x << ", " << end.eye.y << ", " << end.eye.z;
            if (e.entry != 3) {
                EXPECT_NEAR(viewDirection().z, 0.0, 1e-6) << "a side view stays level";
            }
            // It looks over the ground rising towards the target, not into it.
            for (int k = 1; k <= 8; ++k) {
                const Vector3 along = end.eye + (end.target - end.eye) * (k / 8.0);
                EXPECT_GE(end.eye.z, hill(along) + CameraOperations::GroundClearance - 1e-6) << "at " << k << "/8";
            }
        }

    // The bottom face asked for from below.
    CameraParameters c = ops.applicationCamera;
    c.target = c.pivot = Vector3(0, 0, 280);
    c.eye = Vector3(0, -150, 20);
    ops.applicationCamera = c;
    int x = 0, y = 0;
    ASSERT_TRUE(find(2, x, y));
    click(x, y);
    runShot();
    EXPECT_LT(ops.applicationCamera.eye.z, hill(ops.applicationCamera.eye)) << "the bottom view looks from below";
}

// Turning the lock off keeps the selection as the target whenever there is
// one, whatever the UCS orientation; without a selection the target goes
// back to the scene. The lock button shows only while locked.
TEST_F(NadrixFixture, TurningTheLockOffKeepsTheSelectionAsTheTarget)
{
    nadrix.parameters.orientToUCS = false;
    ApplicationParameters& ap = ops.GetApplicationParameters();
    ap.sceneReference = true;
    ap.sceneRadius = 50.0;
    ap.sceneCentre = Vector3(0, 0, 0);

    for (const bool selected : {true, false}) {
        ap.selectionRadius = selected ? 2.0 : 0.0;
        ap.selectionCentre = Vector3(5, 0, 0);
        ap.targetLocked = true;
        ap.targetRadius = 2.0;
        int x = -1, yTop = -1;
        const int reach = int(nadrix.GetBaseSize() * 3);
        for (int yy = 0; yy < reach && x < 0; ++yy)
            for (int xx = W - reach; xx < W; ++xx) {
                nadrix.SetPointer(xx, yy);
                if (nadrix.GetHoveredButton() == Nadrix::LockButton) {
                    x = xx;
                    yTop = yy;
                    break;
                }
            }
        ASSERT_GE(x, 0) << "no lock button found";
        click(x, yTop);
        EXPECT_FALSE(ap.targetLocked);
        if (selected) {
            EXPECT_DOUBLE_EQ(ap.targetRadius, 2.0) << "the selection stays the target";
            EXPECT_DOUBLE_EQ(ap.targetCentre.x, 5.0);
        } else {
            EXPECT_DOUBLE_EQ(ap.targetRadius, 50.0) << "without a selection the scene is the target again";
        }
    }
}
