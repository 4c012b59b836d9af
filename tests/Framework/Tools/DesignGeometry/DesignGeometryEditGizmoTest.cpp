// The design-geometry edit gizmo on a line drawn through the design-geometry
// core and selected with the real edit tool of a document view: its grips,
// the drag gesture (dead zone, notifications, one undo step, the usage
// waypoint), Escape, a refused commit, the PI menu, and the colour table.

#include "DesignGeometryEditFixture.h"
#include "DrawnGrips.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGeometryGripGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripBehaviorOriginal.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripShape.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ContextMenuDesignGeomEdit.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryHorizontalGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_SiteDesignCore/SiteDesign/SiteCore/ISiteDesignCoreServices.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryAssetProperties.h>
#include <Oriv_DesignGeometryCore/DesignGeometryPresentationProperties.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryConfigurator.h>
#include <Oriv_DesignGeometryCore/IncrementProperties.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_DesignGeometryCore/Kernel/HAlignment.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_Visualization/RenderList.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMouseEvent>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using kvon::Vec3d;
namespace dg = kvon::DesignGeometry;
using Context = kvon::AppLayer::InteractionContext;

namespace dgeditgizmotest2 {

// The events the gizmo and its grips send about the edited feature.
struct Heard {
    // The tuple holds the source, the kind, the feature and the final flag, in the order the
    // signal passes them. A move during a canvas drag of the PI arrives as (0, 1, line, false).
    std::vector<std::tuple<int, int, kvon::ClassFeatureID, bool>> modified;
    // This has the same order as above without a final flag. The kind tells what was given up: 3
    // after Escape or a refused commit, 1 after a curve conversion that did not fit.
    std::vector<std::tuple<int, int, kvon::ClassFeatureID>> aborted;
};

// Refuses the first move of the first gesture for good, then follows the
// cursor as the plain rule does.
class RefusingOnce : public kvon::ConstraintGripBehaviorOriginal {
public:
    // Setting abort ends the whole gesture, while returning false alone refuses just the one move.
    // The flag is cleared before returning, so the second press on the same grip reaches the plain
    // rule.
    bool onDrag(kvon::ConstraintGripGizmo* grip, const kvon::MouseEvent& event, bool& abort) override
    {
        if (refuse) {
            refuse = false;
            abort = true;
            return false;
        }
        return ConstraintGripBehaviorOriginal::onDrag(grip, event, abort);
    }
    // One-shot for the life of the object: a new press does not set it again, so exactly one move
    // is refused.
    bool refuse = true;
};

// Refuses every move without giving up, as a geometry refuses a point it
// cannot place.
class RefusingEveryMove : public kvon::ConstraintGripBehaviorOriginal {
public:
    // The abort argument is left untouched on purpose of the contrast with RefusingOnce: the grip
    // sees refused moves but a gesture that was not given up.
    bool onDrag(kvon::ConstraintGripGizmo*, const kvon::MouseEvent&, bool&) override { return false; }
};

// Adds to the edit fixture a drawn line, its selection, synthetic mouse and key input, and readers
// for what the edit left behind: stored geometry, undo steps, usage records and context signals.
// The usual order in a test is drawLine, select, an edit, settle, then the checks.
class DesignGeometryEditGizmoTest : public dgeditfixture::DesignGeometryEditFixture {
protected:
    void SetUp() override
    {
        DesignGeometryEditFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the code below would run on a half-built view.
        if (HasFatalFailure())
            return;
        context = Context::GetInteractionContext();
        ASSERT_TRUE(context);
        // Both handlers capture this fixture, while the context comes from a static accessor and
        // does not belong to it. The connections are therefore kept, so that TearDown can cut
        // them.
        connections += context->DesignGeometryModified.connect(
            [this](Context::eSourceOfChange s, int kind, kvon::ClassFeatureID id, bool final) {
                heard.modified.emplace_back(int(s), kind, id, final);
            });
        connections += context->DesignGeometryEditAborted.connect(
            [this](Context::eSourceOfChange s, int kind, kvon::ClassFeatureID id) {
                heard.aborted.emplace_back(int(s), kind, id);
            });
        // The usage records are static and would carry over from an earlier test in the same
        // process; operations() must count only what this test causes.
        kvon::Analytics::ClearRecorded();
    }
    // A site area class besides the standard ones.
    void prepareDatabase(kvon::Database& db) override
    {
        // The parcel class is added after the standard classes and before the model is used. It
        // goes into each test's database, although only the parcel test draws on it.
        LevelGroundFixture::prepareDatabase(db);
        using kvon::CityObject;
        QString error;
        // AddClass returns the new class ID, and a negative value means it was refused; the text
        // in error then explains the failure.
        ASSERT_GE(db.AddClass(L"Parcel", kvon::ClassType_Parcel,
                              {{CityObject::_Name(), fdo::DataType_String},
                               {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                               {CityObject::_ParentTable(), fdo::DataType_String},
                               {CityObject::_ParentGuid(), fdo::DataType_String}},
                              &error),
                  0)
            << error.toStdString();
    }
    void TearDown() override
    {
        signals::disconnect_all(connections);
        // Runs after the disconnect, so a signal fired while the tool and the document are taken
        // down no longer reaches the handlers.
        DesignGeometryEditFixture::TearDown();
    }

    // A line (0, 0) - (40, 0) - (40, 40) round the centre, stored as one
    // step; with `radius` its PI carries a curve.
    void drawLine(double radius = 0.0, const wchar_t* className = L"Railway")
    {
        // The controller works on a featurizer of its own, so the line gets into the database
        // without any gizmo taking part, just as a line drawn earlier would.
        dg::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db()));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The first point is given in world coordinates, and the points added after it are offsets
        // from it. addPoint(40, 0, 0) thus puts the PI at (kX + 40, kY).
        ASSERT_TRUE(controller.initialize(dg::PointData{Vec3d(dglevelground::kX, dglevelground::kY, 0), Vec3d(nan, nan, nan)},
                                          model->Db()->GetClassID(className)));
        ASSERT_TRUE(controller.addPoint(Vec3d(40, 0, 0)));
        ASSERT_TRUE(controller.addPoint(Vec3d(40, 40, 0)));
        // The drawn PI's default curve fills both tangents; tests set their own.
        const kvon::CONTROL_POINT_ID pi(1, 3, true, 0.0);
        controller.designGeometry()->deletePICurve(pi);
        // With radius 15 the right-angled corner uses 15 of each 40 long tangent: the arc runs
        // from (25, 0) to (40, 15) round the centre (25, 15). Several tests below rely on these
        // numbers.
        if (radius > 0.0) {
            kvon::DesignGeom::CurveValues values;
            values.radius = radius;
            ASSERT_TRUE(controller.designGeometry()->addPICurve(pi, values));
        }
        // The member set here is what select(), storedPI() and the signal checks refer to, so
        // drawLine must come before them.
        line = controller.commitDesignGeometry();
        ASSERT_TRUE(line.isValid());
        // Drawing gets a checkpoint of its own under another text. An undo in a test then takes
        // back only the edit, and editSteps() does not count the drawing.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }
    // The line selected and its edit gizmo made by the tool.
    kvon::DesignGeometryEditGizmo* select()
    {
        // Replacing the selection makes the tool build its gizmo, and settle waits until that has
        // happened. The tool owns the result and replaces it after a stored edit, so a test must
        // fetch the pointer again after a commit. The cast gives null if the tool chose another
        // kind of gizmo.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {line});
        edittoolsupport::settle(doc, *tool);
        return dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    }
    // The first horizontal grip of a kind.
    static std::shared_ptr<kvon::ConstraintGripGizmo> gripOfType(kvon::DesignGeometryEditGizmo* gizmo,
                                                                 kvon::DesignGeom::eGripType type)
    {
        const auto& set = gizmo->horizontalGrips();
        // A null set makes the condition false at once, so a gizmo without horizontal grips yields
        // null just as a kind that is absent does.
        for (unsigned i = 0; set && i < set->getGripCount(); ++i)
            if (set->getGrip(i)->getGripType() == type)
                return set->getGrip(i);
        return nullptr;
    }
    std::shared_ptr<kvon::ConstraintGripGizmo> piGrip(kvon::DesignGeometryEditGizmo* gizmo) const
    {
        return gripOfType(gizmo, kvon::DesignGeom::eGripType::PointOfIntersection);
    }
    QPointF gripPixel(const kvon::ConstraintGripGizmo& grip) const
    {
        Vec3d p;
        // The function returns a value, so a fatal assertion is not possible here. A failure is
        // recorded and the computation goes on with the default point.
        EXPECT_TRUE(grip.getControlPoint(p));
        // The plan position comes from the control point but the height from the grip, raised by
        // 0.5, because a pick has to hit the place where the grip is drawn and not where its point
        // is stored.
        const Vec3d screen = tool->localEdit2Screen_D(Vec3d(p.x, p.y, grip.Elevation() + 0.5));
        return QPointF(screen.x, screen.y);
    }
    void mouse(QEvent::Type type, const QPointF& at)
    {
        // Qt reports the button that caused an event apart from the buttons still held. A move has
        // no causing button, and a release no longer lists the left one as held. Moves sent from
        // here always have the left button down, so they are no good for hovering.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        // The event goes straight to the tool's handlers and skips the view's own event dispatch;
        // the test that needs that path sends its events to the view itself.
        if (type == QEvent::MouseButtonPress)
            tool->OnMouseButtonDown(&event);
        else if (type == QEvent::MouseButtonRelease)
            tool->OnMouseButtonUp(&event);
        else
            tool->OnMousePosition(&event);
    }
    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        tool->OnKeyDown(&event);
    }
    // The stored position of the line's PI, relative to the centre.
    Vec3d storedPI() const
    {
        // A fresh featurizer reads the line from the database, so the result shows what was
        // committed, whatever the gizmo holds in memory at that moment.
        kvon::DesignGeometryFeaturizerBase stored(model->Db());
        EXPECT_TRUE(stored.initializeDesignGeometry(line));
        Vec3d p;
        if (stored.getDesignGeometry())
            stored.getDesignGeometry()->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), p);
        return p;
    }
    // The PI as the gizmo holds it now.
    Vec3d livePI(kvon::DesignGeometryEditGizmo* gizmo) const
    {
        Vec3d p;
        // Reads the gizmo's working copy, which a drag changes before anything is stored.
        // Comparing it with storedPI() tells an edit in progress from a committed one.
        EXPECT_TRUE(gizmo->featurizer()->getDesignGeometry()->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), p));
        return p;
    }
    std::size_t editSteps() const
    {
        // Steps are recognised by their text, so edits recorded under another text, such as "Edit
        // vertical geometry" or "Edit feature", are not counted. The count runs over all
        // checkpoints since the list was last cleared.
        std::size_t n = 0;
        for (const auto& c : doc->checkpoints)
            n += c.text == QStringLiteral("Edit horizontal geometry");
        return n;
    }
    kvon::MouseEvent rightClickOn(const kvon::ConstraintGripGizmo& grip) const
    {
        kvon::MouseEvent click;
        click.x = float(gripPixel(grip).x());
        // The position is the drawn grip's pixel, so the menu made from this click is the grip's
        // and not that of the tangent under it.
        click.y = float(gripPixel(grip).y());
        click.button = Qt::RightButton;
        return click;
    }
    std::vector<std::wstring> operations() const
    {
        std::vector<std::wstring> out;
        for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
            if (w.name() == L"Pravo.DesignGeometryEditToolUsed") {
                // The state is checked for each matching waypoint on the way. One without an
                // operation attribute adds nothing to the list, so comparing the list also
                // compares the number of operations.
                EXPECT_EQ(w.state(), L"Pravo.DesignGeometryEditToolUsed_State");
                if (const auto* op = w.attribute(L"Pravo.Operation"))
                    out.push_back(std::get<std::wstring>(*op));
            }
        return out;
    }
    // A selected PI grip of the gizmo's line moved by `behaviour`.
    std::unique_ptr<kvon::ConstraintGeometryGripGizmo> piGripWith(kvon::DesignGeometryEditGizmo* gizmo,
                                                                  std::shared_ptr<kvon::ConstraintGripBehaviorOriginal> behaviour) const
    {
        const auto shape = std::make_shared<kvon::ConstraintGripShape>("PointOfIntersection", kvon::Color(), 0, false, true);
        // The grip stands outside the gizmo's own set but works on the gizmo's geometry through a
        // plain pointer. The gizmo has to stay alive as long as the grip is used.
        auto grip = std::make_unique<kvon::ConstraintGeometryGripGizmo>(
            tool.get(), gizmo->featurizer().get(), short(line.classID), kvon::CONTROL_POINT_ID(1, 3, true, 0.0), shape,
            std::move(behaviour), kvon::DesignGeom::eGripType::PointOfIntersection, 1, true);
        grip->initialize();
        grip->SetSelected(true);
        return grip;
    }
    static kvon::MouseEvent press(const QPointF& p)
    {
        // Tests pass this event to the move and release handlers too: the method called says what
        // happened, the event only where.
        kvon::MouseEvent e;
        e.x = float(p.x());
        e.y = float(p.y());
        e.button = Qt::LeftButton;
        return e;
    }
    // Drags the PI by (dx, dy) pixels in steps, releasing at the end.
    void dragPI(kvon::DesignGeometryEditGizmo* gizmo, double dx, double dy)
    {
        // The grip is looked up on every call, since a stored or reloaded edit may have made new
        // ones. The function does not wait for the commit; the caller must settle before looking
        // at the database or the undo steps.
        const auto grip = piGrip(gizmo);
        ASSERT_TRUE(grip);
        const QPointF at = gripPixel(*grip);
        mouse(QEvent::MouseButtonPress, at);
        // Half of the offset is already well past the dead zone for the distances used here: for
        // (25, 0) it is 12.5 pixels. Both moves therefore count as drag moves.
        mouse(QEvent::MouseMove, at + QPointF(dx / 2, dy / 2));
        mouse(QEvent::MouseMove, at + QPointF(dx, dy));
        mouse(QEvent::MouseButtonRelease, at + QPointF(dx, dy));
    }

    // Not owned: it points to the object that the static accessor hands out, and stays null if
    // SetUp stops early.
    Context* context = nullptr;
    signals::connections connections;
    // Collected over the whole test and never cleared, so after more than one gesture a test looks
    // at the last entry or at the number added.
    Heard heard;
    kvon::ClassFeatureID line;
};

} // namespace dgeditgizmotest2

using dgeditgizmotest2::DesignGeometryEditGizmoTest;

TEST_F(DesignGeometryEditGizmoTest, ASelectedLineGetsItsGripsInPlace)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo) << "the tool makes the design-geometry gizmo for the drawn line";
    ASSERT_TRUE(gizmo->horizontalGrips());
    EXPECT_EQ(gizmo->horizontalGrips()->getViewVisibility(), kvon::DesignGeometryGrips::Always)
        << "a line without a profile is edited in every view";
    // Start, PI, end and the two tangents' middles.
    EXPECT_EQ(gizmo->GetGripGizmosSize(), 5u);
    for (unsigned i = 0; i < gizmo->GetGripGizmosSize(); ++i) {
        // Each grip is picked where it is drawn.
        const auto grip = gizmo->horizontalGrips()->getGrip(i);
        const QPointF at = gripPixel(*grip);
        // The hit test fills in the pick and getGrip() turns it back into a grip. Getting the same
        // object back proves both directions of the mapping, and that no neighbouring grip covers
        // this one.
        kvon::ObjectInfo pick;
        ASSERT_TRUE(gizmo->horizontalGrips()->hitTest(kvon::Vec2f(float(at.x()), float(at.y())), -1, pick));
        EXPECT_EQ(gizmo->getGrip(pick), grip) << i;
    }
    const auto pi = piGrip(gizmo);
    ASSERT_TRUE(pi);
    // The grip's committed position is in the local edit system, so the expected world point is
    // converted first. The helpers storedPI() and livePI() cannot be used here, as they give
    // positions relative to the line's start.
    const Vec3d expected = tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + 40, dglevelground::kY, 0));
    EXPECT_NEAR(pi->committedPosition().x, expected.x, 1e-6);
    EXPECT_NEAR(pi->committedPosition().y, expected.y, 1e-6);
    EXPECT_EQ(pi->getGripType(), kvon::DesignGeom::eGripType::PointOfIntersection);
    // A pick that names nothing must give null and not the first grip.
    EXPECT_EQ(gizmo->getGrip(kvon::ObjectInfo()), nullptr);
}

// The release of the click that selects a road makes its gizmo while the
// tool still counts the button down: the grips are placed once it is up.
TEST_F(DesignGeometryEditGizmoTest, AGizmoMadeWhileTheButtonIsDownPlacesItsGripsOnceItIsUp)
{
    drawLine();
    // The point (20, 30) lies inside the corner, 20 from one tangent and 30 from the other, so the
    // press touches neither the line nor a grip.
    mouse(QEvent::MouseButtonPress, pixel(20, 30));
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    // Makes sure the case is really set up: without the button counted as down, the grips would be
    // placed at once and the test would prove nothing.
    ASSERT_TRUE(tool->isDragging());
    // A short turn of the camera, so that the release selects nothing.
    mouse(QEvent::MouseMove, pixel(20, 30) + QPointF(12, 0));
    mouse(QEvent::MouseButtonRelease, pixel(20, 30) + QPointF(12, 0));
    edittoolsupport::settle(doc, *tool);
    // It must be the same gizmo. A newly made one would have placed its grips with the button up
    // and would hide a failure of the first to catch up.
    ASSERT_EQ(tool->FindEditGizmo(), gizmo);
    ASSERT_EQ(gizmo->GetGripGizmosSize(), 5u);
    for (unsigned i = 0; i < gizmo->GetGripGizmosSize(); ++i) {
        const auto grip = gizmo->horizontalGrips()->getGrip(i);
        const QPointF at = gripPixel(*grip);
        kvon::ObjectInfo pick;
        ASSERT_TRUE(gizmo->horizontalGrips()->hitTest(kvon::Vec2f(float(at.x()), float(at.y())), -1, pick)) << i;
        EXPECT_EQ(gizmo->getGrip(pick), grip) << i;
    }
}

TEST_F(DesignGeometryEditGizmoTest, APIDragStartsPastThreePixelsAndEndsAsOneUndoStep)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto grip = piGrip(gizmo);
    ASSERT_TRUE(grip);
    const Vec3d before = storedPI();
    const QPointF at = gripPixel(*grip);
    const std::size_t checkpoints = doc->checkpoints.size();

    mouse(QEvent::MouseButtonPress, at);
    // The offset (2, 1) is 2.2 pixels long, or 3 as a sum of its parts; the next one, (3, 1), is
    // 3.2 or 4. With either measure the first is not past three pixels and the second is.
    mouse(QEvent::MouseMove, at + QPointF(2, 1));
    EXPECT_TRUE(heard.modified.empty()) << "3 px is inside the dead zone";
    EXPECT_NEAR(livePI(gizmo).x, before.x, 1e-9);
    mouse(QEvent::MouseMove, at + QPointF(3, 1));
    mouse(QEvent::MouseMove, at + QPointF(20, 10));
    // The two are the moves to (3, 1) and (20, 10). The move inside the dead zone is not announced
    // later either.
    ASSERT_EQ(heard.modified.size(), 2u) << "one notification per accepted move";
    for (const auto& m : heard.modified)
        EXPECT_EQ(m, std::make_tuple(0, 1, line, false));
    EXPECT_EQ(doc->checkpoints.size(), checkpoints) << "nothing is stored while dragging";

    mouse(QEvent::MouseButtonRelease, at + QPointF(20, 10));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u);
    // A grip drag and a menu edit share the undo text "Edit horizontal geometry" but differ in the
    // usage record: the menu's is "Edit.HorizontalGeometry".
    EXPECT_EQ(operations(), std::vector<std::wstring>{L"Edit.Grip.Horizontal"});
    const Vec3d after = storedPI();
    EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 1.0) << "the stored PI moved";
    // The old pointer is compared and not followed, because the tool has let that gizmo go by now.
    EXPECT_TRUE(gizmo != tool->FindEditGizmo()) << "the tool made a new gizmo for the stored line";
    ASSERT_TRUE(dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo()));
    kvon::ScenePick left;
    // The PI moved by some 22 pixels, so a hit on its old pixel could only come from shapes the
    // replaced gizmo left in the layer.
    EXPECT_FALSE(gc->gizmoLayer()->pick(gc->screen2WorldRay(int(at.x()), int(at.y())), left))
        << "no grip is left where the PI was";

    // One undo must be enough to bring the PI back, which also shows that the drag's moves did not
    // add steps of their own.
    doc->UndoSomething();
    const Vec3d undone = storedPI();
    EXPECT_NEAR(undone.x, before.x, 1e-6);
    EXPECT_NEAR(undone.y, before.y, 1e-6);
}

// Ground rising 1 m in 10 eastwards under the centre, from an elevation
// grid the view's tile generator reads.
class DesignGeometryEditGizmoOnSlopeTest : public DesignGeometryEditGizmoTest {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        DesignGeometryEditGizmoTest::prepareDatabase(db);
        QString error;
        // The class type, not its name, marks the rows as an elevation grid. The height itself is
        // read from the Elevation attribute.
        const kvon::ClassID grid =
            db.AddClass(L"SlopeGrid", kvon::TileMeshGenerator::ElevationGridType, {{L"Elevation", fdo::DataType_Double}}, &error);
        ASSERT_GE(grid, 0) << error.toStdString();
        // The nodes stand 20 apart from -200 to 200 in both directions, 21 by 21, so the line and
        // its dragged PI lie well within the grid.
        for (int i = -10; i <= 10; ++i)
            for (int j = -10; j <= 10; ++j) {
                kvon::GeometryBuffer node(1, kvon::GeometryBuffer::Dim_XYZ, false);
                node.SetGeometryType(kvon::GeometryBuffer::GT_Point);
                node.MoveTo(dglevelground::kX + 20 * i, dglevelground::kY + 20 * j, 0.0);
                kvon::CityObject row(&db, grid);
                row.setGeometryBuffer(node);
                // Two metres per step of 20 gives the slope of 1 in 10: 5 at the centre, 7 at 20 m
                // east, 9 at 40 m east. The node's geometry stays at height 0, so a height taken
                // from there would show up.
                row.set(L"Elevation", fdo::Value(5.0 + 2.0 * i));
                ASSERT_GT(row.insert(), 0);
            }
        ASSERT_TRUE(db.CommitChanges("Slope", 0));
    }
};

// A line without a profile is stored on the view's ground after an edit
// too (the edit wrote it back at the reference height, under rising ground).
TEST_F(DesignGeometryEditGizmoOnSlopeTest, ADraggedLineWithoutAProfileIsStoredOnTheGround)
{
    // The generator is kept in the test as well, because the stored heights are compared below
    // with the very ground the view uses.
    const auto ground = std::make_shared<kvon::TileMeshGenerator>(model->Db());
    // Set before the line is drawn and selected, so that the gizmo works over sloping ground from
    // the start.
    gc->setTileMeshSource(ground);
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    dragPI(gizmo, 20, 10);
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(editSteps(), 1u);

    kvon::CityObject row(model->Db(), line.classID);
    kvon::GeometryBuffer stored;
    // The row is read directly from the database, since the featurizer would give the design
    // geometry and not the heights written with the feature.
    ASSERT_TRUE(row.queryID(line.featureID) && row.getGeometryBuffer(stored));
    row.endQuery();
    ASSERT_GE(stored.point_count(), 3u);
    // The limits start crossed over, so the first point sets both of them.
    double low = 1e300, high = -1e300;
    for (size_t i = 0; i < stored.point_count(); ++i) {
        const Vec3d p = stored.GetPoint(i);
        double z = 0.0;
        // Where no terrain is found at the point, the general ground height is compared instead.
        if (!ground->terrainElevation(p.x, p.y, z))
            z = ground->groundElevation(p.x, p.y);
        EXPECT_NEAR(p.z, z, 1e-6) << "point " << i;
        // The second check does not depend on the generator. The grid is a plane, so interpolating
        // between its nodes gives the formula exactly: a point 40 m east must lie at 9.
        EXPECT_NEAR(p.z, 5.0 + (p.x - dglevelground::kX) / 10.0, 1e-6) << "point " << i;
        low = std::min(low, p.z);
        high = std::max(high, p.z);
    }
    // Guards against a result that passes for the wrong reason. The line spans about 40 m
    // eastwards and so should rise by about 4 m; a line stored at one height would not.
    EXPECT_GT(high - low, 0.1) << "the sample's ground is not level here";
    // Takes the generator, which reads this test's database, out of the graphics context before
    // the fixture is torn down.
    gc->setTileMeshSource(nullptr);
}

// An edit finished elsewhere (a menu, the profile, the curve table) is
// stored by the gizmo under a text chosen by what changed; one the canvas
// reports, one still in progress, or one of another feature stores nothing.
TEST_F(DesignGeometryEditGizmoTest, AnEditFinishedElsewhereIsStoredUnderItsKindsText)
{
    drawLine();
    ASSERT_TRUE(select());
    struct Case {
        Context::eSourceOfChange source;
        int kind;
        bool final;
        bool otherFeature;
        const char* undo; // nullptr: nothing is stored
        const wchar_t* operation;
    };
    // The first three rows vary the kind: 1 gives the horizontal text, 2 the vertical one and 5
    // the general one. Each of the last three differs from the second row in a single point, the
    // source, the final flag or the feature, so each condition is shown to stop the storing by
    // itself.
    const Case cases[] = {
        {Context::eSourceContextMenu, 1, true, false, "Edit horizontal geometry", L"Edit.HorizontalGeometry"},
        {Context::eSourceProfileView, 2, true, false, "Edit vertical geometry", L"Edit.VerticalGeometry"},
        {Context::eSourceCurveProperties, 5, true, false, "Edit geometry", L"Edit"},
        {Context::eSourceCanvas, 2, true, false, nullptr, nullptr},
        {Context::eSourceProfileView, 2, false, false, nullptr, nullptr},
        {Context::eSourceProfileView, 2, true, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << int(c.source) << " kind " << c.kind << " final " << c.final
                                        << " other " << c.otherFeature);
        // A stored row makes the tool replace its gizmo, so each round first makes sure that a
        // live one is there to hear the signal.
        ASSERT_TRUE(dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo()));
        kvon::Analytics::ClearRecorded();
        const std::size_t checkpoints = doc->checkpoints.size();
        kvon::ClassFeatureID id = line;
        // Same class, another feature: the gizmo has to compare the whole ID and not just the
        // class.
        if (c.otherFeature)
            id.featureID += 1000;
        // The signal is all that happens here; the geometry is not changed. What gets recorded
        // therefore depends on the four arguments alone.
        context->fireDesignGeometryModified(c.source, c.kind, id, c.final);
        edittoolsupport::settle(doc, *tool);
        // The checkpoint list and the usage log must both be unchanged, since an edit that is not
        // stored may not be reported as used.
        if (!c.undo) {
            EXPECT_EQ(doc->checkpoints.size(), checkpoints);
            EXPECT_TRUE(operations().empty());
            continue;
        }
        ASSERT_EQ(doc->checkpoints.size(), checkpoints + 1);
        EXPECT_EQ(doc->checkpoints.back().text, QString::fromLatin1(c.undo));
        EXPECT_EQ(operations(), std::vector<std::wstring>{c.operation});
    }
}

TEST_F(DesignGeometryEditGizmoTest, EscapeRestoresTheGeometryAndTheNextDragCommits)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto grip = piGrip(gizmo);
    ASSERT_TRUE(grip);
    const Vec3d before = storedPI();
    const QPointF at = gripPixel(*grip);
    mouse(QEvent::MouseButtonPress, at);
    // Thirty pixels starts the drag for certain; Escape before the dead zone is left would have
    // nothing to take back.
    mouse(QEvent::MouseMove, at + QPointF(30, 0));
    ASSERT_FALSE(heard.modified.empty());
    key(Qt::Key_Escape);
    ASSERT_EQ(heard.aborted.size(), 1u);
    // The source is the canvas, as for the moves, but the kind is 3 and not the 1 that the moves
    // carried, so listeners can tell the reload from a change.
    EXPECT_EQ(heard.aborted.front(), std::make_tuple(0, 3, line));
    EXPECT_NEAR(livePI(gizmo).x, before.x, 1e-9) << "the geometry is the stored one again";
    // The button is still down when Escape is pressed, so the release arrives afterwards. It must
    // not commit the cancelled gesture.
    mouse(QEvent::MouseButtonRelease, at + QPointF(30, 0));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 0u);
    // Only a stored edit makes the tool replace its gizmo; a cancelled one leaves the same object
    // in place, and so the pointer can be used below.
    EXPECT_EQ(tool->FindEditGizmo(), gizmo) << "the gizmo goes on";

    dragPI(gizmo, 0, -25);
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u) << "the drag after the cancelled one commits";
}

TEST_F(DesignGeometryEditGizmoTest, ARefusedCommitReloadsTellsTheUserAndKeepsTheGizmoWorking)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const Vec3d before = storedPI();
    gizmo->featurizer()->setClassID(-5); // the store refuses an unknown class
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    // The dispatcher is shared by the whole process, so the check below counts from here and not
    // from zero.
    const std::size_t shown = notices.shown().size();

    dragPI(gizmo, 25, 0);
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 0u);
    EXPECT_TRUE(operations().empty());
    ASSERT_EQ(notices.shown().size(), shown + 1);
    EXPECT_EQ(notices.shown().back().text, "The edit could not be stored.");
    // The notice would otherwise stay in the shared dispatcher and be counted by tests that run
    // later.
    notices.hideNotification(notices.shown().back());
    EXPECT_EQ(tool->FindEditGizmo(), gizmo) << "still working";
    EXPECT_NEAR(livePI(gizmo).x, before.x, 1e-9) << "the stored geometry again";
    ASSERT_FALSE(heard.aborted.empty());
    // The drag's own moves were announced before the commit was refused, so listeners need this
    // message to drop them and read the stored line again.
    EXPECT_EQ(heard.aborted.back(), std::make_tuple(0, 3, line));

    // Nothing here puts the class ID back. That the second drag is stored shows that the reload
    // restored the featurizer and not only the point's position.
    dragPI(gizmo, 25, 0);
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u) << "the reloaded geometry stores again";
}

TEST_F(DesignGeometryEditGizmoTest, ThePIMenuOffersItsEntriesAndNoneRemovesTheCurve)
{
    drawLine(15.0);
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto grip = piGrip(gizmo);
    ASSERT_TRUE(grip);
    // The menu is made without being shown, so the test can trigger its actions without an event
    // loop waiting for the user.
    std::unique_ptr<kvon::ContextMenuDesignGeomEdit> menu = gizmo->makeContextMenu(rightClickOn(*grip));
    ASSERT_TRUE(menu);
    std::vector<QString> names;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            names.push_back(action->text());
    EXPECT_EQ(names, (std::vector<QString>{"Remove Point", "Convert Geometry", "Fit in Screen"}));
    // The curve types are not among the entries listed above. findChild searches all descendants,
    // so it reaches actions that sit in a submenu, and it goes by object name and not by visible
    // text.
    auto* curve = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_CurveType_Curve");
    auto* none = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_CurveType_None");
    ASSERT_TRUE(curve && none);
    EXPECT_TRUE(curve->isChecked()) << "the PI's curve";
    EXPECT_FALSE(none->isChecked());

    // Triggering runs the connected handler at once, but the undo step is recorded through the
    // commit queue, hence the wait that follows.
    none->trigger();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u);
    EXPECT_EQ(operations(), std::vector<std::wstring>{L"Edit.HorizontalGeometry"});
    kvon::DesignGeometryFeaturizerBase stored(model->Db());
    ASSERT_TRUE(stored.initializeDesignGeometry(line));
    kvon::DesignGeom::CurveValues values;
    // False here means that the PI has no curve, as the line itself was read successfully just
    // before.
    EXPECT_FALSE(stored.getDesignGeometry()->getPICurveValues(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), values))
        << "the stored PI has no curve";
}

// Two gizmos open on the line (the tool's own and another): a menu edit in
// either is stored once, as one step Undo takes back, and the gizmo that
// did not take it shows the stored line after.
TEST_F(DesignGeometryEditGizmoTest, AMenuEditIsOneStepWhateverGizmosAreOpen)
{
    drawLine(15.0);
    const kvon::CONTROL_POINT_ID pi(1, 3, true, 0.0);
    // Works on any featurizer, so the same question can be put to the database copy and to the
    // second gizmo's working copy.
    const auto hasCurve = [&](const kvon::DesignGeometryFeaturizerBase& f) {
        kvon::DesignGeom::CurveValues values;
        return f.getDesignGeometry() && f.getDesignGeometry()->getPICurveValues(pi, values);
    };
    const auto storedHasCurve = [&] {
        kvon::DesignGeometryFeaturizerBase stored(model->Db());
        EXPECT_TRUE(stored.initializeDesignGeometry(line));
        return hasCurve(stored);
    };
    // The second round swaps the roles: the edit is now taken by a gizmo the tool does not know
    // about. The undo at the end of the first round has restored the curve that this one removes.
    for (const bool byTheTools : {true, false}) {
        SCOPED_TRACE(byTheTools ? "the tool's gizmo takes it" : "the other gizmo takes it");
        kvon::DesignGeometryEditGizmo* own = select();
        ASSERT_TRUE(own);
        // This gizmo lives on the stack and is gone at the end of the round, so each round starts
        // with one that has just read the line.
        kvon::DesignGeometryEditGizmo other(tool.get(), tool->localEditCS(), kvon::ObjectInfo(line));
        other.initialize();
        // Counted while the curve is still there, for comparison after the edit.
        const unsigned gripsWithCurve = other.GetGripGizmosSize();
        kvon::DesignGeometryEditGizmo* taker = byTheTools ? own : &other;
        const auto grip = piGrip(taker);
        ASSERT_TRUE(grip);
        auto menu = taker->makeContextMenu(rightClickOn(*grip));
        auto* none = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_CurveType_None");
        ASSERT_TRUE(none);
        none->trigger();
        // The menu goes before the wait, because settling may replace the gizmo that made it.
        menu.reset();
        edittoolsupport::settle(doc, *tool);
        // Both gizmos hear of the edit through the shared context. If each of them stored it, this
        // would be 2 and one undo would not bring the curve back.
        EXPECT_EQ(editSteps(), 1u);
        EXPECT_EQ(operations().size(), 1u) << "one usage record";
        EXPECT_FALSE(storedHasCurve());
        // Only this round leaves the second gizmo as the bystander. In the other round it took the
        // edit itself, and the bystander is the tool's gizmo.
        if (byTheTools) {
            EXPECT_FALSE(hasCurve(*other.featurizer())) << "the other gizmo reloaded";
            EXPECT_LT(other.GetGripGizmosSize(), gripsWithCurve) << "its curve's grips went with it";
        }
        doc->UndoSomething();
        edittoolsupport::settle(doc, *tool);
        EXPECT_TRUE(storedHasCurve()) << "undo gives the curve back";
        // Both logs are emptied so that the next round can expect a count of one again.
        doc->checkpoints.clear();
        kvon::Analytics::ClearRecorded();
    }
}

TEST_F(DesignGeometryEditGizmoTest, AnAbortedGestureDoesNotVoidTheNextOne)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto made = piGripWith(gizmo, std::make_shared<dgeditgizmotest2::RefusingOnce>());
    kvon::ConstraintGeometryGripGizmo& grip = *made;
    const QPointF at = gripPixel(grip);
    const auto event = press;
    ASSERT_TRUE(grip.OnMouseButtonDown(event(at)));
    // The move is well past the dead zone, so the refusal comes from the behaviour and not from
    // the threshold.
    EXPECT_FALSE(grip.OnMousePosition(event(at + QPointF(10, 0)))) << "refused for good";
    // The release of an aborted gesture must report that there is nothing to commit, although the
    // button went down on the grip.
    EXPECT_FALSE(grip.OnMouseButtonUp(event(at + QPointF(20, 0)))) << "no drag to commit";

    // The press has to clear the abort left by the previous gesture. If that mark stayed, the
    // accepted move below would still end in a release that returns false.
    ASSERT_TRUE(grip.OnMouseButtonDown(event(at)));
    EXPECT_TRUE(grip.OnMousePosition(event(at + QPointF(10, 0))));
    EXPECT_TRUE(grip.OnMouseButtonUp(event(at + QPointF(10, 0)))) << "the next gesture counts";
}

TEST(DesignGeometryGripColors, TheTableItsOverridesAndTheParser)
{
    using G = kvon::DesignGeometryGrips;
    using T = kvon::DesignGeom::eGripType;
    struct Row {
        T type;
        bool horizontal;
        kvon::Color expected;
    };
    // CurveStartPoint appears twice because the colour depends on the direction as well as on the
    // kind. The last two rows give their kinds by number.
    const Row rows[] = {
        {T::PointOfIntersection, true, kvon::Color(0x43, 0x43, 0x41, 0xE6)},
        {T::CurveStartPoint, true, kvon::Color(0x00, 0x98, 0x49, 0xCC)},
        {T::CurveStartPoint, false, kvon::Color(0x00, 0xFF, 0xFF, 0xFF)},
        {T::MidPoint, true, kvon::Color(0x1e, 0x3c, 0x5d, 0xCC)},
        {T::VSymParabPassThroughPoint, false, kvon::Color(0x85, 0x83, 0x83, 255)},
        {T(8), true, kvon::Color(250, 150, 40, 255)},
        {T(1002), true, kvon::Color(0, 0, 0, 255)},
    };
    for (const Row& row : rows) {
        const kvon::Color c = G::getGripColor(row.type, row.horizontal, nullptr);
        // The channels are compared one by one, and the kind is printed because all rows share
        // this line.
        EXPECT_TRUE(c.r == row.expected.r && c.g == row.expected.g && c.b == row.expected.b && c.a == row.expected.a)
            << "kind " << int(row.type);
    }
    // The key names the direction together with the kind, so one entry changes one direction only.
    // The vertical grip keeps the table's red of 0, and an override applied too widely would give
    // 1.
    const G::ColorOverrides overrides{{L"HorizontalCurveStartPointGrip", kvon::Color(1, 2, 3, 4)}};
    EXPECT_EQ(G::getGripColor(T::CurveStartPoint, true, &overrides).r, 1);
    EXPECT_EQ(G::getGripColor(T::CurveStartPoint, false, &overrides).r, 0) << "the vertical key is another";

    struct Parse {
        const char* text;
        bool ok;
    };
    // Accepted are a leading # or x followed by six or eight hex digits. Refused are five digits,
    // a digit that is not hex, and a missing prefix.
    for (const Parse& p : {Parse{"#858383", true}, Parse{"x00ff00", true}, Parse{"#00FF0080", true},
                           Parse{"#85838", false}, Parse{"#8583g3", false}, Parse{"858383", false}}) {
        // Nine in each channel is a marker: none of the accepted texts gives it, so a refused text
        // that still wrote the red channel would be noticed.
        kvon::Color color(9, 9, 9, 9);
        EXPECT_EQ(G::parseGripColor(p.text, color), p.ok) << p.text;
        if (!p.ok) {
            EXPECT_EQ(color.r, 9) << "left alone: " << p.text;
        }
    }
    kvon::Color opaque;
    ASSERT_TRUE(G::parseGripColor("#858383", opaque));
    // Six digits carry no alpha, so the parser has to fill in full opacity; otherwise such a
    // colour could come out invisible.
    EXPECT_EQ(opaque.a, 255);
}

// Through the view as a user drags: every shape left in the gizmo layer
// after the commit belongs to the tool's live gizmo, its grip set or grips.
TEST_F(DesignGeometryEditGizmoTest, AfterADraggedPIIsStoredOnlyTheNewGizmoIsDrawn)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    // Only the pixel leaves the block below. The shared pointer to the grip is given up there,
    // since holding on to it would keep the old grip alive past the commit and spoil what the test
    // looks for.
    QPointF at;
    {
        const auto grip = piGrip(gizmo);
        ASSERT_TRUE(grip);
        at = gripPixel(*grip);
    }
    const auto send = [&](QEvent::Type type, const QPointF& p, Qt::MouseButton button, Qt::MouseButtons held) {
        // Sent to the view and not to the tool, so the view's own handling of the mouse takes
        // part. sendEvent returns only when the event has been handled.
        QMouseEvent event(type, p, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view.data(), &event);
    };
    // The cursor arrives without a button first, as a user's does, so the grip is hovered before
    // it is pressed.
    send(QEvent::MouseMove, at + QPointF(1, 0), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // Six moves of (5, 3) end at (30, 18), the point of the release.
    for (int step = 1; step <= 6; ++step)
        send(QEvent::MouseMove, at + QPointF(5.0 * step, 3.0 * step), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPointF(30, 18), Qt::LeftButton, Qt::NoButton);
    edittoolsupport::settle(doc, *tool);
    // A move away from the drag's end makes the new gizmo react to the cursor too, before the
    // drawn shapes are examined.
    send(QEvent::MouseMove, at + QPointF(60, 60), Qt::NoButton, Qt::NoButton);
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u);

    auto* live = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    ASSERT_TRUE(live);
    ASSERT_NE(live, gizmo) << "the tool made a new gizmo for the stored line";
    // A shape in the layer carries the selection ID of the object that drew it. The gizmo, its
    // grip set, each grip and each markup have one of their own, so all of them are gathered as
    // permitted owners.
    std::set<int64_t> owners{live->SelectionID()};
    if (const auto& set = live->horizontalGrips()) {
        owners.insert(set->SelectionID());
        for (unsigned i = 0; i < set->getGripCount(); ++i)
            owners.insert(set->getGrip(i)->SelectionID());
    }
    for (const auto& markup : live->markups())
        owners.insert(markup->SelectionID());
    // Uses non-fatal checks, so a failure lists each stray shape with its place instead of
    // stopping at the first.
    const auto check = [&](const kvon::RenderList::Snapshot& snapshot) {
        for (const auto& entry : snapshot)
            EXPECT_TRUE(owners.count(entry->layer)) << "gizmo " << entry->layer << " shape " << entry->tile.x
                                                    << " is drawn at " << entry->bounds.center().x << ", "
                                                    << entry->bounds.center().y << " though no live gizmo owns it";
    };
    // Shapes are kept in two lists, and one left over in either would be visible, so both are
    // examined.
    check(gc->gizmoLayer()->snapshot());
    check(gc->gizmoLayer()->inSceneSnapshot());
}

TEST_F(DesignGeometryEditGizmoTest, AGestureWhoseEveryMoveWasRefusedStoresNothing)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto made = piGripWith(gizmo, std::make_shared<dgeditgizmotest2::RefusingEveryMove>());
    kvon::ConstraintGeometryGripGizmo& grip = *made;
    const QPointF at = gripPixel(grip);
    const auto event = press;
    ASSERT_TRUE(grip.OnMouseButtonDown(event(at)));
    // Unlike an aborted gesture, this one stays open: the second move is offered to the behaviour
    // again and refused again.
    EXPECT_FALSE(grip.OnMousePosition(event(at + QPointF(10, 0))));
    EXPECT_FALSE(grip.OnMousePosition(event(at + QPointF(20, 0))));
    EXPECT_FALSE(grip.OnMouseButtonUp(event(at + QPointF(20, 0)))) << "nothing moved, nothing to store";
    // Tells the two kinds of refusal apart. The release above stored nothing because no move was
    // taken, yet the grip is not marked as given up.
    EXPECT_TRUE(grip.moveAccepted()) << "not given up: the next gesture may store";
}

namespace dgeditgizmotest2 {

using ElementID = kvon::DesignGeom::DesignGeomElementID;

using DgMessageCatcher = viewtest::MessageCatcher;

// The plan element of the gizmo's geometry at a point relative to the centre.
ElementID elementAt(kvon::DesignGeometryEditGizmo* gizmo, double x, double y)
{
    const auto geometry = gizmo->featurizer()->getDesignGeometry();
    const auto& h = geometry->getConstraintManager()->horizontal();
    const Vec3d reference = geometry->getReferencePoint();
    // The elements are held relative to the geometry's own reference point, so the offset from the
    // centre is turned into a world position first and the reference is then subtracted.
    const int i = h.nearestElement(kvon::Vec2d(dglevelground::kX + x - reference.x, dglevelground::kY + y - reference.y));
    // A negative index means that no element was found; the default ID returned then is not valid,
    // which callers can test.
    return i >= 0 ? h.elements()[std::size_t(i)].getElementId() : ElementID();
}

ElementID selectedForEdit()
{
    // Stays invalid if no element is held for edit, so the caller needs no separate answer for an
    // empty selection.
    ElementID id;
    Context::GetInteractionContext()->getDesignGeometryState().getCurrentHorizElementForEdit(id);
    return id;
}

// The plan width of the markup's shapes that lie round a point (relative to
// the centre): how thick the element there is drawn.
double drawnThickness(kvon::BrivoGraphicsContext* gc, const kvon::DesignGeometryMarkupGizmo& markup, double x,
                      double y)
{
    double thickness = 0.0;
    const double px = dglevelground::kX + x, py = dglevelground::kY + y;
    for (const auto& snapshot : {gc->gizmoLayer()->snapshot(), gc->gizmoLayer()->inSceneSnapshot()})
        for (const auto& entry : snapshot) {
            // The layers hold the shapes of all gizmos; without this filter a grip at the same
            // place would be measured as part of the line.
            if (entry->layer != markup.SelectionID())
                continue;
            // The smaller side of a shape's box is its thickness only while the element runs along
            // an axis, as both tangents here do: a 40 long tangent drawn 1 wide gives a box of 40
            // by 1, hence 1. If several shapes lie round the point, the widest counts.
            const kvon::BBox3d& b = entry->bounds;
            if (b.min.x <= px && px <= b.max.x && b.min.y <= py && py <= b.max.y)
                thickness = std::max(thickness, std::min(b.max.x - b.min.x, b.max.y - b.min.y));
        }
    return thickness;
}

} // namespace dgeditgizmotest2

// A click on the drawn line picks the element under it: the design-geometry
// state holds it for edit, the gizmo keeps a copy and the markup draws it
// wider; a press that turns the camera, or a click beside the line, picks
// nothing; Escape deselects once, then is not the gizmo's.
TEST_F(DesignGeometryEditGizmoTest, AClickOnTheLineSelectsTheElementUnderIt)
{
    using dgeditgizmotest2::elementAt;
    using dgeditgizmotest2::selectedForEdit;
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    ASSERT_EQ(gizmo->markups().size(), 1u);
    const kvon::DesignGeometryMarkupGizmo& markup = *gizmo->markups().front();
    // Both points are clear of the grips, which sit at the ends, at the PI and at the middles (20,
    // 0) and (40, 20). A click there reaches the line and not a grip.
    const dgeditgizmotest2::ElementID first = elementAt(gizmo, 8, 0), second = elementAt(gizmo, 40, 32);
    ASSERT_TRUE(first.isValid() && second.isValid() && first != second);
    // Measured before anything is selected, as the base for the wider drawing below.
    const double plain = dgeditgizmotest2::drawnThickness(gc, markup, 8, 0);
    EXPECT_GT(plain, 0.0) << "the markup draws the line";

    // Press and release on one pixel make a click; the element is picked only if the cursor did
    // not travel in between.
    mouse(QEvent::MouseButtonPress, pixel(8, 0));
    mouse(QEvent::MouseButtonRelease, pixel(8, 0));
    EXPECT_EQ(selectedForEdit(), first);
    ASSERT_TRUE(gizmo->currentElement());
    EXPECT_EQ(gizmo->currentElement()->getElementId(), first);
    EXPECT_EQ(markup.selectedElement(), first.index);
    EXPECT_GT(dgeditgizmotest2::drawnThickness(gc, markup, 8, 0), 2.0 * plain) << "the selection is drawn wider";
    EXPECT_EQ(tool->FindEditGizmo(), gizmo) << "the click stays the gizmo's: the feature stays selected";

    // Beside the line by more than a quarter of 20 pixels: nothing.
    mouse(QEvent::MouseButtonPress, pixel(40, 32) + QPointF(30, 0));
    // The miss picks nothing, yet it does not clear either: the first element is still held
    // afterwards.
    mouse(QEvent::MouseButtonRelease, pixel(40, 32) + QPointF(30, 0));
    EXPECT_EQ(selectedForEdit(), first);

    // Hovering highlights; a press on the element that drags picks nothing.
    gizmo->onGizmoUpdate(float(pixel(40, 32).x()), float(pixel(40, 32).y()), 0.0);
    // Hovering and selection are kept apart. The second element is highlighted while the first
    // remains the selected one.
    EXPECT_EQ(gizmo->hoveredPick().first, second);
    EXPECT_EQ(markup.highlightedElement(), second.index);
    mouse(QEvent::MouseButtonPress, pixel(40, 32));
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, pixel(40, 32) + QPointF(0, 10.0 * step));
    mouse(QEvent::MouseButtonRelease, pixel(40, 32) + QPointF(0, 40));
    EXPECT_EQ(selectedForEdit(), first) << "a drag turns the camera and selects nothing";

    // The same element as in the drag above, now without a move. That it is selected this time
    // shows that the movement, and not the place, prevented it before.
    mouse(QEvent::MouseButtonPress, pixel(40, 32));
    mouse(QEvent::MouseButtonRelease, pixel(40, 32));
    EXPECT_EQ(selectedForEdit(), second);
    EXPECT_EQ(markup.selectedElement(), second.index);

    // True means that the key was used up here. On the second Escape below the gizmo returns
    // false, which leaves the key for others to act on.
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape)) << "deselects";
    EXPECT_FALSE(selectedForEdit().isValid());
    EXPECT_FALSE(gizmo->currentElement());
    // Zero is the markup's value for no selection, which is why it can be compared with the
    // element indices above.
    EXPECT_EQ(markup.selectedElement(), 0u);
    EXPECT_FALSE(gizmo->KeyTest(Qt::Key_Escape)) << "nothing selected, nothing edited";
    EXPECT_EQ(editSteps(), 0u);
}

// A press on a grip gives the elements that meet there: both tangents at
// the PI, none at an end (only points where elements meet count).
TEST_F(DesignGeometryEditGizmoTest, APressedGripGivesTheElementsThatMeetThere)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto pi = piGrip(gizmo);
    ASSERT_TRUE(pi);
    // The press goes to the gizmo itself, and the question is asked before the release, while the
    // grip is still the current one.
    ASSERT_TRUE(gizmo->OnMouseButtonDown(press(gripPixel(*pi))));
    const std::vector<dgeditgizmotest2::ElementID> ids = gizmo->GetElementIdsAtCurrentGrip();
    // The order counts: the tangent that arrives at the PI comes first and the one that leaves it
    // second.
    EXPECT_EQ(ids, (std::vector<dgeditgizmotest2::ElementID>{dgeditgizmotest2::elementAt(gizmo, 8, 0),
                                                              dgeditgizmotest2::elementAt(gizmo, 40, 32)}));
    gizmo->OnMouseButtonUp(press(gripPixel(*pi)));

    std::shared_ptr<kvon::ConstraintGripGizmo> start;
    const auto& set = gizmo->horizontalGrips();
    for (unsigned i = 0; i < set->getGripCount(); ++i)
        if (set->getGrip(i)->getGripType() == kvon::DesignGeom::eGripType::StartPoint)
            start = set->getGrip(i);
    ASSERT_TRUE(start);
    ASSERT_TRUE(gizmo->OnMouseButtonDown(press(gripPixel(*start))));
    // One tangent does touch the start, but nothing meets there, so the list is empty and does not
    // hold that single element.
    EXPECT_TRUE(gizmo->GetElementIdsAtCurrentGrip().empty());
    gizmo->OnMouseButtonUp(press(gripPixel(*start)));
    EXPECT_EQ(editSteps(), 0u);
}

// A press on a curve's grip gives that curve (it was none: the stack and
// the radius box had no element to work on).
TEST_F(DesignGeometryEditGizmoTest, APressedCurveGripGivesItsCurve)
{
    drawLine(15.0);
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto& set = gizmo->horizontalGrips();
    ASSERT_TRUE(set);
    const auto manager = gizmo->featurizer()->getDesignGeometry()->getConstraintManager();
    std::vector<dgeditgizmotest2::ElementID> curve;
    // The curve's parts belong to the vertex they round off, here number 1. Everything at that
    // vertex other than a straight line is collected, in the order of the alignment.
    for (const auto& e : manager->horizontal().elements())
        if (e.vertex == 1 && e.type != kvon::DesignGeom::HCurveType::Line)
            curve.push_back(e.getElementId());
    // With an empty list the comparisons below would also hold for grips that give nothing.
    ASSERT_FALSE(curve.empty());
    // The start and end of the curve touch a tangent too, but the grip is expected to give the
    // curve alone and not both neighbours.
    for (const auto type : {kvon::DesignGeom::eGripType::CurveStartPoint, kvon::DesignGeom::eGripType::CurveMidPoint,
                            kvon::DesignGeom::eGripType::CurveEndPoint}) {
        SCOPED_TRACE(int(type));
        const auto grip = gripOfType(gizmo, type);
        ASSERT_TRUE(grip);
        ASSERT_TRUE(gizmo->OnMouseButtonDown(press(gripPixel(*grip))));
        EXPECT_EQ(gizmo->GetElementIdsAtCurrentGrip(), curve);
        gizmo->OnMouseButtonUp(press(gripPixel(*grip)));
    }
    EXPECT_EQ(editSteps(), 0u);
}

// Dragging a curve's middle away from its PI widens the curve: the stored
// radius is the one whose middle lies where the grip was let go.
TEST_F(DesignGeometryEditGizmoTest, ADraggedCurveMiddleGivesTheCurveItsNewRadius)
{
    drawLine(15.0);
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto grip = gripOfType(gizmo, kvon::DesignGeom::eGripType::CurveMidPoint);
    ASSERT_TRUE(grip);
    Vec3d mid;
    ASSERT_TRUE(grip->getControlPoint(mid));
    const Vec3d pi = livePI(gizmo);
    // A unit vector from the PI through the curve's middle. Here it points to the inside of the
    // corner, about (-0.71, 0.71), which is the way the middle moves as the radius grows.
    const Vec3d out = Vec3d(mid.x - pi.x, mid.y - pi.y, 0.0) * (1.0 / std::hypot(mid.x - pi.x, mid.y - pi.y));
    const QPointF from = gripPixel(*grip);
    // The target lies 4 further along that vector. The last term replaces the point's own height
    // with the one the grip is drawn at, so that start and target are projected from the same
    // height and the pixel path matches the plan path.
    const Vec3d target = tool->localEdit2Screen_D(mid + out * 4.0 + Vec3d(0, 0, grip->Elevation() + 0.5 - mid.z));
    mouse(QEvent::MouseButtonPress, from);
    for (int k = 1; k <= 4; ++k)
        mouse(QEvent::MouseMove, from + (QPointF(target.x, target.y) - from) * (k / 4.0));
    mouse(QEvent::MouseButtonRelease, QPointF(target.x, target.y));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u);
    EXPECT_EQ(operations(), std::vector<std::wstring>{L"Edit.Grip.Horizontal"});

    kvon::DesignGeometryFeaturizerBase stored(model->Db());
    ASSERT_TRUE(stored.initializeDesignGeometry(line));
    ASSERT_TRUE(stored.getDesignGeometry());
    Vec3d storedMid;
    // Point 6 of the same vertex is read as the curve's middle, where 3 is the PI itself.
    ASSERT_TRUE(stored.getDesignGeometry()->getControlPoint(kvon::CONTROL_POINT_ID(1, 6, true, 0.0), storedMid));
    const Vec3d storedPi = storedPI();
    const double external = std::hypot(storedMid.x - storedPi.x, storedMid.y - storedPi.y);
    const double radius = stored.getDesignGeometry()->getConstraintManager()->horizontal().vertices()[1].radius;
    // A quarter turn: the middle stands R (sqrt 2 - 1) from the PI.
    EXPECT_GT(radius, 15.0 + 1.0);
    // Compares two stored values with each other and can therefore be strict. The check after it
    // depends on where the mouse was let go and allows half a unit.
    EXPECT_NEAR(radius, external / (std::sqrt(2.0) - 1.0), 1e-6);
    EXPECT_NEAR(external, 15.0 * (std::sqrt(2.0) - 1.0) + 4.0, 0.5) << "about where it was let go";
}

namespace dgeditgizmotest2 {

kvon::MouseEvent rightClickAt(const QPointF& p)
{
    kvon::MouseEvent click;
    click.x = float(p.x());
    click.y = float(p.y());
    click.button = Qt::RightButton;
    return click;
}

std::vector<QString> entries(const QMenu& menu)
{
    std::vector<QString> names;
    // Only the top level is listed; the actions of a submenu do not appear, just the entry that
    // opens it.
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            names.push_back(action->text());
    return names;
}

} // namespace dgeditgizmotest2

// Right-clicking a tangent of a railway line (away from its midpoint grip) offers "Add Point" only; the
// point lands where clicked and is one undo step.
TEST_F(DesignGeometryEditGizmoTest, AddPointOnATangentIsOneUndoStep)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    // The point (10, 0) is a quarter of the way along the tangent, halfway between the start grip
    // and the middle grip at (20, 0).
    auto menu = gizmo->makeContextMenu(dgeditgizmotest2::rightClickAt(pixel(10, 0)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(dgeditgizmotest2::entries(*menu), std::vector<QString>{"Add Point"});
    EXPECT_FALSE(menu->findChild<QAction*>("DesignGeometryContextMenuEdit_ChangeToCurve")) << "not a site area";
    auto* add = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_AddPoint");
    ASSERT_TRUE(add);
    add->trigger();
    // The menu is destroyed before the wait, in which the tool replaces the gizmo it came from.
    menu.reset();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u);
    EXPECT_EQ(operations(), std::vector<std::wstring>{L"Edit.HorizontalGeometry"});
    // Each call reads the line anew, so the same lambda serves after the edit and after the undo.
    // It returns a copy, as the featurizer it reads from ends with the call.
    const auto vertices = [&] {
        kvon::DesignGeometryFeaturizerBase stored(model->Db());
        EXPECT_TRUE(stored.initializeDesignGeometry(line));
        return stored.getDesignGeometry() ? stored.getDesignGeometry()->getConstraintManager()->horizontal().vertices()
                                          : std::vector<kvon::DesignGeom::HVertex>();
    };
    const auto added = vertices();
    // Start, PI and end made three. The new point stands between the start and the PI, so it has
    // index 1 and the old PI moves up to 2.
    ASSERT_EQ(added.size(), 4u);
    EXPECT_NEAR(added[1].point.y, added[0].point.y, 1e-6) << "on the first tangent";
    // A pixel is coarser than the geometry, so the distance along the tangent may be off by up to
    // 1, while the distance across it must be exact.
    EXPECT_NEAR(added[1].point.x - added[0].point.x, 10.0, 1.0) << "where clicked";
    // It carries the default curve, which bends once the point is moved.
    EXPECT_EQ(added[1].type, kvon::DesignGeom::HPIType::Arc);
    // The point does not bend the line, and without a deflection even a radius of 100 takes no
    // length from the tangents. That is why it fits between neighbours only 10 and 30 away.
    EXPECT_DOUBLE_EQ(added[1].radius, 100.0);

    EXPECT_STREQ(doc->UndoMessage(), "Edit horizontal geometry");
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(vertices().size(), 3u);
}

// Right-clicking the curve of a PI offers "Convert Geometry" with the plain
// curve ticked: "Curve" again changes nothing quietly, a spiral-curve-spiral
// that does not fit is refused with its message and stores nothing, "None"
// removes the curve in one step.
TEST_F(DesignGeometryEditGizmoTest, TheCurveMenuConvertsOrRemovesTheCurve)
{
    drawLine(15.0);
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    // Off the curve's middle, where a grip is.
    const double a = -70.0 * 3.14159265358979 / 180.0;
    // The arc runs from -90 to 0 degrees round (25, 15), with its middle grip at -45. At -70
    // degrees the click falls on about (30.1, 0.9), well away from all three grips of the curve.
    const QPointF onArc = pixel(25.0 + 15.0 * std::cos(a), 15.0 + 15.0 * std::sin(a));
    const auto menuAt = [&] { return gizmo->makeContextMenu(dgeditgizmotest2::rightClickAt(onArc)); };
    auto menu = menuAt();
    ASSERT_TRUE(menu);
    EXPECT_EQ(dgeditgizmotest2::entries(*menu), std::vector<QString>{"Convert Geometry"});
    auto* curve = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_CurveType_Curve");
    auto* scs = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_CurveType_SCS");
    auto* none = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_CurveType_None");
    ASSERT_TRUE(curve && scs && none);
    EXPECT_TRUE(curve->isChecked());
    EXPECT_FALSE(scs->isChecked() || none->isChecked());

    const auto* horizontal = gizmo->horizontalGrips().get();
    // The gizmo gives out its grips for reading only, so the cast is needed to call the handler
    // directly and see its answer. False means that nothing was changed.
    EXPECT_FALSE(const_cast<kvon::DesignGeometryHorizontalGrips*>(horizontal)->onChangeCurveType(curve))
        << "already a plain curve";
    {
        // The catcher covers just the trigger, so that only the message of the refused conversion
        // is collected.
        dgeditgizmotest2::DgMessageCatcher catcher;
        scs->trigger();
        EXPECT_EQ(catcher.texts, QStringList{"Unable to add spiral curve spiral."});
    }
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 0u);
    ASSERT_FALSE(heard.aborted.empty());
    // A refused menu edit is called off with the horizontal kind 1, and not with the 3 that Escape
    // sends.
    EXPECT_EQ(std::get<1>(heard.aborted.front()), 1);
    EXPECT_EQ(tool->FindEditGizmo(), gizmo) << "a refusal keeps the gizmo";

    // The assignment destroys the first menu together with its actions, so the earlier action
    // pointers are no longer usable and the entry is looked up again.
    menu = menuAt();
    none = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_CurveType_None");
    ASSERT_TRUE(none);
    none->trigger();
    menu.reset();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(editSteps(), 1u);
    kvon::DesignGeometryFeaturizerBase stored(model->Db());
    ASSERT_TRUE(stored.initializeDesignGeometry(line));
    kvon::DesignGeom::CurveValues values;
    EXPECT_FALSE(stored.getDesignGeometry()->getPICurveValues(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), values));
}

namespace dgeditgizmotest2 {

using SiteServices = kvon::SiteDesign::SiteCore::ISiteDesignCoreServices;

// An element editor that answers as told and counts its calls.
class AnsweringEditor : public SiteServices::IDesignGeometryElementEditor {
public:
    // The geometry is left as it is even when the answer is true. The undo step and the report
    // that follow thus depend on the answer alone.
    bool changeToCurve(const std::shared_ptr<kvon::IDesignGeometryDef>&, const ElementID& e) override
    {
        asked.push_back(e);
        return answer;
    }
    bool changeToLine(const std::shared_ptr<kvon::IDesignGeometryDef>&, const ElementID&) override { return false; }
    bool answer = false;
    // Keeps the element of each request, so the test can tell that the editor was really asked and
    // how often.
    std::vector<ElementID> asked;
};

// Offers only the element editor. The other services are null, which is enough because the menu
// entry under test does not need them.
class EditorServices : public SiteServices {
public:
    std::shared_ptr<IRoadService> roadService() const override { return nullptr; }
    std::shared_ptr<IFeatureRemovalService> featureService() const override { return nullptr; }
    std::shared_ptr<IFeatureRemovalService> areaService() const override { return nullptr; }
    std::shared_ptr<IDesignGeometryElementEditor> designGeometryElementEditor() const override { return editor; }
    // The same object is given out on every request, so a test can change its answer after the
    // service has been registered.
    std::shared_ptr<AnsweringEditor> editor = std::make_shared<AnsweringEditor>();
};

std::vector<std::wstring> changedLineTypes()
{
    std::vector<std::wstring> out;
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
        if (w.name() == L"Pravo.AreaOfInterest")
            if (const auto* v = w.attribute(L"Pravo.AreaOfInterest.ChangeLineType.WasChanged"))
                out.push_back(std::get<std::wstring>(*v));
    return out;
}

} // namespace dgeditgizmotest2

// A parcel's tangent offers "Change to Curve" beside "Add Point". Without
// an element editor the entry does nothing; a refusing editor is told and
// reported "False"; an accepting one is one undo step reported "True".
TEST_F(DesignGeometryEditGizmoTest, ChangeToCurveOnAParcelGoesThroughTheElementEditor)
{
    using namespace dgeditgizmotest2;
    const auto loaded = drawtooltestsupport::loadSettings(
        model->Db(), modelDir.filePath("Parcel.json"),
        QByteArray(R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "ElementBased": true,
            "MarkupStyle": {"BaseAssetType": "Parcel"}}})"));
    ASSERT_TRUE(loaded);
    // The tool was given a pointer to this map when it was made, so a class added now is known to
    // the tool that is already on the view.
    settings[uint16_t(loaded->classID())].push_back(loaded);
    drawLine(0.0, L"Parcel");
    auto services = std::make_shared<EditorServices>();
    // One full round: select, open the menu on the first tangent, trigger the entry, wait. It
    // selects anew each time, because a stored edit leaves a new gizmo behind.
    const auto change = [&] {
        auto* gizmo = select();
        EXPECT_TRUE(gizmo);
        // The expectation above does not stop the lambda, so this return is what keeps a null
        // gizmo from being used.
        if (!gizmo)
            return;
        auto menu = gizmo->makeContextMenu(rightClickAt(pixel(10, 0)));
        EXPECT_EQ(entries(*menu), (std::vector<QString>{"Add Point", "Change to Curve"}));
        if (auto* toCurve = menu->findChild<QAction*>("DesignGeometryContextMenuEdit_ChangeToCurve"))
            toCurve->trigger();
        menu.reset();
        edittoolsupport::settle(doc, *tool);
    };
    {
        DgMessageCatcher catcher;
        change();
        EXPECT_TRUE(catcher.texts.isEmpty()) << "no editor: nothing to tell";
    }
    EXPECT_TRUE(changedLineTypes().empty());

    // Registered only after the first round, which needs the editor to be absent. The second round
    // finds it without a new tool or view, so the service is looked up when the entry is used.
    ASSERT_TRUE(kvon::DynamicServiceManager::instance().registerService(services, typeid(SiteServices)));
    {
        DgMessageCatcher catcher;
        change();
        EXPECT_EQ(catcher.texts, QStringList{"You cannot change the element geometry type here."});
    }
    ASSERT_EQ(services->editor->asked.size(), 1u);
    EXPECT_EQ(changedLineTypes(), std::vector<std::wstring>{L"False"});
    EXPECT_EQ(editSteps(), 0u);

    // The registered object is changed in place; no second registration is needed.
    services->editor->answer = true;
    change();
    EXPECT_EQ(editSteps(), 1u);
    // The log was not cleared between the rounds, so the list shows both answers in order. The
    // first round, without an editor, left no entry at all.
    EXPECT_EQ(changedLineTypes(), (std::vector<std::wstring>{L"False", L"True"}));
    // The service manager is shared by the process, and an editor left behind would answer in
    // later tests that expect none.
    kvon::DynamicServiceManager::instance().unRegisterService(typeid(SiteServices));
}

namespace dgeditgizmotest2 {

// The railway class's tool configuration asks for the stationing, the area,
// a curve's values and the lines' values at a grip where two meet.
class DesignGeometryEditGizmoPresentationTest : public DesignGeometryEditGizmoTest {
protected:
    void SetUp() override
    {
        DesignGeometryEditGizmoTest::SetUp();
        if (HasFatalFailure())
            return;
        // The configuration is written after the view exists but before any line is selected, and
        // that is early enough: it is read for the class when the gizmo is made.
        ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("ToolConfigs")));
        QFile config(QDir(resources.path()).filePath(QStringLiteral("ToolConfigs/Railway.config")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // One colour is given with three numbers and one with four, so that the colour test can
        // check the alpha filled in as well as the one given.
        config.write(R"({"Presentation": {"AnnoAPIEnabled": true, "Elements": {"6": [5, 6], "2": [1]},
            "Grips": {"0": {"1": [1]}}},
            "ColorOverrides": {"UnselectedHorizontalLine": [255, 0, 0], "HorizontalPointOfIntersectionGrip": [0, 0, 255, 200]}})");
        // Closing writes out what Qt still buffers; the gizmo opens the file by its path later and
        // must find it complete.
        config.close();
        // The path is set for the whole application, so the shipped one is remembered before it is
        // replaced.
        shipped = kvon::KvonApplication::Instance()->GetResourceDataPath();
        ASSERT_TRUE(kvon::KvonApplication::Instance()->SetResourceDataPath(resources.path()));
    }
    void TearDown() override
    {
        // Empty if SetUp stopped before reading the path; restoring it then would leave the
        // application without resources.
        if (!shipped.isEmpty())
            kvon::KvonApplication::Instance()->SetResourceDataPath(shipped);
        DesignGeometryEditGizmoTest::TearDown();
    }
    QTemporaryDir resources;
    QString shipped;
};

} // namespace dgeditgizmotest2

using dgeditgizmotest2::DesignGeometryEditGizmoPresentationTest;

// The records asked for are made; a selected curve offers its radius, which
// set from there changes the curve in one step.
TEST_F(DesignGeometryEditGizmoPresentationTest, TheConfigurationGivesTheValuesOfferedBesideTheGeometry)
{
    drawLine(20.0);
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    ASSERT_TRUE(gizmo->configurator() && gizmo->configurator()->isInitialized());
    ASSERT_TRUE(gizmo->incrementProperties());
    // With radius 20 the line measures 20 + 31.4 + 20, about 71.4. With one value for every 100 m
    // only the one at the start remains.
    ASSERT_EQ(gizmo->incrementProperties()->getPresentationProperties().size(), 1u) << "shorter than 100 m";
    EXPECT_EQ(gizmo->incrementProperties()->getPresentationProperties()[0]->value(), 0.0);
    ASSERT_TRUE(gizmo->assetProperties());
    EXPECT_EQ(gizmo->assetProperties()->getPresentationProperties()[0]->value(), 0.0) << "an open line has no area";
    // No element is selected yet, so there is nothing to offer values for. The state change below
    // brings the record into being.
    EXPECT_FALSE(gizmo->elementProperties());

    const auto manager = gizmo->featurizer()->getDesignGeometry()->getConstraintManager();
    kvon::DesignGeom::DesignGeomElementID arc;
    for (const auto& e : manager->horizontal().elements())
        if (e.getHCurveType() == kvon::DesignGeom::HCurveType::Arc)
            arc = e.getElementId();
    ASSERT_TRUE(arc.isValid());
    // The selection is made in the shared state and not by a click. The gizmo has to follow it
    // from there, as it would if another view had selected the arc.
    context->getDesignGeometryState().setCurrentHorizElementForEdit(arc);
    ASSERT_TRUE(gizmo->elementProperties());
    const auto radius = gizmo->elementProperties()->property("Radius");
    ASSERT_TRUE(radius);
    EXPECT_NEAR(radius->value(), 20.0, 1e-9);
    EXPECT_EQ(radius->getFeatureOffset(), -25.0) << "outside a counter-clockwise outline";
    EXPECT_TRUE(gizmo->elementProperties()->property("Length")->isReadOnly());

    // Setting the value changes only the record. The call after it hands the change to the gizmo,
    // which applies it to the geometry and stores it.
    radius->setValue(25.0);
    gizmo->onPropertyValueChanged(radius.get());
    edittoolsupport::settle(doc, *tool); // the undo step is recorded on the commit queue
    std::size_t steps = 0;
    // Edits made through a value are recorded under a text of their own, which editSteps() would
    // not count.
    for (const auto& c : doc->checkpoints)
        steps += c.text == QStringLiteral("Edit feature");
    EXPECT_EQ(steps, 1u);
    kvon::DesignGeometryFeaturizerBase stored(model->Db());
    ASSERT_TRUE(stored.initializeDesignGeometry(line));
    kvon::IDesignGeometryDef::CurveValues values;
    ASSERT_TRUE(stored.getDesignGeometry()->getPICurveValues(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), values));
    // Read back from the database, so the new radius has passed through the geometry and was not
    // merely kept in the record. At 25 it still fits the 40 long tangents.
    EXPECT_NEAR(values.radius, 25.0, 1e-9);
}

// The class's tool configuration colours the edited lines and the PI grips.
TEST_F(DesignGeometryEditGizmoPresentationTest, TheConfigurationsColoursReachTheMarkupAndTheGrips)
{
    drawLine(20.0);
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    ASSERT_FALSE(gizmo->markups().empty());
    // This local colour hides the fixture's member of the same name, which is the feature ID.
    const kvon::Color line = gizmo->markups().front()->elementColor(kvon::DesignGeometryMarkupGizmo::LineColor);
    // The configuration gives three numbers, and the missing alpha becomes 255.
    EXPECT_EQ(std::vector<int>({line.r, line.g, line.b, line.a}), std::vector<int>({255, 0, 0, 255}));
    ASSERT_TRUE(gizmo->horizontalGrips());
    // Counts the grips examined, so that the test fails if the loop finds no PI at all.
    int pis = 0;
    for (unsigned i = 0; i < gizmo->horizontalGrips()->getGripCount(); ++i) {
        const auto grip = gizmo->horizontalGrips()->getGrip(i);
        if (!grip || grip->getGripType() != kvon::DesignGeom::eGripType::PointOfIntersection)
            continue;
        ++pis;
        ASSERT_FALSE(grip->shapes().empty());
        const kvon::Color c = grip->shapes().front().first->color();
        // The fourth number of the configured colour arrives as the alpha of the grip's shape.
        EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({0, 0, 255, 200}));
    }
    EXPECT_GT(pis, 0);
}

// A grip where two lines meet gives each line's values, which follow a drag;
// a press on a grip where none meet keeps them.
TEST_F(DesignGeometryEditGizmoPresentationTest, AGripsElementsOfferTheirValuesWhichFollowADrag)
{
    drawLine();
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto pi = piGrip(gizmo);
    ASSERT_TRUE(pi);
    const QPointF at = gripPixel(*pi);
    mouse(QEvent::MouseButtonPress, at);
    // The values are there from the press on, before any move: one record for each of the two
    // tangents that meet at the PI.
    ASSERT_EQ(gizmo->gripAnnotations().size(), 2u);
    // The same record is held through the drag, so the later check shows that its value is
    // refreshed in place and not that a new record has replaced it.
    const auto length = gizmo->gripAnnotations()[0].properties->property("Length");
    ASSERT_TRUE(length);
    EXPECT_NEAR(length->value(), 40.0, 1e-6);
    mouse(QEvent::MouseMove, at + QPointF(20, 0));
    mouse(QEvent::MouseMove, at + QPointF(40, 0));
    EXPECT_GT(std::abs(length->value() - 40.0), 0.5) << "the drag's moves refresh the values";
    // Ends the drag without storing, so the release that follows has nothing to commit.
    key(Qt::Key_Escape);
    mouse(QEvent::MouseButtonRelease, at + QPointF(40, 0));
}

// A drag builds again only the grips whose shapes change and moves the
// others: while dragged, every grip is drawn exactly as a set made afresh
// on the edited line draws it.
TEST_F(DesignGeometryEditGizmoTest, WhileAPIIsDraggedEveryGripIsDrawnAsAFreshSetDrawsIt)
{
    // A zigzag of five PIs, the fourth with a curve.
    {
        dg::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(model->Db()));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(controller.initialize(
            dg::PointData{Vec3d(dglevelground::kX, dglevelground::kY, 0), Vec3d(nan, nan, nan)},
            model->Db()->GetClassID(L"Railway")));
        // With the start at (0, 0) this gives five points, of which the three inner ones are bends
        // that can carry a curve; the loop below clears exactly these.
        for (const Vec3d& p : {Vec3d(10, 12, 0), Vec3d(20, 0, 0), Vec3d(30, 12, 0), Vec3d(40, 0, 0)})
            ASSERT_TRUE(controller.addPoint(p));
        for (unsigned pi = 1; pi <= 3; ++pi)
            controller.designGeometry()->deletePICurve(kvon::CONTROL_POINT_ID(pi, 3, true, 0.0));
        kvon::DesignGeom::CurveValues values;
        values.radius = 3.0;
        // The bend at (30, 12) turns by about 100 degrees, so radius 3 takes 3.6 from each
        // neighbouring tangent. These are 15.6 long and leave room for the drag to change them.
        ASSERT_TRUE(controller.designGeometry()->addPICurve(kvon::CONTROL_POINT_ID(3, 3, true, 0.0), values));
        line = controller.commitDesignGeometry();
        ASSERT_TRUE(line.isValid());
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }
    kvon::DesignGeometryEditGizmo* gizmo = select();
    ASSERT_TRUE(gizmo);
    const auto& set = gizmo->horizontalGrips();
    ASSERT_TRUE(set);
    std::shared_ptr<kvon::ConstraintGripGizmo> dragged;
    for (unsigned i = 0; i < set->getGripCount(); ++i) {
        const auto* point = dynamic_cast<const kvon::ConstraintGeometryGripGizmo*>(set->getGrip(i).get());
        // Picks the PI at (20, 0), next to the one with the curve. Dragging it changes the angle
        // there and with it the shape of the arc, while grips further off keep theirs, so both
        // ways of updating a grip are exercised.
        if (set->getGrip(i)->getGripType() == kvon::DesignGeom::eGripType::PointOfIntersection && point
            && point->PointId().key == 2)
            dragged = set->getGrip(i);
    }
    ASSERT_TRUE(dragged);
    // Kept to prove below that the drag really changed the drawing.
    const auto before = drawngrips::drawnGrips(*set);
    const QPointF at = gripPixel(*dragged);
    mouse(QEvent::MouseButtonPress, at);
    for (const QPointF& step : {QPointF(8, 5), QPointF(16, 9), QPointF(21, 14)}) {
        mouse(QEvent::MouseMove, at + step);
        // Each step must be checked in the middle of the gesture, since after the commit the tool
        // would have a wholly new set.
        ASSERT_TRUE(dragged->IsDragging());

        // The comparison set reads the geometry the drag is changing, in the same local system and
        // with the same visibility. It has no past, so it shows how the edited line looks when
        // everything is built at once.
        kvon::DesignGeometryHorizontalGrips fresh(tool->canvas(), tool.get(), gizmo->featurizer().get(),
                                                  set->localCS(), {}, set->getViewVisibility());
        kvon::DesignGeometryUI::ViewChangeInfo info;
        // The new set has not been scaled yet. It is told the scale of the dragged set, because
        // the sizes of the grips on screen enter into the comparison.
        info.scaleChanged = true;
        info.screenScale = set->ComputeScreenScale();
        // Not a number stands for no cursor position.
        info.cursorX = info.cursorY = std::numeric_limits<float>::quiet_NaN();
        fresh.onViewChanged(info);
        const auto drawn = drawngrips::drawnGrips(*set);
        const auto expected = drawngrips::drawnGrips(fresh);
        // Fatal, because the loop indexes both lists with one counter.
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i], expected[i]) << "grip " << i << " after the move by " << step.x() << ", " << step.y();
        // Without this, two sets that both stayed where they were would pass as equal.
        EXPECT_NE(drawn, before) << "the drag moved grips";
    }
    mouse(QEvent::MouseButtonRelease, at + QPointF(21, 14));
    edittoolsupport::settle(doc, *tool);
    // The comparisons in between left the gesture intact: it still ends as a single stored edit.
    EXPECT_EQ(editSteps(), 1u);
}
