// The editors of the storyboard's camera moves in the real window over the
// sample model: the selected item's editor shows, a finished edit plays and
// is one step of the model's history, and undoing it shows and plays the
// values before.

#include "../StudioDocumentFixture.h"
#include "StoryboardEditorFields.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/TrackAnimation.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Studio/Chronell/ChronellWidget.h>
#include <Studio/Chronell/StoryboardItemSettings.h>
#include <Studio/Chronell/StoryboardLibrary.h>
#include <Studio/Chronell/TimelineView.h>
#include <Studio/StudioDockWidget.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using kvon::StoryboardItem;
using kvon::TimelineCamera;
using kvon::TimelineViewInfo;
using kvon::Vec3d;

// The starting view's own directions, as the moves name them.
struct MoveAxes {
    Vec3d forward, right, up;
};

MoveAxes moveAxesOf(const TimelineViewInfo& view)
{
    MoveAxes axes;
    axes.up = view.zAxis.normalized();
    axes.forward = (view.camera.target - view.camera.eye).normalized();
    axes.right = axes.forward.cross(axes.up).normalized();
    return axes;
}

void expectPointNear(const Vec3d& actual, const Vec3d& expected, const char* what)
{
    EXPECT_LT((actual - expected).length(), 1e-6)
        << what << " (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// The angle between two directions seen from above the view.
double degreesAround(const Vec3d& a, const Vec3d& b, const Vec3d& up)
{
    const Vec3d flatA = (a - up * a.dot(up)).normalized(), flatB = (b - up * b.dot(up)).normalized();
    return std::acos(std::clamp(flatA.dot(flatB), -1.0, 1.0)) * 180.0 / M_PI;
}

// One kind of move: the field typed into and what the camera then plays
// once the move is through (none: no camera at that moment).
struct MoveCase {
    StoryboardItem::Type type;
    const char* editor;
    const char* field;
    const char* text;
    std::function<void(const TimelineViewInfo& start, const std::optional<TimelineCamera>& played)> check;
};

void expectMovedBy(const std::optional<TimelineCamera>& played, const TimelineViewInfo& start, const Vec3d& eye,
                   const Vec3d& target)
{
    ASSERT_TRUE(played.has_value());
    expectPointNear(played->eye, start.camera.eye + eye, "eye");
    expectPointNear(played->target, start.camera.target + target, "target");
}

const MoveCase kMoveCases[] = {
    {StoryboardItem::Crane, "kvon::CraneSettings", "sbCraneUpDown", "10",
     [](const TimelineViewInfo& start, const std::optional<TimelineCamera>& played) {
         // A new crane goes down and keeps its direction of view.
         const Vec3d down = moveAxesOf(start).up * -10.0;
         expectMovedBy(played, start, down, down);
     }},
    {StoryboardItem::LookAround, "kvon::LookAroundSettings", "sbLookLeftRight", "90",
     [](const TimelineViewInfo& start, const std::optional<TimelineCamera>& played) {
         ASSERT_TRUE(played.has_value());
         expectPointNear(played->eye, start.camera.eye, "eye");
         const Vec3d look = played->target - played->eye;
         EXPECT_NEAR(degreesAround(look, moveAxesOf(start).forward, moveAxesOf(start).up), 90.0, 1e-6);
         EXPECT_GT(look.dot(moveAxesOf(start).right), 0.0) << "to the right";
     }},
    {StoryboardItem::Orbit, "kvon::OrbitSettings", "sbOrbitLeftRight", "90",
     [](const TimelineViewInfo& start, const std::optional<TimelineCamera>& played) {
         ASSERT_TRUE(played.has_value());
         expectPointNear(played->target, start.camera.target, "target");
         const Vec3d before = start.camera.eye - start.camera.target, after = played->eye - played->target;
         EXPECT_NEAR(after.length(), before.length(), 1e-6);
         EXPECT_NEAR(degreesAround(after, before, moveAxesOf(start).up), 90.0, 1e-6);
     }},
    {StoryboardItem::PanAndZoom, "kvon::PanAndZoomSettings", "sbPanLeftRight", "5",
     [](const TimelineViewInfo& start, const std::optional<TimelineCamera>& played) {
         const Vec3d right = moveAxesOf(start).right * 5.0;
         expectMovedBy(played, start, right, right);
     }},
    // A recorded walk and a still have no move to type in: a shorter
    // duration ends them before that moment.
    {StoryboardItem::RecordedWalk, "kvon::RecordedWalkSettings", "sbItemDuration", "1",
     [](const TimelineViewInfo&, const std::optional<TimelineCamera>& played) { EXPECT_FALSE(played); }},
    {StoryboardItem::StillMotion, "kvon::StillMotionSettings", "sbItemDuration", "1",
     [](const TimelineViewInfo&, const std::optional<TimelineCamera>& played) { EXPECT_FALSE(played); }},
    {StoryboardItem::Track, "kvon::TrackLeftRightSettings", "sbTrackDistance", "4",
     [](const TimelineViewInfo& start, const std::optional<TimelineCamera>& played) {
         // A new track goes to the left.
         const Vec3d left = moveAxesOf(start).right * -4.0;
         expectMovedBy(played, start, left, left);
     }},
    {StoryboardItem::Zoom, "kvon::ZoomSettings", "sbZoomDistance", "3",
     [](const TimelineViewInfo& start, const std::optional<TimelineCamera>& played) {
         expectMovedBy(played, start, moveAxesOf(start).forward * 3.0, Vec3d());
     }},
};

class StoryboardMoveEditorsTest : public studiodoctest::MainWindowDocumentFixture {
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        openSample();
        ASSERT_FALSE(HasFatalFailure());
        document = window->ActiveDocumentView()->Document();
        timeline = document->GetTimeline();
        ASSERT_NE(timeline, nullptr);
        window->ShowChronellDock(true);
        auto* dockWidget = window->findChild<kvon::StudioDockWidget*>(QStringLiteral("StoryboardDock"));
        ASSERT_NE(dockWidget, nullptr);
        dock = qobject_cast<kvon::ChronellWidget*>(dockWidget->widget());
        ASSERT_NE(dock, nullptr);
        dock->form().tbNewStoryboard->click();
        boardId = timeline->getCurrentStoryboardID();
        ASSERT_FALSE(boardId.empty());
    }

    void TearDown() override
    {
        kvon::UnitsManager::setUnitCulture(kvon::UC_Metric);
        MainWindowDocumentFixture::TearDown();
    }

    // Looked up anew: an undo reads the storyboards again.
    kvon::StoryboardQt* board() const { return timeline->getStoryboardById(boardId); }
    StoryboardItem* item(const std::string& id) const { return board() ? board()->getItem(id) : nullptr; }
    QWidget* details() const { return storyboardtest::detailsPanel(*dock); }
    template <typename T>
    T* field(const char* name) const
    {
        return storyboardtest::detailsField<T>(*dock, name);
    }
    std::string lastStep() const { return document->Model()->Db()->UndoMessage(); }

    // Added with the dock's command and selected in the timeline.
    std::string addAndSelect(StoryboardItem::Type type)
    {
        const size_t before = board()->getItems().size();
        dock->form().addActions.at(type)->trigger();
        if (board()->getItems().size() != before + 1)
            return std::string();
        const std::string id = board()->getItems().back()->getId();
        dock->timelineView()->selectItem(id, dock->timelineView()->trackOf(id));
        return id;
    }

    // The camera the storyboard plays at `seconds`, if it sets one.
    std::optional<TimelineCamera> playedAt(double seconds)
    {
        board()->play();
        board()->setPlayTime(seconds);
        kvon::TimelineFrame frame;
        timeline->render(0.0, frame);
        board()->stopHere();
        if (!frame.cameraSwitch[0])
            return std::nullopt;
        return frame.camera;
    }

    static void enter(QAbstractSpinBox* box, const QString& text) { storyboardtest::enter(box, text); }

    kvon::KvonDocument* document = nullptr;
    kvon::TimelineModelQt* timeline = nullptr;
    kvon::ChronellWidget* dock = nullptr;
    kvon::TimelineID boardId;
};

void expectSameCamera(const std::optional<TimelineCamera>& actual, const std::optional<TimelineCamera>& expected)
{
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        expectPointNear(actual->eye, expected->eye, "eye");
        expectPointNear(actual->target, expected->target, "target");
    }
}

TEST_F(StoryboardMoveEditorsTest, EachMovesEditPlaysAsOneStepThatAnUndoTakesBack)
{
    for (const MoveCase& move : kMoveCases) {
        SCOPED_TRACE(move.editor);
        const std::string id = addAndSelect(move.type);
        ASSERT_FALSE(id.empty());
        kvon::StoryboardItemSettings* editor = dock->itemEditor(move.type);
        ASSERT_EQ(details(), editor);
        EXPECT_STREQ(editor->metaObject()->className(), move.editor);
        EXPECT_EQ(editor->currentItemId(), id);
        EXPECT_EQ(lastStep(), "Add storyboard item");

        const TimelineViewInfo start = item(id)->getView();
        const double end = item(id)->getStartTime() + item(id)->getDuration();
        const std::optional<TimelineCamera> before = playedAt(end);
        auto* box = field<QDoubleSpinBox>(move.field);
        ASSERT_NE(box, nullptr);
        const QString shownBefore = box->text();
        enter(box, move.text);
        EXPECT_EQ(lastStep(), "Edit storyboard item");
        move.check(start, playedAt(end));

        document->UndoSomething();
        ASSERT_TRUE(oriv::test::waitFor([&] { return box->text() == shownBefore; })) << "shows the value before";
        EXPECT_EQ(lastStep(), "Add storyboard item") << "the edit was one step";
        ASSERT_NE(item(id), nullptr);
        expectSameCamera(playedAt(end), before);
        EXPECT_EQ(editor->currentItemId(), id) << "still attached after the reload";
    }

    // Nothing selected: the empty page, and the move's editor and its
    // transition let go of the item.
    dock->timelineView()->selectItem(std::string(), std::string());
    ASSERT_EQ(details(), dock->itemEditor(0));
    EXPECT_STREQ(details()->metaObject()->className(), "kvon::NullItemSettings");
    kvon::StoryboardItemSettings* zoom = dock->itemEditor(StoryboardItem::Zoom);
    EXPECT_EQ(zoom->currentItemId(), "");
    auto* transition = zoom->findChild<kvon::StoryboardItemSettings*>(QStringLiteral("TransitionSettings"));
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->currentItemId(), "");
    EXPECT_FALSE(zoom->findChild<QComboBox*>(QStringLiteral("cbTransitionType"))->isEnabled());
}

// A track in feet, its choices and its transition: each choice is a step of
// its own, the camera goes back to the start when told so, and the fade
// darkens the cut. A value rounded for showing is stored as it was.
TEST_F(StoryboardMoveEditorsTest, ATracksFieldsFollowTheUnitsAndItsChoicesPlay)
{
    const std::string id = addAndSelect(StoryboardItem::Track);
    ASSERT_FALSE(id.empty());
    kvon::UnitsManager::setUnitCulture(kvon::UC_Imperial);
    Q_EMIT kvon::KvonApplication::Instance()->UnitChanged(kvon::UT_Length);
    auto* distance = field<QDoubleSpinBox>("sbTrackDistance");
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->suffix(), " ft");
    enter(distance, "10");
    auto* track = dynamic_cast<kvon::TrackAnimation*>(item(id));
    ASSERT_NE(track, nullptr);
    EXPECT_NEAR(track->getDistance(), 3.048, 1e-9);

    kvon::UnitsManager::setUnitCulture(kvon::UC_Metric);
    Q_EMIT kvon::KvonApplication::Instance()->UnitChanged(kvon::UT_Length);
    EXPECT_EQ(distance->text(), "3.05 m");
    const TimelineViewInfo start = track->getView();
    const double end = track->getStartTime() + track->getDuration();

    field<QComboBox>("cbTrackDirection")->setCurrentIndex(0);
    EXPECT_EQ(lastStep(), "Edit storyboard item");
    field<QCheckBox>("cbTrackLookAtCenter")->setChecked(true);
    EXPECT_DOUBLE_EQ(track->getDistance(), 3.048) << "not the 3.05 shown";
    expectMovedBy(playedAt(end), start, moveAxesOf(start).right * 3.048, Vec3d());

    // Back to the start after the move, and a fade into the cut, seen in a
    // storyboard that goes on after the move.
    dock->library()->changeStoryboardDuration(boardId, end + 10.0);
    field<QComboBox>("cbTargetCameraPosition")->setCurrentIndex(1);
    field<QComboBox>("cbTransitionType")->setCurrentIndex(1);
    // Two steps of the arrow, then Enter: one step.
    auto* length = field<QDoubleSpinBox>("sbTransitionDuration");
    length->setSingleStep(1.0);
    length->setFocus();
    QTest::keyClick(length, Qt::Key_Up);
    QTest::keyClick(length, Qt::Key_Up);
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_EQ(lastStep(), "Edit storyboard item");
    board()->play();
    board()->setPlayTime(end + 0.5);
    kvon::TimelineFrame frame;
    timeline->render(0.0, frame);
    board()->stopHere();
    ASSERT_TRUE(frame.cameraSwitch[0]);
    expectPointNear(frame.camera.eye, start.camera.eye, "back at the start");
    ASSERT_TRUE(frame.fadeSwitch[0]);
    EXPECT_NEAR(frame.fadeOpacity, 0.5, 1e-9);

    // Each choice was a step of its own: undone one at a time, last first.
    auto* kind = field<QComboBox>("cbTransitionType");
    auto* afterwards = field<QComboBox>("cbTargetCameraPosition");
    document->UndoSomething();
    ASSERT_TRUE(oriv::test::waitFor([&] { return length->value() == 0.0; })) << "both arrow steps taken back";
    EXPECT_EQ(kind->currentIndex(), 1);
    document->UndoSomething();
    ASSERT_TRUE(oriv::test::waitFor([&] { return kind->currentIndex() == 0; }));
    EXPECT_EQ(afterwards->currentIndex(), 1);
    document->UndoSomething();
    ASSERT_TRUE(oriv::test::waitFor([&] { return afterwards->currentIndex() == 0; }));
    EXPECT_TRUE(field<QCheckBox>("cbTrackLookAtCenter")->isChecked());
}

} // namespace
