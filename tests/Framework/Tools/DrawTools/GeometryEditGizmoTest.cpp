// The geometry-editing manipulator and its gizmo over a region: a handle
// per distinct vertex, modifier clicks that insert and remove vertices on
// polygons only, drags written back into the caller's buffer (rectangles
// kept axis-aligned), the prism's extent, and the keys that finish or
// cancel the tool.

#include "Framework/Tools/DrawTools/GizmoTestSupport.h"

#include <Framework/Tools/DrawTools/GeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/GeometryEditingManipulator.h>
#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/ExtrudedPolygonGizmo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <common/LogCapture.h>
#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

using namespace kvon;

namespace geometryedittest {

// Builds a closed polygon at height 0 from its distinct corners. Close adds a copy of the first,
// so four corners give five points and a triangle gives four; the point counts in the tests
// include that copy.
std::shared_ptr<GeometryBuffer> ring(std::initializer_list<std::pair<double, double>> corners)
{
    auto g = std::make_shared<GeometryBuffer>(8, GeometryBuffer::Dim_XYZ, false);
    g->SetGeometryType(GeometryBuffer::GT_Polygon);
    bool first = true;
    for (const auto& c : corners) {
        g->AddPoint(first, c.first, c.second, 0.0);
        first = false;
    }
    g->Close();
    return g;
}

// Corners run counter-clockwise from the lower left: 0 is (-20, -20), 1 is (20, -20), 2 is (20,
// 20), 3 is (-20, 20), and 4 repeats 0. The tests refer to them by these indices.
std::shared_ptr<GeometryBuffer> square()
{
    return ring({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
}

// A view looking straight down at a ground square of 400 m at height
// `ground`, with the manipulator attached to it.
struct RegionScene {
    // The ground is in the render list before the manipulator is attached, so the first gizmo
    // update already finds terrain under the region. The defaults give a flat polygon over ground
    // at height 0.
    explicit RegionScene(std::shared_ptr<GeometryBuffer> region, SelectionUtil::SpatialShape shape = 1,
                         bool extruded = false, double ground = 0.0)
        : geometry(std::move(region))
    {
        BrivoGraphicsContext& gc = view.scene;
        gc.setSize(400, 300);
        // The eye is 1 m off the vertical on purpose. Looking exactly straight down would run
        // parallel to the up vector (0, 0, 1) and leave the view without a defined orientation.
        gc.setViewPoint(ViewPoint(Vec3d(0, -1, 150), Vec3d(0, 0, 0), Vec3d(0, 0, 1)));
        auto mesh = std::make_shared<SceneMesh>();
        mesh->addFeature(ObjectInfo(102, 1),
                         {Vec3d(-200, -200, ground), Vec3d(200, -200, ground), Vec3d(200, 200, ground),
                          Vec3d(-200, 200, ground)},
                         {0, 1, 2, 0, 2, 3}, Color(0, 120, 0, 255));
        gc.renderList()->setTile(1, TileCoords(), {mesh}, true);
        // The buffer is shared with the manipulator and not copied, so a test sees each finished
        // edit in scene.geometry.
        tool = std::make_unique<GeometryEditingManipulator>(geometry, shape, extruded);
        tool->attachView(&view);
        update();
    }
    // Detaches while the view and the geometry are still alive, before any member is destroyed.
    ~RegionScene() { tool->detachView(); }

    GeometryEditGizmo* gizmo() const { return tool->editGizmo(); }
    // Stands in for a frame: the gizmo is updated by hand. Without an attached view there is no
    // gizmo, hence the check.
    void update() const
    {
        if (gizmo())
            gizmo()->onGizmoUpdate(0.0f, 0.0f, 0.0);
    }
    // Turns a ground position into the pixel where it is drawn, so tests can state their clicks
    // and drags in metres.
    QPointF pixel(double x, double y, double z = 0.0) const
    {
        const Vec3d s = view.scene.world2Screen(Vec3d(x, y, z));
        return QPointF(s.x, s.y);
    }
    void mouse(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt reports a move with no button of its own but with those held down, and a release with
        // the button that went up and none held. Moves sent from here always have the left button
        // held, so they are drags and never hovers.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, button, held, modifiers);
        if (type == QEvent::MouseButtonPress)
            tool->OnMouseButtonDown(&event);
        else if (type == QEvent::MouseButtonRelease)
            tool->OnMouseButtonUp(&event);
        else
            tool->OnMousePosition(&event);
    }
    // Press and release with no move between them. A releaseShift other than zero lets the release
    // land elsewhere, to test what still counts as a click.
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers, const QPointF& releaseShift = QPointF())
    {
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at + releaseShift, modifiers);
    }
    // Goes by way of the half-way point, so the tool gets more than one move before the release at
    // the target.
    void drag(const QPointF& from, const QPointF& to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    // Returns what the tool returns, that is, whether it took the key. A false does not mean that
    // nothing happened: Escape can cancel and still return false.
    bool key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        return tool->OnKeyDown(&event);
    }

    // Declared first and so destroyed last, because the tool keeps working with this view until it
    // is detached.
    gizmotest::CanvasOnlyView<BrivoGraphicsContext> view;
    std::shared_ptr<GeometryBuffer> geometry;
    std::unique_ptr<GeometryEditingManipulator> tool;
};

} // namespace geometryedittest

using geometryedittest::RegionScene;

TEST(GeometryEditGizmo, AClosedRingGetsAHandlePerDistinctVertexAndListsThemForAutomation)
{
    // Qt needs its application object before the scene's events and widgets can be used, so every
    // test asks for it first.
    oriv::test::app();
    RegionScene scene(geometryedittest::square());
    ASSERT_NE(scene.gizmo(), nullptr);
    EXPECT_EQ(scene.gizmo()->GetGripGizmosSize(), 4u) << "the closing copy has no handle";
    Vec3d p;
    ASSERT_TRUE(scene.gizmo()->GetGripPt(2, p));
    EXPECT_NEAR(p.x, 20.0, 1e-9);
    EXPECT_NEAR(p.y, 20.0, 1e-9);
    // Four handles have the indices 0 to 3; index 4, the closing copy in the buffer, is refused.
    EXPECT_FALSE(scene.gizmo()->GetGripPt(4, p));
    // The callback gives each part a running number and returns a small element, so the test needs
    // no real automation driver to see how the parts are nested.
    int parts = 0;
    const Dom dom = scene.gizmo()->GetDom(
        [&parts](const Vec3f&, const std::string&, const std::string&, const ObjectInfo*) {
            ++parts;
            Dom element = Dom::Object();
            element["part"] = parts;
            return element;
        },
        "EditGizmo", false);
    ASSERT_TRUE(dom["children"].isArray());
    EXPECT_EQ(dom["children"].size(), 4u);
    EXPECT_FALSE(scene.gizmo()->SplitFeature(float(scene.pixel(0, -20).x()), float(scene.pixel(0, -20).y()), true));
}

TEST(GeometryEditGizmo, AltClickInsertsAVertexOnPolygonsOnlyAndAMovedReleaseDoesNothing)
{
    oriv::test::app();
    struct Case {
        const char* name;
        SelectionUtil::SpatialShape shape;
        QPointF releaseShift;
        // Counted with the closing copy: the square starts at 5, and 6 means that one vertex was
        // inserted.
        size_t points;
    } cases[] = {
        {"polygon", 1, {}, 6u},
        {"rectangle", 2, {}, 5u},
        {"circle", 4, {}, 5u},
        {"box", 8, {}, 5u},
        {"polygon, release moved half a pixel", 1, {0.5, 0.0}, 5u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegionScene scene(geometryedittest::square(), c.shape);
        // The middle of the lower edge is 20 m from the nearest corners, so the click meets the
        // edge and not a handle.
        scene.click(scene.pixel(0, -20), Qt::AltModifier, c.releaseShift);
        EXPECT_EQ(scene.geometry->point_count(), c.points);
        // Handles have to follow the buffer: one fewer than the points, 5 after an insertion and 4
        // otherwise.
        EXPECT_EQ(scene.gizmo()->GetGripGizmosSize(), c.points - 1);
    }
}

TEST(GeometryEditGizmo, ShiftClickRemovesACornerButATriangleKeepsItsThree)
{
    oriv::test::app();
    {
        RegionScene scene(geometryedittest::square());
        scene.click(scene.pixel(-20, 20), Qt::ShiftModifier);
        // Five points become four: three corners and the closing copy. The loop below checks that
        // the clicked corner is not among them.
        ASSERT_EQ(scene.geometry->point_count(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FALSE(scene.geometry->GetPoint(i).x == -20 && scene.geometry->GetPoint(i).y == 20);
    }
    RegionScene scene(geometryedittest::ring({{-20, -20}, {20, -20}, {0, 20}}));
    // A copy by value, since scene.geometry points to the very buffer the click might change.
    const GeometryBuffer before = *scene.geometry;
    // Has to exist before the click, or the logged refusal would be missed.
    const oriv::test::LogCapture log;
    scene.click(scene.pixel(0, 20), Qt::ShiftModifier);
    EXPECT_EQ(*scene.geometry, before);
    EXPECT_TRUE(log.contains(L"Remove Vertex: You cannot remove a vertex from here."));
}

TEST(GeometryEditGizmo, DraggingAHandleWritesBackAndARectangleStaysAligned)
{
    oriv::test::app();
    {
        // The first vertex of a polygon moves its closing copy too.
        RegionScene scene(geometryedittest::square());
        scene.drag(scene.pixel(-20, -20), scene.pixel(-30, -25));
        // The target passes through pixels and back to the ground, so half a metre of tolerance is
        // allowed.
        EXPECT_NEAR(scene.geometry->GetPoint(0).x, -30, 0.5);
        EXPECT_NEAR(scene.geometry->GetPoint(0).y, -25, 0.5);
        // The closing copy has to be exactly equal to the first point, or the ring would come open
        // after the drag.
        EXPECT_EQ(scene.geometry->GetPoint(4), scene.geometry->GetPoint(0));
        EXPECT_EQ(scene.geometry->GetPoint(2), Vec3d(20, 20, 0));
        // The outline shown after the first drag is the one picked now.
        scene.drag(scene.pixel(20, 20), scene.pixel(25, 30));
        EXPECT_NEAR(scene.geometry->GetPoint(2).y, 30, 0.5);
    }
    // Corner 1 of a box: corners 0 and 2 follow, and so does point 4.
    RegionScene scene(geometryedittest::square(), 8);
    // Moving corner 1 from (20, -20) to (30, -30) takes corner 0 to (-20, -30) and corner 2 to
    // (30, 20), while the opposite corner 3 stays. Each neighbour takes over just the coordinate
    // it shares, so the sides stay parallel to the axes.
    scene.drag(scene.pixel(20, -20), scene.pixel(30, -30));
    const GeometryBuffer& g = *scene.geometry;
    const Vec3d c1 = g.GetPoint(1);
    EXPECT_NEAR(c1.x, 30, 0.5);
    EXPECT_NEAR(c1.y, -30, 0.5);
    // The neighbour is compared with the corner as it really landed, not with the intended target,
    // so the tolerance can be tight here.
    EXPECT_NEAR(g.GetPoint(0).y, c1.y, 1e-9);
    EXPECT_NEAR(g.GetPoint(0).x, -20, 1e-9);
    EXPECT_NEAR(g.GetPoint(2).x, c1.x, 1e-9);
    EXPECT_NEAR(g.GetPoint(2).y, 20, 1e-9);
    EXPECT_EQ(g.GetPoint(3), Vec3d(-20, 20, 0));
    EXPECT_EQ(g.GetPoint(4), g.GetPoint(0));
}

TEST(GeometryEditGizmo, ThePrismSpansTheTerrainUnderTheRegion)
{
    oriv::test::app();
    RegionScene scene(geometryedittest::square(), 1, true, 2.0);
    const ExtrudedPolygonGizmo* prism = scene.gizmo()->extrudedDisplay();
    ASSERT_NE(prism, nullptr);
    // An extruded region is shown by the prism alone; the flat outline does not exist, so callers
    // have to check which display they get.
    EXPECT_EQ(scene.gizmo()->polylineDisplay(), nullptr);
    // The ground lies at height 2, so the prism reaches from 5 m below it to 50 m above it.
    EXPECT_FLOAT_EQ(prism->Bottom(), -3.0f);
    EXPECT_FLOAT_EQ(prism->Top(), 52.0f);
    EXPECT_EQ(prism->ControlPointCount(), 5);
}

TEST(GeometryEditingManipulator, KeysFinishOrCancelAndSuspendingHidesTheSameGizmo)
{
    oriv::test::app();
    RegionScene scene(geometryedittest::square());
    // The spies are connected before the first key, so their counts cover the whole test and can
    // be compared as running totals.
    QSignalSpy finished(scene.tool.get(), &Tool::actionFinished);
    QSignalSpy canceled(scene.tool.get(), &Tool::actionCanceled);
    QSignalSpy ended(scene.tool.get(), &GeometryEditingManipulator::endSelection);

    // Selection changes allowed: Escape is an ordinary navigation key.
    scene.key(Qt::Key_Escape);
    EXPECT_EQ(canceled.count(), 0);
    scene.tool->SetAllowSelectionSetChange(false);
    // With selection changes disallowed, Escape cancels the tool. The key is still returned as not
    // taken, so the signal is the only sign of it.
    EXPECT_FALSE(scene.key(Qt::Key_Escape));
    EXPECT_EQ(canceled.count(), 1);

    // The pointer is kept to show that suspending hides the gizmo without replacing it. It must
    // not be used after the detach below, when the manipulator no longer has a gizmo.
    GeometryEditGizmo* gizmo = scene.gizmo();
    scene.tool->setSuspended(true);
    EXPECT_FALSE(gizmo->IsShown());
    scene.tool->setSuspended(false);
    EXPECT_EQ(scene.gizmo(), gizmo) << "resuming shows the same gizmo";
    EXPECT_TRUE(gizmo->IsShown());

    // Unlike Escape, Return is reported as taken. It sends both finishing signals once and hides
    // the gizmo.
    EXPECT_TRUE(scene.key(Qt::Key_Return));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(gizmo->IsShown());

    // Detached, a new shape is only stored; the next attach builds for it.
    scene.tool->detachView();
    EXPECT_EQ(scene.gizmo(), nullptr);
    scene.tool->SetShape(8);
    EXPECT_EQ(scene.gizmo(), nullptr);
    scene.tool->attachView(&scene.view);
    ASSERT_NE(scene.gizmo(), nullptr);
    EXPECT_EQ(scene.gizmo()->shape(), 8);
}

namespace geometryedittest {

// Notes the extent a change reports while the gizmo reacts to it.
class ExtentNotingGizmo : public GeometryEditGizmo {
public:
    using GeometryEditGizmo::GeometryEditGizmo;
    // Reads the earlier extent on entry, before the base class reacts, because it is valid only
    // while a change is being handled.
    void GeometryChanged() override
    {
        during.push_back(previousExtent());
        GeometryEditGizmo::GeometryChanged();
    }
    // One entry per reported change, so its size also shows how many changes there were.
    std::vector<BBox<2, double>> during;
};

} // namespace geometryedittest

TEST(GeometryEditGizmo, ARemovalReportsTheExtentBeforeItOnlyWhileTheChangeIsHandled)
{
    oriv::test::app();
    RegionScene scene(geometryedittest::square());
    geometryedittest::ExtentNotingGizmo gizmo(scene.tool.get(), scene.geometry, 1, false);
    // The scene's update reaches only the manipulator's own gizmo, so this second one over the
    // same buffer is updated here before it can be picked.
    gizmo.onGizmoUpdate(0.0f, 0.0f, 0.0);
    scene.tool->editGizmo()->Hide(); // only the noting gizmo is picked
    const QPointF corner = scene.pixel(20, 20);
    ASSERT_TRUE(gizmo.RemoveVertex(float(corner.x()), float(corner.y()), true)) << "check only";
    EXPECT_EQ(scene.geometry->point_count(), 5u) << "a check changes nothing";
    ASSERT_TRUE(gizmo.RemoveVertex(float(corner.x()), float(corner.y()), false));
    // There were two calls but only one entry: the check alone reported no change.
    ASSERT_EQ(gizmo.during.size(), 1u);
    ASSERT_TRUE(gizmo.during[0].isValid());
    EXPECT_EQ(gizmo.during[0].max.x, 20.0);
    EXPECT_EQ(gizmo.during[0].max.y, 20.0);
    // Once the call is over the earlier extent is invalid again, so code that needs it has to read
    // it inside GeometryChanged.
    EXPECT_FALSE(gizmo.previousExtent().isValid());
    EXPECT_EQ(scene.geometry->point_count(), 4u) << "written back into the caller's buffer";
}

TEST(GeometryEditingManipulator, ARightClickOffersTheVertexEntriesAsThePolygonAllows)
{
    oriv::test::app();
    struct Case {
        const char* name;
        SelectionUtil::SpatialShape shape;
        // Both entries are listed for either shape; what differs is whether adding is enabled,
        // since a rectangle takes no extra vertex.
        bool addEnabled;
    } cases[] = {{"polygon", 1, true}, {"rectangle", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegionScene scene(geometryedittest::square(), c.shape);
        QStringList entries;
        bool addEnabled = false;
        // The menu runs modally: read it and close it once it shows.
        QTimer::singleShot(0, [&] {
            // Runs from inside the menu's own event loop, while the release below has not yet
            // returned. The timer is therefore set before the clicks, and the captured locals are
            // still alive when it fires.
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            for (QAction* action : popup->actions()) {
                if (action->isSeparator())
                    continue;
                entries << action->objectName();
                if (action->objectName() == QLatin1String("kAddVertex"))
                    addEnabled = action->isEnabled();
            }
            // Ends the menu's event loop. Without this the release would not return and the test
            // would hang.
            popup->close();
        });
        const QPointF at = scene.pixel(0, -20);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        scene.tool->OnMouseButtonDown(&press);
        scene.tool->OnMouseButtonUp(&release);
        // The names are compared in order and without separators, so moving or adding an entry
        // shows up here.
        EXPECT_EQ(entries, (QStringList{"kAddVertex", "kRemoveVertex"}));
        EXPECT_EQ(addEnabled, c.addEnabled);
        EXPECT_EQ(scene.geometry->point_count(), 5u) << "offering changes nothing";
    }
}
