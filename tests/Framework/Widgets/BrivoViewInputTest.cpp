// The view's input as Qt delivers it: canvas gizmos that take input before
// the current tool, the double click that flies, and the animated camera
// moves on the frame loop's clock of the test.

#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Widgets/BrivoView.h>
#include <Framework/Widgets/CanvasGizmoManager.h>

#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>
#include <GyrantUI/KvonGyrantManager.h>

#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/AGizmo2D.h>
#include <Oriv_VisAPI/IPlatformEventSink.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

using kvon::Vec3d;
using kvon::ViewPoint;

namespace brivoviewinputtest {

// A flat gizmo that takes the events the test lets it take, and counts what
// it was offered.
class SinkGizmo : public kvon::AGizmo2D, public kvon::IPlatformEventSink {
public:
    // The offer is counted before the answer is given, so a declined event counts as well. `takes`
    // is read at each event, which lets a test change it between two sends.
    bool OnPlatformEvent(QEvent* event) override
    {
        ++offered[event->type()];
        return takes;
    }
    bool takes = false;
    std::map<QEvent::Type, int> offered;
};

// A navigation tool that counts what reaches it.
class CountingTool : public kvon::NavToolBase {
public:
    // For presses, releases and moves the NavToolBase handler runs first, as the argument, and its
    // answer is passed on. Double clicks, the wheel and keys are counted and declined without
    // reaching NavToolBase, so a test that needs keys to steer the camera must push another tool.
    bool OnMouseButtonDown(QMouseEvent* e) override { return count(e, NavToolBase::OnMouseButtonDown(e)); }
    bool OnMouseButtonUp(QMouseEvent* e) override { return count(e, NavToolBase::OnMouseButtonUp(e)); }
    bool OnMouseButtonDoubleClick(QMouseEvent* e) override { return count(e, false); }
    bool OnMousePosition(QMouseEvent* e) override { return count(e, NavToolBase::OnMousePosition(e)); }
    bool OnMouseWheel(QWheelEvent* e) override { return count(e, false); }
    bool OnKeyDown(QKeyEvent* e) override { return count(e, false); }
    bool OnKeyUp(QKeyEvent* e) override { return count(e, false); }
    std::map<QEvent::Type, int> seen;

private:
    bool count(QEvent* e, bool result)
    {
        ++seen[e->type()];
        return result;
    }
};

constexpr int Width = 200;
constexpr int Height = 100;

// A view on the test's clock over a ground square, looking down at it, with
// the counting tool current.
class ViewInput : public ::testing::Test {
protected:
    // The fixture holds widgets: the application must exist before it does.
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        oriv::test::app();
        // The lambda reads the fixture's `now` at each call, so time stands still until frame()
        // moves it on. `now` is declared before `view` and so outlives it.
        view.setClock([this] { return now; });
        view.resize(Width, Height);
        ASSERT_TRUE(view.Initialize(L"/res/", true, true));
        gc = view.GetGC();
        gc->setSize(Width, Height);
        auto mesh = std::make_shared<kvon::SceneMesh>();
        mesh->addFeature(kvon::ObjectInfo(1, 1),
                         {Vec3d(-500, -500, 0), Vec3d(500, -500, 0), Vec3d(500, 500, 0), Vec3d(-500, 500, 0)},
                         {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
        gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
        gc->setViewPoint(start);
        view.GetToolManager()->PushDefaultTool(&tool);
        view.frameAnimate(now); // the loop's clock is the test's from here on
    }
    void TearDown() override
    {
        // The gizmos and the tool are declared after `view` and are destroyed before it, so the
        // view must let go of them here. Not every test adds both gizmos, hence the Contains
        // check.
        for (SinkGizmo* gizmo : {&lower, &upper})
            if (view.canvasGizmoManager()->Contains(gizmo))
                view.RemoveCanvasGizmo(gizmo);
        view.EmptyToolManager();
    }

    void send(QEvent& event) { QCoreApplication::sendEvent(&view, &event); }
    // Fills in the buttons as Qt reports them: a press or double click holds its button, a release
    // holds none and a move names none at all. A drag, which is a move with a button held, can't
    // be made here; a test that needs one builds its own event.
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(x, y), type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        send(event);
    }
    // One step of the frame loop, `seconds` after the last.
    void frame(double seconds)
    {
        now += seconds;
        view.frameAnimate(now);
    }
    ViewPoint camera() const { return gc->viewPoint(); }
    // The navigation core's shots end on the target up to rounding, with
    // the up vector square to the view.
    static bool near(const ViewPoint& a, const ViewPoint& b)
    {
        // Removes from `up` its part along the view direction, so two up vectors that give the
        // same picture compare equal. With the direction (0, 0.8, -0.6) and up (0, 0, 1) the dot
        // product is -0.6, which leaves (0, 0.48, 0.64), or (0, 0.6, 0.8) at length one. An up
        // parallel to the view would leave nothing to normalise.
        const auto square = [](const ViewPoint& v) {
            const Vec3d d = (v.target - v.eye).normalized();
            return (v.up - d * kvon::dot(v.up, d)).normalized();
        };
        return (a.eye - b.eye).length() < 1e-6 && (a.target - b.target).length() < 1e-6 &&
               (square(a) - square(b)).length() < 1e-6;
    }

    double now = 1000.0;
    kvon::BrivoView view;
    kvon::BrivoGraphicsContext* gc = nullptr;
    CountingTool tool;
    SinkGizmo lower, upper;
    const ViewPoint start{Vec3d(0, -300, 300), Vec3d(0, 0, 0), Vec3d(0, 1, 1).normalized()};
};

} // namespace brivoviewinputtest

using brivoviewinputtest::Height;
using brivoviewinputtest::ViewInput;
using brivoviewinputtest::Width;

TEST_F(ViewInput, CanvasGizmosThatTakeAnEventKeepItFromTheTool)
{
    view.AddCanvasGizmo(&lower);
    view.AddCanvasGizmo(&upper); // drawn last: asked first
    struct Case {
        const char* what;
        std::function<void()> send;
        QEvent::Type type;
    };
    // The order matters: the declined press leaves the tool in a drag, and the release ends it
    // before the move is sent, since moves during a drag are not offered to gizmos. The double
    // click uses the right button because a declined left one would start a flight.
    const Case cases[] = {
        {"press", [&] { mouse(QEvent::MouseButtonPress, 20, 20); }, QEvent::MouseButtonPress},
        {"release", [&] { mouse(QEvent::MouseButtonRelease, 20, 20); }, QEvent::MouseButtonRelease},
        {"double click", [&] { mouse(QEvent::MouseButtonDblClick, 20, 20, Qt::RightButton); }, QEvent::MouseButtonDblClick},
        {"move", [&] { mouse(QEvent::MouseMove, 30, 25); }, QEvent::MouseMove},
        {"wheel",
         [&] {
             QWheelEvent e(QPointF(40, 30), QPointF(40, 30), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
             send(e);
         },
         QEvent::Wheel},
        {"key press",
         [&] {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
             send(e);
         },
         QEvent::KeyPress},
        {"key release",
         [&] {
             QKeyEvent e(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier);
             send(e);
         },
         QEvent::KeyRelease},
    };
    // Each case has an event type of its own, so the counters need no reset between cases. After
    // the first send the counts for upper, lower and tool are 1, 0 and 0; the second, declined
    // send makes them 2, 1 and 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        upper.takes = true;
        c.send();
        EXPECT_EQ(upper.offered[c.type], 1);
        EXPECT_EQ(lower.offered[c.type], 0) << "the upper gizmo took it";
        EXPECT_EQ(tool.seen[c.type], 0) << "taken: the tool never hears of it";

        upper.takes = false;
        c.send();
        EXPECT_EQ(lower.offered[c.type], 1);
        EXPECT_EQ(tool.seen[c.type], 1) << "declined by every gizmo: the tool's";
    }
}

TEST_F(ViewInput, TheMouseIsOverAGizmoAfterAMoveItTookUntilTheNextMove)
{
    view.AddCanvasGizmo(&upper);
    upper.takes = true;
    mouse(QEvent::MouseMove, 50, 40);
    EXPECT_TRUE(view.IsMouseOverCanvasGizmo());
    EXPECT_EQ(view.canvasGizmoManager()->mouseX(), 50.0f);
    upper.takes = false;
    mouse(QEvent::MouseButtonPress, 60, 45);
    EXPECT_TRUE(view.IsMouseOverCanvasGizmo()) << "a press leaves the flag";
    EXPECT_EQ(view.canvasGizmoManager()->mouseX(), 60.0f) << "but records where it was";
    // Ends the drag that the declined press started in the tool; otherwise the next move would
    // bypass the gizmo, and its answer could not clear the flag.
    mouse(QEvent::MouseButtonRelease, 60, 45);
    mouse(QEvent::MouseMove, 61, 45);
    EXPECT_FALSE(view.IsMouseOverCanvasGizmo());

    // While the navigation tool drags, moves stay the tool's.
    mouse(QEvent::MouseButtonPress, 62, 45);
    // Set after the press, which has to reach the tool to start the drag. From here on the gizmo
    // would take a move if it were asked.
    upper.takes = true;
    const int offered = upper.offered[QEvent::MouseMove];
    QMouseEvent drag(QEvent::MouseMove, QPointF(80, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    send(drag);
    EXPECT_EQ(upper.offered[QEvent::MouseMove], offered);
    EXPECT_EQ(view.canvasGizmoManager()->mouseX(), 80.0f);
    mouse(QEvent::MouseButtonRelease, 80, 50);
}

TEST_F(ViewInput, CameraMovesEndAtTheTargetAndANewOneTakesOver)
{
    const ViewPoint first(Vec3d(100, -200, 150), Vec3d(100, 0, 0), Vec3d(0, 0, 1));
    const ViewPoint second(Vec3d(-50, 50, 400), Vec3d(-50, 60, 0), Vec3d(0, 1, 0));
    view.animateCameraTo(first);
    EXPECT_TRUE(view.cameraMoveRunning());
    EXPECT_TRUE(tool.suspended()) << "the tool rests while the camera moves";
    EXPECT_EQ(camera(), start) << "nothing moves before a frame";

    frame(0.1);
    frame(0.1);
    const ViewPoint partway = camera();
    EXPECT_GT((partway.eye - start.eye).length(), 1.0) << "on its way";
    EXPECT_GT((partway.eye - first.eye).length(), 1.0);

    view.animateCameraTo(second); // replaces the first, from where the camera is
    frame(0.1);
    EXPECT_LT((camera().eye - partway.eye).length(), (second.eye - partway.eye).length() / 2.0)
        << "no jump back to the start or ahead to the end";
    // Twenty frames give the move two seconds to end; the bound keeps a move that never ends from
    // hanging the test.
    for (int i = 0; i < 20 && view.cameraMoveRunning(); ++i)
        frame(0.1);
    EXPECT_FALSE(view.cameraMoveRunning());
    EXPECT_TRUE(near(camera(), second)) << "at the target";
    EXPECT_FALSE(tool.suspended()) << "the tool takes the camera over";

    const ViewPoint end = camera();
    frame(0.5);
    EXPECT_EQ(camera(), end) << "a finished move stays finished";
}

TEST_F(ViewInput, TheUsersMouseStopsAMove)
{
    const ViewPoint target(Vec3d(200, -100, 300), Vec3d(200, 100, 0), Vec3d(0, 0, 1));
    struct Case {
        const char* what;
        std::function<void()> input;
        bool stops;
    };
    const Case cases[] = {
        {"a press", [&] { mouse(QEvent::MouseButtonPress, 10, 10, Qt::RightButton); }, true},
        {"a wheel turn",
         [&] {
             QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
             send(e);
         },
         true},
        {"a plain move", [&] { mouse(QEvent::MouseMove, 12, 12); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tool.SetViewPoint(start);
        view.animateCameraTo(target);
        frame(0.1);
        c.input();
        const ViewPoint there = camera();
        EXPECT_EQ(view.cameraMoveRunning(), !c.stops);
        EXPECT_EQ(tool.suspended(), !c.stops);
        // Two seconds of frames are enough for the uninterrupted move to arrive, and for a stopped
        // one to show any leftover motion.
        for (int i = 0; i < 20; ++i)
            frame(0.1);
        if (c.stops)
            EXPECT_EQ(camera(), there) << "the camera stays where the move had got to";
        else
            EXPECT_TRUE(near(camera(), target));
        // Lets go of the right button pressed in the first case, so that it is not still down in
        // the next one. After the other cases it is a release with no press before it.
        mouse(QEvent::MouseButtonRelease, 10, 10, Qt::RightButton);
    }
}

TEST_F(ViewInput, FlyToLooksAtThePointFromATenthOfItsDistance)
{
    const Vec3d point(40, 30, 0);
    // The eye is (-40, -330, 300) from the point, about 447.8 units away, so the flight should end
    // about 44.8 units from it on the same line, with the eye near (36, -3, 30).
    const double distance = (point - start.eye).length();
    const Vec3d fromPoint = (start.eye - point).normalized();
    view.FlyTo(point, Vec3d());
    EXPECT_FALSE(view.cameraMoveRunning()) << "it starts after the current event";
    // The flight is queued, so the event loop has to run before a move exists. The later checks
    // that no flight starts need this call too, or they would pass without proving anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.cameraMoveRunning());
    for (int i = 0; i < 80 && view.cameraMoveRunning(); ++i)
        frame(0.1);
    EXPECT_FALSE(view.cameraMoveRunning());
    EXPECT_LT((camera().target - point).length(), 1e-6);
    EXPECT_NEAR((camera().eye - point).length(), 0.1 * distance, 1e-6);
    EXPECT_NEAR(kvon::dot((camera().eye - point).normalized(), fromPoint), 1.0, 1e-9) << "seen from where the eye was";

    // A left double click nobody takes flies to the point under it; with a
    // modifier, another button or over nothing it does not.
    tool.SetViewPoint(start);
    mouse(QEvent::MouseButtonDblClick, Width / 2 + 30, Height / 2, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonDblClick, Width / 2 + 30, Height / 2, Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.cameraMoveRunning());
    // Pixel (130, 50) lies 30 to the right of the middle. The start camera looks along +y and so
    // has +x on its right, which puts the ground under the pointer at a positive x.
    mouse(QEvent::MouseButtonDblClick, Width / 2 + 30, Height / 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.cameraMoveRunning());
    for (int i = 0; i < 80 && view.cameraMoveRunning(); ++i)
        frame(0.1);
    // After the flight its target projects to the middle column, x = 100. That would also hold for
    // the untouched start camera, so the check on the target's x shows that the camera went to the
    // clicked point and not to the origin.
    const Vec3d centre = gc->camera()->world2Screen(camera().target, Width, Height);
    EXPECT_NEAR(centre.x, Width / 2.0, 1e-6);
    EXPECT_NEAR(camera().target.z, 0.0, 1e-6) << "a point of the ground";
    EXPECT_GT(camera().target.x, 1.0);

    kvon::BrivoView without;
    ASSERT_TRUE(without.Initialize(L"/res/", true, false));
    without.FlyTo(point, Vec3d());
    QCoreApplication::processEvents();
    EXPECT_FALSE(without.cameraMoveRunning()) << "no camera navigation, no flight";
}

// Redraws are asked for all the time (the pointer's read-out, the view
// cube): a key held keeps the camera moving through them until let go.
TEST_F(ViewInput, AHeldKeyKeepsMovingThroughRedrawRequests)
{
    // A plain NavToolBase is used because CountingTool declines keys without steering. It sits on
    // top of the default tool and is popped at the end, since it is a local that dies before the
    // view does.
    kvon::NavToolBase navigator;
    view.GetToolManager()->PushTool(&navigator, false);
    ASSERT_EQ(view.GetToolManager()->CurrentTool(), &navigator);
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {{"an arrow key", Qt::Key_Up, Qt::NoModifier}, {"Shift+S", Qt::Key_S, Qt::ShiftModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        navigator.SetViewPoint(start);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        send(press);
        ASSERT_NE(navigator.navStates(), 0) << "the key drives the navigation";
        frame(0.1);
        for (int i = 0; i < 3; ++i) {
            view.postUpdate();
            const ViewPoint before = camera();
            frame(0.1);
            // The movements of eye and target are added up because a key may shift both or turn
            // the camera round one of them; either counts as moving.
            EXPECT_GT((camera().eye - before.eye).length() + (camera().target - before.target).length(), 1e-3)
                << "still moving after redraw request " << i;
        }
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
        send(release);
        EXPECT_EQ(navigator.navStates(), 0);
        const ViewPoint stopped = camera();
        frame(0.1);
        EXPECT_EQ(camera(), stopped) << "the release stops it";
    }
    view.GetToolManager()->PopTool();
}

// Any input, frames between, leaves the camera finite and usable and every
// move ended or running to a finite target.
TEST(BrivoViewInputFuzz, EventsAndFrames)
{
    oriv::test::app();
    double now = 50.0;
    kvon::BrivoView view;
    view.setClock([&] { return now; });
    view.resize(64, 48);
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    kvon::BrivoGraphicsContext* gc = view.GetGC();
    gc->setSize(64, 48);
    auto mesh = std::make_shared<kvon::SceneMesh>();
    mesh->addFeature(kvon::ObjectInfo(1, 1), {Vec3d(-100, -100, 0), Vec3d(100, -100, 0), Vec3d(100, 100, 0)},
                     {0, 1, 2}, kvon::Color(90, 140, 60));
    gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
    brivoviewinputtest::CountingTool tool;
    view.GetToolManager()->PushDefaultTool(&tool);
    brivoviewinputtest::SinkGizmo gizmo;
    view.AddCanvasGizmo(&gizmo);
    const ViewPoint start(Vec3d(0, -80, 60), Vec3d(0, 0, 0), Vec3d(0, 0, 1));
    view.frameAnimate(now);

    const QEvent::Type mice[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                 QEvent::MouseMove};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    oriv::test::FuzzFirstFailure failure;
    // Each pair of bytes is one step: an operation and its signed argument, -128 to 127. A last
    // odd byte is dropped and an empty input takes no step. The camera is reset for every input,
    // but `now` is not, so the clock runs on from one input to the next.
    const auto run = [&](const QByteArray& input) {
        view.stopCameraMove();
        tool.SetViewPoint(start);
        for (int i = 0; i + 1 < input.size(); i += 2) {
            const unsigned op = static_cast<unsigned char>(input[i]);
            const int arg = static_cast<signed char>(input[i + 1]);
            // x runs from -3 to 60 in steps of 7 and y from -3 to 50, so some points lie outside
            // the 64 by 48 view. The 300 keeps the sum positive before the remainder, as arg is at
            // least -128. For op 3 and arg 32, x is 21 - 3 = 18 and y is 371 % 54 - 3 = 44.
            const int x = static_cast<int>(op * 7) % 70 - 3, y = (static_cast<int>(op) * 13 + arg + 300) % 54 - 3;
            gizmo.takes = (op & 0x40) != 0;
            switch (op % 5) {
            case 0: {
                // op is a multiple of 5 here, so the button changes with every 5 and the type with
                // every 15. An op of 65 gives 13 % 3 = 1 and 4 % 4 = 0, a right press, and its bit
                // 0x40 makes the gizmo take it.
                const Qt::MouseButton b = buttons[(op / 5) % 3];
                const QEvent::Type type = mice[(op / 15) % 4];
                QMouseEvent e(type, QPointF(x, y), type == QEvent::MouseMove ? Qt::NoButton : b, b,
                              (op & 0x80) ? Qt::ShiftModifier : Qt::NoModifier);
                QCoreApplication::sendEvent(&view, &e);
                break;
            }
            case 1: {
                QWheelEvent e(QPointF(x, y), QPointF(x, y), QPoint(), QPoint(0, arg * 60), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(&view, &e);
                break;
            }
            case 2:
                view.FlyTo(x, y);
                break;
            case 3:
                // The eye is at least 5 above the plane of the target, so the request itself never
                // has a view distance of zero. An arg of 0 puts the eye at (0, 0, 5) over the
                // origin, looking straight along the up vector, which the move must survive too.
                view.animateCameraTo(ViewPoint(Vec3d(arg, -arg * 2, 5 + std::abs(arg)), Vec3d(arg / 2.0, 0, 0),
                                               Vec3d(0, 0, 1)));
                break;
            default:
                // The step runs from -0.2 to 1.07 seconds: an arg of 16 takes the clock back by
                // 0.04, one of 127 takes it on by 1.07.
                now += (arg & 0x7f) / 100.0 - 0.2; // now and then the clock goes back
                view.frameAnimate(now);
                break;
            }
            const ViewPoint vp = gc->viewPoint();
            const bool finite = std::isfinite(vp.eye.length()) && std::isfinite(vp.target.length())
                                && std::isfinite(vp.up.length());
            if (!finite || (vp.target - vp.eye).length() <= 0.0) {
                failure.record(input, "the camera became unusable");
                return;
            }
        }
    };
    oriv::test::FuzzOptions options;
    options.maxSize = 512;
    // The lengths are given because some of the strings hold zero bytes, at which a plain
    // conversion from char* would stop.
    options.dictionary = {QByteArray("\x00\x10", 2), QByteArray("\x04\x7f", 2), QByteArray("\x03\x40", 2),
                          QByteArray("\x41\x01", 2)};
    oriv::test::fuzzLoop("BrivoViewInput", {QByteArray("\x03\x20\x04\x10\x04\x7f", 6), QByteArray("\x00\x01\x02\x00", 4)},
                         run, options);
    // Gizmo and tool are locals declared after the view, so they are destroyed first and must be
    // taken out of it.
    view.RemoveCanvasGizmo(&gizmo);
    view.EmptyToolManager();
    EXPECT_TRUE(failure.empty()) << failure.report();
}

// With the bar enabled in the store the view's navigation manager makes it:
// a press over the bar is the bar's, one beside it reaches the tool.
TEST(BrivoViewNavigationBar, EnabledInTheStoreItTakesThePressesOverIt)
{
    oriv::test::app();
    const QString group = QStringLiteral("Gyrant/NavigationBar/");
    QSettings store; // the manager's own store: the view runs without the application
    store.setValue(group + "disable", false);
    store.setValue(group + "visible", true);
    store.sync();
    // Declared before the asserts so that an early return clears the group as well, and before the
    // view so that it runs after the view is gone. It deletes the keys and does not put back
    // earlier values.
    struct Restore {
        ~Restore() { QSettings().remove(QStringLiteral("Gyrant/NavigationBar")); }
    } restore;

    constexpr int width = 600, height = 400;
    kvon::BrivoView view;
    view.resize(width, height);
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    view.GetGC()->setSize(width, height);
    brivoviewinputtest::CountingTool tool;
    view.GetToolManager()->PushDefaultTool(&tool);
    kvon::KvonGyrantManager* manager = view.gyrantManager();
    ASSERT_NE(manager, nullptr);
    Gyrant::NavigationBar* bar = manager->navigationBarWidget();
    ASSERT_TRUE(bar && bar->GetToolbar()) << "made with the view";
    EXPECT_TRUE(manager->isNavigationBarVisible());

    // A point of the bar outside the cube's box, in the core's pixels (y up)
    // and the widget's.
    const Gyrant::Box2 cube = manager->viewManager()->ComputeNadrixRect();
    // A negative x means that no point is found yet, and both loops go on while it holds. The scan
    // takes every second pixel, and lying beyond the cube's box on one axis is enough. The core
    // counts y from the bottom, so core row 0 becomes widget row 399.
    QPoint over(-1, -1);
    for (int y = 0; y < height && over.x() < 0; y += 2)
        for (int x = 0; x < width && over.x() < 0; x += 2)
            if (bar->ContainsPoint(x, y) && (std::abs(x - cube.centre.x) > cube.halfSize.x ||
                                             std::abs(y - cube.centre.y) > cube.halfSize.y))
                over = QPoint(x, height - y - 1);
    ASSERT_GE(over.x(), 0) << "the bar lies in the view";
    // Linked, it docks in the cube's corner below the cube (it is still
    // growing into place: no frame has been drawn).
    const Gyrant::Box2 docked = bar->GetToolbar()->CurrentBox();
    EXPECT_LT(docked.centre.y, cube.centre.y - cube.halfSize.y) << "below the cube";
    EXPECT_GT(docked.centre.x, cube.centre.x) << "at the right edge";
    // A whole click, with the move that brings the pointer there first, because the view's
    // over-a-gizmo flag changes with moves and not with presses.
    const auto press = [&](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &move);
        QMouseEvent down(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &up);
    };
    press(over);
    EXPECT_EQ(tool.seen[QEvent::MouseButtonPress], 0) << "the bar's";
    press(QPoint(width / 2, height / 2));
    EXPECT_EQ(tool.seen[QEvent::MouseButtonPress], 1) << "beside the bar: the tool's";
    view.EmptyToolManager();
}
