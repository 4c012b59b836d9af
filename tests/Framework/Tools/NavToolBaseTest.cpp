/*
 * Exercises the base navigation tool by itself, attached to a view by hand and driven with direct
 * calls. Three kinds of view serve it: a bare canvas with prepared hit answers, an initialised
 * BrivoView where a camera or real picking is needed, and a document view whose model supplies the
 * local edit frame. Small derived tools only open protected members to the tests. Most state of
 * the tool hangs on the attachment: an edit frame and the gizmos last no longer than it does, so
 * the tests attach, act, check and detach in that order.
 */
#include "Framework/Views/SceneCanvas.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Widgets/BrivoView.h>

#include <Oriv_Flarex/IView.h>
#include <Oriv_Platform/Geo/Geocentric.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_VisAPI/Gizmo3D.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <vector>

namespace Geocentric = kvon::Geocentric;
using kvon::NavToolBase;
using kvon::ObjectInfo;
using kvon::Vec2i;
using kvon::Vec3d;
using kvon::Vec3f;
using kvon::ViewPoint;

namespace navtooltest {

// A view that is nothing but its canvas.
class CanvasView : public kvon::IView {
public:
    CanvasView()
    {
        // Hits are on from the start. The object and the point are arbitrary but distinct, so a
        // test can tell that they came through from the canvas.
        scene.hitObject(ObjectInfo{7, 42, 3});
        scene.hitPoint = Vec3d{10.0, 20.0, 3.5};
    }
    void SetFocus(bool) override {}
    bool HasFocus() const override { return false; }
    void SetVisible(bool) override {}
    bool IsVisible() const override { return true; }
    void Update() override {}
    kvon::ICanvas* canvas() const override { return &scene; }
    kvon::ToolManager* GetToolManager() override { return nullptr; }

    // canvas() is const but hands out a modifiable ICanvas, which needs a mutable member. The
    // tests also read from it what the tool asked for.
    mutable viewtest::SceneCanvas scene;
};

// The local edit frame operations are for derived tools.
class FrameTool : public NavToolBase {
public:
    using NavToolBase::clearLocalEditCS;
    using NavToolBase::initLocalEditCS;
    using NavToolBase::localEditCSInitialized;
};

} // namespace navtooltest

TEST(NavToolBase, SuspendingHaltsAndForgetsHeldNavigation)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    NavToolBase tool;
    tool.attachView(&view);
    tool.addNavState(0x3);
    // Suspending halts the movement and drops the held states, 0x3 here, so a key released while
    // the tool is suspended can't leave the camera moving later.
    tool.setSuspended(true);
    EXPECT_TRUE(tool.isHalted());
    EXPECT_EQ(tool.navStates(), 0);
    // A state added during the suspension must not survive it either: after resuming, the count
    // starts from 0.
    tool.addNavState(0x4);
    tool.setSuspended(false);
    EXPECT_FALSE(tool.isHalted());
    EXPECT_FALSE(tool.suspended());
    EXPECT_EQ(tool.navStates(), 0) << "resuming starts afresh from the camera";
    tool.detachView();
}

TEST(NavToolBase, SetViewPointMovesTheCameraOfTheAttachedView)
{
    oriv::test::app();
    kvon::BrivoView view;
    NavToolBase tool;
    const ViewPoint vp(Vec3d(0, 0, 100), Vec3d(0, 0, 0), Vec3d(0, 1, 0));
    // Must be harmless without a view. The same call after attaching shows the effect.
    tool.SetViewPoint(vp); // detached: nothing to move
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    tool.attachView(&view);
    tool.SetViewPoint(vp);
    EXPECT_EQ(view.GetGC()->viewPoint(), vp);
    tool.detachView();
}

TEST(NavToolBase, HitTestIsTheCanvasHitTest)
{
    using navtooltest::CanvasView;
    // A value no hit produces here, so a failed test that wrote to its output would be noticed.
    const Vec3d untouched(-1.0, -1.0, -1.0);
    Vec3d world = untouched;
    ObjectInfo object;

    NavToolBase tool;
    EXPECT_FALSE(tool.hitTest(Vec2i(5, 6), -1, &world, &object)) << "no canvas";
    EXPECT_EQ(world, untouched);

    CanvasView view;
    tool.attachView(&view);
    EXPECT_TRUE(tool.hitTest(Vec2i(5, 6), 2, &world, &object));
    // Pixel and filter reach the canvas unchanged, and its answers come back unchanged.
    EXPECT_EQ(view.scene.askedPixel, Vec2i(5, 6));
    EXPECT_EQ(view.scene.askedFilter, 2);
    EXPECT_EQ(world, view.scene.hitPoint);
    EXPECT_EQ(object, view.scene.hit);

    // Either answer may be left out.
    EXPECT_TRUE(tool.hitTest(Vec2i(0, 0), 1, nullptr, nullptr));
    // A null output pointer is passed on as not wanted, so the canvas needn't work out that
    // answer.
    EXPECT_FALSE(view.scene.askedWorld);
    EXPECT_FALSE(view.scene.askedObject);

    view.scene.hits = false;
    world = untouched;
    EXPECT_FALSE(tool.hitTest(Vec2i(5, 6), 1, &world, nullptr));
    EXPECT_EQ(world, untouched);
    // Three calls were made with this view attached. The first one, made while detached, never
    // reached a canvas.
    EXPECT_EQ(view.scene.hitTests, 3);
    tool.detachView();

    // A canvas that has drawn no scene hits nothing.
    oriv::test::app();
    kvon::BrivoView empty;
    ASSERT_TRUE(empty.Initialize(L"/res/", true, true));
    tool.attachView(&empty);
    EXPECT_FALSE(tool.hitTest(Vec2i(1, 1), -1, &world, &object));
    tool.detachView();
}

TEST(NavToolBase, WithoutALocalEditFrameWorldPointsPassThrough)
{
    oriv::test::app();
    navtooltest::FrameTool tool;
    navtooltest::CanvasView view; // a view without a model
    tool.attachView(&view);
    // At 4.7 million a float can only step by 0.5, so the fraction .123456789 survives only if the
    // _D functions stay in double throughout. The float variant is compared with the rounded
    // Vec3f(p) instead.
    const Vec3d p(4.1e6, 1.1e6, 4.7e6 + 0.123456789);
    // Without a model there is no frame to give an origin to, so this has no effect and the
    // conversions return their input.
    tool.initLocalEditCS(p);
    EXPECT_FALSE(tool.localEditCSInitialized());
    EXPECT_EQ(tool.world2LocalEditCS_D(p), p);
    EXPECT_EQ(tool.world2LocalEditCS(p), Vec3f(p));
    EXPECT_EQ(tool.localEditCS(), nullptr);
    EXPECT_EQ(tool.localEdit2World_D(p), p);
    // These three values are exact in float, so an exact comparison is valid.
    EXPECT_EQ(tool.localEdit2World(Vec3f(1.5f, 2.5f, 3.5f)), Vec3d(1.5, 2.5, 3.5));
    tool.detachView();
}

// A tool over a document view works in a frame of the view's model, here one
// placed on the earth and drawn in an earth-centred scene: east, north and up
// at the origin the tool chose.
class NavToolBaseLocalEditFrame : public viewtest::DocumentViewFixture {};

TEST_F(NavToolBaseLocalEditFrame, TheModelsViewGivesTheToolAFrameWithoutOrigin)
{
    navtooltest::FrameTool tool;
    EXPECT_EQ(tool.interactionContext(), nullptr) << "detached";
    // Set before attachView(), because the frame is made when the view is attached and depends on
    // how the scene is drawn.
    view->GetGC()->setGeocentric(true);
    tool.attachView(view);
    EXPECT_FALSE(tool.localEditCSInitialized());
    ASSERT_NE(view->Document(), nullptr);
    EXPECT_EQ(tool.interactionContext(), view->Document()->GetInteractionContext());

    // Central Europe, in the model's coordinate system's zone.
    const Vec3d origin = Geocentric::FromGeodetic(15.0, 50.0, 250.0);
    // The same longitude and latitude as the origin but 12.5 m higher, so in the local frame it
    // must be (0, 0, 12.5), although all three earth-centred coordinates differ.
    const Vec3d above = Geocentric::FromGeodetic(15.0, 50.0, 262.5);
    EXPECT_EQ(tool.world2LocalEditCS_D(above), above) << "no origin yet";

    tool.initLocalEditCS(origin);
    ASSERT_TRUE(tool.localEditCSInitialized());
    const Vec3d local = tool.world2LocalEditCS_D(above);
    EXPECT_NEAR(local.x, 0.0, 1e-6);
    EXPECT_NEAR(local.y, 0.0, 1e-6);
    EXPECT_NEAR(local.z, 12.5, 1e-6);
    const Vec3f small = tool.world2LocalEditCS(above);
    EXPECT_NEAR(small.z, 12.5f, 1e-4f);
    // Close to the origin the numbers are small enough for float, so even the float round trip
    // stays within a millimetre. The double one is held to 1e-8.
    EXPECT_NEAR((tool.localEdit2World(small) - above).length(), 0.0, 1e-3);
    EXPECT_NEAR((tool.localEdit2World_D(local) - above).length(), 0.0, 1e-8);

    // Cleared, the frame has no origin until the next one.
    tool.clearLocalEditCS();
    EXPECT_FALSE(tool.localEditCSInitialized());
    EXPECT_EQ(tool.world2LocalEditCS_D(above), above);
    // Gives the frame an origin again, so that its absence after the next attach is due to the
    // attaching and not to the clear above.
    tool.initLocalEditCS(origin);

    // Setting the view again makes a new frame: the origin is gone.
    tool.detachView();
    tool.attachView(view);
    EXPECT_FALSE(tool.localEditCSInitialized());
    tool.detachView();

    // A scene drawn in the model's own coordinates keeps the world's axes.
    view->GetGC()->setGeocentric(false);
    tool.attachView(view);
    tool.initLocalEditCS(Vec3d(500000.0, 5500000.0, 250.0));
    // In the model's own coordinates the conversion is a plain subtraction of the origin: 500010 -
    // 500000 = 10, 5500020 - 5500000 = 20 and 262.5 - 250 = 12.5.
    EXPECT_EQ(tool.world2LocalEditCS_D(Vec3d(500010.0, 5500020.0, 262.5)), Vec3d(10.0, 20.0, 12.5));
    tool.detachView();

    // A document view without a model has no frame.
    viewtest::TestView bare;
    tool.attachView(&bare);
    tool.initLocalEditCS(origin);
    EXPECT_FALSE(tool.localEditCSInitialized());
    EXPECT_EQ(tool.world2LocalEditCS_D(above), above);
    tool.detachView();
}

namespace navtooltest {

// A gizmo of the tool that records what it was offered.
class RecordingGizmo : public kvon::Gizmo3D {
public:
    // takes is the answer given to every event. deleted points to a flag of the test, which the
    // destructor sets, so the flag must still exist when the tool destroys the gizmo.
    RecordingGizmo(bool takes, bool* deleted) : Gizmo3D(nullptr, nullptr, Vec3f()), m_takes(takes), m_deleted(deleted)
    {
    }
    ~RecordingGizmo() override { *m_deleted = true; }
    bool OnMouseButtonDown(const kvon::MouseEvent& e) override
    {
        seen.push_back(e);
        return m_takes;
    }
    bool OnMousePosition(const kvon::MouseEvent& e) override { return record(e); }
    bool OnMouseButtonUp(const kvon::MouseEvent& e) override { return record(e); }
    bool KeyTest(int key) override
    {
        keys.push_back(key);
        return m_takes;
    }
    std::vector<kvon::MouseEvent> seen;
    std::vector<int> keys;

private:
    bool record(const kvon::MouseEvent& e)
    {
        seen.push_back(e);
        return m_takes;
    }
    bool m_takes;
    bool* m_deleted;
};

} // namespace navtooltest

TEST(NavToolBase, ItsGizmosSeeInputFirstAndGoWhenDoneOrDetached)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    NavToolBase tool;
    tool.attachView(&view);
    const ViewPoint vp(Vec3d(0, -100, 100), Vec3d(0, 0, 0), Vec3d(0, 0, 1));
    tool.SetViewPoint(vp);
    bool takerGone = false, otherGone = false;
    // Allocated with new and never deleted here: once added, a gizmo belongs to the tool, which
    // destroys it when it is done or when the view is detached.
    auto* taker = new navtooltest::RecordingGizmo(true, &takerGone);
    auto* other = new navtooltest::RecordingGizmo(false, &otherGone);
    tool.addGizmo(other);
    tool.addGizmo(taker);
    // Adding the same gizmo twice must not list it twice, or it would get each event twice and be
    // destroyed twice.
    tool.addGizmo(taker);
    ASSERT_EQ(tool.AllGizmos(), (std::vector<kvon::Gizmo*>{other, taker})) << "once each, in order";

    // The half pixel shows that the position isn't rounded on its way into the gizmo's event.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50.5, 60), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    tool.OnMouseButtonDown(&press);
    ASSERT_EQ(taker->seen.size(), 1u);
    ASSERT_EQ(other->seen.size(), 1u) << "every gizmo is offered the press";
    const kvon::MouseEvent& converted = taker->seen[0];
    EXPECT_FLOAT_EQ(converted.x, 50.5f);
    EXPECT_FLOAT_EQ(converted.y, 60.0f);
    EXPECT_EQ(converted.button, int(Qt::LeftButton));
    EXPECT_EQ(converted.buttons, int(Qt::LeftButton));
    EXPECT_EQ(converted.modifiers, int(Qt::ShiftModifier));

    // A move of about 200 pixels with the left button held would normally navigate. Since a gizmo
    // took the press, animate() must leave the camera at vp.
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    tool.OnMousePosition(&move);
    EXPECT_EQ(other->seen.size(), 2u);
    EXPECT_EQ(taker->seen.size(), 2u);
    tool.animate(0.1);
    EXPECT_EQ(view.GetGC()->viewPoint(), vp) << "a drag a gizmo took moves no camera";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(tool.OnKeyDown(&escape)) << "the gizmo takes Escape during its drag";
    EXPECT_EQ(taker->keys, std::vector<int>{Qt::Key_Escape});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(250, 60), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    tool.OnMouseButtonUp(&release);
    EXPECT_EQ(taker->seen.size(), 3u);

    taker->SetDone();
    // SetDone() only marks the gizmo; the next animate() removes and destroys it, even with zero
    // time elapsed.
    tool.animate(0.0);
    EXPECT_TRUE(takerGone);
    EXPECT_EQ(tool.AllGizmos(), std::vector<kvon::Gizmo*>{other});
    EXPECT_FALSE(tool.removeGizmo(taker));
    tool.detachView();
    EXPECT_TRUE(otherGone) << "the view going takes the gizmos with it";
    EXPECT_TRUE(tool.AllGizmos().empty());
}

namespace navtooltest {

class HoverTool : public NavToolBase {
public:
    using NavToolBase::MouseOverUI;
};

} // namespace navtooltest

TEST(NavToolBase, ThePointerIsOverTheUIWhileOverOneOfTheToolsGizmos)
{
    oriv::test::app();
    kvon::BrivoView view;
    ASSERT_TRUE(view.Initialize(L"/res/", true, true));
    view.GetGC()->setSize(200, 150);
    navtooltest::HoverTool tool;
    tool.attachView(&view);
    // Looks straight down on the origin from 50 above, so the box there is drawn in the middle of
    // the 200 by 150 canvas and the pixel (5, 5) is well clear of it.
    tool.SetViewPoint(ViewPoint(Vec3d(0, 0, 50), Vec3d(0, 0, 0), Vec3d(0, 1, 0)));
    auto* gizmo = new kvon::Gizmo3D(view.GetGC(), nullptr, Vec3f(0, 0, 0));
    auto graph = std::make_shared<kvon::SceneGraph>();
    graph->addShape(kvon::SimpleShapes::CreateBox(Vec3f(0, 0, 0), Vec3f(4, 4, 4), kvon::Color(0, 0, 255, 255)));
    gizmo->addShape(graph, 0, std::string());
    tool.addGizmo(gizmo);
    // The pixel is computed from the camera instead of being written down, so the test follows a
    // change of size or viewpoint.
    const Vec3d centre = view.GetGC()->world2Screen(Vec3d(0, 0, 0));
    QMouseEvent over(QEvent::MouseMove, QPointF(centre.x, centre.y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent beside(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(tool.MouseOverUI(&over));
    EXPECT_FALSE(tool.MouseOverUI(&beside));
    tool.detachView();
}

TEST(NavToolBase, AVertexOfAFlatOutlineTakesTheGroundsHeight)
{
    oriv::test::app();
    navtooltest::FrameTool tool;
    navtooltest::CanvasView view;
    tool.attachView(&view);
    kvon::GeometryBuffer flat(4, kvon::GeometryBuffer::Dim_XY), raised(4, kvon::GeometryBuffer::Dim_XYZ);
    // The flat buffer stores no height, so the ground has to supply it; the raised one brings its
    // own 7.0.
    flat.AddPoint(true, 10.0, 20.0);
    raised.AddPoint(true, 10.0, 20.0, 7.0);

    view.scene.hasGround = true;
    view.scene.ground = 42.5;
    Vec3d out;
    ASSERT_TRUE(tool.getVertexOnTerrain(flat, 0, out));
    EXPECT_EQ(out, Vec3d(10.0, 20.0, 42.5)) << "x and y stay the outline's";
    ASSERT_TRUE(tool.getVertexOnTerrain(raised, 0, out));
    EXPECT_EQ(out, Vec3d(10.0, 20.0, 7.0)) << "a 3-D point keeps its own height";

    view.scene.hasGround = false;
    // Filled with other values to show that a failed call still writes: x and y come from the
    // outline and the height becomes 0. Callers must go by the return value, not by the point.
    out = Vec3d(1.0, 2.0, 3.0);
    EXPECT_FALSE(tool.getVertexOnTerrain(flat, 0, out)) << "no ground under it";
    EXPECT_EQ(out, Vec3d(10.0, 20.0, 0.0));
    // The buffer holds a single point, so index 1 is already past the end and is refused.
    EXPECT_FALSE(tool.getVertexOnTerrain(flat, 1, out)) << "no such point";
    tool.detachView();
}
