// The current storyboard of a timeline and its playback along the clock.

#include <Oriv_Chronell/CameraPathAnimation.h>
#include <Oriv_Chronell/CaptionAnimation.h>
#include <Oriv_Chronell/CraneAnimation.h>
#include <Oriv_Chronell/DateTimeAnimation.h>
#include <Oriv_Chronell/KeyframeModel.h>
#include <Oriv_Chronell/OrbitAnimation.h>
#include <Oriv_Chronell/PanAndZoomAnimation.h>
#include <Oriv_Chronell/RecordedWalkAnimation.h>
#include <Oriv_Chronell/StoryboardQt.h>
#include <Oriv_Chronell/StoryboardSunSky.h>
#include <Oriv_Chronell/TimelineModelQt.h>
#include <Oriv_Chronell/TrackAnimation.h>
#include <Oriv_Chronell/ViewAdapter.h>
#include <Oriv_Chronell/ZoomAnimation.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using kvon::StoryboardQt;
using kvon::TimelineModelQt;

namespace {

// GoogleTest builds a new fixture for each test, so no storyboard, current id or camera path
// evaluator carries over from one test to the next.
class StoryboardPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }

    // Storyboards are reached through plain pointers the caller does not own. A load replaces them
    // with new copies, so a pointer returned here must not be used after timeline.load().
    StoryboardQt* add(const std::string& name, double duration)
    {
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function
        // returns one. The null check below therefore has to guard setDuration itself.
        auto* board = dynamic_cast<StoryboardQt*>(timeline.addStoryboard(name));
        EXPECT_NE(board, nullptr);
        if (board)
            board->setDuration(duration);
        return board;
    }

    // The frame of the board played from `time`; it is left playing.
    kvon::TimelineFrame frameOf(StoryboardQt* board, double time)
    {
        // A board that already plays ignores play(), so it is stopped first to make each call a
        // fresh start. `time` must lie before the end: setPlayTime holds it within the duration,
        // and playing from the end starts over at 0.
        board->stopHere();
        board->setPlayTime(time);
        board->play();
        kvon::TimelineFrame frame;
        // The argument is deliberately far from any play time used here, so a result computed from
        // it instead of the board's own play time would fail. No events are processed since
        // play(), and the callers' tolerances of 1e-9 rely on the play time still being exactly
        // `time`.
        timeline.render(123.0, frame);
        return frame;
    }

    TimelineModelQt timeline;
};

TEST_F(StoryboardPlaybackTest, PlaysAlongTheClockToTheEndAndStopsWhereAsked)
{
    // Short enough to run out in real time while the test waits, yet long enough that isPlaying()
    // is still true right after play().
    StoryboardQt* board = add("Fly-over", 0.15);
    QSignalSpy playing(&timeline, &TimelineModelQt::playChanged);
    QSignalSpy times(board, &StoryboardQt::playTimeChanged);

    board->play();
    EXPECT_TRUE(board->isPlaying());
    EXPECT_TRUE(timeline.isPlaying());
    // play() returns with the board still playing, and the end comes later, so the test has to
    // wait for it. ASSERT, since the counts below mean nothing if the end was not reached.
    ASSERT_TRUE(oriv::test::waitFor([&] { return !board->isPlaying(); }));
    // The time lands on the duration itself, however far the last step of the clock would have
    // gone, and that same value is the last one reported.
    EXPECT_DOUBLE_EQ(board->playTime(), 0.15);
    EXPECT_GE(times.count(), 1);
    EXPECT_DOUBLE_EQ(times.last().at(0).toDouble(), 0.15);
    // One report for the start and one for the end reached by itself. ASSERT keeps at(1) below
    // from reading past the list.
    ASSERT_EQ(playing.count(), 2);
    EXPECT_TRUE(playing.at(0).at(0).toBool());
    EXPECT_FALSE(playing.at(1).at(0).toBool());

    // At the end, playing starts over; stopping keeps the time reached.
    board->setDuration(100);
    // The duration was raised first because a time of 100 would otherwise be held at 0.15. With
    // both at 100 the board stands at its end, so play() goes back to 0, and the limit of 1.0
    // leaves room for time that passes before the check.
    board->setPlayTime(100);
    board->play();
    EXPECT_LT(board->playTime(), 1.0);
    board->stopHere();
    EXPECT_FALSE(board->isPlaying());
    const double stopped = board->playTime();
    // Gives a tick still waiting in the event queue the chance to move the time, which it must not
    // do once the board has stopped.
    QCoreApplication::processEvents();
    EXPECT_EQ(board->playTime(), stopped);
    board->stopHere(); // stopped already: no second report
    // Two reports from the first run and two from the second, a start and a stop each.
    EXPECT_EQ(playing.count(), 4);

    // Nothing to play: a zero duration never starts.
    StoryboardQt* empty = add("Empty", 0);
    empty->play();
    EXPECT_FALSE(empty->isPlaying());
}

TEST_F(StoryboardPlaybackTest, PlayTimeAndDurationStayWithinBounds)
{
    StoryboardQt* board = add("Tour", 10);
    // The rows share one board, so each starts from the time the row before it left. NaN follows a
    // row that ends at 10 and reads 10 afterwards, so reordering the rows can change what that one
    // shows.
    const struct {
        double time;
        double kept;
    } cases[] = {{4.5, 4.5}, {-1, 0}, {11, 10}, {std::numeric_limits<double>::quiet_NaN(), 10},
                 {std::numeric_limits<double>::infinity(), 10}};
    for (const auto& row : cases) {
        board->setPlayTime(row.time);
        EXPECT_DOUBLE_EQ(board->playTime(), row.kept) << row.time;
    }
    // A shorter duration pulls the time in; a stored duration that is no
    // number or negative reads 0.
    board->setDuration(3);
    // The last row left the time at 10, beyond the new end of 3.
    EXPECT_DOUBLE_EQ(board->playTime(), 3);
    // Written straight into the content, past setDuration, as a value read from a file would
    // arrive. The check therefore has to be made when the duration is read.
    board->content["duration"] = "long";
    EXPECT_DOUBLE_EQ(board->duration(), 0);
    board->content["duration"] = -2;
    EXPECT_DOUBLE_EQ(board->duration(), 0);
    // The setter is given a negative value as well, and the duration again reads 0.
    board->setDuration(-5);
    EXPECT_DOUBLE_EQ(board->duration(), 0);
}

TEST_F(StoryboardPlaybackTest, TheCurrentStoryboardFollowsRemovalAndLoads)
{
    QTemporaryDir folder;
    // The folder has to be set before save() and before load() with an empty path, which reads the
    // storyboards back from it.
    timeline.setJsonFilesFolder(folder.path().toStdString(), false);
    StoryboardQt* tour = add("Tour", 5);
    StoryboardQt* flight = add("Flight", 5);
    // Names come back in the order the storyboards were added, and the lookup by name
    // distinguishes upper and lower case.
    EXPECT_EQ(timeline.getStoryboardNames(), (std::vector<std::string>{"Tour", "Flight"}));
    EXPECT_EQ(timeline.getStoryboardByName("Flight"), flight);
    EXPECT_EQ(timeline.getStoryboardByName("flight"), nullptr);
    // Adding a storyboard does not make it current; that takes setCurrentStoryboard.
    EXPECT_EQ(timeline.currentStoryboard(), nullptr);

    std::vector<std::string> current;
    QObject::connect(&timeline, &TimelineModelQt::currentStoryboardChanged,
                     [&current](const kvon::TimelineID& id) { current.push_back(id); });
    QSignalSpy playing(&timeline, &TimelineModelQt::playChanged);
    // An unknown id is refused and nothing is reported: `current` holds only the tour's id three
    // lines further down.
    EXPECT_FALSE(timeline.setCurrentStoryboard("no-such-id"));
    EXPECT_TRUE(timeline.setCurrentStoryboard(tour->id));
    EXPECT_EQ(timeline.currentStoryboard(), tour);
    EXPECT_EQ(current, std::vector<std::string>{tour->id});

    // Another storyboard made current: the one playing stops.
    tour->play();
    EXPECT_TRUE(timeline.setCurrentStoryboard(flight->id));
    EXPECT_FALSE(tour->isPlaying());
    // The tour's start and the stop forced by the change of current storyboard. Making the flight
    // current does not start it.
    EXPECT_EQ(playing.count(), 2);

    // Saved and loaded again: the current one is the new copy of the same id.
    const std::string flightId = flight->id;
    // Saved before the load, because the load takes the storyboards from the files and these two
    // exist only in memory so far. The id was copied out since `flight` itself cannot be used
    // after the load.
    ASSERT_TRUE(timeline.save());
    // Started after the save so that the load finds a playing board to replace; listeners must
    // then still hear that playing ended.
    flight->play();
    ASSERT_TRUE(timeline.load(std::string()));
    EXPECT_FALSE(timeline.isPlaying());
    EXPECT_FALSE(playing.last().at(0).toBool()) << "the copy that played is gone";
    ASSERT_NE(timeline.currentStoryboard(), nullptr);
    // The current storyboard survives the load by its id, not by its address, so the comparison
    // goes through the saved string.
    EXPECT_EQ(timeline.getCurrentStoryboardID(), flightId);
    EXPECT_DOUBLE_EQ(timeline.currentStoryboard()->duration(), 5);
    EXPECT_EQ(current.back(), flightId);

    // Removed: no current storyboard.
    std::vector<std::string> deleted;
    QObject::connect(&timeline, &TimelineModelQt::storyboardDeleted,
                     [&deleted](const kvon::TimelineID& id) { deleted.push_back(id); });
    EXPECT_TRUE(timeline.removeStoryboard(flightId));
    EXPECT_EQ(timeline.currentStoryboard(), nullptr);
    EXPECT_TRUE(timeline.getCurrentStoryboardID().empty());
    EXPECT_EQ(deleted, std::vector<std::string>{flightId});
    // Removing the current storyboard is reported with an empty id, the same value
    // getCurrentStoryboardID() then returns.
    EXPECT_EQ(current.back(), "");
}

// Counts the timeline's requests for a frame.
class PlaybackCountingView : public kvon::ViewAdapter {
public:
    void requestUpdate() override { ++updates; }
    int updates = 0;
};

// Only the eye and the target are set; the rest of the camera keeps its defaults. Most tests pass
// (0, 0, 10) and (0, 10, 10), a level view along +y with the target 10 away, which keeps the
// expected positions easy to work out.
kvon::TimelineViewInfo playbackView(const kvon::Vec3d& eye, const kvon::Vec3d& target)
{
    kvon::TimelineCamera camera;
    camera.eye = eye;
    camera.target = target;
    return kvon::TimelineViewInfo(camera);
}

// A recording plays stepped: the time stands still until the recorder moves
// it, however long a frame takes, and a new orbit goes once round.
TEST_F(StoryboardPlaybackTest, ASteppedPlayMovesOnlyWhereItIsPutAndANewOrbitGoesRound)
{
    using kvon::Vec3d;
    // Added with a duration of 0, so the 5 s asserted below come from the orbit: a new item brings
    // its own default length and extends the board to hold it.
    StoryboardQt* board = add("Recorded", 0);
    ASSERT_TRUE(timeline.setCurrentStoryboard(board->id));
    auto* orbit = dynamic_cast<kvon::OrbitAnimation*>(board->addItem(
        kvon::StoryboardItem::Orbit, std::string(), 0.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(orbit, nullptr);
    EXPECT_DOUBLE_EQ(orbit->getLeftRightAngle(), 360.0);
    EXPECT_DOUBLE_EQ(orbit->getUpDownAngle(), 0.0);
    ASSERT_DOUBLE_EQ(board->duration(), 5.0);
    board->setDuration(0.1); // the clock would pass the end at once
    QSignalSpy playing(&timeline, &TimelineModelQt::playChanged);

    board->setPlayTime(0.05);
    board->playStepped();
    EXPECT_TRUE(board->isPlaying());
    // Must not hand a stepped play over to the clock, nor report a second start; the count at the
    // end of the test shows that too.
    board->play(); // playing already
    QElapsedTimer clock;
    clock.start();
    // 200 ms is twice the duration of 0.1 s, so a board driven by the clock would have reached its
    // end and stopped within the loop.
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents();
    EXPECT_TRUE(board->isPlaying());
    EXPECT_DOUBLE_EQ(board->playTime(), 0.05);

    // The duration grows before the time is set; the other way round 2.5 would be held at 0.1.
    board->setDuration(5.0);
    board->setPlayTime(2.5);
    kvon::TimelineFrame half;
    timeline.render(0.0, half);
    ASSERT_TRUE(half.cameraSwitch[0] && half.cameraSwitch[1]);
    // 2.5 s of 5 s is half of the 360 degrees. The eye starts at (0, 0, 10), 10 away from the
    // centre (0, 10, 10), so it stands at (0, 20, 10).
    EXPECT_NEAR((half.camera.eye - Vec3d(0, 20, 10)).length(), 0.0, 1e-9) << "half way round, behind the point";
    board->stopHere();
    EXPECT_FALSE(board->isPlaying());
    EXPECT_DOUBLE_EQ(board->playTime(), 2.5);
    // One start from playStepped() and one stop from stopHere(). The ignored play() and the moves
    // of the play time and duration add no report.
    ASSERT_EQ(playing.count(), 2);
}

// A camera path of three keyframes from 0 s, then an orbit of 90 degrees
// over 2 s after it: the frame's camera follows whichever plays, at the
// storyboard's own play time, and only while it plays.
TEST_F(StoryboardPlaybackTest, APlayingCameraPathAndOrbitDriveTheFrameCamera)
{
    using kvon::Vec3d;
    StoryboardQt* board = add("Tour", 0);
    ASSERT_TRUE(timeline.setCurrentStoryboard(board->id));
    auto* path = dynamic_cast<kvon::CameraPathAnimation*>(board->addItem(
        kvon::StoryboardItem::CameraPath, std::string(), 0.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(path, nullptr);
    // addItem made the first keyframe from its starting view, so these two insertions bring the
    // path to three.
    path->insertKeyframeAfter(std::string(), playbackView(Vec3d(100, 0, 10), Vec3d(100, 10, 10)));
    path->insertKeyframeAfter(std::string(), playbackView(Vec3d(200, 0, 10), Vec3d(200, 10, 10)));
    for (const std::string& id : path->getKeyframeIds())
        path->getKeyframe(id)->setDuration(2.0);
    path->getKeyframe(path->getKeyframeIds()[1])->setWaitingTime(0.5);
    // Set after the keyframes so that the path ends at 4 s whatever their own times add up to. The
    // keyframes keep theirs: the first is still handed over with 2.0 below.
    path->setDuration(4.0);
    // Naming the path as the item to follow places the orbit behind it: with 0.0 passed as the
    // time it still starts at 4.0, where the path ends.
    auto* orbit = dynamic_cast<kvon::OrbitAnimation*>(board->addItem(
        kvon::StoryboardItem::Orbit, path->getId(), 0.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(orbit, nullptr);
    orbit->setSettings(90.0, 0.0);
    orbit->setDuration(2.0);
    ASSERT_DOUBLE_EQ(orbit->getStartTime(), 4.0);

    std::vector<std::vector<kvon::CameraPathKey>> asked;
    std::vector<double> askedAt;
    // Stands in for the camera library. It writes the time it was asked for into the eye's x, so
    // the frame's camera shows which time reached it, and it keeps the keyframes for the checks
    // below.
    timeline.setCameraPathEvaluator(
        [&](const std::vector<kvon::CameraPathKey>& keys, double time, kvon::TimelineCamera& camera) {
            asked.push_back(keys);
            askedAt.push_back(time);
            camera.eye = Vec3d(time, -1.0, 0.0);
            return true;
        });
    const auto frameAt = [&](double time) { return frameOf(board, time); };

    kvon::TimelineFrame idle;
    // The board is current but has not been played yet, so even an item that covers the time must
    // leave the camera alone.
    timeline.render(1.0, idle);
    EXPECT_FALSE(idle.cameraSwitch[0]) << "a storyboard that does not play drives nothing";

    const kvon::TimelineFrame onPath = frameAt(1.0);
    ASSERT_TRUE(onPath.cameraSwitch[0] && onPath.cameraSwitch[1]);
    // The path starts at 0 s, so the time within the path and the storyboard's play time are both
    // 1.0, while render() was given 123.
    EXPECT_EQ(onPath.camera.eye, Vec3d(1.0, -1.0, 0.0)) << "the path's camera at the play time";
    // One frame asks for the path once. ASSERT, because the lines below index into what was asked.
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].size(), 3u);
    EXPECT_EQ(asked[0][1].camera.eye, Vec3d(100, 0, 10));
    EXPECT_DOUBLE_EQ(asked[0][0].duration, 2.0);
    EXPECT_DOUBLE_EQ(asked[0][1].hold, 0.5);
    EXPECT_FALSE(asked[0][0].speedSetsDuration);

    // A quarter and half way round the orbit: the same distance from the
    // point it looks at.
    const double quarter = 22.5 * M_PI / 180.0;
    const struct {
        double time;
        Vec3d eye;
    } orbitCases[] = {
        {4.5, Vec3d(10 * std::sin(quarter), 10 - 10 * std::cos(quarter), 10)},
        {5.0, Vec3d(10 * std::sqrt(0.5), 10 - 10 * std::sqrt(0.5), 10)},
    };
    for (const auto& c : orbitCases) {
        const kvon::TimelineFrame frame = frameAt(c.time);
        ASSERT_TRUE(frame.cameraSwitch[0]) << c.time;
        EXPECT_NEAR((frame.camera.eye - c.eye).length(), 0.0, 1e-9) << c.time;
        EXPECT_EQ(frame.camera.target, Vec3d(0, 10, 10));
    }
    // Still the single request from the frame at 1.0, although two orbit frames have been rendered
    // since.
    EXPECT_EQ(asked.size(), 1u) << "the orbit needs no path";

    // Without the camera library's path, a path leaves the camera alone.
    timeline.setCameraPathEvaluator({});
    EXPECT_FALSE(frameAt(1.0).cameraSwitch[0]);

    // Playing, the storyboard asks its view for the frames.
    PlaybackCountingView view;
    // From here the timeline holds a pointer to `view`, which is a local of this test.
    timeline.startUp(&view, nullptr);
    // The last frameOf() left the board playing at 1.0, and play() would be ignored without this
    // stop.
    board->stopHere();
    board->setPlayTime(0.0);
    board->play();
    EXPECT_TRUE(oriv::test::waitFor([&] { return view.updates > 0; }));
    board->stopHere();
    // `view` is destroyed at the end of the test body, before the fixture's timeline, so the
    // timeline has to let go of it first.
    timeline.startUp(nullptr, nullptr);
}

// Each kind of move from the same starting view (at (0, 0, 10) looking
// north), half way through its 2 s: where the eye and the point looked at are.
TEST_F(StoryboardPlaybackTest, EveryKindOfMoveDrivesTheCameraFromItsStartingView)
{
    using kvon::StoryboardItem;
    using kvon::Vec3d;
    // The target lies 10 from the eye. Half of a 90 degree turn is 45 degrees, which splits that
    // distance into two equal parts of about 7.07.
    const double r = 10.0 * std::sqrt(0.5);
    // Settings give the whole move, the expected values half of it. The first crane goes 20 up, 10
    // right and 4 in, so half way the eye has moved by (5, 2, 10) to (5, 2, 20). Zooming in by 40
    // would be 20 at half time, past the target 10 away, so the eye stops 0.1 before it at y =
    // 9.9. The setters cast references: a row whose type and cast disagree throws std::bad_cast.
    const struct {
        const char* name;
        StoryboardItem::Type type;
        std::function<void(StoryboardItem&)> set;
        Vec3d eye, target;
    } cases[] = {
        {"crane up, right, in, looking at the centre", StoryboardItem::Crane,
         [](StoryboardItem& i) { dynamic_cast<kvon::CraneAnimation&>(i).setSettings(true, 20, 10, 4, true); },
         Vec3d(5, 2, 20), Vec3d(0, 10, 10)},
        {"crane down, target along", StoryboardItem::Crane,
         [](StoryboardItem& i) { dynamic_cast<kvon::CraneAnimation&>(i).setSettings(false, 4, 0, 0, false); },
         Vec3d(0, 0, 8), Vec3d(0, 10, 8)},
        {"look right", StoryboardItem::LookAround,
         [](StoryboardItem& i) { dynamic_cast<kvon::LookAnimation&>(i).setSettings(90, 0); }, Vec3d(0, 0, 10),
         Vec3d(r, r, 10)},
        {"look up", StoryboardItem::LookAround,
         [](StoryboardItem& i) { dynamic_cast<kvon::LookAnimation&>(i).setSettings(0, 90); }, Vec3d(0, 0, 10),
         Vec3d(0, r, 10 + r)},
        {"pan and zoom", StoryboardItem::PanAndZoom,
         [](StoryboardItem& i) { dynamic_cast<kvon::PanAndZoomAnimation&>(i).setSettings(10, 6, 4); },
         Vec3d(5, 2, 13), Vec3d(5, 12, 13)},
        {"still", StoryboardItem::StillMotion, [](StoryboardItem&) {}, Vec3d(0, 0, 10), Vec3d(0, 10, 10)},
        {"track left", StoryboardItem::Track,
         [](StoryboardItem& i) { dynamic_cast<kvon::TrackAnimation&>(i).setSettings(false, 20, false); },
         Vec3d(-10, 0, 10), Vec3d(-10, 10, 10)},
        {"track right, looking at the centre", StoryboardItem::Track,
         [](StoryboardItem& i) { dynamic_cast<kvon::TrackAnimation&>(i).setSettings(true, 20, true); },
         Vec3d(10, 0, 10), Vec3d(0, 10, 10)},
        {"zoom out", StoryboardItem::Zoom,
         [](StoryboardItem& i) { dynamic_cast<kvon::ZoomAnimation&>(i).setSettings(true, 8); }, Vec3d(0, -4, 10),
         Vec3d(0, 10, 10)},
        {"zoom in past the centre stops short of it", StoryboardItem::Zoom,
         [](StoryboardItem& i) { dynamic_cast<kvon::ZoomAnimation&>(i).setSettings(false, 40); },
         Vec3d(0, 9.9, 10), Vec3d(0, 10, 10)},
        {"recorded walk between its cameras", StoryboardItem::RecordedWalk,
         [](StoryboardItem& i) {
             // At 1.0 s the walk is half way between the second camera, recorded at 0.5, and the
             // third, at 1.5, so y is half way from 0 to 20. The uneven times matter: going by
             // camera count alone would put the eye at the second camera.
             std::vector<kvon::TimelineCamera> cameras(3);
             cameras[0].eye = Vec3d(0, 0, 10);
             cameras[1].eye = Vec3d(10, 0, 10);
             cameras[2].eye = Vec3d(10, 20, 10);
             for (kvon::TimelineCamera& c : cameras)
                 c.target = c.eye + Vec3d(0, 10, 0);
             dynamic_cast<kvon::RecordedWalkAnimation&>(i).setRecordedPath(cameras, {0.0, 0.5, 1.5});
         },
         Vec3d(10, 10, 10), Vec3d(10, 20, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own board, so no item of an earlier case can drive the camera.
        // render() shows the current storyboard, hence the change of current before each frame.
        StoryboardQt* board = add(c.name, 0);
        ASSERT_TRUE(timeline.setCurrentStoryboard(board->id));
        StoryboardItem* item = board->addItem(c.type, std::string(), 0.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10)));
        ASSERT_NE(item, nullptr);
        // The expected positions assume 2 s, which makes the play time of 1.0 below the half way
        // point.
        item->setDuration(2.0);
        c.set(*item);
        const kvon::TimelineFrame frame = frameOf(board, 1.0);
        board->stopHere();
        ASSERT_TRUE(frame.cameraSwitch[0] && frame.cameraSwitch[1]);
        // The length of the difference covers all three coordinates in one check; the coordinates
        // are printed because the length alone would not tell which one is off.
        EXPECT_NEAR((frame.camera.eye - c.eye).length(), 0.0, 1e-9)
            << frame.camera.eye.x << " " << frame.camera.eye.y << " " << frame.camera.eye.z;
        EXPECT_NEAR((frame.camera.target - c.target).length(), 0.0, 1e-9)
            << frame.camera.target.x << " " << frame.camera.target.y << " " << frame.camera.target.z;
        EXPECT_FALSE(frame.fadeSwitch[0]) << "no transition, no fade";
    }
}

// A fade into the next item darkens to black at the cut and clears after
// it; between items the camera goes back to a move's start only when the
// move says so.
TEST_F(StoryboardPlaybackTest, TransitionsFadeAroundTheCutAndAMoveMayReturnToItsStart)
{
    using kvon::StoryboardItem;
    using kvon::Vec3d;
    StoryboardQt* board = add("Cuts", 0);
    ASSERT_TRUE(timeline.setCurrentStoryboard(board->id));
    auto* track = dynamic_cast<kvon::TrackAnimation*>(
        board->addItem(StoryboardItem::Track, std::string(), 0.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(track, nullptr);
    track->setDuration(2.0);
    track->setSettings(true, 20, false);
    // The type is a plain number: 1 is the fade here, and 2, set further down, the dissolve.
    track->setTransitionType(1);
    track->setTransitionDuration(1.0);
    // The track ends at 2 s and this item starts at 5 s. The gap between them is where the later
    // checks look at the camera with no move playing.
    StoryboardItem* still =
        board->addItem(StoryboardItem::StillMotion, std::string(), 5.0, playbackView(Vec3d(50, 0, 10), Vec3d(50, 10, 10)));
    ASSERT_NE(still, nullptr);
    still->setDuration(1.0);
    const auto frameAt = [&](double time) { return frameOf(board, time); };

    // The transition of 1 s is centred on the cut at 2.0, so it runs from 1.5 to 2.5. At 1.75 half
    // of the darkening is done, at 2.25 half of the clearing, and 2.6 lies outside it.
    const struct {
        double time, opacity;
    } fades[] = {{1.0, 0.0}, {1.75, 0.5}, {2.0, 1.0}, {2.25, 0.5}, {2.6, 0.0}};
    for (const auto& f : fades) {
        const kvon::TimelineFrame frame = frameAt(f.time);
        // With nothing to fade the switches are off, rather than on with an opacity of 0.
        EXPECT_EQ(frame.fadeSwitch[0] && frame.fadeSwitch[1], f.opacity > 0.0) << f.time;
        if (f.opacity > 0.0) {
            EXPECT_NEAR(frame.fadeOpacity, f.opacity, 1e-9) << f.time;
            EXPECT_EQ(frame.fadeColor[0] + frame.fadeColor[1] + frame.fadeColor[2], 0.0f) << "to black";
        }
    }
    track->setTransitionType(2);
    EXPECT_NEAR(frameAt(2.0).fadeOpacity, 1.0, 1e-9) << "a dissolve passes through black too";

    // After the track, before the still: where the track left the camera
    // (no camera in the frame), or its start.
    EXPECT_FALSE(frameAt(3.0).cameraSwitch[0]);
    track->setTargetCameraPosition(1);
    // 3.0 is past both the track's end and the fade, so the frame's camera can only come from the
    // return to the start.
    const kvon::TimelineFrame back = frameAt(3.0);
    ASSERT_TRUE(back.cameraSwitch[0]);
    EXPECT_EQ(back.camera.eye, Vec3d(0, 0, 10));
    // Returning to the start holds only until the next item begins at 5.0.
    EXPECT_EQ(frameAt(5.5).camera.eye, Vec3d(50, 0, 10)) << "the next item takes over";
    board->stopHere();
}

// Captions show while they play, fading in and out, and are drawn anew only
// when their text changes; the sun follows the date/time item started last
// and holds after it ends; neither moves the camera.
TEST_F(StoryboardPlaybackTest, CaptionsAndTheSunPlayBesideTheMoves)
{
    using kvon::StoryboardItem;
    using kvon::Vec3d;
    StoryboardQt* board = add("Day", 0);
    ASSERT_TRUE(timeline.setCurrentStoryboard(board->id));
    auto* caption = dynamic_cast<kvon::CaptionAnimation*>(
        board->addItem(StoryboardItem::Caption, std::string(), 1.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(caption, nullptr);
    // Shown from 1 s to 5 s. With a fade of 1 s at either end, 1.5 s gives an opacity of 0.5, 3.0
    // s the full 1.0, and 4.75 s, a quarter second before the end, 0.25.
    caption->setDuration(4.0);
    caption->setText("Harbour\nfrom the east");
    const float yellow[3] = {1.0f, 1.0f, 0.0f};
    caption->setLook(7, 0.0, 0.1, 48, yellow);
    caption->setFadeDuration(1.0);
    auto* morning = dynamic_cast<kvon::DateTimeAnimation*>(
        board->addItem(StoryboardItem::DateTime, std::string(), 0.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(morning, nullptr);
    morning->setDuration(2.0);
    // Four hours, from 23:00 on day 100 to 3:00 on day 101, pass in 2 s. At 0.5 s one hour has
    // gone, which is hour 0.0 of day 101 and not hour 24 of day 100; at 1.5 s it is 2:00.
    morning->setSettings(2024, 100, 23.0, 101, 3.0); // through midnight
    auto* evening = dynamic_cast<kvon::DateTimeAnimation*>(
        board->addItem(StoryboardItem::DateTime, std::string(), 6.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(evening, nullptr);
    evening->setDuration(1.0);
    evening->setSettings(2024, 200, 18.0, 200, 20.0);
    const auto frameAt = [&](double time) { return frameOf(board, time); };

    // From 3.0 to 5.5 no date/time item plays, and the morning's last value, 3:00 on day 101,
    // holds until the evening starts at 6 s. Half way through the evening's single second it is
    // 19:00.
    const struct {
        double time;
        bool shown;
        double opacity;
        int day;
        double hours;
    } cases[] = {
        {0.5, false, 0.0, 101, 0.0},
        {1.5, true, 0.5, 101, 2.0},
        {3.0, true, 1.0, 101, 3.0},
        {4.75, true, 0.25, 101, 3.0},
        {5.5, false, 0.0, 101, 3.0},
        {6.5, false, 0.0, 200, 19.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const kvon::TimelineFrame frame = frameAt(c.time);
        EXPECT_FALSE(frame.cameraSwitch[0]);
        EXPECT_EQ(frame.textSwitch[0] && frame.textSwitch[1], c.shown);
        // ASSERT, because texts[0] is read next and the list is empty while no caption shows.
        ASSERT_EQ(frame.texts.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            const kvon::TextContent& text = frame.texts[0];
            EXPECT_EQ(text.text, "Harbour\nfrom the east");
            EXPECT_EQ(text.key, caption->getId());
            EXPECT_EQ(text.anchor, 7);
            EXPECT_DOUBLE_EQ(text.position[1], 0.1);
            EXPECT_EQ(text.fontPixels, 48);
            EXPECT_EQ(text.color[2], 0.0f);
            EXPECT_NEAR(text.opacity, c.opacity, 1e-9);
        }
        ASSERT_TRUE(frame.sunSwitch[0] && frame.sunSwitch[1]);
        EXPECT_EQ(frame.year, 2024);
        EXPECT_EQ(frame.dayOfYear, c.day);
        EXPECT_NEAR(frame.hours, c.hours, 1e-9);
    }

    // Drawn anew once, then only faded, until its text changes.
    board->stopHere();
    board->setPlayTime(2.0);
    // The frames below belong to a single play, so frameOf() is not used: it would stop and start
    // the board before each one. The first frame after this start reports the text as changed even
    // though earlier frames have already shown it.
    board->play();
    std::vector<bool> changed;
    for (const char* text : {"", "", "Harbour at night"}) {
        // An empty string in the list means the text is left alone for that frame.
        if (*text)
            caption->setText(text);
        kvon::TimelineFrame frame;
        timeline.render(0.0, frame);
        ASSERT_EQ(frame.texts.size(), 1u);
        changed.push_back(frame.texts[0].changed);
    }
    EXPECT_EQ(changed, (std::vector<bool>{true, false, true}));
    board->stopHere();
    kvon::TimelineFrame stopped;
    timeline.render(0.0, stopped);
    EXPECT_FALSE(stopped.operationsAvailable()) << "a stopped storyboard shows nothing";
}

// The storyboard's own sun stands until a date/time item starts; its sky
// holds for the whole play. Both are kept in its file, and values out of
// their ranges (or no numbers at all) are not taken as they stand.
TEST_F(StoryboardPlaybackTest, TheStoryboardsOwnSunAndSkyPlayWhenSwitchedOnAndAreKeptInItsFile)
{
    using kvon::StoryboardSunSky;
    using kvon::Vec3d;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    timeline.setJsonFilesFolder(dir.path().toStdString(), false);
    // 10 s leaves room after the date/time item ends, so the last case below can sit on its held
    // value.
    StoryboardQt* board = add("Dusk", 10.0);
    auto* evening = dynamic_cast<kvon::DateTimeAnimation*>(board->addItem(
        kvon::StoryboardItem::DateTime, std::string(), 4.0, playbackView(Vec3d(0, 0, 10), Vec3d(0, 10, 10))));
    ASSERT_NE(evening, nullptr);
    evening->setSettings(2025, 200, 18.0, 200, 20.0);
    ASSERT_TRUE(timeline.setCurrentStoryboard(board->id));
    {
        // No date/time item has started at 1.0, so a sun in this frame could only come from the
        // storyboard's own settings.
        const kvon::TimelineFrame frame = frameOf(board, 1.0);
        EXPECT_FALSE(frame.sunSwitch[0]) << "switched off: the view's own sun";
        EXPECT_FALSE(frame.skySwitch[0]) << "switched off: the view's own sky";
    }

    StoryboardSunSky settings;
    settings.sunEnabled = true;
    settings.year = 2025;
    settings.dayOfYear = 80;
    settings.hours = 9.5;
    settings.skyEnabled = true;
    settings.cloudiness = 0.6f;
    settings.cloudAngle = 270.0f;
    settings.cloudSpeed = 0.3f;
    // Store puts the settings into the board, not into the file; the save that follows writes them
    // out.
    StoryboardSunSky::Store(*board, settings);
    ASSERT_TRUE(timeline.save());
    const std::string id = board->id;

    // A second model on the same folder shares no memory with the first, so whatever it finds must
    // have come through the file.
    TimelineModelQt reread;
    reread.setJsonFilesFolder(dir.path().toStdString(), false);
    ASSERT_TRUE(reread.load(std::string()));
    ASSERT_TRUE(reread.setCurrentStoryboard(id));
    StoryboardQt* stored = reread.currentStoryboard();
    EXPECT_EQ(StoryboardSunSky::Of(*stored), settings);
    // The evening keeps the default length of 5 s and so runs from 4 to 9. At 1.0 the storyboard's
    // own sun stands; at 4.5 a tenth of the two hours has passed, 18.2; at 9.0 the item has
    // arrived at 20.0. The sky is the same in all three.
    const struct {
        double time;
        int day;
        double hours;
    } cases[] = {{1.0, 80, 9.5}, {4.5, 200, 18.2}, {9.0, 200, 20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Written out instead of calling frameOf(), which renders the fixture's timeline and not
        // this second one.
        stored->stopHere();
        stored->setPlayTime(c.time);
        stored->play();
        kvon::TimelineFrame frame;
        reread.render(0.0, frame);
        ASSERT_TRUE(frame.sunSwitch[0] && frame.sunSwitch[1]);
        EXPECT_EQ(frame.year, 2025);
        EXPECT_EQ(frame.dayOfYear, c.day);
        EXPECT_NEAR(frame.hours, c.hours, 1e-9);
        ASSERT_TRUE(frame.skySwitch[0] && frame.skySwitch[1]);
        EXPECT_FLOAT_EQ(frame.sky[0], 0.6f);
        EXPECT_FLOAT_EQ(frame.sky[1], 270.0f);
        EXPECT_FLOAT_EQ(frame.sky[2], 0.3f);
    }
    stored->stopHere();

    // A hand-edited file: out of range is held within, not a number is the default.
    stored->content["sunSky"] = kvon::Dom::FromJson(
        R"({"sunEnabled": true, "dayOfYear": 400, "hours": -3, "skyEnabled": true,
            "cloudiness": 2.5, "cloudAngle": "west", "cloudSpeed": -1})");
    // Of() reads the content anew, so the replaced settings count at once. Day 400 becomes 366,
    // hour -3 becomes 0, and "west" gives the same angle as settings made from scratch.
    const StoryboardSunSky held = StoryboardSunSky::Of(*stored);
    EXPECT_EQ(held.dayOfYear, 366);
    EXPECT_EQ(held.hours, 0.0);
    EXPECT_EQ(held.cloudiness, 1.0f);
    EXPECT_EQ(held.cloudAngle, StoryboardSunSky().cloudAngle);
    EXPECT_EQ(held.cloudSpeed, 0.0f);
}

} // namespace
