/*
 * Checks how a list of keyframes becomes a timed camera flight. Setting keyframes settles a
 * duration and a cruise speed for them, which the getters report, and Evaluate turns a time into
 * position, view and up. A keyframe's timing governs the leg that leaves it, and its hold is a
 * rest before that leg starts. Most expected values are worked out by hand on short paths, and a
 * final test feeds in random keyframes and checks only general rules. A shared fixture also fails
 * a test if the timing code logs an inconsistency.
 */
#include <GyrantUI/GyrantOriv/Core/CameraPath.h>

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Gyrant;

namespace {

// Builds a keyframe whose view and up are the same for every caller, so that turning plays no part
// unless a test sets them. The view is relative to the position: the point looked at is position +
// view.
CameraPathKeyframe cameraPathTestKey(const Vector3& position, int32_t timing = TimingAutomatic,
                                     double duration = 0.0, double speed = 0.0, double hold = 0.0,
                                     int32_t orientation = OrientSlerp)
{
    CameraPathKeyframe k;
    k.position = position;
    k.view = Vector3(0, 10, 0);
    k.up = Vector3(0, 0, 1);
    k.orientationMode = orientation;
    k.duration = duration;
    k.speed = speed;
    k.hold = hold;
    k.timingMode = timing;
    return k;
}

void cameraPathTestExpectNear(const Vector3& actual, const Vector3& expected, double tolerance,
                              const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

bool cameraPathTestFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 cameraPathTestPosition(const CameraPath& path, double time)
{
    Vector3 position, view, up;
    // The fatal ASSERT macros need a function returning void, so this helper, which returns a
    // value, uses EXPECT.
    EXPECT_TRUE(path.Evaluate(time, position, view, up));
    return position;
}

// Distance covered on a 30-unit leg timed at 10 s from rest to rest: 0-4 s
// accelerating to 5, 4-6 s cruising, 6-10 s decelerating.
double cameraPathTestTenSecondDistance(double t)
{
    // Reaching speed 5 in 4 s is an acceleration of 5/4, and half of that times t squared gives 5
    // * t * t / 8. The pieces join without a jump: 10 at 4 s, 20 at 6 s and 20 + 20 - 10 = 30 at
    // 10 s.
    if (t <= 0)
        return 0;
    if (t <= 4)
        return 5 * t * t / 8;
    if (t <= 6)
        return 10 + 5 * (t - 4);
    if (t <= 10)
        return 20 + 5 * (t - 6) - 5 * (t - 6) * (t - 6) / 8;
    return 30;
}

} // namespace

// Every path built here must time consistently: the sections' own check
// stays silent.
class CameraPathTest : public ::testing::Test {
protected:
    // Runs after each test of the fixture, so a test need not look at the log itself.
    void TearDown() override
    {
        EXPECT_EQ(m_log.count(kvon::Log::Warning, L"internal error in timing computation"), 0u);
    }

    // As a member it starts capturing before the test body, and so covers paths built on its first
    // line.
    oriv::test::LogCapture m_log{kvon::Log::Warning};
};

TEST_F(CameraPathTest, FewerThanTwoKeyframesGiveNoFlight)
{
    CameraPath path;
    const CameraPath shared = path; // copies see the same keyframes
    // Reads through the copy while the edits go through path, so it also proves that the two share
    // their keyframes. The position, view and up passed in sum to 6, 15 and 24; unchanged sums
    // show that a failed Evaluate leaves its outputs alone.
    auto expectInvalid = [&](int count) {
        EXPECT_EQ(shared.GetKeyframeCount(), count);
        EXPECT_FALSE(shared.IsValid());
        EXPECT_EQ(shared.GetDuration(), 0.0);
        EXPECT_EQ(shared.GetKeyframeTime(0), 0.0);
        Vector3 position(1, 2, 3), view(4, 5, 6), up(7, 8, 9);
        EXPECT_FALSE(shared.Evaluate(1.0, position, view, up));
        EXPECT_EQ(position.x + position.y + position.z, 6.0);
        EXPECT_EQ(view.x + view.y + view.z, 15.0);
        EXPECT_EQ(up.x + up.y + up.z, 24.0);
    };
    expectInvalid(0);
    path.AddKeyframe(cameraPathTestKey(Vector3(0, 0, 0), TimingFixedDuration, 10));
    expectInvalid(1);
    path.AddKeyframe(cameraPathTestKey(Vector3(30, 0, 0)));
    EXPECT_TRUE(shared.IsValid());
    // The single leg takes its 10 s from the first keyframe, whose duration meant nothing while it
    // stood alone.
    EXPECT_DOUBLE_EQ(shared.GetDuration(), 10.0);
    path.ClearKeyframes();
    expectInvalid(0);
}

TEST_F(CameraPathTest, TimingModesFixDurationOrSpeedAndWriteBackTheOther)
{
    // A leg from rest to rest spends 40% of its time speeding up, 20% cruising and 40% slowing
    // down. Over 10 s at cruise speed v it covers 2v + 2v + 2v = 6v, so 30 units give v = 5, and a
    // fixed speed of 5 gives 10 s back. The last row splits its 3 s the same way: 1.8v = 30 gives
    // 50/3.
    struct Case {
        const char* name;
        int32_t mode;
        // The 99s are values that the row's mode must ignore or overwrite.
        double duration, speed, hold;
        int32_t lastMode;
        // The last keyframe has no leg, but its timing is still filled in: by default 3 s and the
        // speed of the leg before it. A fixed duration of 7 stays while its speed of 1 becomes 5;
        // a fixed speed of 9 stays while its duration of 7 becomes 3.
        double lastDuration, lastSpeed;
        // Expected afterwards.
        double duration0, speed0, lastDuration0, lastSpeed0, total;
    } cases[] = {
        {"fixed duration", TimingFixedDuration, 10, 0, 0, TimingAutomatic, 0, 0, 10, 5, 3, 5, 10},
        {"fixed speed", TimingFixedSpeed, 99, 5, 0, TimingAutomatic, 0, 0, 10, 5, 3, 5, 10},
        {"rest first", TimingFixedDuration, 10, 0, 2, TimingAutomatic, 0, 0, 10, 5, 3, 5, 12},
        {"last keeps its duration", TimingFixedDuration, 10, 0, 0, TimingFixedDuration, 7, 1, 10, 5, 7, 5, 10},
        {"last keeps its speed", TimingFixedDuration, 10, 0, 0, TimingFixedSpeed, 7, 9, 10, 5, 3, 9, 10},
        // No cruise speed to keep, or none given: the leg takes 3 s
        // (a = 0, cruise 15 over 1 s, deceleration over 2 s).
        {"automatic first leg", TimingAutomatic, 99, 99, 0, TimingAutomatic, 0, 0, 3, 15, 3, 15, 3},
        {"speed zero", TimingFixedSpeed, 99, 0, 0, TimingAutomatic, 0, 0, 3, 0, 3, 50.0 / 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraPathKeyframe first = cameraPathTestKey(Vector3(0, 0, 0), c.mode, c.duration, c.speed, c.hold);
        CameraPathKeyframe last = cameraPathTestKey(Vector3(30, 0, 0), c.lastMode, c.lastDuration, c.lastSpeed);
        CameraPath path;
        // The braces copy both keyframes, so the settled values can be read only through the path.
        path.SetKeyframes({first, last});
        EXPECT_NEAR(path.GetKeyframeDuration(0, false), c.duration0, 1e-9);
        // The flag adds the rest to the leg's own time, as in the third row: 10 without it and 12
        // with it.
        EXPECT_NEAR(path.GetKeyframeDuration(0, true), c.duration0 + c.hold, 1e-9);
        EXPECT_NEAR(path.GetKeyframeSpeed(0), c.speed0, 1e-9);
        EXPECT_NEAR(path.GetKeyframeDuration(1, false), c.lastDuration0, 1e-9);
        EXPECT_NEAR(path.GetKeyframeSpeed(1), c.lastSpeed0, 1e-9);
        EXPECT_NEAR(path.GetDuration(), c.total, 1e-9);
        EXPECT_EQ(path.GetKeyframeTime(0), 0.0);
        // The last keyframe lies at the end of the flight, so the duration filled in for it adds
        // nothing to the total.
        EXPECT_NEAR(path.GetKeyframeTime(1), c.total, 1e-9);
        cameraPathTestExpectNear(cameraPathTestPosition(path, c.total), Vector3(30, 0, 0), 1e-6, "end");
    }
}

TEST_F(CameraPathTest, StraightLegAcceleratesCruisesAndDecelerates)
{
    for (double hold : {0.0, 2.0}) {
        SCOPED_TRACE(hold);
        CameraPath path;
        path.SetKeyframes({cameraPathTestKey(Vector3(0, 0, 0), TimingFixedDuration, 10, 0, hold),
                           cameraPathTestKey(Vector3(30, 0, 0))});
        // Times past the end clamp to the end; before the start to the start.
        for (double t : {-1.0, 0.0, 1.0, 2.0, 3.0, 5.0, 7.0, 9.5, 10.0, 11.0, 12.0, 40.0}) {
            // A rest only shifts the profile. With a hold of 2, t = 1 is still at the start, t = 5
            // is 3 s into the leg at 5 * 9 / 8 = 5.625, and the end comes at 12 instead of 10.
            const double expected = cameraPathTestTenSecondDistance(t - hold);
            cameraPathTestExpectNear(cameraPathTestPosition(path, t), Vector3(expected, 0, 0), 1e-6,
                                     "position");
        }
    }
}

TEST_F(CameraPathTest, RestsHoldTheKeyframeCameraExactly)
{
    // The views and up vectors are neither unit length nor at right angles, so any normalising or
    // squaring up during a rest would show in the exact comparisons below.
    CameraPathKeyframe a = cameraPathTestKey(Vector3(0, 0, 0), TimingFixedDuration, 10, 0, 2);
    a.view = Vector3(3, 4, -1);
    a.up = Vector3(0.1, 0, 2);
    CameraPathKeyframe b = cameraPathTestKey(Vector3(30, 0, 0), TimingFixedDuration, 5, 0, 3);
    b.view = Vector3(-2, 7, 0.5);
    b.up = Vector3(0, -0.2, 1);
    CameraPathKeyframe c = cameraPathTestKey(Vector3(30, 30, 0));
    CameraPath path;
    path.SetKeyframes({a, b, c});

    // The rest comes before the leg: 2 + 10 puts b at 12, and 3 + 5 more puts c at 20. The hold of
    // b is thus spent between 12 and 15.
    EXPECT_DOUBLE_EQ(path.GetKeyframeTime(1), 12.0);
    EXPECT_DOUBLE_EQ(path.GetKeyframeTime(2), 20.0);
    EXPECT_DOUBLE_EQ(path.GetDuration(), 20.0);
    EXPECT_DOUBLE_EQ(path.GetKeyframeDuration(1, true), 8.0);

    // Each rest is sampled at its start, inside and just before it ends. At 12.0 the camera has
    // arrived, and that moment already belongs to b's rest.
    const struct {
        double time;
        const CameraPathKeyframe& key;
    } rests[] = {{0.0, a}, {1.0, a}, {1.999, a}, {12.0, b}, {13.5, b}, {14.999, b}};
    for (const auto& r : rests) {
        SCOPED_TRACE(r.time);
        Vector3 position, view, up;
        ASSERT_TRUE(path.Evaluate(r.time, position, view, up));
        cameraPathTestExpectNear(position, r.key.position, 1e-9, "position");
        EXPECT_EQ(view.x, r.key.view.x);
        EXPECT_EQ(view.y, r.key.view.y);
        EXPECT_EQ(view.z, r.key.view.z);
        EXPECT_EQ(up.x, r.key.up.x);
        EXPECT_EQ(up.y, r.key.up.y);
        EXPECT_EQ(up.z, r.key.up.z);
    }
    // Moving again after the rest.
    EXPECT_GT(cameraPathTestPosition(path, 2.5).x, 0.0);
    // Half a second after b's rest ends at 15, the camera is on its way to (30, 30, 0), so y has
    // begun to grow.
    EXPECT_GT(cameraPathTestPosition(path, 15.5).y, 0.0);
}

TEST_F(CameraPathTest, InnerKeyframeIsPassedSmoothly)
{
    // The leg into the bend keeps its cruise speed through the keyframe
    // (automatic timing), so direction and speed must both be continuous.
    CameraPath path;
    path.SetKeyframes({cameraPathTestKey(Vector3(0, 0, 0), TimingFixedDuration, 10),
                       cameraPathTestKey(Vector3(10, 0, 0)), cameraPathTestKey(Vector3(10, 10, 0))});
    const double speed = path.GetKeyframeSpeed(0);
    EXPECT_GT(speed, 0.0);
    // An automatic inner keyframe takes over the incoming cruise speed, and the duration of its
    // leg follows from that.
    EXPECT_DOUBLE_EQ(path.GetKeyframeSpeed(1), speed);
    EXPECT_NEAR(path.GetKeyframeTime(1), 10.0, 1e-9);
    EXPECT_NEAR(path.GetDuration(), 10.0 + path.GetKeyframeDuration(1, false), 1e-9);

    const double t = path.GetKeyframeTime(1);
    const double h = 1e-4;
    const Vector3 at = cameraPathTestPosition(path, t);
    cameraPathTestExpectNear(at, Vector3(10, 0, 0), 1e-6, "keyframe");
    // One-sided differences over 0.1 ms give the velocity just before and just after the keyframe.
    // A central difference would average the two and hide a jump.
    const Vector3 before = (at - cameraPathTestPosition(path, t - h)) * (1.0 / h);
    const Vector3 after = (cameraPathTestPosition(path, t + h) - at) * (1.0 / h);
    // The arc-length table holds the cruise speed to within its 49 chords.
    EXPECT_NEAR(after.Length(), before.Length(), speed * 1e-4);
    // The absolute speed may be 3% off because of the table, but the speeds on the two sides must
    // agree to 0.01%, since a step between them would be visible in flight.
    EXPECT_NEAR(before.Length(), speed, speed * 3e-2);
    Vector3 in = before, out = after;
    in.Normalize();
    out.Normalize();
    // The path passes the bend along the line joining its neighbours, from (0, 0, 0) to (10, 10,
    // 0), so both directions are (0.707, 0.707, 0).
    const double h2 = std::sqrt(0.5);
    cameraPathTestExpectNear(in, Vector3(h2, h2, 0), 1e-3, "direction in");
    cameraPathTestExpectNear(out, Vector3(h2, h2, 0), 1e-3, "direction out");
}

TEST_F(CameraPathTest, OrientationModesBlendBetweenTheKeyframes)
{
    // Mode 7 is none of the three named ones and must turn like OrientSlerp. On a straight leg the
    // tangent never changes, so OrientFollowPath gives the same result as well.
    for (int32_t mode : {int32_t(OrientSlerp), int32_t(OrientLookAt), int32_t(OrientFollowPath), int32_t(7)}) {
        SCOPED_TRACE(mode);
        CameraPathKeyframe a = cameraPathTestKey(Vector3(0, 0, 0), TimingFixedDuration, 10, 0, 0, mode);
        a.view = Vector3(0, 10, 0);
        CameraPathKeyframe b = cameraPathTestKey(Vector3(30, 0, 0));
        // Seen from (30, 0, 0) this view points at (50, 0, 0), on beyond the end of the leg.
        b.view = Vector3(20, 0, 0);
        CameraPath path;
        path.SetKeyframes({a, b});
        Vector3 position, view, up;
        ASSERT_TRUE(path.Evaluate(0.0, position, view, up));
        cameraPathTestExpectNear(view, a.view, 1e-9, "start view");
        cameraPathTestExpectNear(up, a.up, 1e-9, "start up");
        ASSERT_TRUE(path.Evaluate(10.0, position, view, up));
        cameraPathTestExpectNear(view, b.view, 1e-9, "end view");
        cameraPathTestExpectNear(up, b.up, 1e-9, "end up");

        // Half time: eased blend 0.5, camera at 15.
        ASSERT_TRUE(path.Evaluate(5.0, position, view, up));
        cameraPathTestExpectNear(position, Vector3(15, 0, 0), 1e-6, "half position");
        if (mode == OrientLookAt) {
            // Looks at the midpoint of the targets (0,10,0) and (50,0,0).
            cameraPathTestExpectNear(view, Vector3(25 - 15, 5, 0), 1e-9, "look-at view");
        } else {
            // Halfway turn from +y to +x, length halfway from 10 to 20.
            const double h = 15 * std::sqrt(0.5);
            cameraPathTestExpectNear(view, Vector3(h, h, 0), 1e-9, "turned view");
            cameraPathTestExpectNear(up, Vector3(0, 0, 1), 1e-9, "up");
        }
    }
}

TEST_F(CameraPathTest, FollowPathKeepsTheViewRelativeToTheTangent)
{
    // Every keyframe looks 30 degrees below its travel direction; between
    // them the view must turn with the bend and keep that pitch.
    const double pitch = M_PI / 6;
    const Vector3 positions[] = {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0)};
    const double h = std::sqrt(0.5);
    // The ends travel along their single leg. The middle one runs parallel to the line between its
    // neighbours, as in the bend tested above.
    const Vector3 tangents[] = {Vector3(1, 0, 0), Vector3(h, h, 0), Vector3(0, 1, 0)};
    std::vector<CameraPathKeyframe> keys;
    for (int i = 0; i < 3; ++i) {
        CameraPathKeyframe k = cameraPathTestKey(positions[i], TimingFixedDuration, 5, 0, 0, OrientFollowPath);
        // With view length 8 and a pitch of 30 degrees, the z part of the view is -4 at each
        // keyframe and has to stay there in between.
        k.view = (tangents[i] * std::cos(pitch) + Vector3(0, 0, -std::sin(pitch))) * 8;
        keys.push_back(k);
    }
    CameraPath path;
    path.SetKeyframes(keys);
    ASSERT_NEAR(path.GetDuration(), 10.0, 1e-9);
    // The times avoid the start and the end, where the camera stands still and the difference
    // below would give no usable travel direction.
    for (double t : {0.5, 2.0, 4.0, 5.5, 7.0, 9.0}) {
        SCOPED_TRACE(t);
        Vector3 position, view, up;
        ASSERT_TRUE(path.Evaluate(t, position, view, up));
        // The travel direction is a forward difference over a short time and so only approximate,
        // which is why its check allows 1e-3 while the pitch is held to 1e-6.
        Vector3 travel = cameraPathTestPosition(path, t + 1e-4) - position;
        travel.Normalize();
        EXPECT_NEAR(view.Length(), 8.0, 1e-9);
        EXPECT_NEAR(view.z / 8.0, -std::sin(pitch), 1e-6);
        EXPECT_NEAR(view.Dot(travel) / 8.0, std::cos(pitch), 1e-3);
        EXPECT_NEAR(up.Dot(view), 0.0, 1e-9);
        // Being at right angles to the view leaves two possible up vectors; this excludes the
        // upside-down one.
        EXPECT_GT(up.z, 0.0);
    }
}

TEST_F(CameraPathTest, LegsWithoutLengthStandForTheirDuration)
{
    // Turning on the spot: two keyframes at one place.
    CameraPathKeyframe a = cameraPathTestKey(Vector3(5, 5, 5), TimingFixedDuration, 4);
    a.view = Vector3(10, 0, 0);
    CameraPathKeyframe b = cameraPathTestKey(Vector3(5, 5, 5));
    CameraPath turn;
    turn.SetKeyframes({a, b});
    // A leg without length cannot get its time from a speed, so the given 4 s stand and its speed
    // is reported as 0. The view still turns, and at 2 s it is halfway from +x to +y with its
    // length of 10 kept.
    EXPECT_DOUBLE_EQ(turn.GetDuration(), 4.0);
    EXPECT_EQ(turn.GetKeyframeSpeed(0), 0.0);
    Vector3 position, view, up;
    ASSERT_TRUE(turn.Evaluate(2.0, position, view, up));
    cameraPathTestExpectNear(position, a.position, 1e-12, "standing");
    const double h = 10 * std::sqrt(0.5);
    cameraPathTestExpectNear(view, Vector3(h, h, 0), 1e-9, "half turned");

    // The same inside a flight, entered at speed, and a leg without time.
    CameraPath flight;
    flight.SetKeyframes({cameraPathTestKey(Vector3(0, 0, 0), TimingFixedDuration, 10),
                         cameraPathTestKey(Vector3(30, 0, 0), TimingFixedDuration, 4),
                         cameraPathTestKey(Vector3(30, 0, 0), TimingFixedDuration, 5),
                         cameraPathTestKey(Vector3(30, 30, 0), TimingFixedDuration, 0),
                         cameraPathTestKey(Vector3(0, 30, 0))});
    // The keyframes fall at 0, 10, 14, 19 and 19. At 12.0 the camera is inside the standing leg,
    // and the last leg takes no time at all.
    EXPECT_NEAR(flight.GetKeyframeTime(2) - flight.GetKeyframeTime(1), 4.0, 1e-9);
    EXPECT_NEAR(flight.GetKeyframeTime(3), 19.0, 1e-9);
    EXPECT_NEAR(flight.GetDuration(), 19.0, 1e-9);
    cameraPathTestExpectNear(cameraPathTestPosition(flight, 12.0), Vector3(30, 0, 0), 1e-9, "standing");
    // Two keyframes share the time 19 and the later one wins, so the camera jumps straight to (0,
    // 30, 0).
    cameraPathTestExpectNear(cameraPathTestPosition(flight, flight.GetDuration()), Vector3(0, 30, 0), 1e-6,
                             "cut to the end");
    // Steps of 0.25 are exact in binary, so the loop lands precisely on 10, 14 and 19, where one
    // leg hands over to the next, and then runs past the end.
    for (double t = 0; t <= 20; t += 0.25) {
        Vector3 p, v, u;
        ASSERT_TRUE(flight.Evaluate(t, p, v, u));
        EXPECT_TRUE(cameraPathTestFinite(p) && cameraPathTestFinite(v) && cameraPathTestFinite(u)) << t;
    }
}

TEST_F(CameraPathTest, RandomPathsStayFiniteAndPassTheirKeyframes)
{
    // Mixed modes, rests, coincident and vertical keyframes, zero speeds
    // and durations: whatever the input, the flight is finite, ordered in
    // time and reaches each keyframe when it says it does.
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    // At least two keyframes are drawn, so each path is a valid flight and Evaluate must succeed.
    std::uniform_int_distribution<int> count(2, 6), mode(0, 3), percent(0, 99);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<CameraPathKeyframe> keys(count(random));
        for (size_t i = 0; i < keys.size(); ++i) {
            CameraPathKeyframe& k = keys[i];
            // One draw decides between the placements: 15% of the later keyframes repeat the
            // previous position, 10% lie straight above or below it, and the rest are free.
            const int p = percent(random);
            if (i > 0 && p < 15)
                k.position = keys[i - 1].position;
            else if (i > 0 && p < 25)
                k.position = keys[i - 1].position + Vector3(0, 0, coordinate(random));
            else
                k.position = Vector3(coordinate(random), coordinate(random), coordinate(random));
            // A tenth of the views have no direction at all, and a tenth of the up vectors equal
            // the view, which leaves no sideways axis to build from.
            k.view = percent(random) < 10 ? Vector3() : Vector3(coordinate(random), coordinate(random), coordinate(random));
            k.up = percent(random) < 10 ? k.view : Vector3(coordinate(random), coordinate(random), coordinate(random));
            k.orientationMode = mode(random);
            k.timingMode = mode(random);
            // Durations reach 20 s, speeds 100 and rests 5 s. The zeros mixed in give legs that
            // have no time or no speed of their own.
            k.duration = percent(random) < 10 ? 0.0 : std::fabs(coordinate(random)) / 5;
            k.speed = percent(random) < 10 ? 0.0 : std::fabs(coordinate(random));
            k.hold = percent(random) < 30 ? std::fabs(coordinate(random)) / 20 : 0.0;
        }
        CameraPath path;
        path.SetKeyframes(keys);
        const double duration = path.GetDuration();
        ASSERT_TRUE(std::isfinite(duration));
        double previous = 0.0;
        // Times may repeat, because a leg can take no time, but they may not go back. When the
        // next keyframe has the same time, Evaluate returns a later one, so the position is
        // compared only for legs that take time. The last keyframe is checked after the loop.
        for (int i = 0; i < path.GetKeyframeCount(); ++i) {
            const double t = path.GetKeyframeTime(i);
            EXPECT_GE(t, previous);
            previous = t;
            EXPECT_TRUE(std::isfinite(path.GetKeyframeDuration(i, true)));
            EXPECT_TRUE(std::isfinite(path.GetKeyframeSpeed(i)));
            // A leg that takes time starts at its keyframe.
            if (i + 1 < path.GetKeyframeCount() && path.GetKeyframeTime(i + 1) > t)
                cameraPathTestExpectNear(cameraPathTestPosition(path, t), keys[i].position, 1e-6, "keyframe");
        }
        // The loop leaves the last keyframe's time in previous, and that has to be the length of
        // the flight.
        EXPECT_NEAR(previous, duration, 1e-12);
        cameraPathTestExpectNear(cameraPathTestPosition(path, duration), keys.back().position, 1e-6, "end");
        // The 41 samples include both ends. If the whole flight takes no time, they all fall on 0
        // and must still give a finite camera.
        for (int step = 0; step <= 40; ++step) {
            Vector3 position, view, up;
            ASSERT_TRUE(path.Evaluate(duration * step / 40.0, position, view, up));
            ASSERT_TRUE(cameraPathTestFinite(position) && cameraPathTestFinite(view) && cameraPathTestFinite(up))
                << step;
        }
    }
}
