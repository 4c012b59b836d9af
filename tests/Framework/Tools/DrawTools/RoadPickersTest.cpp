// The modal road pickers over the sample model with a drawn design road
// (300 m along x from the model's corner): the road selector and the road
// station picker, run modally with timers driving the clicks and keys, and
// how each run ends.

#include "Framework/Views/SceneCanvasView.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/AlignmentSelectionTool.h>
#include <Framework/Tools/DrawTools/ConstrainedRoadSelector.h>
#include <Framework/Tools/DrawTools/ConstrainedRoadStationPicker.h>
#include <Framework/Tools/DrawTools/ConstrainedRoadStationPickerTool.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_ModelEvaluationEngine/RightOfWayGeometry.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using kvon::ClassFeatureID;
using kvon::Vec3d;

namespace {

// The world position of the first road's start. The tests give positions relative to it, so the x
// of a point on that road is also its station.
Vec3d roadOrigin()
{
    return Vec3d(500000, 5500000, 0);
}

using RoadPickingView = viewtest::SceneCanvasView<kvon::NavToolBase>;

// Runs the pickers' real modal loops on a real document, with the scene's answers scripted. exec()
// blocks, so a test first queues its clicks and keys with later() and then calls exec(); the
// queued step runs inside the loop and must end it.
class RoadPicking : public viewtest::DocumentViewBase {
protected:
    // Draws the sample road and keeps two ids for it: `road` is the feature a pick hits,
    // `definition` the constrained definition that the pickers accept and report. Mixing them up
    // makes a picker look for the wrong road.
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        const kvon::ClassID roads = db.AddClass(L"DesignRoad", kvon::ClassType_Road,
                                                {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                 {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                                &error);
        ASSERT_GE(roads, 0) << error.toStdString();
        kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(&db));
        // The controller gets the road's start as its origin, so the point added next is relative
        // to it and the road ends 300 m further along x.
        ASSERT_TRUE(controller.initialize({roadOrigin(), Vec3d()}, roads));
        ASSERT_TRUE(controller.addPoint(Vec3d(300, 0, 0)));
        road = controller.commitDesignGeometry();
        ASSERT_TRUE(road.isValid());
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(&db, road);
        ASSERT_TRUE(definition.isValid());
    }
    void SetUp() override
    {
        openView([this] { return view = new RoadPickingView; });
        // Against a hang only: a modal run still waiting after a minute is cancelled.
        QObject::connect(&watchdog, &QTimer::timeout, view, [this] { key(Qt::Key_Escape); });
        // The timer is delivered by the same modal loop it guards, so it can still press Escape
        // when a test's step has failed to end the run.
        watchdog.start(60000);
    }
    void TearDown() override
    {
        // Override cursors stack up and belong to the whole application, so every one left by a
        // test is taken off here; otherwise the next test would start with a forbidden cursor.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        viewtest::DocumentViewBase::TearDown();
    }

    // Looked up again on each call, because a click or key may end the pick and take its tool off
    // the stack.
    kvon::Tool* current() const { return view->GetToolManager()->CurrentTool(); }
    // Runs `step` once the modal loop is waiting.
    void later(std::function<void()> step) { QTimer::singleShot(0, view, std::move(step)); }
    // The cursor over the ground at (x, y) from the road's start; on the
    // road when `onRoad`.
    void over(double x, double y, bool onRoad, double z = 0)
    {
        // What lies under the cursor is scripted: the object hit, the point on the ground and the
        // objects in the pick region. A point near the road with `onRoad` false is therefore
        // ground, not road.
        view->scene().hitObject(onRoad ? kvon::ObjectInfo(road) : kvon::ObjectInfo());
        view->scene().hitPoint = roadOrigin() + Vec3d(x, y, z);
        view->scene().region.clear();
        if (onRoad)
            view->scene().region.push_back(kvon::ObjectInfo(road));
        // The event's pixel is the same each time; where the cursor stands in the model comes from
        // the scripted hit point alone.
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        current()->OnMousePosition(&move);
    }
    // Moves first, so that the tool has handled the new position before the button goes down.
    // Press and release share one pixel, so the click cannot be taken for a drag.
    void click(double x, double y, bool onRoad, double z = 0)
    {
        over(x, y, onRoad, z);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        current()->OnMouseButtonDown(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        current()->OnMouseButtonUp(&release);
    }
    // Handed straight to the current tool, without going through the widget's focus.
    void key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        current()->OnKeyDown(&event);
    }
    // A square of the model's ground beside the road, in model coordinates.
    static std::shared_ptr<kvon::GeometryBuffer> boundsBesideTheRoad()
    {
        // Covers x 100 to 200 and y -20 to 20 from the road's start. The road runs through it
        // along y = 0, so station 150 is inside and station 50 is on the road but outside.
        auto bounds = std::make_shared<kvon::GeometryBuffer>(8, kvon::GeometryBuffer::Dim_XYZ, false);
        const Vec3d o = roadOrigin();
        bounds->AddPoint(true, o.x + 100, o.y - 20, 0);
        bounds->AddPoint(false, o.x + 200, o.y - 20, 0);
        bounds->AddPoint(false, o.x + 200, o.y + 20, 0);
        bounds->AddPoint(false, o.x + 100, o.y + 20, 0);
        bounds->SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        bounds->Close();
        return bounds;
    }
    bool forbidden() const
    {
        // The pointer is null when no override is set, so it is tested before the shape is read.
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::ForbiddenCursor;
    }

    // A guarded pointer: it turns null when the view is deleted.
    QPointer<RoadPickingView> view;
    ClassFeatureID road, definition;
    QTimer watchdog;
};

// The selector reports the road in two forms: the definition's id as the result, and the road
// feature itself in its selection set.
TEST_F(RoadPicking, TheSelectorAcceptsOnlyAClickOnARoadAndSelectsIt)
{
    // The pick is bounded by the model's extent here, so an invalid extent would make the clicks
    // below meaningless.
    ASSERT_TRUE(view->getCityTerrainExtents().isValid()) << "the model's extent bounds the picks";
    kvon::ConstrainedRoadSelector selector(QStringLiteral("Pick a road"));
    // The step only notes what it sees, and the notes are compared after exec() returns. A step
    // that never ran leaves the list empty and fails there.
    std::vector<std::string> seen;
    later([&] {
        key(Qt::Key_Return);
        key(Qt::Key_Enter);
        // The selector's tool still being current is the sign that the modal run goes on.
        seen.push_back(current() == selector.tool() ? "Return and Enter go on" : "ended by a key");
        // Something has to be selected beforehand, or a missed click that clears the selection
        // would look the same as one that does nothing.
        view->Document()->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, road.classID, road.featureID);
        click(120, 30, false); // the ground beside the road
        seen.push_back(view->Document()->GetSelectionSet()->queryIsEmpty() ? "missed: selection cleared"
                                                                      : "missed: selection kept");
        click(120, 0.5, true);
    });
    // 1 means a road was accepted; the cancelled run below returns 0.
    ASSERT_EQ(selector.exec(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Return and Enter go on", "missed: selection cleared"}));
    EXPECT_EQ(selector.GetSelectedClassFeatureID(), definition);
    ASSERT_TRUE(selector.GetSelectionSet());
    std::vector<ClassFeatureID> selected;
    selector.GetSelectionSet()->queryClassFeatureIDs(-1, selected);
    EXPECT_EQ(selected, std::vector<ClassFeatureID>{road});
    EXPECT_EQ(current(), &view->tool) << "popped";

    kvon::ConstrainedRoadSelector cancelled;
    later([this] { key(Qt::Key_Escape); });
    EXPECT_EQ(cancelled.exec(), 0);
    EXPECT_EQ(current(), &view->tool);
}

// Bounds passed to the selector act twice: they refuse the click and they show it beforehand
// through the cursor. Leaving the view has to lift the cursor, since the override applies to the
// whole application.
TEST_F(RoadPicking, OutsideTheBoundingGeometryTheCursorIsForbiddenAndNothingIsPicked)
{
    kvon::ConstrainedRoadSelector selector(QStringLiteral("Pick a road"), true, nullptr, boundsBesideTheRoad());
    std::vector<std::string> seen;
    later([&] {
        over(50, 0.5, true);
        seen.push_back(forbidden() ? "forbidden outside" : "allowed outside");
        // The click hits the road at station 50 all the same, so only the bounds can be what
        // refuses it.
        click(50, 0.5, true);
        seen.push_back(current() == selector.tool() ? "not picked outside" : "picked outside");
        over(150, 0.5, true);
        seen.push_back(forbidden() ? "forbidden inside" : "allowed inside");
        // Goes back outside to set the forbidden cursor again, so that leaving the view has
        // something to restore.
        over(50, 0.5, true);
        current()->OnViewCursorLeave();
        seen.push_back(forbidden() ? "forbidden after leaving" : "restored after leaving");
        click(150, 0.5, true);
    });
    ASSERT_EQ(selector.exec(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"forbidden outside", "not picked outside", "allowed inside",
                                              "restored after leaving"}));
    EXPECT_FALSE(forbidden());
}

// Without bounds of its own the selector falls back to the model's boundary. That refuses the same
// click but leaves the cursor alone.
TEST_F(RoadPicking, WithoutABoundingGeometryTheModelBoundaryBoundsThePick)
{
    // The boundary is smaller than the ground: a road outside it is not picked.
    view->Model()->setBoundary(boundsBesideTheRoad().get());
    ASSERT_TRUE(view->Model()->getBoundary());
    kvon::ConstrainedRoadSelector selector(QStringLiteral("Pick a road"));
    std::vector<std::string> seen;
    later([&] {
        click(50, 0.5, true);
        seen.push_back(current() == selector.tool() ? "not picked outside" : "picked outside");
        seen.push_back(forbidden() ? "forbidden" : "cursor untouched");
        click(150, 0.5, true);
    });
    ASSERT_EQ(selector.exec(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"not picked outside", "cursor untouched"}));
    EXPECT_EQ(selector.GetSelectedClassFeatureID(), definition);
}

TEST_F(RoadPicking, ThePickersEndWhenTheirViewGoesAway)
{
    // The application announcing no active view: 2, and the tool leaves
    // the stack before it is deleted.
    {
        kvon::ConstrainedRoadSelector selector;
        // A null document stands for no active view. The signal is sent from inside the modal
        // loop, so exec() has to return on its own, without a key or click.
        later([] { Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(nullptr); });
        EXPECT_EQ(selector.exec(), 2);
        // The tool is already released when exec() returns, so a pointer to it taken earlier must
        // not be used after the run.
        EXPECT_FALSE(selector.tool());
        EXPECT_EQ(current(), &view->tool);
    }
    {
        int64_t id = definition.featureID;
        kvon::ConstrainedRoadStationPicker picker(id, QStringLiteral("Pick a station"));
        later([] { Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(nullptr); });
        EXPECT_EQ(picker.exec(), 2);
        EXPECT_FALSE(picker.tool());
        EXPECT_EQ(current(), &view->tool);
    }
    // The tool popped by someone else: 0.
    kvon::ConstrainedRoadSelector popped;
    // The view stays, only the tool goes. The run ends as a cancel with 0, not with the 2 of a
    // lost view.
    later([this] { view->GetToolManager()->PopTool(); });
    EXPECT_EQ(popped.exec(), 0);
    EXPECT_EQ(current(), &view->tool);
}

// The two single-road pickers treat Return differently: the selector ignores it, whereas this one
// cancels on Return and Enter just as on Escape.
TEST_F(RoadPicking, TheStationPickerAcceptsAClickOnItsRoadAndKeysCancel)
{
    int64_t id = definition.featureID;
    kvon::ConstrainedRoadStationPicker picker(id, QStringLiteral("Pick a station"), true);
    std::vector<std::string> seen;
    later([&] {
        // Valid only while the run lasts; the tool is released when it ends.
        auto* tool = picker.tool();
        over(120, 30, false);
        seen.push_back(tool->onRoad() ? "on the road off it" : "off the road");
        click(120, 30, false);
        seen.push_back(current() == tool ? "a click off the road goes on" : "a click off the road ended it");
        // A cursor 1.5 m beside the centre line still has a station, because the point is
        // projected onto the road.
        over(80, 1.5, true);
        seen.push_back(tool->helpLabel() && tool->helpLabel()->text().startsWith(QStringLiteral("Station: "))
                           ? "the label reads the station"
                           : "no station label");
        click(120, 0.5, true);
    });
    ASSERT_EQ(picker.exec(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"off the road", "a click off the road goes on",
                                              "the label reads the station"}));
    EXPECT_NEAR(picker.GetPickedStation(), 120, 1e-6);
    // Only the distance from the centre line is checked, so the test does not depend on which side
    // counts as positive.
    EXPECT_NEAR(std::abs(picker.GetPickedStationOffset()), 0.5, 1e-6);
    EXPECT_EQ(current(), &view->tool);

    for (int code : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        // Each key gets a new picker, as each run ends with its key.
        kvon::ConstrainedRoadStationPicker cancelled(id, QStringLiteral("Pick a station"));
        later([this, code] { key(code); });
        EXPECT_EQ(cancelled.exec(), 0) << code;
    }
}

// With the last constructor argument false the prompt sits in the middle of the view. It must stay
// there when the cursor moves over ground that has no station.
TEST_F(RoadPicking, TheCentredStationPromptStaysCentredOffTheRoad)
{
    int64_t id = definition.featureID;
    kvon::ConstrainedRoadStationPicker picker(id, QStringLiteral("Pick a station on the road"), false);
    // Both start at (0, 0). If there were no label they would keep that value and fail the
    // comparison with the middle, so a missing label cannot pass unseen.
    QPoint atAttach, offRoad;
    later([&] {
        QLabel* label = picker.tool()->helpLabel();
        if (label)
            atAttach = label->geometry().center();
        over(120, 30, false);
        if (label)
            offRoad = label->geometry().center();
        key(Qt::Key_Escape);
    });
    ASSERT_EQ(picker.exec(), 0);
    const QPoint middle(view->width() / 2, view->height() / 2);
    // Two pixels of slack take up the rounding when widths and heights are halved.
    EXPECT_LE((atAttach - middle).manhattanLength(), 2);
    EXPECT_LE((offRoad - middle).manhattanLength(), 2);
}

TEST_F(RoadPicking, TheStationPickerRefusesAnotherRoad)
{
    // Another road's id: the drawn road is not it, so no station is offered
    // and a click is not taken as station 0.
    int64_t other = definition.featureID + 100;
    // The scene still reports the drawn road under the cursor, but its definition does not match
    // the id the picker was given.
    kvon::ConstrainedRoadStationPicker picker(other, QStringLiteral("Pick a station"));
    bool goesOn = false;
    later([&] {
        click(120, 0.5, true);
        // Both parts matter: the tool is still running, and it holds no place on a road.
        goesOn = current() == picker.tool() && !picker.tool()->onRoad();
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(picker.exec(), 0);
    EXPECT_TRUE(goesOn);
}

} // namespace

#include <Framework/Tools/DrawTools/ConstrainedRegionPicker.h>
#include <Framework/Tools/DrawTools/ConstrainedRegionPickerTool.h>
#include <Framework/ComponentRoadSections.h>
#include <Framework/Tools/DrawTools/PickerRoadWidths.h>
#include <Framework/Tools/DrawTools/StationPickerGizmo.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_TransportationModel/RoadSideGradings.h>

namespace {

// The region picker over the drawn road's solved geometry, in the road's
// own frame (the world less the road's start).
class RegionPicking : public RoadPicking {
protected:
    // The base class goes first, because the road model is read through the session of the
    // document it opens. The tests then take stations and offsets from the solved constraints and
    // not from the drawn points.
    void SetUp() override
    {
        RoadPicking::SetUp();
        const auto model = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
            view->Document()->sessionHandler(), definition);
        ASSERT_TRUE(model);
        manager = model->constraintManager();
        ASSERT_TRUE(manager);
        // Local coordinates are the world's less the road's start, which keeps the numbers small
        // next to a northing of 5,500,000.
        transforms.initialize(roadOrigin());
    }
    // A pick at a station of the road (the road runs along x from its start).
    void pickStation(double station) { click(station, 0.5, true); }

    std::shared_ptr<kvon::ConstraintManager> manager;
    kvon::LocalCSTransforms transforms{nullptr, false};
};

// A road whose style names no width (here none; a component road's
// assembly) is as wide as it is drawn, for the pickers' lines as for the
// water analyses: its row's line width, else its section's reach, centred.
TEST_F(RegionPicking, ARoadWithoutAStyleWidthIsAsWideAsItIsDrawn)
{
    const auto road = kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(
        view->Document()->sessionHandler(), definition);
    ASSERT_TRUE(road);
    // The sample's road row keeps no width: the default 7 m line.
    struct Case {
        bool section;
        int editMode;
        double left, right;
    };
    for (const Case& c : {Case{false, 0, -3.5, 3.5}, Case{true, 0, -5.375, 5.375}, Case{true, 3, 0.0, 5.375},
                          Case{true, 4, -5.375, 0.0}}) {
        // The provider is shared by the whole program. Once set it stays for the remaining cases,
        // so the case without a section has to come first.
        if (c.section)
            kvon::RoadSideGradings::SetSideWidthProvider(
                [](const kvon::Database&, const ClassFeatureID&, double& l, double& r) {
                    l = 4.5;
                    r = 6.25;
                    return true;
                });
        // Left is positive and right negative, which no case expects, so a call that returned true
        // without writing its results would fail.
        double left = 1.0, right = -1.0;
        ASSERT_TRUE(kvon::PickerGizmoWidths(road, c.editMode, left, right));
        EXPECT_NEAR(left, c.left, 1e-9) << c.section << " " << c.editMode;
        EXPECT_NEAR(right, c.right, 1e-9) << c.section << " " << c.editMode;
    }
    // Back to the application's own.
    kvon::RoadSideGradings::SetSideWidthProvider(kvon::ComponentRoadSections::SideWidthProvider());
}

// With no station picked, accepting means the whole road, from 0 to its length of 300. With just
// one picked, Return is refused, as the test of the close second pick shows.
TEST_F(RegionPicking, EnterAtOnceTakesTheWholeRoad)
{
    kvon::ConstrainedRegionPicker picker(manager, &transforms);
    picker.setGizmoWidth(-4, 4);
    later([this] { key(Qt::Key_Enter); });
    ASSERT_EQ(picker.exec(), 1);
    double start = -1, end = -1;
    ASSERT_TRUE(picker.getStartEndStation(start, end));
    EXPECT_NEAR(start, 0, 1e-6);
    EXPECT_NEAR(end, 300, 1e-6);
    EXPECT_EQ(current(), &view->tool);
}

// The later station is picked first on purpose: the result must come out as start 100 and end 280,
// whatever the order of the clicks.
TEST_F(RegionPicking, TwoPicksMakeTheRegionInOrderAndItsBand)
{
    kvon::ConstrainedRegionPicker picker(manager, &transforms);
    picker.setGizmoWidth(-4, 4);
    std::vector<double> lengths;
    QObject::connect(&picker, &kvon::ConstrainedRegionPicker::roadRegionSelected,
                     [&lengths](double length) { lengths.push_back(length); });
    size_t bandPoints = 0;
    later([&] {
        pickStation(280);
        // Hovers at the second station before clicking it, so the band counted here is the preview
        // that follows the cursor, not the finished region.
        over(100, 0.5, true);
        bandPoints = picker.tool()->gizmo()->lineSet().region.point_count();
        pickStation(100);
        key(Qt::Key_Return);
    });
    ASSERT_EQ(picker.exec(), 1);
    double start = -1, end = -1;
    ASSERT_TRUE(picker.getStartEndStation(start, end));
    EXPECT_NEAR(start, 100, 1e-6);
    EXPECT_NEAR(end, 280, 1e-6);
    // The signal is sent once, when the second pick completes the region, and carries its length:
    // 280 - 100 = 180.
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_NEAR(lengths.front(), 180, 1e-6);
    // Both edges from 100 to 280 (a sample a metre), the two cross lines and
    // the closing point.
    EXPECT_GE(bandPoints, 2u * 181u);
    EXPECT_LE(bandPoints, 2u * 181u + 5u);
}

TEST_F(RegionPicking, ASecondPickTooCloseIsIgnoredAndHalfARegionIsNotAccepted)
{
    kvon::ConstrainedRegionPicker picker(manager, &transforms);
    picker.setGizmoWidth(-4, 4);
    bool stillPicking = false;
    later([&] {
        pickStation(50);
        // Half a metre from the first pick is too short for a region, so this click changes
        // nothing and the end station stays unset.
        pickStation(50.5);
        key(Qt::Key_Return);
        // A negative station means not picked yet.
        stillPicking = current() == picker.tool() && picker.tool()->endStation() < 0;
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(picker.exec(), 0);
    EXPECT_TRUE(stillPicking);
    // Values are left to the caller's initial ones as far as this test goes; the false result is
    // what says there is no region.
    double start = 0, end = 0;
    EXPECT_FALSE(picker.getStartEndStation(start, end)) << "only a start";
}

// A click that twitches a few pixels still picks; a drag as the navigation
// counts it (beyond a tenth of an inch) moves the camera and picks nothing.
TEST_F(RegionPicking, AClickThatTwitchesStillPicksAndADragDoesNot)
{
    kvon::ConstrainedRegionPicker picker(manager, &transforms);
    picker.setGizmoWidth(-4, 4);
    // Presses at pixel 50, moves by `travel` pixels with the button held and releases there. The
    // scripted ground point stays at station 120 throughout, so only the movement on screen
    // differs between the two calls.
    const auto pressMoveRelease = [this](int travel) {
        over(120, 0.5, true);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        current()->OnMouseButtonDown(&press);
        QMouseEvent move(QEvent::MouseMove, QPointF(50 + travel, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        current()->OnMousePosition(&move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50 + travel, 50), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        current()->OnMouseButtonUp(&release);
    };
    // Each starts with a value that fails its check, 0 against "less than 0" and -1 against 120,
    // so a step that did not run is noticed.
    double afterDrag = 0, afterTwitch = -1;
    later([&] {
        // The drag comes first, while no station is picked; after a successful pick it could not
        // be told whether the drag had set one. As an example, at 96 dots per inch a tenth of an
        // inch is 9.6 pixels: 40 is beyond it, 6 is not.
        pressMoveRelease(40);
        afterDrag = picker.tool()->startStation();
        pressMoveRelease(6);
        afterTwitch = picker.tool()->startStation();
        key(Qt::Key_Escape);
    });
    picker.exec();
    EXPECT_LT(afterDrag, 0) << "a drag picks nothing";
    EXPECT_NEAR(afterTwitch, 120, 1e-6);
}

// The picker's tool has to come off the stack from below another one. Simply popping the top would
// remove the wrong tool and leave the picker's behind.
TEST_F(RegionPicking, ClosingTheDocumentEndsThePickAndTakesTheToolOffTheStack)
{
    kvon::ConstrainedRegionPicker picker(manager, &transforms);
    // Declared outside the step because it stays on the stack after the modal loop has ended,
    // until the test pops it.
    kvon::NavToolBase other;
    later([this, &other] {
        view->GetToolManager()->PushTool(&other, false); // over the picker's tool
        Q_EMIT kvon::KvonApplication::Instance()->DocumentClosing(doc);
    });
    EXPECT_EQ(picker.exec(), 2);
    EXPECT_EQ(current(), &other);
    view->GetToolManager()->PopTool();
    EXPECT_EQ(current(), &view->tool) << "the picker's tool left the stack";
}

} // namespace

#include <Framework/Tools/DrawTools/ConstrainedMultiStationPicker.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <UIPlatform/API/service/UIPlatform.h>
#include <UIPlatform/API/service/UILock.h>
#include <Framework/Tools/DrawTools/EditTool.h>

namespace {

// Two candidate roads 10 m apart, both along x from x 0 to 300.
class MultiStationPicking : public RoadPicking {
protected:
    // Adds to the base class's model, so it runs after it and reuses the same road class. The
    // second road starts 10 m to the side and gets a controller of its own.
    void prepareDatabase(kvon::Database& db) override
    {
        RoadPicking::prepareDatabase(db);
        kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(&db));
        ASSERT_TRUE(controller.initialize({roadOrigin() + Vec3d(0, 10, 0), Vec3d()}, road.classID));
        ASSERT_TRUE(controller.addPoint(Vec3d(300, 0, 0)));
        secondRoad = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(&db, controller.commitDesignGeometry());
        ASSERT_TRUE(secondRoad.isValid());
        // A right of way from 15 m right of the first road to 25 m left of it.
        QString error;
        const kvon::ClassID rows = db.AddClass(L"RightOfWay", kvon::ClassType_RightOfWay, {}, &error);
        ASSERT_GE(rows, 0) << error.toStdString();
        // Spans x 50 to 250 and y -15 to 25 from the first road's start. The unequal sides let a
        // test see which side of the road is which.
        kvon::GeometryBuffer footprint(8, kvon::GeometryBuffer::Dim_XYZ, false);
        const Vec3d o = roadOrigin();
        footprint.AddPoint(true, o.x + 50, o.y - 15, 0);
        footprint.AddPoint(false, o.x + 250, o.y - 15, 0);
        footprint.AddPoint(false, o.x + 250, o.y + 25, 0);
        footprint.AddPoint(false, o.x + 50, o.y + 25, 0);
        footprint.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        footprint.Close();
        kvon::DatabaseTable table(&db, rows);
        table.setGeometryBuffer(footprint);
        rightOfWay = ClassFeatureID(rows, table.insert());
        ASSERT_GE(rightOfWay.featureID, 0);
    }
    // Null when the current tool is of another kind, for instance once the pick has ended.
    kvon::ConstrainedMultiStationPickerTool* tool() const
    {
        return dynamic_cast<kvon::ConstrainedMultiStationPickerTool*>(current());
    }
    // Sends the events in the order Qt does: a full click, then the double-click event. The tool
    // thus handles the first click as an ordinary one before it learns of the second.
    void doubleClick(double x, double y)
    {
        click(x, y, true);
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        current()->OnMouseButtonDoubleClick(&event);
    }

    ClassFeatureID secondRoad, rightOfWay;
    kvon::LocalCSTransforms transforms{nullptr, false};
};

// The line across a right of way reaches a quarter of the cut's length
// beyond either side; without one (or off it) the widths stand in.
TEST_F(MultiStationPicking, TheTrackerLineCrossesTheRightOfWayAndAQuarterBeyond)
{
    kvon::ConstrainedMultiStationPicker picker({definition}, &transforms);
    picker.setGizmoWidth(-4, 4);
    std::vector<std::vector<Vec3d>> lines;
    later([&] {
        over(120, 1, true);
        // A failed ASSERT leaves only this step, not the test; the modal loop then goes on until
        // the watchdog cancels it.
        ASSERT_TRUE(tool()->hasLocation());
        lines.push_back(tool()->crossLine());
        tool()->setBoundingAsset(rightOfWay);
        lines.push_back(tool()->crossLine());
        click(120, 1, true);
        tool()->setBoundingAsset(definition); // a road is no right of way
        lines.push_back(tool()->crossLine());
        key(Qt::Key_Escape);
    });
    ASSERT_EQ(picker.exec(), 0);
    ASSERT_EQ(lines.size(), 3u);
    const Vec3d o = roadOrigin();
    // Turns a line into its two distances from the road, rounded to a millimetre and sorted, so
    // neither tiny errors nor the order of the end points affect the comparison. The x check makes
    // sure the line is square to the road at station 120.
    const auto ys = [&](const std::vector<Vec3d>& line) {
        EXPECT_EQ(line.size(), 2u);
        std::vector<double> out;
        for (const Vec3d& p : line) {
            EXPECT_NEAR(p.x, o.x + 120, 1e-6);
            out.push_back(std::round((p.y - o.y) * 1000) / 1000);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ys(lines[0]), (std::vector<double>{-4, 4})) << "the widths";
    // The cut is 40 m long, a quarter of it is 10 m, and so the ends move from -15 to -25 and from
    // 25 to 35.
    EXPECT_EQ(ys(lines[1]), (std::vector<double>{-25, 35})) << "the cut -15..25, 10 m beyond each side";
    EXPECT_EQ(ys(lines[2]), (std::vector<double>{-4, 4}));
}

// Where a line through a point meets a footprint: the inside piece that
// holds the point, over rings with holes and vertices on the line.
TEST(RightOfWayGeometry, TheCutIsTheInsidePieceHoldingThePoint)
{
    kvon::GeometryBuffer u(8, kvon::GeometryBuffer::Dim_XYZ, false);
    // A U open to the top: arms x 0..2 and 8..10, base y 0..2; a hole in
    // the base's right part, x 6..7, y 0.5..1.5.
    for (const auto& p : {kvon::Vec2d(0, 0), kvon::Vec2d(10, 0), kvon::Vec2d(10, 10), kvon::Vec2d(8, 10),
                          kvon::Vec2d(8, 2), kvon::Vec2d(2, 2), kvon::Vec2d(2, 10), kvon::Vec2d(0, 10)})
        u.AddPoint(p == kvon::Vec2d(0, 0), p.x, p.y, 0);
    // Closing ends the outer ring; the next point, added with true, starts the hole as a second
    // ring.
    u.Close();
    for (const auto& p : {kvon::Vec2d(6, 0.5), kvon::Vec2d(7, 0.5), kvon::Vec2d(7, 1.5), kvon::Vec2d(6, 1.5)})
        u.AddPoint(p == kvon::Vec2d(6, 0.5), p.x, p.y, 0);
    u.Close();
    const kvon::RightOfWayGeometry row(u);
    struct Case {
        // `from` is the end behind the point and `to` the end ahead, as seen along the direction.
        // For (9, 5) with direction (-2, 0) this gives x = 10 first and then x = 8.
        kvon::Vec2d point, direction;
        bool found;
        kvon::Vec2d from, to;
    } cases[] = {
        {{1, 5}, {1, 0}, true, {0, 5}, {2, 5}}, // the left arm only
        {{9, 5}, {-2, 0}, true, {10, 5}, {8, 5}}, // ahead is along the direction, not unit
        {{5, 5}, {1, 0}, false, {}, {}}, // between the arms
        {{3, 1}, {1, 0}, true, {0, 1}, {6, 1}}, // up to the hole
        {{8, 1}, {1, 0}, true, {7, 1}, {10, 1}}, // from the hole
        {{6.5, 1}, {1, 0}, false, {}, {}}, // in the hole
        {{1, 2}, {1, 0}, true, {0, 2}, {10, 2}}, // along an edge: the side it bounds
        {{5, 1}, {0, 0}, false, {}, {}},
    };
    // The line at height 5 crosses both arms, yet only the piece around the point is returned, and
    // none when the point lies between the arms or in the hole. At height 2 the line runs along
    // the top edge of the base, which joins the arms into one piece from 0 to 10. A zero direction
    // gives no line and so no cut.
    for (const Case& c : cases) {
        kvon::Vec2d from, to;
        const bool found = row.cutLine(c.point, c.direction, from, to);
        EXPECT_EQ(found, c.found) << c.point.x << "," << c.point.y;
        // Compares the ends only if a cut was both expected and found; otherwise they carry no
        // meaning.
        if (found && c.found) {
            EXPECT_NEAR((from - c.from).length(), 0, 1e-9) << c.point.x << "," << c.point.y;
            EXPECT_NEAR((to - c.to).length(), 0, 1e-9) << c.point.x << "," << c.point.y;
        }
    }
}

// With roads at y = 0 and y = 10, a cursor at 3 is nearer the first and one at 7 nearer the
// second. The choice follows the point on the ground, because the scripted hit object is the first
// road in every case.
TEST_F(MultiStationPicking, TheCursorSnapsToTheNearestRoadAndClicksAddLocations)
{
    kvon::ConstrainedMultiStationPicker picker({definition, secondRoad}, &transforms);
    picker.setGizmoWidth(-4, 4);
    std::vector<std::string> seen;
    later([&] {
        auto nearest = [&](double y) {
            over(100, y, true);
            return !tool()->hasLocation()              ? std::string("none")
                   : tool()->currentRoad() == definition ? std::string("first")
                                                         : std::string("second");
        };
        seen.push_back(nearest(3));
        // The outline is redrawn only when the nearest road changes, not on every move. The
        // counter is read here so that the next two moves can be compared with it.
        const int outlines = tool()->outlineUpdates();
        const std::string same = nearest(2);
        seen.push_back(same + (tool()->outlineUpdates() == outlines ? " outline kept" : " outline redrawn"));
        const std::string other = nearest(7);
        seen.push_back(other + (tool()->outlineUpdates() == outlines + 1 ? " outline redrawn" : " outline kept"));
        // The cursor comes from the second road, so the tie at 5 m is not settled by staying on
        // the current road: the first one given wins.
        seen.push_back(nearest(5) + " on a tie");
        click(120, 1, true);
        click(120, 1, true); // the same spot again
        key(Qt::Key_Return);
    });
    ASSERT_EQ(picker.exec(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "first outline kept", "second outline redrawn",
                                              "first on a tie"}));
    std::vector<kvon::ConstrainedMultiStationPicker::PickedPoint> points;
    ASSERT_TRUE(picker.getPickedPoints(points));
    ASSERT_EQ(points.size(), 2u) << "duplicates are kept";
    EXPECT_EQ(std::get<0>(points[0]), definition);
    EXPECT_NEAR(std::abs(std::get<1>(points[0])), 1.0, 1e-6);
    // The reported point is in world coordinates, not in the road's local frame, hence the origin
    // is added.
    EXPECT_NEAR(std::get<2>(points[0]).x, roadOrigin().x + 120, 1e-6);
    EXPECT_EQ(current(), &view->tool) << "popped";
}

TEST_F(MultiStationPicking, ADoubleClickAddsItsFirstClickAndFinishes)
{
    kvon::ConstrainedMultiStationPicker picker({definition}, &transforms);
    later([this] { doubleClick(60, 1); });
    // 3 is the result of finishing by double click or from the station bar; Return in the view
    // gives 1. Callers have to treat both as success.
    ASSERT_EQ(picker.exec(), 3);
    std::vector<kvon::ConstrainedMultiStationPicker::PickedPoint> points;
    ASSERT_TRUE(picker.getPickedPoints(points));
    // One location, not two: the double-click event finishes the pick without adding the spot
    // again.
    EXPECT_EQ(points.size(), 1u);
}

TEST_F(MultiStationPicking, ATypedStationIsTakenOnTheRoadAndRefusedOffIt)
{
    kvon::ConstrainedMultiStationPicker picker({definition}, &transforms);
    std::vector<std::string> seen;
    later([&] {
        // A typed station needs a road to be measured on, and hovering is what chooses it.
        over(100, 1, true); // the road becomes the current one
        kvon::StationMiniToolBarEdit* edit = tool()->stationEdit();
        ASSERT_TRUE(edit);
        EXPECT_EQ(tool()->toolBar()->objectName(), QStringLiteral("SplitROWMTB"));
        // 0 is the road's very start and must count as on it; the other station lies past the end
        // of the 300 m road.
        for (const char* typed : {"0", "1+000"}) {
            edit->setText(QString::fromLatin1(typed));
            // Setting a line edit's text from code does not emit textEdited, so the signal is sent
            // by hand to imitate typing.
            Q_EMIT edit->textEdited(edit->text());
            seen.push_back(std::string(typed) + (tool()->hasLocation() ? " taken" : " refused")
                           + (edit->isValid() ? "" : " invalid"));
        }
        edit->setText(QStringLiteral("150"));
        Q_EMIT edit->textEdited(edit->text());
        Q_EMIT edit->editingFinished(); // adds it
        QKeyEvent second(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The first Return, sent as editingFinished above, adds the station; this second one, with
        // nothing new typed, ends the run.
        QCoreApplication::sendEvent(edit, &second); // finishes
    });
    ASSERT_EQ(picker.exec(), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 taken", "1+000 refused invalid"}));
    std::vector<kvon::ConstrainedMultiStationPicker::PickedPoint> points;
    ASSERT_TRUE(picker.getPickedPoints(points));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(std::get<2>(points[0]).x, roadOrigin().x + 150, 1e-6);
}

// A user with feet stations sees and types feet in the station bar.
TEST_F(MultiStationPicking, TheStationBarTakesTheDisplayStationUnit)
{
    using kvon::uiplatform::service::UIPlatform;
    // The unit is a setting of the whole application, so it is saved here and put back after the
    // run.
    const kvon::Unit saved = UIPlatform::GetUnit(kvon::UT_Stationing);
    // Set before the picker is made, so that its station bar is created under the new unit.
    UIPlatform::SetUnit(kvon::UT_Stationing, kvon::UOM_Foot);
    kvon::ConstrainedMultiStationPicker picker({definition}, &transforms);
    kvon::Unit shown = kvon::UOM_None;
    later([&] {
        over(100, 1, true);
        kvon::StationMiniToolBarEdit* edit = tool()->stationEdit();
        ASSERT_TRUE(edit);
        shown = edit->getUnit();
        edit->setText(QStringLiteral("150"));
        Q_EMIT edit->textEdited(edit->text());
        Q_EMIT edit->editingFinished();
        QKeyEvent finish(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &finish);
    });
    const int result = picker.exec();
    // Restored before the first ASSERT that follows, since a failing one would leave the test and
    // keep feet for all later tests.
    UIPlatform::SetUnit(kvon::UT_Stationing, saved);
    ASSERT_EQ(result, 3);
    EXPECT_EQ(shown, kvon::UOM_Foot);
    std::vector<kvon::ConstrainedMultiStationPicker::PickedPoint> points;
    ASSERT_TRUE(picker.getPickedPoints(points));
    ASSERT_EQ(points.size(), 1u);
    // 150 ft is 45.72 m; were the text read as metres, the point would lie more than 100 m further
    // on.
    EXPECT_NEAR(std::get<2>(points[0]).x, roadOrigin().x + 150 * 0.3048, 1e-6) << "150 ft";
}

// The whole pick for a caller: interactive operations and undo stay locked
// while it runs, and a click beside the road on higher ground gives the
// road's elevation.
TEST_F(MultiStationPicking, APromptedPickLocksTheUiAndTakesTheRoadsElevation)
{
    using kvon::uiplatform::service::UILock;
    // promptPickStations runs only with an edit tool present, so one is put on the stack first. It
    // must be the current tool again when the call returns.
    kvon::EditTool edit;
    view->GetToolManager()->PushTool(&edit, false);
    bool lockedWhileRunning = false;
    later([&] {
        // Read inside the step, the only moment at which the lock can be seen: the call takes it
        // and releases it again before returning.
        lockedWhileRunning = UILock::IsActionLocked(UILock::Action(1)) && UILock::IsActionLocked(UILock::Action(3));
        // The ground under the cursor is 7 m above the road's start. The result must have the
        // road's height, so z cannot come from the hit point.
        click(120, 1, true, 7);
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        current()->OnMouseButtonDoubleClick(&event);
    });
    std::vector<kvon::ConstrainedMultiStationPicker::PickedPoint> points;
    // Blocks like exec() until the pick is over, which is why the step had to be queued
    // beforehand.
    const bool picked = kvon::ConstrainedMultiStationPicker::promptPickStations(
        rightOfWay, {definition}, &transforms, kvon::AppLayer::InteractionContext::eEditGeometry, points, 0,
        {1, 1, 1, 1});
    EXPECT_EQ(current(), &edit);
    view->GetToolManager()->PopTool();
    EXPECT_TRUE(lockedWhileRunning);
    EXPECT_FALSE(UILock::IsActionLocked(UILock::Action(1))) << "released after the pick";
    EXPECT_FALSE(UILock::IsActionLocked(UILock::Action(3)));
    ASSERT_TRUE(picked);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(std::get<2>(points[0]).x, roadOrigin().x + 120, 1e-6);
    EXPECT_NEAR(std::get<2>(points[0]).z, roadOrigin().z, 1e-6) << "the road's, not the ground's";
}

TEST_F(MultiStationPicking, ClosingTheDocumentEndsThePickEvenUnderAnotherTool)
{
    kvon::ConstrainedMultiStationPicker picker({definition}, &transforms);
    kvon::NavToolBase other;
    later([this, &other] {
        view->GetToolManager()->PushTool(&other, false);
        Q_EMIT kvon::KvonApplication::Instance()->DocumentClosing(doc);
    });
    // Here a closed document counts as a cancel, 0, whereas the region picker returns 2 for the
    // same event.
    EXPECT_EQ(picker.exec(), 0);
    EXPECT_FALSE(picker.tool()) << "released";
    EXPECT_EQ(current(), &other);
    view->GetToolManager()->PopTool();
    EXPECT_EQ(current(), &view->tool) << "the picker's tool left the stack";
    std::vector<kvon::ConstrainedMultiStationPicker::PickedPoint> points;
    // Nothing is queued for this call, so it has to refuse at once; if it started a pick, it would
    // wait until the watchdog pressed Escape.
    EXPECT_FALSE(kvon::ConstrainedMultiStationPicker::promptPickStations(
        ClassFeatureID(), {definition}, &transforms, kvon::AppLayer::InteractionContext::eEditGeometry, points, 0,
        {1, 1, 1, 1}))
        << "not without the edit tool";
}

} // namespace
