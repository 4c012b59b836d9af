// The modal station picker over the sample model with a drawn design road
// (300 m along x from the model's corner): modal runs driven by timers,
// the zone prompt, cancelling, and the document closing during a pick.

#include "Framework/Views/SceneCanvasView.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/ConstrainedStationPicker.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/StationPickerGizmo.h>
#include <UIPlatform/API/service/UILock.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <functional>

using kvon::ClassFeatureID;
using kvon::ConstrainedStationPicker;
using kvon::ConstrainedStationPickerTool;
using kvon::Vec3d;

namespace {

// The road stands above elevation 0, so a line drawn at 0 shows apart from it.
Vec3d origin()
{
    // Every pick in this file is given relative to this point. The road runs from here along +x,
    // so station s lies at origin() + (s, 0, 0).
    return Vec3d(500000, 5500000, 42);
}

using ConstrainedPickingView = viewtest::SceneCanvasView<kvon::EditTool>;

// The modal calls block the test body, so each test queues its user input with later() before it
// starts a pick and reads the results once the call returns. SetUp selects `definition`, so
// prepareDatabase must have filled it by the time openView returns.
class ConstrainedStationPicking : public viewtest::DocumentViewBase {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        QString error;
        const kvon::ClassID roads = db.AddClass(L"DesignRoad", kvon::ClassType_Road,
                                                {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                                                 {kvon::CityObject::_ParentTable(), fdo::DataType_String}},
                                                &error);
        ASSERT_GE(roads, 0) << error.toStdString();
        // The controller takes over the featurizer. The first point goes in as a world origin with
        // a zero offset, the second as an offset from that origin, so the road ends at x = 500300
        // and stays at one elevation.
        kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(&db));
        ASSERT_TRUE(controller.initialize({origin(), Vec3d()}, roads));
        ASSERT_TRUE(controller.addPoint(Vec3d(300, 0, 0)));
        const ClassFeatureID roadId = controller.commitDesignGeometry();
        ASSERT_TRUE(roadId.isValid());
        // The commit returns the road's ID, while the prompts and the picker take the ID of the
        // constrained definition that the road belongs to.
        definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(&db, roadId);
        ASSERT_TRUE(definition.isValid());
    }
    void SetUp() override
    {
        // The factory keeps the new view in the fixture as well as handing it over, because the
        // lines below and all helpers reach the tools through `view`.
        openView([this] { return view = new ConstrainedPickingView; });
        // The prompts run while the edit tool edits the road: selected, so the
        // tool's local edit frame stands.
        doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, definition.classID, definition.featureID);
        // Against a hang only: a modal run still waiting after a minute is cancelled.
        QObject::connect(&watchdog, &QTimer::timeout, view, [this] {
            if (pickerTool())
                key(Qt::Key_Escape);
        });
        // The timer repeats, so a run that goes on to wait for another pick gets Escape again a
        // minute later. With no picker tool current, a timeout does nothing.
        watchdog.start(60000);
    }

    // Null whenever another kind of tool is current, for example before a pick starts or while a
    // tool lies over the picker's.
    ConstrainedStationPickerTool* pickerTool() const
    {
        return dynamic_cast<ConstrainedStationPickerTool*>(view->GetToolManager()->CurrentTool());
    }
    // Runs `step` once the modal loop is waiting.
    void later(std::function<void()> step) { QTimer::singleShot(0, view, std::move(step)); }
    // Plays a full click at one pixel. The station comes from the scene's hit point and not from
    // the pixel, which is why (50, 50) serves for every station. The hit lies 0.5 m beside the
    // centreline, so the tool has to project it on to the road. With no object under the cursor,
    // nothing but the point can decide the result.
    void pickStation(double station)
    {
        ConstrainedStationPickerTool* tool = pickerTool();
        // A failed ASSERT leaves only this helper, not the test that queued it.
        ASSERT_TRUE(tool);
        view->scene().hitObject(kvon::ObjectInfo());
        view->scene().hitPoint = origin() + Vec3d(station, 0.5, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        tool->OnMousePosition(&move);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        tool->OnMouseButtonDown(&press);
        // Qt reports the buttons still held after the event, hence NoButton here against
        // LeftButton in the press.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        tool->OnMouseButtonUp(&release);
    }
    // Hands the key straight to the tool, so the test does not depend on which widget has the
    // focus.
    void key(int code)
    {
        ASSERT_TRUE(pickerTool());
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        pickerTool()->OnKeyDown(&event);
    }

    QPointer<ConstrainedPickingView> view;
    // The zone definition made in prepareDatabase, not the road feature itself.
    ClassFeatureID definition;
    QTimer watchdog;
};

TEST_F(ConstrainedStationPicking, AddZonePicksTwoStationsInOrderAndEscapeCancels)
{
    ASSERT_EQ(view->GetToolManager()->CurrentTool(), &view->tool);
    // The second pick is queued from inside the first, so it runs only after the first click has
    // been handled and the loop is waiting again.
    later([this] {
        pickStation(120);
        later([this] { pickStation(80); });
    });
    double start = -1, end = -1;
    ASSERT_TRUE(ConstrainedStationPicker::promptAddZone(definition, kvon::AppLayer::InteractionContext::eEditGeometry,
                                                        kvon::Dom::Object(), start, end));
    // Picked as 120 and then 80, returned as 80 and 120: the outputs are ordered along the road,
    // not by click.
    EXPECT_NEAR(start, 80, 1e-6);
    EXPECT_NEAR(end, 120, 1e-6);
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->tool) << "the picker's tool is gone";

    // Escape during the second pick: false, the start written, the end not.
    later([this] {
        pickStation(40);
        later([this] { key(Qt::Key_Escape); });
    });
    // No pick here can give -1, so a value still at -1 afterwards was never written.
    start = end = -1;
    EXPECT_FALSE(ConstrainedStationPicker::promptAddZone(definition, kvon::AppLayer::InteractionContext::eEditGeometry,
                                                         kvon::Dom::Object(), start, end));
    // The start changes even though the call fails, so a caller must go by the return value and
    // not by the outputs.
    EXPECT_NEAR(start, 40, 1e-6);
    EXPECT_EQ(end, -1);
    // Nothing to run on: a null zone, or another tool than the edit tool.
    EXPECT_FALSE(ConstrainedStationPicker::promptAddZone(definition, kvon::AppLayer::InteractionContext::eEditGeometry,
                                                         kvon::Dom::Null(), start, end));
}

TEST_F(ConstrainedStationPicking, APromptedZonePickLocksTheUiUntilItEnds)
{
    using kvon::uiplatform::service::UILock;
    bool lockedWhileRunning = false;
    later([&] {
        // Read before the click, because that click completes the pick and lets the prompt return.
        lockedWhileRunning = UILock::IsActionLocked(UILock::Action(1)) && UILock::IsActionLocked(UILock::Action(3));
        pickStation(60);
    });
    double station = -1;
    ASSERT_TRUE(ConstrainedStationPicker::promptSplitZone(definition, kvon::AppLayer::InteractionContext::eEditGeometry,
                                                          kvon::Dom::Object(), station, false));
    EXPECT_TRUE(lockedWhileRunning) << "interactive operations and undo locked while the user picks";
    EXPECT_FALSE(UILock::IsActionLocked(UILock::Action(1))) << "released after the pick";
    EXPECT_FALSE(UILock::IsActionLocked(UILock::Action(3)));
}

// The drawn shapes are read while the second pick is still waiting and copied into locals, since
// the picker's tool is gone once the prompt returns.
TEST_F(ConstrainedStationPicking, AnchorLineAndBandLieOnTheRoad)
{
    std::vector<Vec3d> anchorLine;
    std::vector<Vec3d> ring;
    double expectedZ = 0.0;
    later([&] {
        pickStation(100);
        later([&] {
            ConstrainedStationPickerTool* tool = pickerTool();
            ASSERT_TRUE(tool && tool->getMyRoadModel());
            Vec3d centre;
            ASSERT_TRUE(tool->getMyRoadModel()->centrelinePoint(100, centre));
            // A road at 0 would let a line wrongly drawn at 0 pass the elevation checks below.
            ASSERT_GT(std::abs(centre.z), 1.0) << "the fixture's road is not above 0";
            // The gizmo's points are in the edit tool's local frame, so the world elevation is
            // converted before it is compared.
            expectedZ = view->tool.localEditCS()->world2LocalPoint(centre).z;
            // The cursor at station 160: the band runs from 100 to 160.
            view->scene().hitObject(kvon::ObjectInfo());
            view->scene().hitPoint = origin() + Vec3d(160, 0.5, 0);
            QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            tool->OnMousePosition(&move);
            const kvon::StationLineSet& set = tool->gizmo()->lineSet();
            anchorLine = set.stationLines.at(0);
            for (std::size_t k = 0; k < set.region.point_count(); ++k)
                ring.push_back(set.region.GetPoint(k));
            // The data is copied by now. Without this key the prompt would go on waiting for its
            // second station.
            key(Qt::Key_Escape);
        });
    });
    double start = -1, end = -1;
    EXPECT_FALSE(ConstrainedStationPicker::promptAddZone(definition, kvon::AppLayer::InteractionContext::eEditGeometry,
                                                         kvon::Dom::Object(), start, end));
    EXPECT_NEAR(start, 100, 1e-6);
    // Fatal on purpose: the loop below would pass without a check on an empty line.
    ASSERT_EQ(anchorLine.size(), 2u);
    for (const Vec3d& point : anchorLine)
        EXPECT_NEAR(point.z, expectedZ, 1e-3) << "the anchor line at the road's elevation";
    // The band's edges follow the road's centreline points, one a metre: the
    // 59 whole stations between the two lines on each side, plus the lines.
    EXPECT_GE(ring.size(), 2u * 59u + 5u);
    // One elevation fits the whole band from 100 to 160 because the road was drawn level.
    for (const Vec3d& point : ring)
        EXPECT_NEAR(point.z, expectedZ, 1e-3) << "the band on the road";
}

TEST_F(ConstrainedStationPicking, ClosingTheDocumentEndsThePickEvenUnderAnotherTool)
{
    // Runs the picker directly instead of through a prompt, so that its result and its tool can be
    // looked at after the run.
    ConstrainedStationPicker picker(definition, view->tool.localEditCS());
    kvon::NavToolBase other;
    later([this, &other] {
        view->GetToolManager()->PushTool(&other, false); // over the picker's tool
        // Only the signal is sent. The document and the view stay open, which is why the tool
        // stack can still be examined below.
        Q_EMIT kvon::KvonApplication::Instance()->DocumentClosing(doc);
    });
    EXPECT_EQ(picker.exec(), 0);
    EXPECT_FALSE(picker.tool()) << "released";
    // Ending the pick must not simply pop the top of the stack, which here is a tool the picker
    // does not own.
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &other);
    // Uncovers what lay beneath: had the picker's tool stayed on the stack, it would be current
    // now. It also takes `other` off before that local is destroyed.
    view->GetToolManager()->PopTool();
    EXPECT_EQ(view->GetToolManager()->CurrentTool(), &view->tool) << "the picker's tool left the stack";
}

} // namespace
