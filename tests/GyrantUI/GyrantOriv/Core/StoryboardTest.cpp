/*
 * Checks how shots, shot sets and stories are stored, retimed and played. Shots go into a ShotSet,
 * sets into a Story and the story into a Storyboard; a container owns what it is given by raw
 * pointer, so the tests do not delete what they hand over. A set of the default kind builds a
 * CameraPath from its shots and rebuilds it as the list changes, while a plain set leaves its
 * shots as they are. Play is tested with a recorder that keeps the parameters of the shot that
 * would have started.
 */
#include "FakeCameraOperations.h"

#include <GyrantUI/GyrantOriv/Core/CameraPath.h>
#include <GyrantUI/GyrantOriv/Core/Storyboard.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Gyrant;

namespace {

// The caller owns the record until a set takes it over. eyeX shifts eye and target together, so
// shots with different values lie apart on a camera path.
ShotRecord* storyboardShot(const std::wstring& name, double duration, double waiting, double eyeX = 0.0)
{
    auto* shot = new ShotRecord;
    shot->name = name;
    shot->duration = duration;
    shot->waitingTime = waiting;
    shot->transitionDuration = 2.0;
    shot->speed = 4.0;
    shot->camera.eye = Vector3(eyeX, 0.0, 10.0);
    shot->camera.target = Vector3(eyeX, 50.0, 0.0);
    shot->camera.up = Vector3(0.0, 0.0, 1.0);
    return shot;
}

std::unique_ptr<ShotSet> storyboardPlainSet()
{
    std::unique_ptr<ShotSet> set(new ShotSet);
    // A new set is a camera path set, which turns its shots into keyframes and takes its duration
    // from the path. Tests that need the shots' own times switch the kind before adding any.
    set->kind = ShotSet::PlainShots;
    return set;
}

} // namespace

TEST(Storyboard, NewRecordsCarryTheirDefaults)
{
    const ShotRecord shot;
    EXPECT_EQ(shot.type, ShotRecord::Still);
    EXPECT_DOUBLE_EQ(shot.duration, 3.0);
    EXPECT_DOUBLE_EQ(shot.transitionDuration, 1.0);
    EXPECT_DOUBLE_EQ(shot.speed, -1.0);
    EXPECT_EQ(shot.targetCameraPos, 0);
    EXPECT_FALSE(shot.lookAtCOI);
    EXPECT_FALSE(shot.cameraPath);
    const ShotSet set;
    EXPECT_EQ(set.kind, ShotSet::CameraPathShots);
    EXPECT_FALSE(set.cameraPath);
    const Storyboard board;
    EXPECT_EQ(board.cameraOperations, nullptr);
    EXPECT_EQ(board.GetStory(), nullptr);
}

TEST(Storyboard, ScaleDurationStretchesEveryTiming)
{
    auto set = storyboardPlainSet();
    set->AddShot(storyboardShot(L"a", 4.0, 1.0));
    set->AddShot(storyboardShot(L"b", 3.0, 2.0));
    // 4 + 1 + 3 + 2: shot and waiting times count, the transition times of 2 s do not.
    ASSERT_DOUBLE_EQ(set->GetDuration(), 10.0);

    // The factor is 5 / 10 = 0.5. It multiplies duration, waiting time and transition, while the
    // speed is divided by it, 4 / 0.5 = 8, so the same distance fits into half the time.
    set->ScaleDuration(5.0);

    EXPECT_DOUBLE_EQ(set->GetDuration(), 5.0);
    EXPECT_DOUBLE_EQ(set->At(0)->duration, 2.0);
    EXPECT_DOUBLE_EQ(set->At(0)->waitingTime, 0.5);
    EXPECT_DOUBLE_EQ(set->At(1)->duration, 1.5);
    EXPECT_DOUBLE_EQ(set->At(1)->waitingTime, 1.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(set->At(i)->transitionDuration, 1.0);
        EXPECT_DOUBLE_EQ(set->At(i)->speed, 8.0);
    }
}

TEST(Storyboard, ScaleDurationLeavesUnscalableSetsAlone)
{
    struct Case {
        const char* what;
        double duration;
        bool withShot;
        double target;
    };
    // A set lasting 0 s gives no factor to scale by, and a target of 0 or less would leave no
    // positive timings, so the call has to change nothing.
    const Case cases[] = {
        {"empty set", 0.0, false, 5.0},
        {"zero-length set", 0.0, true, 5.0},
        {"zero target", 2.0, true, 0.0},
        {"negative target", 2.0, true, -3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto set = storyboardPlainSet();
        if (c.withShot)
            set->AddShot(storyboardShot(L"a", c.duration, 0.0));
        set->ScaleDuration(c.target);
        EXPECT_DOUBLE_EQ(set->GetDuration(), c.duration);
        // The empty set has no record to look at; At(0) is null there.
        if (c.withShot) {
            EXPECT_DOUBLE_EQ(set->At(0)->speed, 4.0);
        }
    }
}

TEST(Storyboard, InsertIntoCameraPathSetMakesKeyframeAndRenumbers)
{
    ShotSet set; // camera path after construction
    set.AddShot(storyboardShot(L"a", 2.0, 0.0, 0.0));
    set.AddShot(storyboardShot(L"c", 2.0, 0.0, 200.0));
    ShotRecord* inserted = storyboardShot(L"b", 2.0, 0.0, 100.0);
    // Fixes the starting point, so the type seen after the insert must come from the set.
    ASSERT_EQ(inserted->type, ShotRecord::Still);

    EXPECT_EQ(set.InsertShot(1, inserted), 1);

    EXPECT_EQ(inserted->type, ShotRecord::CameraPathKeyframe);
    ASSERT_TRUE(set.cameraPath);
    EXPECT_EQ(set.cameraPath->GetKeyframeCount(), 3);
    const wchar_t* order[] = {L"a", L"b", L"c"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(set.At(i)->name, order[i]);
        // A shot finds its leg through cameraPath and pathIndex, so both must match its place in
        // the list after a change; a stale index would play another shot's leg.
        EXPECT_EQ(set.At(i)->pathIndex, i);
        EXPECT_EQ(set.At(i)->cameraPath, set.cameraPath);
        EXPECT_EQ(set.At(i)->type, ShotRecord::CameraPathKeyframe);
    }
    EXPECT_DOUBLE_EQ(set.GetDuration(), set.cameraPath->GetDuration());

    // Removing renumbers as well; the removed shot still points at its old path.
    ShotRecord* removed = set.RemoveShot(set.At(0));
    ASSERT_NE(removed, nullptr);
    // RemoveShot hands ownership back to the caller, unlike DeleteShot, so the test has to free
    // the record.
    std::unique_ptr<ShotRecord> owned(removed);
    EXPECT_EQ(set.At(0)->pathIndex, 0);
    EXPECT_EQ(set.At(1)->pathIndex, 1);
    EXPECT_EQ(set.cameraPath->GetKeyframeCount(), 2);
}

TEST(Storyboard, RebuildWritesBackWhatSpeedControlLeavesOpen)
{
    struct Case {
        int speedControl;
        bool speedFromPath;
        bool durationFromPath;
    };
    // Control 0 takes speed and duration from the path, 1 keeps the shot's own duration, 2 keeps
    // its own speed, and 7 keeps both.
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedControl);
        ShotSet set;
        for (int i = 0; i < 3; ++i) {
            ShotRecord* shot = storyboardShot(L"s", 5.0, 0.0, 100.0 * i);
            // Has to be set before AddShot, because adding is what rebuilds the path and writes
            // the values back.
            shot->speedControl = c.speedControl;
            set.AddShot(shot);
        }
        ASSERT_TRUE(set.cameraPath);
        for (int i = 0; i < 3; ++i) {
            // The first two shots were added while the path was still shorter; comparing them with
            // the finished path shows that later adds refresh them too.
            const ShotRecord* shot = set.At(i);
            if (c.speedFromPath)
                EXPECT_DOUBLE_EQ(shot->speed, set.cameraPath->GetKeyframeSpeed(i));
            else
                EXPECT_DOUBLE_EQ(shot->speed, 4.0);
            if (c.durationFromPath)
                EXPECT_DOUBLE_EQ(shot->duration, set.cameraPath->GetKeyframeDuration(i, false));
            else
                EXPECT_DOUBLE_EQ(shot->duration, 5.0);
        }
    }
}

TEST(Storyboard, FindIsExact)
{
    auto set = storyboardPlainSet();
    ShotRecord* alpha = storyboardShot(L"Alpha", 1.0, 0.0);
    set->AddShot(alpha);
    set->AddShot(storyboardShot(L"Alpha2", 1.0, 0.0));
    Story story;
    auto* sequence = new ShotSet;
    sequence->name = L"Alpha";
    story.AddShotSet(sequence);

    EXPECT_EQ(set->FindShot(L"Alpha"), alpha);
    EXPECT_EQ(story.FindShotSet(L"Alpha"), sequence);
    // A search that ignored case, matched prefixes or trimmed blanks would find one of these
    // names.
    for (const wchar_t* missing : {L"alpha", L"ALPHA", L"Alph", L"Alpha ", L""}) {
        SCOPED_TRACE(std::wstring(missing).size());
        EXPECT_EQ(set->FindShot(missing), nullptr);
        EXPECT_EQ(story.FindShotSet(missing), nullptr);
    }
}

TEST(Storyboard, MoveShotReordersOrInsertsAnAbsentShot)
{
    ShotSet set;
    ShotRecord* a = storyboardShot(L"a", 1.0, 0.0, 0.0);
    ShotRecord* b = storyboardShot(L"b", 1.0, 0.0, 10.0);
    set.AddShot(a);
    set.AddShot(b);

    ShotRecord* outsider = storyboardShot(L"x", 1.0, 0.0, 20.0);
    // The unknown shot goes in before the anchor and now belongs to the set: a, b becomes a, x, b.
    set.MoveShot(outsider, b);
    ASSERT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.IndexOf(outsider), 1);
    EXPECT_EQ(outsider->type, ShotRecord::CameraPathKeyframe);
    EXPECT_EQ(outsider->pathIndex, 1);

    // The order becomes x, b, a, and the path indices follow.
    set.MoveShot(a, nullptr); // to the end
    EXPECT_EQ(set.At(0), outsider);
    EXPECT_EQ(set.At(1), b);
    EXPECT_EQ(set.At(2), a);
    EXPECT_EQ(a->pathIndex, 2);

    // Lives on the stack, so the set may use it for the lookup but must not take it in. It is not
    // found, and b goes behind a: x, a, b.
    ShotRecord stranger;
    set.MoveShot(b, &stranger); // absent anchor: to the end
    EXPECT_EQ(set.At(2), b);
    set.MoveShot(b, b); // before itself: stays
    EXPECT_EQ(set.At(2), b);
}

TEST(Storyboard, ContainersAnswerForMissingItems)
{
    auto set = storyboardPlainSet();
    ShotRecord stranger;
    EXPECT_EQ(set->First(), nullptr);
    EXPECT_EQ(set->At(0), nullptr);
    ShotRecord* a = storyboardShot(L"a", 1.0, 0.0);
    // Indices outside the list are pulled to its nearest end: -5 becomes 0, and 99 becomes 1, the
    // count at that moment. The return value is the place actually used.
    EXPECT_EQ(set->InsertShot(-5, a), 0);
    EXPECT_EQ(set->InsertShot(99, storyboardShot(L"b", 1.0, 0.0)), 1);
    EXPECT_EQ(set->At(-1), nullptr);
    EXPECT_EQ(set->At(2), nullptr);
    EXPECT_EQ(set->IndexOf(&stranger), -1);
    EXPECT_FALSE(set->Contains(&stranger));
    EXPECT_EQ(set->RemoveShot(&stranger), nullptr);
    // The record was never handed over and lives on the stack, so a failed delete must not free
    // it.
    EXPECT_FALSE(set->DeleteShot(&stranger));
    // Frees the record; a must not be used after this line.
    EXPECT_TRUE(set->DeleteShot(a));
    EXPECT_EQ(set->GetCount(), 1);
    EXPECT_EQ(set->At(0)->type, ShotRecord::Still); // plain sets keep shot types

    Story story;
    ShotSet strangerSet;
    EXPECT_EQ(story.First(), nullptr);
    auto* first = new ShotSet;
    auto* second = new ShotSet;
    EXPECT_EQ(story.AddShotSet(first), 0);
    // Inserting at 0 gives second, first; the move below puts first in front again.
    EXPECT_EQ(story.InsertShotSet(0, second), 0);
    EXPECT_EQ(story.IndexOf(first), 1);
    story.MoveShotSet(first, second);
    EXPECT_EQ(story.First(), first);
    EXPECT_EQ(story.RemoveShotSet(&strangerSet), nullptr);
    EXPECT_FALSE(story.DeleteShotSet(&strangerSet));
    EXPECT_TRUE(story.DeleteShotSet(second));
    EXPECT_EQ(story.GetCount(), 1);
}

TEST(Storyboard, DurationsAddUpAndClearEmpties)
{
    auto* story = new Story;
    story->name = L"tour";
    auto* plain = new ShotSet;
    plain->kind = ShotSet::PlainShots;
    plain->name = L"plain";
    plain->AddShot(storyboardShot(L"a", 2.0, 1.0));
    auto* path = new ShotSet;
    path->AddShot(storyboardShot(L"k1", 3.0, 0.0, 0.0));
    path->AddShot(storyboardShot(L"k2", 3.0, 0.0, 100.0));
    story->AddShotSet(plain);
    story->AddShotSet(path);

    Storyboard board;
    board.SetStory(nullptr);
    EXPECT_EQ(board.GetStory(), nullptr);
    board.SetStory(story);
    // Replacing a story deletes the old one, so without a test for the same pointer the board
    // would be left holding a freed story.
    board.SetStory(story); // taking it again keeps it alive
    ASSERT_EQ(board.GetStory(), story);
    // The plain set counts 2 + 1 s. The other set counts what its path reports, not the sum of the
    // durations given to its shots.
    EXPECT_DOUBLE_EQ(story->GetDuration(), 3.0 + path->cameraPath->GetDuration());

    board.AddShotSet(new ShotSet);
    EXPECT_EQ(story->GetCount(), 3);

    // The story still owns the set; Clear empties it but does not take it out of the story.
    path->Clear();
    EXPECT_EQ(path->GetCount(), 0);
    EXPECT_FALSE(path->cameraPath);
    EXPECT_TRUE(path->name.empty());
    EXPECT_DOUBLE_EQ(path->GetDuration(), 0.0);

    // From here on story, plain and path point to freed objects.
    board.SetStory(new Story); // replaces and deletes the old story
    EXPECT_EQ(board.GetStory()->GetCount(), 0);
    board.Clear();
    EXPECT_EQ(board.GetStory(), nullptr);
}

namespace {

// Camera operations that only record which shot each record starts.
class StoryboardShotRecorder : public gyranttest::FakeCameraOperations {
public:
    // Name of the last shot started. Tests clear it first to see whether a call came at all.
    std::string started;
    TrackShot::Parameters track;
    ZoomShot::Parameters zoom;
    CraneShot::Parameters crane;
    LookShot::Parameters look;
    OrbitShot::Parameters orbit;
    PanZoomShot::Parameters panZoom;
    TransitionShot::Parameters transition;
    KeyframeShot::Parameters keyframes;
    PathKeyframeShot::Parameters pathKeyframe;

    bool StartTrackShot(const TrackShot::Parameters& p) override { return take("track", track, p); }
    bool StartZoomShot(const ZoomShot::Parameters& p) override { return take("zoom", zoom, p); }
    bool StartCraneShot(const CraneShot::Parameters& p) override { return take("crane", crane, p); }
    bool StartLookShot(const LookShot::Parameters& p) override { return take("look", look, p); }
    bool StartOrbitShot(const OrbitShot::Parameters& p) override { return take("orbit", orbit, p); }
    bool StartPanZoomShot(const PanZoomShot::Parameters& p) override { return take("panzoom", panZoom, p); }
    bool StartTransitionShot(const TransitionShot::Parameters& p) override { return take("transition", transition, p); }
    bool StartKeyframeShot(const KeyframeShot::Parameters& p) override { return take("keyframes", keyframes, p); }
    bool StartPathKeyframeShot(const PathKeyframeShot::Parameters& p) override
    {
        return take("pathkeyframe", pathKeyframe, p);
    }

private:
    // Keeps a copy, so the values can be checked after Play has returned. Only the field of the
    // shot just started changes; the others hold values from earlier calls, so started has to be
    // checked with them. No shot becomes active, although the caller is told that one started.
    template <typename P>
    bool take(const char* name, P& kept, const P& p)
    {
        started = name;
        kept = p;
        return true;
    }
};

// eye 10 m from the target; distances and angles all different.
ShotRecord storyboardPlayedShot(int type)
{
    ShotRecord shot;
    shot.type = type;
    // Differs from the default of 0, so an anchor that was not passed on would show. lookAtCOI
    // below is set against its default for the same reason.
    shot.targetCameraPos = 2;
    shot.duration = 4.0;
    shot.camera.eye = Vector3(0, 0, 10);
    shot.camera.target = Vector3(0, 0, 0);
    shot.camera.up = Vector3(0, 1, 0);
    shot.leftRightDistance = 3.0;
    shot.upDownDistance = 2.0;
    shot.inOutDistance = 5.0;
    shot.leftRightAngle = 30.0;
    shot.upDownAngle = 15.0;
    shot.lookAtCOI = true;
    return shot;
}

} // namespace

// Each shot type starts its core shot with the record's values.
TEST(StoryboardPlay, EachTypeStartsItsCoreShotWithTheRecordsValues)
{
    StoryboardShotRecorder ops;
    // Pairs a type number with the core shot expected and a check of its parameters. Opposite
    // moves, such as 0 and 1, share a core shot and differ in direction. The look shot gets its
    // angles with the sign reversed, the orbit shot as they are.
    const struct {
        int type;
        const char* shot;
        std::function<void(const StoryboardShotRecorder&)> check;
    } cases[] = {
        {0, "track", [](const StoryboardShotRecorder& o) {
             EXPECT_EQ(o.track.direction, 1);
             EXPECT_EQ(o.track.anchor, 2);
             EXPECT_EQ(o.track.distance, 3.0);
             EXPECT_TRUE(o.track.keepTarget);
         }},
        {1, "track", [](const StoryboardShotRecorder& o) { EXPECT_EQ(o.track.direction, 0); }},
        {2, "zoom", [](const StoryboardShotRecorder& o) {
             EXPECT_EQ(o.zoom.direction, 0);
             EXPECT_DOUBLE_EQ(o.zoom.factor, 0.5); // 5 of 10 m
         }},
        {3, "zoom", [](const StoryboardShotRecorder& o) { EXPECT_EQ(o.zoom.direction, 1); }},
        {4, "crane", [](const StoryboardShotRecorder& o) {
             EXPECT_EQ(o.crane.direction, 1);
             EXPECT_EQ(o.crane.radius, 2.0);
             EXPECT_EQ(o.crane.sideDistance, 3.0);
             // Distance in over distance up: 5 / 2.
             EXPECT_DOUBLE_EQ(o.crane.forwardRatio, 2.5);
             EXPECT_TRUE(o.crane.keepTarget);
         }},
        {5, "crane", [](const StoryboardShotRecorder& o) { EXPECT_EQ(o.crane.direction, 0); }},
        {6, "look", [](const StoryboardShotRecorder& o) {
             EXPECT_EQ(o.look.yaw, -30.0);
             EXPECT_EQ(o.look.pitch, -15.0);
         }},
        {7, "orbit", [](const StoryboardShotRecorder& o) {
             EXPECT_EQ(o.orbit.yaw, 30.0);
             EXPECT_EQ(o.orbit.pitch, 15.0);
         }},
        {8, "panzoom", [](const StoryboardShotRecorder& o) {
             EXPECT_EQ(o.panZoom.panRight, 3.0);
             EXPECT_EQ(o.panZoom.panUp, 2.0);
             EXPECT_DOUBLE_EQ(o.panZoom.zoomDistance, 50.0);
         }},
        {9, "transition", [](const StoryboardShotRecorder& o) {
             EXPECT_EQ(o.transition.goal.eye.z, 10.0);
             EXPECT_EQ(o.transition.easeFraction, 1.0);
             EXPECT_EQ(o.transition.duration, 4.0);
         }},
        {10, "transition", [](const StoryboardShotRecorder&) {}}, // a walk without recorded cameras
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ShotRecord shot = storyboardPlayedShot(c.type);
        // Neighbouring types start the same core shot, so a name left over from the last case
        // could hide a call that never came.
        ops.started.clear();
        ASSERT_TRUE(shot.Play(&ops));
        EXPECT_EQ(ops.started, c.shot);
        c.check(ops);
        if (c.type == 2) {
            EXPECT_EQ(shot.camera.pivot.z, 0.0) << "the pivot moves to the target";
        }
    }

    // A recorded walk: its cameras with their times as shares of the last.
    ShotRecord walk = storyboardPlayedShot(ShotRecord::RecordedWalk);
    for (const double at : {0.0, 1.0, 4.0}) {
        CameraParameters camera = walk.camera;
        // Marks the camera with its own time, so the order can be read back from the keyframes.
        camera.eye.x = at;
        walk.AddRecordedCamera(camera, at);
    }
    ASSERT_TRUE(walk.Play(&ops));
    EXPECT_EQ(ops.started, "keyframes");
    ASSERT_EQ(ops.keyframes.keyframes.size(), 3u);
    // The times 0, 1 and 4 divided by the last one, 4. The record's own duration does not enter
    // into them.
    EXPECT_EQ(ops.keyframes.keyTimes, (std::vector<double>{0.0, 0.25, 1.0}));
    EXPECT_EQ(ops.keyframes.keyframes[2].eye.x, 4.0);

    ShotRecord keyframe = storyboardPlayedShot(ShotRecord::CameraPathKeyframe);
    // Index 3 does not exist in this empty path; the recorder only keeps what it is handed and
    // flies nothing.
    keyframe.SetCameraPath(std::make_shared<CameraPath>(), 3);
    ASSERT_TRUE(keyframe.Play(&ops));
    EXPECT_EQ(ops.started, "pathkeyframe");
    EXPECT_EQ(ops.pathKeyframe.keyframeIndex, 3);

    // A zoom or crane from no distance divides by nothing.
    ShotRecord flat = storyboardPlayedShot(ShotRecord::ZoomIn);
    // Eye and target coincide, so the share would be 5 / 0; the factor becomes 0 instead.
    flat.camera.target = flat.camera.eye;
    ASSERT_TRUE(flat.Play(&ops));
    EXPECT_EQ(ops.zoom.factor, 0.0);
    flat = storyboardPlayedShot(ShotRecord::CraneUp);
    // The ratio would be 5 / 0 here and falls back to 1.
    flat.upDownDistance = 0.0;
    ASSERT_TRUE(flat.Play(&ops));
    EXPECT_EQ(ops.crane.forwardRatio, 1.0);

    ShotRecord unknown = storyboardPlayedShot(12);
    ops.started.clear();
    EXPECT_FALSE(unknown.Play(&ops));
    EXPECT_TRUE(ops.started.empty());
    EXPECT_FALSE(storyboardPlayedShot(0).Play(nullptr));
}
