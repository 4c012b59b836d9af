// Camera navigation driven by input events: a view whose canvas holds a
// ground square in its render list (real picks, no GL), its navigation tool
// the current tool of the view's tool stack, and Qt events handed to that
// tool as the view hands them on. Each case runs in a scene in a model's own
// coordinates and in one placed on the earth (earth-centred coordinates).

#include <Framework/Tools/KvonLookAtTool.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Platform/Geo/Geocentric.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kvon::NavToolBase;
using kvon::ObjectInfo;
using kvon::Vec2i;
using kvon::Vec3d;
using kvon::ViewPoint;

namespace navinputtest {

// Viewport size in pixels. Several cases write coordinates for this size as plain numbers, such as
// row 3, which has to look past the far edge of the square, so a change here means going through
// those too.
constexpr int Width = 400;
constexpr int Height = 300;

// A navigation tool that counts its clicks and lets the tests reach the
// local edit frame.
class CountingTool : public NavToolBase {
public:
    using NavToolBase::clearLocalEditCS;
    using NavToolBase::initLocalEditCS;
    using NavToolBase::localEditCSInitialized;
    // Counted from zero in each case, because googletest builds a new fixture for every one.
    int selections = 0;
    int menus = 0;

protected:
    // Neither override calls its base, so a click ends at the counter: the cases check that the
    // tool decided on a click, not what a selection or a menu then does.
    void UpdateSelection(QMouseEvent*) override { ++selections; }
    void ShowContextMenu(QMouseEvent*) override { ++menus; }
};

// One scene to run the cases in. The offsets x and y are read only when onEarth is false.
struct SceneKind {
    const char* name;
    bool onEarth;
    // The origin of a scene in a model's own coordinates (z up).
    double x = 0.0;
    double y = 0.0;
};

// A ground square of 600 m around the scene's origin, seen from 200 m south
// and 150 m up, looking at the origin.
class NavigationScene : public ::testing::TestWithParam<SceneKind> {
protected:
    // The fixture holds widgets: the application must exist before it does.
    static void SetUpTestSuite() { oriv::test::app(); }
    // Builds the scene from the frame outwards: the corners and the camera below go through
    // world() and up(), which need the frame initialized first. A failed ASSERT in here makes
    // googletest skip the body of the case.
    void SetUp() override
    {
        oriv::test::app();
        if (GetParam().onEarth) {
            frame = kvon::LocalCS(kvon::LocalCS::Axes::EastNorthUp);
            frame.initialize(kvon::Geocentric::FromGeodetic(15.0, 50.0, 250.0));
        } else {
            frame = kvon::LocalCS(kvon::LocalCS::Axes::World);
            frame.initialize(Vec3d(GetParam().x, GetParam().y, 0.0));
        }
        ASSERT_TRUE(view.Initialize(L"/res/", true, true));
        // Borrowed from the view and used by most helpers below, so it must not be used before
        // this line.
        gc = view.GetGC();
        gc->setGeocentric(GetParam().onEarth);
        gc->setSize(Width, Height);
        auto mesh = std::make_shared<kvon::SceneMesh>();
        // Corners run counter-clockwise seen from above, and the two triangles share the diagonal
        // from corner 0 to corner 2. On the earth the square stays flat: it touches the level
        // surface at the origin and does not follow the curvature.
        mesh->addFeature(ObjectInfo(1, 1), {world(-300, -300, 0), world(300, -300, 0), world(300, 300, 0), world(-300, 300, 0)},
                         {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
        gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
        // Eye, target and up. The eye is 250 m from the target (200 south and 150 up make a 3-4-5
        // triangle).
        gc->setViewPoint(ViewPoint(world(0, -200, 150), world(0, 0, 0), up()));
        // The stack is given the address of a fixture member, which is why TearDown has to empty
        // it.
        view.GetToolManager()->PushDefaultTool(&tool);
        ASSERT_EQ(view.GetToolManager()->CurrentTool(), &tool);
    }

    // Members are destroyed in reverse order, so the tool goes before the view. Emptying the stack
    // first keeps the view from holding the address of a destroyed tool.
    void TearDown() override { view.EmptyToolManager(); }

    // Takes metres in the scene's own frame (x east, y north, z up from its origin), so one set of
    // numbers serves every scene.
    Vec3d world(double x, double y, double z) const { return frame.local2WorldPoint(Vec3d(x, y, z)); }
    // Converts a direction, not a point: the origin's offset must not enter, or the result would
    // be millions of metres long in some scenes.
    Vec3d up() const { return frame.local2WorldVec(Vec3d(0, 0, 1)); }
    // Asked anew for each event, so once a case pushes another tool the same press, move and
    // release helpers drive that one.
    kvon::Tool* current() { return view.GetToolManager()->CurrentTool(); }
    // Returns a copy, so a value kept before a drag still describes the old camera afterwards.
    ViewPoint camera() const { return gc->viewPoint(); }
    Vec3d screenOf(const Vec3d& p) const { return gc->camera()->world2Screen(p, Width, Height); }
    Vec3d forward() const { return (camera().target - camera().eye).normalized(); }
    // Angle of the viewing direction from straight down.
    double phi() const { return std::acos(kvon::dot(forward(), -up())); }
    // The world point drawn at a pixel, for the camera as it is now: call it before the input that
    // moves the camera. It returns a value, so it can't use ASSERT; a miss is reported and the
    // case goes on with a default point.
    Vec3d picked(int x, int y) const
    {
        Vec3d p;
        EXPECT_TRUE(tool.hitTest(Vec2i(x, y), -1, &p, nullptr)) << "nothing at " << x << ", " << y;
        return p;
    }

    // The event lives on the stack for the length of the call, like those of the helpers below.
    bool press(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), button, button, modifiers);
        return current()->OnMouseButtonDown(&e);
    }
    bool move(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt reports a move with no button of its own; the buttons held are in the separate mask,
        // which is what marks this as a drag.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, buttons, modifiers);
        return current()->OnMousePosition(&e);
    }
    bool release(int x, int y, Qt::MouseButton button)
    {
        // The mask names the buttons still down after the event, so it is empty here.
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, y), button, Qt::NoButton, Qt::NoModifier);
        return current()->OnMouseButtonUp(&e);
    }
    // A press, moves in steps of a few pixels, and the release.
    void dragTo(int x0, int y0, int x1, int y1, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(x0, y0, button, modifiers);
        const int steps = 6;
        // Multiplying before dividing makes the last step land exactly on (x1, y1) whatever the
        // rounding between. From (250, 120) to (310, 90) the moves go 10 pixels right and 5 up at
        // a time.
        for (int i = 1; i <= steps; ++i)
            move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, button, modifiers);
        release(x1, y1, button);
    }
    bool wheel(int x, int y, int delta)
    {
        // The amount goes in the angle delta, where 120 is one notch of a usual wheel; the pixel
        // delta stays empty.
        QWheelEvent e(QPointF(x, y), QPointF(x, y), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        return current()->OnMouseWheel(&e);
    }
    bool key(QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent e(type, code, modifiers, QString(), autoRepeat);
        return type == QEvent::KeyPress ? current()->OnKeyDown(&e) : current()->OnKeyUp(&e);
    }

    // The order of these members matters: the tool is destroyed first and the view after it, see
    // TearDown.
    kvon::LocalCS frame;
    kvon::BrivoView view;
    kvon::BrivoGraphicsContext* gc = nullptr;
    CountingTool tool;
};

// Googletest builds the test names from this, so the scene names must be unique and hold only
// letters, digits and underscores.
std::string sceneName(const ::testing::TestParamInfo<SceneKind>& info)
{
    return info.param.name;
}

// Compares to a thousandth of a pixel. A mouse position (x, y) stands for the middle of its pixel,
// so callers expect a point grabbed at (250, 120) at (250.5, 120.5).
void expectOnPixel(const Vec3d& screen, double x, double y, const char* what)
{
    EXPECT_NEAR(screen.x, x, 1e-3) << what;
    EXPECT_NEAR(screen.y, y, 1e-3) << what;
    EXPECT_GT(screen.z, 0.0) << what << ": in front of the camera";
}

} // namespace navinputtest

using navinputtest::NavigationScene;

TEST_P(NavigationScene, LeftDragOrbitsAboutThePointUnderTheCursor)
{
    // Taken before the drag: afterwards the same pixel may show another point, while this one must
    // still be drawn there.
    const Vec3d pivot = picked(250, 120);
    const double distance = (camera().eye - pivot).length();
    const ViewPoint before = camera();

    dragTo(250, 120, 310, 90, Qt::LeftButton);
    EXPECT_NE(camera().eye, before.eye);
    navinputtest::expectOnPixel(screenOf(pivot), 250.5, 120.5, "the pivot stays where the drag started");
    // An orbit keeps the eye on a sphere around the pivot. The tolerance is relative, a millionth
    // of the distance.
    EXPECT_NEAR((camera().eye - pivot).length(), distance, 1e-6 * distance);
    EXPECT_EQ(tool.navStates(), 0) << "the drag state ends with the release";
    EXPECT_EQ(tool.selections, 0) << "a drag is no click";

    // However far the drag goes down the eye stops over the pivot, and up it
    // never sinks below the pivot's level.
    dragTo(250, 120, 250, 2500, Qt::LeftButton);
    // Strictly above zero: looking exactly straight down would leave no heading to orbit from. The
    // upper bound, about 6 degrees, shows that the drag did reach the stop.
    EXPECT_GT(phi(), 0.0);
    EXPECT_LT(phi(), 0.1);
    // The pivot still lies under this pixel after the drag before, so this one takes hold of the
    // same point, and its height can be compared below.
    dragTo(250, 120, 250, -2500, Qt::LeftButton);
    const double height = kvon::dot(camera().eye - pivot, up());
    EXPECT_GE(height, -0.01);
    EXPECT_LT(height, 0.01) << "the drag stopped at the pivot's level";
    navinputtest::expectOnPixel(screenOf(pivot), 250.5, 120.5, "after the clamped drags");
}

TEST_P(NavigationScene, DragsOverNothingUseTheLevelGroundThroughTheTarget)
{
    // The top rows look over the square's far edge.
    Vec3d p;
    // The case needs a pixel where nothing is drawn; with a hit here it would only repeat the
    // ordinary orbit.
    ASSERT_FALSE(tool.hitTest(Vec2i(200, 3), -1, &p, nullptr));
    const kvon::Ray ray = gc->screen2WorldRay(200, 3);
    // Solves for the ray's distance to the plane through the origin with normal up: height of the
    // ray's start over its fall per metre. A ray starting 150 m up and falling 0.05 per metre
    // would meet it at 150 / 0.05 = 3000.
    const double t = -kvon::dot(ray.origin - world(0, 0, 0), up()) / kvon::dot(ray.direction, up());
    // A ray that rises gives a negative distance, a point behind the camera that no drag could
    // hold on to.
    ASSERT_GT(t, 0.0);
    const Vec3d ground = ray.origin + ray.direction * t;

    dragTo(200, 3, 150, 20, Qt::LeftButton);
    navinputtest::expectOnPixel(screenOf(ground), 200.5, 3.5, "the ground point stays under the start");
}

TEST_P(NavigationScene, RightDragPansThePointAlongWithTheCursorAndInvertedButtonsSwap)
{
    const Vec3d p = picked(180, 170);
    const Vec3d before = forward();
    dragTo(180, 170, 230, 140, Qt::RightButton);
    navinputtest::expectOnPixel(screenOf(p), 230.5, 140.5, "the grabbed point follows the cursor");
    // The cosine between the old and the new viewing direction: 1 means that eye and target moved
    // by the same vector.
    EXPECT_NEAR(kvon::dot(forward(), before), 1.0, 1e-12) << "panning does not turn";

    // Inverted buttons: the left button pans, the right one orbits.
    tool.OnNavigationFlagsChanged(0x2);
    // The camera has moved, so the point to follow is picked afresh before each drag.
    const Vec3d q = picked(220, 160);
    dragTo(220, 160, 170, 190, Qt::LeftButton);
    navinputtest::expectOnPixel(screenOf(q), 170.5, 190.5, "left pans");
    const Vec3d r = picked(200, 150);
    dragTo(200, 150, 260, 150, Qt::RightButton);
    navinputtest::expectOnPixel(screenOf(r), 200.5, 150.5, "right orbits");
}

TEST_P(NavigationScene, TheWheelZoomsTowardsThePointUnderTheCursor)
{
    const Vec3d p = picked(300, 200);
    const double distance = (camera().eye - p).length();
    // One notch in leaves 0.8 of the distance to the point, along the line from the eye, so the
    // point keeps its pixel.
    EXPECT_TRUE(wheel(300, 200, 120));
    navinputtest::expectOnPixel(screenOf(p), 300.5, 200.5, "zooming in");
    EXPECT_NEAR((camera().eye - p).length(), 0.8 * distance, 1e-6 * distance);

    // Two notches out divide by 0.8 twice, that is by 0.64. Together with the notch in, the
    // distance comes to 0.8 / 0.64 = 1.25 times the first one.
    EXPECT_TRUE(wheel(300, 200, -240));
    navinputtest::expectOnPixel(screenOf(p), 300.5, 200.5, "zooming out");
    EXPECT_NEAR((camera().eye - p).length(), 0.8 / 0.64 * distance, 1e-6 * distance);

    // Never through the point: a long zoom in stops short of it.
    for (int i = 0; i < 100; ++i)
        wheel(300, 200, 120);
    // Without a stop, 100 notches would leave 0.8 to the power of 100, about 2e-10 of the
    // distance, and the eye would practically sit on the point.
    EXPECT_GT((camera().eye - p).length(), 0.4);
    navinputtest::expectOnPixel(screenOf(p), 300.5, 200.5, "after the long zoom");

    // Nor away into nothing: zooming out stops where the camera stops seeing.
    for (int i = 0; i < 100; ++i)
        wheel(300, 200, -1200);
    // Each of these turns is ten notches, so the distance would grow about 1e97 times without a
    // limit. The small factor allows for rounding at the limit of 1e8 m.
    EXPECT_LE((camera().eye - p).length(), 1.0e8 * (1 + 1e-9));
    navinputtest::expectOnPixel(screenOf(p), 300.5, 200.5, "after zooming out all the way");
}

TEST_P(NavigationScene, EachNavigationKeyMovesTheCameraItsWay)
{
    // One key and a predicate on the camera before and after it. The predicates test direction and
    // a least amount, not an exact speed.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* what;
        std::function<bool(const ViewPoint& was, const ViewPoint& now)> moved;
    };
    const Vec3d upward = up();
    // The viewing direction with its vertical part removed, scaled to length 1: from the start
    // camera, (0, 200, -150) becomes (0, 1, 0), north. It has no meaning for a view straight down.
    const auto level = [&](const ViewPoint& vp) {
        const Vec3d f = vp.target - vp.eye;
        return (f - upward * kvon::dot(f, upward)).normalized();
    };
    // Heading cross up points to the right: north cross up is east.
    const auto right = [&](const ViewPoint& vp) { return kvon::cross(level(vp), upward); };
    const auto dir = [](const ViewPoint& vp) { return (vp.target - vp.eye).normalized(); };
    const auto phiOf = [&](const ViewPoint& vp) { return std::acos(kvon::dot(dir(vp), -upward)); };
    // The eye stayed put to within a micrometre, which tells a turn of the head from an orbit or a
    // move.
    const auto still = [](const ViewPoint& a, const ViewPoint& b) { return (a.eye - b.eye).length() < 1e-6; };
    // Zooms and orbits go about what is drawn at the view's centre.
    const ViewPoint start(world(0, -200, 150), world(0, 0, 0), upward);
    // Set before the pick below, so that the centre point belongs to the same camera from which
    // every case of the table starts.
    tool.SetViewPoint(start);
    const Vec3d centre = picked(navinputtest::Width / 2, navinputtest::Height / 2);
    const auto centreDistance = [&](const ViewPoint& vp) { return (vp.eye - centre).length(); };
    const auto step = [](const ViewPoint& a, const ViewPoint& b) { return b.eye - a.eye; };
    // True when the step runs along the given line, either way, to within about 2.6 degrees
    // (cosine 0.999). No step at all gives false, since 0 is not greater than 0. The sign is left
    // to the caller.
    const auto sideways = [&](const ViewPoint& a, const ViewPoint& b, const Vec3d& along) {
        const Vec3d d = step(a, b);
        return std::abs(kvon::dot(d, along)) > 0.999 * d.length();
    };

    // Moves must exceed 1 m in the single animation step below. For the turns, the cross product
    // of the old and new directions points up when the camera turned left (counter-clockwise from
    // above) and down when it turned right.
    const Case cases[] = {
        {Qt::Key_W, Qt::NoModifier, "W forward, level",
         [&](auto& a, auto& b) { return sideways(a, b, level(a)) && kvon::dot(step(a, b), level(a)) > 1.0; }},
        {Qt::Key_S, Qt::NoModifier, "S backward",
         [&](auto& a, auto& b) { return sideways(a, b, level(a)) && kvon::dot(step(a, b), level(a)) < -1.0; }},
        {Qt::Key_A, Qt::NoModifier, "A left",
         [&](auto& a, auto& b) { return sideways(a, b, right(a)) && kvon::dot(step(a, b), right(a)) < -1.0; }},
        {Qt::Key_D, Qt::NoModifier, "D right",
         [&](auto& a, auto& b) { return sideways(a, b, right(a)) && kvon::dot(step(a, b), right(a)) > 1.0; }},
        {Qt::Key_Q, Qt::NoModifier, "Q down",
         [&](auto& a, auto& b) { return sideways(a, b, upward) && kvon::dot(step(a, b), upward) < -1.0; }},
        {Qt::Key_1, Qt::KeypadModifier, "keypad 1 down", [&](auto& a, auto& b) { return kvon::dot(step(a, b), upward) < -1.0; }},
        {Qt::Key_E, Qt::NoModifier, "E up", [&](auto& a, auto& b) { return kvon::dot(step(a, b), upward) > 1.0; }},
        {Qt::Key_0, Qt::KeypadModifier, "keypad 0 up", [&](auto& a, auto& b) { return kvon::dot(step(a, b), upward) > 1.0; }},
        {Qt::Key_Up, Qt::NoModifier, "Up looks up", [&](auto& a, auto& b) { return still(a, b) && phiOf(b) > phiOf(a) + 0.01; }},
        {Qt::Key_Down, Qt::NoModifier, "Down looks down", [&](auto& a, auto& b) { return still(a, b) && phiOf(b) < phiOf(a) - 0.01; }},
        {Qt::Key_Left, Qt::NoModifier, "Left turns left",
         [&](auto& a, auto& b) { return still(a, b) && kvon::dot(kvon::cross(dir(a), dir(b)), upward) > 0.001; }},
        {Qt::Key_Right, Qt::NoModifier, "Right turns right",
         [&](auto& a, auto& b) { return still(a, b) && kvon::dot(kvon::cross(dir(a), dir(b)), upward) < -0.001; }},
        {Qt::Key_Plus, Qt::NoModifier, "+ nearer", [&](auto& a, auto& b) { return centreDistance(b) < centreDistance(a) - 1.0; }},
        {Qt::Key_Equal, Qt::NoModifier, "= nearer", [&](auto& a, auto& b) { return centreDistance(b) < centreDistance(a) - 1.0; }},
        {Qt::Key_Minus, Qt::NoModifier, "- further", [&](auto& a, auto& b) { return centreDistance(b) > centreDistance(a) + 1.0; }},
        {Qt::Key_W, Qt::ShiftModifier, "Shift+W over the centre",
         [&](auto& a, auto& b) {
             // The eye climbs but keeps its distance to the centre point: an orbit, where the same
             // key without Shift would move the eye level.
             return kvon::dot(step(a, b), upward) > 1.0 && std::abs(centreDistance(b) - centreDistance(a)) < 1e-6;
         }},
        {Qt::Key_A, Qt::ShiftModifier, "Shift+A around the centre",
         [&](auto& a, auto& b) {
             // Again an orbit: the eye goes left at an unchanged distance from the centre point.
             return kvon::dot(step(a, b), right(a)) < -1.0 && std::abs(centreDistance(b) - centreDistance(a)) < 1e-6;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the start for each key, since the predicates compare with it and the centre
        // point was picked from it.
        tool.SetViewPoint(start);
        EXPECT_TRUE(key(QEvent::KeyPress, c.key, c.modifiers));
        EXPECT_NE(tool.navStates(), 0);
        // The press only has to set a state; the movement is checked after this step, which
        // advances the camera for the keys held.
        tool.animate(0.1);
        EXPECT_TRUE(key(QEvent::KeyRelease, c.key, c.modifiers));
        EXPECT_EQ(tool.navStates(), 0);
        EXPECT_TRUE(c.moved(start, camera()));
        tool.animate(0.1);
        EXPECT_TRUE(c.moved(start, camera())) << "released keys move nothing more";
    }
}

TEST_P(NavigationScene, LockedAboveGroundTheEyeStopsOverTheGround)
{
    tool.OnNavigationFlagsChanged(0x1);
    key(QEvent::KeyPress, Qt::Key_Q);
    // Fifteen time units of sinking in all, far more than the 150 m down to the ground need, so
    // the eye ends at the stop and not on its way there.
    for (int i = 0; i < 60; ++i)
        tool.animate(0.25);
    key(QEvent::KeyRelease, Qt::Key_Q);
    // Measured from the point of the square below the starting eye, as Q sinks straight down: the
    // eye stops 1 m above the ground.
    EXPECT_NEAR(kvon::dot(camera().eye - world(0, -200, 0), up()), 1.0, 1e-3);
}

TEST_P(NavigationScene, EscapeDuringADragPutsTheCameraBack)
{
    const ViewPoint before = camera();
    press(200, 150, Qt::LeftButton);
    move(260, 120, Qt::LeftButton);
    // Makes sure that the drag moved the camera; otherwise the comparison after Escape would hold
    // without anything having been put back.
    ASSERT_NE(camera(), before);
    EXPECT_TRUE(tool.isDragging());
    EXPECT_TRUE(key(QEvent::KeyPress, Qt::Key_Escape));
    EXPECT_EQ(camera(), before);
    EXPECT_FALSE(tool.isDragging());
    // The button is still down, as it would be for a user who presses Escape in mid-drag, so moves
    // go on arriving. They must not take the drag up again.
    move(300, 100, Qt::LeftButton);
    EXPECT_EQ(camera(), before) << "the drag is over";
    release(300, 100, Qt::LeftButton);
    EXPECT_FALSE(key(QEvent::KeyPress, Qt::Key_Escape)) << "nothing selected: Escape is not the tool's";
}

TEST_P(NavigationScene, TheLookAtToolCentresTheClickedPoint)
{
    kvon::KvonLookAtTool lookAt;
    // Goes on top of the fixture's tool, so the event helpers now reach this one.
    view.GetToolManager()->PushTool(&lookAt, false);
    ASSERT_EQ(current(), &lookAt);
    EXPECT_FALSE(lookAt.SelectionEnabled());

    const ViewPoint before = camera();
    press(320, 210, Qt::LeftButton);
    move(325, 213, Qt::LeftButton); // within the click tolerance
    // The click is where the button comes up.
    const Vec3d clicked = picked(325, 213);
    // Distance and direction are measured before the release, because the flight changes the
    // camera they start from.
    const double distance = (camera().eye - clicked).length();
    const Vec3d towards = (clicked - camera().eye).normalized();
    release(325, 213, Qt::LeftButton);
    QCoreApplication::processEvents(); // the flight starts after the event
    EXPECT_TRUE(view.cameraMoveRunning()) << "the view flies there";
    // The navigation core's flight, stepped by the frame loop until it ends.
    double time = 1e9;
    // The count is a bound: a flight that never ended would fail the check below after 200 steps
    // of 0.05, ten time units, instead of hanging the run.
    for (int i = 0; i < 200 && view.cameraMoveRunning(); ++i)
        view.frameAnimate(time += 0.05);
    EXPECT_FALSE(view.cameraMoveRunning());
    // No half pixel here: the target is the middle of the view, (200, 150), a corner between four
    // pixels and not the middle of one.
    navinputtest::expectOnPixel(screenOf(clicked), navinputtest::Width / 2.0, navinputtest::Height / 2.0, "the clicked point is at the centre");
    // What is left is a tenth of the first distance: from 100 m away the eye would come to 10 m.
    EXPECT_NEAR((camera().eye - clicked).length(), 0.1 * distance, 1e-6 * distance) << "a tenth of the way";
    // The eye flew along its own line to the point, so the view from the end has the direction
    // that the point had from the old eye.
    EXPECT_NEAR(kvon::dot(forward(), towards), 1.0, 1e-9) << "seen from where the eye was";

    // A drag, a right click and a click on nothing fly nowhere (seen from
    // where the test began: the flight came close to the ground).
    lookAt.SetViewPoint(before);
    const struct {
        const char* what;
        int x0, y0, x1, y1;
        Qt::MouseButton button;
    } ignored[] = {{"a drag", 200, 200, 260, 180, Qt::LeftButton},
                   {"a right click", 260, 220, 260, 220, Qt::RightButton},
                   {"nothing under the click", 200, 2, 200, 2, Qt::LeftButton}};
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.what);
        press(c.x0, c.y0, c.button);
        move(c.x1, c.y1, c.button);
        // Taken after the move, as a drag may well turn the camera itself. What must change
        // nothing is the release.
        const ViewPoint dragged = camera();
        release(c.x1, c.y1, c.button);
        // A flight starts only from the event queue, so without this the check below would pass
        // even if the release had asked for one.
        QCoreApplication::processEvents();
        EXPECT_FALSE(view.cameraMoveRunning());
        EXPECT_EQ(camera(), dragged);
    }
    // The tool is a local of this case and has to leave the stack before it is destroyed.
    view.GetToolManager()->PopTool();
}

TEST_P(NavigationScene, AClickWithinTheToleranceSelectsAndALongerMoveDoesNot)
{
    // Brackets the click tolerance: 8 pixels still count as a click, 11 no longer do.
    for (const auto& [dx, clicks] : {std::pair{8, 1}, std::pair{11, 0}}) {
        tool.selections = 0;
        press(200, 150, Qt::LeftButton);
        move(200 + dx, 150, Qt::LeftButton);
        release(200 + dx, 150, Qt::LeftButton);
        EXPECT_EQ(tool.selections, clicks) << dx << " pixels";
    }
    // Pressed and released on one spot, the right button asks for the context menu instead of
    // panning.
    press(200, 150, Qt::RightButton);
    release(200, 150, Qt::RightButton);
    EXPECT_EQ(tool.menus, 1);
}

TEST_P(NavigationScene, HitTestsOfTheGroundAndOfLevelPlanes)
{
    Vec3d p;
    // A plane 25 m above the origin, over the square and not on it: the hit has to come from the
    // plane, as the height below shows.
    ASSERT_TRUE(tool.HitTestHorizontalPlane(120.0f, 200.0f, 25.0, p));
    EXPECT_NEAR(kvon::dot(p - world(0, 0, 0), up()), 25.0, 0.05);
    // The way back: the hit point, projected again, must fall on the middle of the pixel that was
    // asked for.
    const Vec3d screen = screenOf(p);
    EXPECT_NEAR(screen.x, 120.5, 0.05);
    EXPECT_NEAR(screen.y, 200.5, 0.05);

    // Off the square the terrain is the plane at height 0.
    ASSERT_TRUE(tool.HitTestTerrain(200.0f, 3.0f, p));
    EXPECT_NEAR(kvon::dot(p - world(0, 0, 0), up()), 0.0, 0.05);

    // Looking level, the centre's ray runs along every level plane. Level
    // where the navigation's frame is anchored, at the target: on the earth
    // the ground 100 m away is tilted by more than the test's tolerance.
    tool.SetViewPoint(ViewPoint(world(0, -100, 10), world(0, 0, 10), up()));
    // A recognizable value that no hit would produce, to show that a failed test leaves the
    // caller's point alone.
    const Vec3d untouched(1, 2, 3);
    p = untouched;
    // Half a pixel is added to positions, so row 149.5 becomes 150, exactly the middle of the
    // view, where the ray is level. Row 150 would look slightly down and meet the plane far away.
    EXPECT_FALSE(tool.HitTestHorizontalPlane(navinputtest::Width / 2.0f, navinputtest::Height / 2.0f - 0.5f, 0.0, p));
    EXPECT_EQ(p, untouched);
}

TEST_P(NavigationScene, PlanViewIsMoreThanTwoThirdsDownOrUp)
{
    // Angles in radians from straight down: 1.1 looks about 27 degrees below level, 2.0 about 25
    // degrees above it, and 1.5 only some 4 degrees below, which is no plan view.
    for (const auto& [angle, plan] : {std::pair{1.1, true}, std::pair{2.0, true}, std::pair{1.5, false}}) {
        // Looking north, `angle` from straight down.
        const Vec3d eye = world(0, 0, 100);
        // The direction is straight down at angle 0 and level to the north at a quarter turn. The
        // target lies 50 m along it.
        tool.SetViewPoint(ViewPoint(eye, eye + frame.local2WorldVec(Vec3d(0, std::sin(angle), -std::cos(angle))) * 50.0,
                                    up()));
        EXPECT_EQ(tool.isPlanView(), plan) << angle;
    }
}

TEST_P(NavigationScene, TheSpaceMouseMovesAndItsFifthValueDoesNot)
{
    const ViewPoint before = camera();
    kvon::I3DEventHandler::SpaceMouseEvent report;
    report.values[4] = 0.7;
    // The event counts as handled although the camera stays where it is.
    EXPECT_TRUE(current()->OnMove3D(report));
    EXPECT_EQ(camera(), before);
    // The report is used again, so the fifth value is still set beside this one, and the change
    // below comes from the sixth.
    report.values[5] = 0.5;
    EXPECT_TRUE(current()->OnMove3D(report));
    EXPECT_NE(camera(), before);
    EXPECT_NEAR((camera().eye - before.eye).length(), 0.0, 1e-6) << "turning stays in place";
}

// Runs each parameterized case once per scene: twelve cases in three scenes make 36 tests. The
// scene on the earth leaves its offsets at 0.
INSTANTIATE_TEST_SUITE_P(Scenes, NavigationScene,
                         ::testing::Values(navinputtest::SceneKind{"OwnCoordinates", false, 1000.0, 2000.0},
                                           // A projected zone's numbers lie millions of metres from
                                           // the origin and still have z up.
                                           navinputtest::SceneKind{"ProjectedZone", false, 500000.0, 5500000.0},
                                           navinputtest::SceneKind{"OnTheEarth", true}),
                         navinputtest::sceneName);

TEST(NavigationKeys, StatesFollowKeysShiftAndTheArrowSetting)
{
    oriv::test::app();
    NavToolBase tool;
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    // There is no tool stack here: the tool is attached directly and gets its events straight from
    // the lambda below.
    tool.attachView(&view);
    const auto send = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(type, code, modifiers);
        return type == QEvent::KeyPress ? tool.OnKeyDown(&e) : tool.OnKeyUp(&e);
    };

    // W, then Shift while W is held, and both let go.
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_W));
    EXPECT_EQ(tool.navStates(), 0x100);
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
    // Shift replaces the state of the held key, 0x100, and does not add to it; two states at once
    // would move and orbit together.
    EXPECT_EQ(tool.navStates(), 0x4000);
    // Sent without the Shift modifier, as the key is no longer down. W is still held, so its plain
    // state has to come back.
    EXPECT_TRUE(send(QEvent::KeyRelease, Qt::Key_Shift));
    EXPECT_EQ(tool.navStates(), 0x100);
    EXPECT_TRUE(send(QEvent::KeyRelease, Qt::Key_W));
    EXPECT_EQ(tool.navStates(), 0);
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier)) << "no navigation key is held";
    EXPECT_EQ(tool.navStates(), 0);

    // Keys that are not navigation keys, and ones that are only from the keypad.
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier));
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_1));
    // The keypad's 1 counts only without Shift; alone it gives 0x40, as checked below.
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_1, Qt::ShiftModifier | Qt::KeypadModifier));
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_X));
    EXPECT_EQ(tool.navStates(), 0);
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier));
    EXPECT_EQ(tool.navStates(), 0x40);
    // Released so that the next part starts with no key held.
    send(QEvent::KeyRelease, Qt::Key_1, Qt::KeypadModifier);

    // The arrows and W, A, S, D swap with the setting; Shift does not care.
    tool.OnNavigationFlagsChanged(0x10);
    // With the setting on, Up gives 0x100, the state that W gave above.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int state;
    } inverted[] = {{Qt::Key_Up, Qt::NoModifier, 0x100}, {Qt::Key_W, Qt::NoModifier, 0x4},
                    {Qt::Key_Left, Qt::NoModifier, 0x1}, {Qt::Key_D, Qt::NoModifier, 0x800},
                    {Qt::Key_Down, Qt::ShiftModifier, 0x8000}, {Qt::Key_A, Qt::ShiftModifier, 0x1000}};
    for (const auto& c : inverted) {
        EXPECT_TRUE(send(QEvent::KeyPress, c.key, c.modifiers));
        EXPECT_EQ(tool.navStates(), c.state) << c.key;
        // Each key is let go before the next, so every state compared comes from one key alone.
        EXPECT_TRUE(send(QEvent::KeyRelease, c.key, c.modifiers));
        EXPECT_EQ(tool.navStates(), 0) << c.key;
    }

    // A key still held when the view loses the focus stops moving.
    send(QEvent::KeyPress, Qt::Key_E);
    // E is never released in this test: only the loss of focus can clear its state.
    tool.OnViewLostFocus();
    EXPECT_EQ(tool.navStates(), 0);
    // A suspended tool takes no keys.
    tool.setSuspended(true);
    EXPECT_FALSE(send(QEvent::KeyPress, Qt::Key_W));
    tool.detachView();
}

// Any sequence of input leaves the camera usable: finite, with its eye apart
// from its target and an up direction across the viewing direction. Each
// byte pair of an input is one event: drags in every mode, wheel steps, keys
// held for a frame, the 3-D mouse and clicks of the look-at tool.
TEST(NavigationInputFuzz, EventSequences)
{
    oriv::test::app();
    kvon::LocalCS frame(kvon::LocalCS::Axes::EastNorthUp);
    frame.initialize(kvon::Geocentric::FromGeodetic(-71.0, 42.3, 12.0));
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    kvon::BrivoGraphicsContext* gc = view.GetGC();
    gc->setGeocentric(true);
    // A small view. The positions computed below wrap to these numbers, 64 and 48, so the two
    // places have to change together.
    gc->setSize(64, 48);
    auto mesh = std::make_shared<kvon::SceneMesh>();
    const auto at = [&](double x, double y, double z) { return frame.local2WorldPoint(Vec3d(x, y, z)); };
    mesh->addFeature(ObjectInfo(1, 1), {at(-100, -100, 0), at(100, -100, 0), at(100, 100, 0), at(-100, 100, 0)},
                     {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
    gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
    // Takes every kind of event in the loop, drags and keys as well as clicks, so one tool covers
    // them all.
    kvon::KvonLookAtTool tool;
    tool.attachView(&view);
    tool.OnNavigationFlagsChanged(0x1);
    const ViewPoint start(at(0, -80, 60), at(0, 0, 0), frame.local2WorldVec(Vec3d(0, 0, 1)));

    // The loop picks from this table with a remainder of 13, and from the buttons with one of 3:
    // the numbers there must match the lengths here.
    const int keys[] = {Qt::Key_W, Qt::Key_S, Qt::Key_A, Qt::Key_D, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                        Qt::Key_Right, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Q, Qt::Key_E, Qt::Key_Shift};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    oriv::test::FuzzFirstFailure failure;
    const auto run = [&](const QByteArray& input) {
        // Every input starts from the same camera, so that a failing one does not depend on where
        // the inputs before it left the view.
        tool.SetViewPoint(start);
        // Reads whole pairs; an odd byte at the end is ignored.
        for (int i = 0; i + 1 < input.size(); i += 2) {
            const unsigned op = static_cast<unsigned char>(input[i]);
            // Signed on purpose: the argument runs from -128 to 127 and gives both directions for
            // drags, wheel steps and the 3-D mouse.
            const int arg = static_cast<signed char>(input[i + 1]);
            const int x = static_cast<int>(op * 7) % 64;
            // The remainder of a negative number is negative in C++, hence the second turn: op 0
            // with argument -5 gives -5, then 43.
            const int y = ((static_cast<int>(op) * 13 + arg) % 48 + 48) % 48;
            switch (op % 5) {
            case 0: {
                // The remainder by 5 chose the event, the quotient chooses the button and the top
                // bit adds Shift. Byte 0x9b is 155: remainder 0 is a drag, quotient 31 leaves 1,
                // the right button, and the top bit is set.
                const Qt::MouseButton b = buttons[(op / 5) % 3];
                const Qt::KeyboardModifiers m = (op & 0x80) ? Qt::ShiftModifier : Qt::NoModifier;
                QMouseEvent down(QEvent::MouseButtonPress, QPointF(x, y), b, b, m);
                tool.OnMouseButtonDown(&down);
                // The end may lie well outside the view, as in a real drag with the mouse
                // captured: argument 31 goes 31 pixels right and 93 up.
                QMouseEvent moved(QEvent::MouseMove, QPointF(x + arg, y - arg * 3), Qt::NoButton, b, m);
                tool.OnMousePosition(&moved);
                QMouseEvent up(QEvent::MouseButtonRelease, QPointF(x + arg, y - arg * 3), b, Qt::NoButton, m);
                tool.OnMouseButtonUp(&up);
                break;
            }
            case 1: {
                // Up to about 64 notches in one event: argument -101 turns the wheel by -6060, a
                // far zoom out.
                QWheelEvent wheel(QPointF(x, y), QPointF(x, y), QPoint(), QPoint(0, arg * 60), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                tool.OnMouseWheel(&wheel);
                break;
            }
            case 2: {
                const int code = keys[(op / 5) % 13];
                const Qt::KeyboardModifiers m = (arg & 1) ? Qt::ShiftModifier : Qt::NoModifier;
                QKeyEvent press(QEvent::KeyPress, code, m);
                tool.OnKeyDown(&press);
                // The key is held for one step between 0 and just under 2. The mask makes negative
                // arguments positive, and a step of length 0 is among the inputs.
                tool.animate((arg & 0x7f) / 64.0);
                QKeyEvent release(QEvent::KeyRelease, code, m);
                tool.OnKeyUp(&release);
                break;
            }
            case 3: {
                kvon::I3DEventHandler::SpaceMouseEvent report;
                // One axis at a time, with values from -8 to just under 8.
                report.values[(op / 5) % 6] = arg / 16.0;
                tool.OnMove3D(report);
                break;
            }
            // Remainder 4: a left press and release on the same spot, which is a click for the
            // look-at tool.
            default: {
                QMouseEvent down(QEvent::MouseButtonPress, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                tool.OnMouseButtonDown(&down);
                QMouseEvent up(QEvent::MouseButtonRelease, QPointF(x, y), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                tool.OnMouseButtonUp(&up);
                break;
            }
            }
            // Checked after every event and not only at the end, so the report names the event
            // that first spoiled the camera.
            const ViewPoint vp = gc->viewPoint();
            const Vec3d f = vp.target - vp.eye;
            const bool finite = std::isfinite(vp.eye.length()) && std::isfinite(vp.target.length())
                                && std::isfinite(vp.up.length());
            // Written as negated comparisons so that a NaN, for which every comparison is false,
            // counts as a failure. With an up vector of length 1 the last term asks for more than
            // 30 degrees between it and the viewing direction.
            if (!finite || !(f.length() > 0.0) || !(kvon::cross(f.normalized(), vp.up).length() > 0.5)) {
                // Two bytes make an event, so half the byte index is the event's number, counted
                // from 0.
                failure.record(input, "unusable camera after event " + std::to_string(i / 2));
                return;
            }
        }
    };
    // The lengths are given because the data hold zero bytes, at which a plain C string would end.
    // The first seed covers three branches beside its two drags: a key, a wheel step and a click.
    const std::vector<QByteArray> seeds = {QByteArray("\x00\x10\x05\x20\x02\x30\x01\x05\x04\x00", 10),
                                           QByteArray("\x07\x7f\x0c\x81\x11\x40\x03\x08\x0e\x10\x09\x30", 12),
                                           QByteArray("\x80\x50\x85\xb0\x16\x7f\x1b\x7f\x20\x7f", 10),
                                           // Far zooms out and shifted right-button drags, over and
                                           // over: the camera drifted to 1e34 m, where eye and target
                                           // rounded onto each other (event 124).
                                           QByteArray::fromHex("8050051b1bb0167f9b1f109b1f109b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f10"
                                                               "9b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f10"
                                                               "9b1f109b9b1f109b1f109b1f7fb5a3e1958bf5109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f10"
                                                               "9b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f109b9b1f109b1f109b1f10"
                                                               "9b9b1f109b1f109b1f109b1f109b9b1f")};
    oriv::test::fuzzLoop("navigation-events", seeds, run, {{}, 256, 0});
    // The runs only record what they find; the test fails here, once, with the recorded input in
    // its message.
    EXPECT_TRUE(failure.empty()) << failure.report();
    tool.detachView();
}
