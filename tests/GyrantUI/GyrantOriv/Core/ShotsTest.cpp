/*
 * Runs camera shots against a fake camera-operations object and compares the cameras they produce
 * with values worked out by hand. A test sets applicationCamera, starts one shot from a parameter
 * block and steps the fake clock, mostly through shotsTestRun. The first update of a shot counts
 * as elapsed time 0, so a 1 s shot stepped by 0.25 gives five cameras, not four. applicationCamera
 * keeps what the last shot left there, so a second shot on the same object starts from it unless
 * it is set again. applyCount tells a shot that wrote cameras from one that ended without touching
 * them.
 */
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include "FakeCameraOperations.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace Gyrant;
using gyranttest::expectVectorNear;
using gyranttest::FakeCameraOperations;
using gyranttest::frontCamera;

namespace {

// Steps the running shot by dt until it ends (or 1000 steps) and returns
// the application camera after every step.
std::vector<CameraParameters> shotsTestRun(FakeCameraOperations& ops, double dt)
{
    // Gets one camera per update, including the update that ends the shot, so a shot that gives up
    // at once still yields one entry. With no active shot the vector is empty; callers that go
    // straight to front() or back() rely on a started shot.
    std::vector<CameraParameters> cameras;
    for (int i = 0; i < 1000 && ops.IsShotActive(); ++i) {
        ops.clock += dt;
        ops.Update(ops.clock);
        cameras.push_back(ops.applicationCamera);
    }
    return cameras;
}

CameraParameters shotsTestOrtho()
{
    CameraParameters c = frontCamera();
    c.projection = 1;
    c.orthoWidth = 4.0;
    c.orthoHeight = 3.0;
    return c;
}

} // namespace

TEST(ShotsTest, CenterShotWithAFractionHoldsItsEndCamera)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    // Fraction 0.5 of 1 s: the move is over at 0.5 s, which is index 2, and the end camera is held
    // until 1 s.
    ops.StartCenterShot(CenterShot::Parameters{Vector3(2, 1, 0), 0.5, 1.0});
    const auto cams = shotsTestRun(ops, 0.25);
    ASSERT_EQ(cams.size(), 5u);
    // At half the duration it has arrived: the eye slid across the view.
    expectVectorNear(cams[2].eye, Vector3(2, 1, 10), 1e-12);
    expectVectorNear(cams[2].target, Vector3(2, 1, 0), 1e-12);
    expectVectorNear(cams[3].eye, Vector3(2, 1, 10), 1e-12);

    ops.applicationCamera = frontCamera();
    // A fraction of 0 leaves no time to move. The first update still shows the start camera and
    // the next one is already at the end.
    ops.StartCenterShot(CenterShot::Parameters{Vector3(2, 1, 0), 0.0, 1.0});
    const auto jump = shotsTestRun(ops, 0.25);
    expectVectorNear(jump[0].eye, Vector3(0, 0, 10), 0.0); // elapsed time 0
    expectVectorNear(jump[1].eye, Vector3(2, 1, 10), 1e-12);
}

TEST(ShotsTest, TrackShotAnchoredAtItsCentre)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    // The centre anchor makes the start camera the middle of the move, so a track of 10 runs from
    // x = -5 to x = 5. The target is not kept, so it travels along with the eye.
    ops.StartTrackShot(TrackShot::Parameters{TrackRight, AnchorCentre, 1.0, 10.0, false});
    const auto cams = shotsTestRun(ops, 0.25);
    ASSERT_EQ(cams.size(), 5u);
    expectVectorNear(cams.front().eye, Vector3(-5, 0, 10), 1e-12);
    expectVectorNear(cams.front().target, Vector3(-5, 0, 0), 1e-12);
    expectVectorNear(cams.back().eye, Vector3(5, 0, 10), 1e-12);

    // An anchor outside the list ends at once without touching the camera.
    ops.applicationCamera = frontCamera();
    ops.StartTrackShot(TrackShot::Parameters{TrackRight, 7, 1.0, 10.0, false});
    EXPECT_EQ(shotsTestRun(ops, 0.25).size(), 1u);
    // Still the five writes of the first run, so the rejected shot added none.
    EXPECT_EQ(ops.applyCount, 5);
}

TEST(ShotsTest, OrthographicZoomStopsShortOfThePivot)
{
    FakeCameraOperations ops;
    ops.applicationCamera = shotsTestOrtho();
    // The requested zoom would bring the eye to the pivot, 10 units ahead, or past it. The travel
    // is limited to just under the full distance, because a camera whose eye meets its target has
    // no view direction left.
    ops.StartZoomShot(ZoomShot::Parameters{ZoomIn, AnchorStart, 1.0, 1.5});
    const CameraParameters last = shotsTestRun(ops, 0.5).back();
    // About 1.19e-7 of the distance is left, so the eye ends roughly 1.19e-6 in front of the
    // pivot, and the view width shrinks by the same share.
    const double remaining = 10.0 * (1.0 - 0.99999988079071044921875);
    EXPECT_NEAR(last.eye.z, remaining, 1e-9);
    EXPECT_GT(last.eye.z, 0.0);
    EXPECT_NEAR(last.orthoWidth, 4.0 * remaining / 10.0, 1e-12);
    EXPECT_GT((last.target - last.eye).Length(), 0.0);
}

TEST(ShotsTest, TinyOrthographicZoomRectangleGivesUp)
{
    FakeCameraOperations ops;
    CameraParameters c = shotsTestOrtho();
    c.orthoWidth = 0.0003;
    ops.applicationCamera = c;
    ops.StartZoomRectShot(ZoomRectShot::Parameters{0, 1.0, 1.0, 1.0, 5.0});
    auto* shot = static_cast<ZoomRectShot*>(ops.GetShot());
    ops.Update(0.1);
    EXPECT_FALSE(ops.IsShotActive());
    EXPECT_EQ(ops.applyCount, 0);

    ops.applicationCamera = frontCamera();
    ops.StartZoomRectShot(ZoomRectShot::Parameters{0, 1.0, 0.0, 0.0, 5.0});
    shot = static_cast<ZoomRectShot*>(ops.GetShot());
    EXPECT_EQ(shot->GetZoomScale(), 1.0);
    ops.Update(0.6);
    ops.Update(1.1);
    // The update at 0.6 counts as elapsed 0 and the one at 1.1 as 0.5 s. Halfway from distance 10
    // to 5 is 7.5, so the scale is 10 / 7.5 = 1.333.
    EXPECT_NEAR(shot->GetZoomScale(), 10.0 / 7.5, 1e-12);
}

TEST(ShotsTest, KeyframesPlayLinearlyWithAndWithoutKeyTimes)
{
    CameraParameters a = frontCamera();
    CameraParameters b = frontCamera();
    b.eye = Vector3(10, 0, 0);
    b.up = Vector3(1, 1, 0);
    b.aux1 = 3.0;
    FakeCameraOperations ops;
    ops.applicationCamera = a;
    // Without key times the keyframes are spread evenly over the 2 s, so the update at 1 s lies
    // halfway between the two.
    ops.StartKeyframeShot(KeyframeShot::Parameters{{a, b}, {}, 2.0});
    auto cams = shotsTestRun(ops, 1.0);
    ASSERT_EQ(cams.size(), 3u);
    expectVectorNear(cams[1].eye, Vector3(5, 0, 5), 1e-12);
    // The up vectors (0, 1, 0) and (1, 1, 0) are mixed to (0.5, 1, 0) first; the result is then
    // brought to unit length.
    expectVectorNear(cams[1].up, Unit(Vector3(0.5, 1, 0)), 1e-12);
    EXPECT_DOUBLE_EQ(cams[1].aux1, 2.0);
    expectVectorNear(cams[2].eye, b.eye, 0.0);

    // Key times 0, 0.75, 1 with three keyframes: at u = 0.5 two thirds of
    // the way to the middle keyframe.
    CameraParameters mid = frontCamera();
    mid.eye = Vector3(0, 6, 10);
    ops.applicationCamera = a;
    ops.StartKeyframeShot(KeyframeShot::Parameters{{a, mid, b}, {0.0, 0.75, 1.0}, 2.0});
    cams = shotsTestRun(ops, 1.0);
    // 0.5 / 0.75 = 2/3 of the first leg, so y is 6 * 2/3 = 4. Keyframe b plays no part before u =
    // 0.75, so x stays 0.
    expectVectorNear(cams[1].eye, Vector3(0, 4, 10), 1e-12);
}

TEST(ShotsTest, ProjectionTransitionBlendsTowardsOrthographic)
{
    FakeCameraOperations ops;
    ops.GetApplicationParameters().animateProjection = true;
    CameraParameters c = frontCamera();
    c.projectionBlend = 0.0;
    ops.applicationCamera = c;
    ops.StartProjectionTransitionShot(ProjectionTransitionShot::Parameters{1.0, 1.0, 1});
    const auto cams = shotsTestRun(ops, 0.25);
    EXPECT_EQ(cams.front().projection, 1);
    // The projection switches on the first update, while the blend is still at its start. The
    // value written there is LengthTolerance, not the start value 0.
    EXPECT_DOUBLE_EQ(cams.front().projectionBlend, LengthTolerance);
    EXPECT_DOUBLE_EQ(cams.back().projectionBlend, 1.0);

    // Without animation the shot ends at its first step, camera untouched.
    FakeCameraOperations still;
    still.applicationCamera = frontCamera();
    still.StartProjectionTransitionShot(ProjectionTransitionShot::Parameters{1.0, 1.0, 1});
    EXPECT_EQ(shotsTestRun(still, 0.25).size(), 1u);
    EXPECT_EQ(still.applyCount, 0);
}

TEST(ShotsTest, PanZoomMovesEyeAndTargetTogether)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    // Pans 2 right and 1 up while moving 4 forward, so the eye goes from (0, 0, 10) to (2, 1, 6).
    // A target 6 ahead of the start eye lies at z = 4, and the same forward move takes it to z =
    // 0.
    ops.StartPanZoomShot(PanZoomShot::Parameters{AnchorStart, 1.0, 2.0, 1.0, 4.0});
    const CameraParameters last = shotsTestRun(ops, 0.5).back();
    expectVectorNear(last.eye, Vector3(2, 1, 6), 1e-6);
    // The start target was pulled to distance 6, then moved with the eye.
    expectVectorNear(last.target, Vector3(2, 1, 0), 1e-6);
}

// Rotation shots

TEST(ShotsTest, OrbitShotCirclesTheTargetOnceAboutTheWorldUp)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    ops.StartOrbitShot(OrbitShot::Parameters{AnchorStart, 1.0, 360.0, 0.0});
    const auto cams = shotsTestRun(ops, 0.1);
    for (const CameraParameters& c : cams) {
        EXPECT_NEAR(c.eye.y, 0.0, 1e-9);
        EXPECT_NEAR(c.eye.Length(), 10.0, 1e-9);
        expectVectorNear(c.up, Vector3(0, 1, 0), 1e-12);
    }
    expectVectorNear(cams.back().eye, Vector3(0, 0, 10), 1e-9);
    // A shot that never moved would pass all the checks above; this one shows that the eye really
    // leaves its place.
    EXPECT_GT(std::fabs(cams[3].eye.x), 1.0);
}

TEST(ShotsTest, OrbitShotLookingDownYawsAboutTheCameraUp)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    c.eye = Vector3(0, 10, 0);
    c.up = Vector3(0, 0, -1);
    ops.applicationCamera = c;
    // The view runs along the world up axis, so a yaw about that axis would leave the eye at x =
    // 0. About the camera's up, 90 degrees takes it to x = 10 or -10, and fabs accepts either
    // sense.
    ops.StartOrbitShot(OrbitShot::Parameters{AnchorStart, 1.0, 90.0, 0.0});
    const CameraParameters last = shotsTestRun(ops, 0.5).back();
    // Yawing about the camera's own up (-z) swings the eye off the y axis.
    EXPECT_NEAR(last.eye.Length(), 10.0, 1e-9);
    EXPECT_NEAR(std::fabs(last.eye.x), 10.0, 1e-9);
}

TEST(ShotsTest, SpinShotTurnsTheViewAtTheEye)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    // Slightly tilted on purpose: the cameras are expected to have the exact world up from the
    // first update on.
    c.up = Vector3(0.1, 1, 0);
    ops.applicationCamera = c;
    ops.StartSpinShot(SpinShot::Parameters{0, AnchorStart, 1.0, 90.0});
    for (const CameraParameters& cam : shotsTestRun(ops, 0.25)) {
        expectVectorNear(cam.eye, Vector3(0, 0, 10), 0.0);
        // The target swings round the eye at distance 1, not at the 10 it started with.
        EXPECT_NEAR((cam.target - cam.eye).Length(), 1.0, 1e-12);
        expectVectorNear(cam.up, Vector3(0, 1, 0), 0.0);
    }
}

TEST(ShotsTest, LookShotAnchoredAtTheCentreTurnsFromMinusToPlusHalf)
{
    double firstSide[2], lastSide[2];
    for (int flipped = 0; flipped < 2; ++flipped) {
        FakeCameraOperations ops;
        CameraParameters c = frontCamera();
        if (flipped)
            c.up = Vector3(0, -1, 0);
        ops.applicationCamera = c;
        // A 90 degree yaw about the centre anchor runs from 45 degrees on one side to 45 on the
        // other, so x has the size sin 45 = 0.707 at both ends. Its sign is left open; it only has
        // to change between start and end, and between the upright and the flipped run.
        ops.StartLookShot(LookShot::Parameters{AnchorCentre, 1.0, 90.0, 0.0});
        const auto cams = shotsTestRun(ops, 0.25);
        const Vector3 first = Unit(cams.front().target - cams.front().eye);
        const Vector3 last = Unit(cams.back().target - cams.back().eye);
        EXPECT_NEAR(std::fabs(first.x), std::sin(Pi / 4), 1e-12);
        EXPECT_NEAR(last.z, -std::cos(Pi / 4), 1e-12);
        firstSide[flipped] = first.x;
        lastSide[flipped] = last.x;
        EXPECT_NEAR(first.x, -last.x, 1e-12);
    }
    EXPECT_NEAR(firstSide[0], -firstSide[1], 1e-12); // upside down turns the other way
    EXPECT_NEAR(lastSide[0], -lastSide[1], 1e-12);
}

TEST(ShotsTest, CraneShotDownAndForwardKeepsTheViewDirection)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    c.target = Vector3(0, 0, -20);
    ops.applicationCamera = c;
    // Lowers the eye by the radius of 10 and moves it forward by radius times ratio, 10 * 1, from
    // (0, 0, 10) to (0, -10, 0). The target moves along, so the view does not tilt up towards the
    // old one.
    ops.StartCraneShot(CraneShot::Parameters{0, AnchorStart, 1.0, 10.0, 0.0, 1.0, false});
    const CameraParameters last = shotsTestRun(ops, 0.25).back();
    expectVectorNear(last.eye, Vector3(0, -10, 0), 1e-9);
    expectVectorNear(Unit(last.target - last.eye), Vector3(0, 0, -1), 1e-12);
    expectVectorNear(last.pivot, last.target, 0.0);
}

TEST(ShotsTest, LookAtShot)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    // To the camera it already has: ends on its first step.
    ops.StartLookAtShot(LookAtShot::Parameters{0, 1.0, Vector3(), Vector3(0, 0, 1), 10.0});
    EXPECT_EQ(shotsTestRun(ops, 0.1).size(), 1u);

    // The goal eye is the point plus direction times distance, 5 + 4 * 1 = 9 on the x axis.
    ops.StartLookAtShot(LookAtShot::Parameters{0, 1.0, Vector3(5, 0, 0), Vector3(1, 0, 0), 4.0});
    const CameraParameters last = shotsTestRun(ops, 0.25).back();
    expectVectorNear(last.eye, Vector3(9, 0, 0), 1e-9);
    expectVectorNear(last.target, Vector3(5, 0, 0), 0.0);
    expectVectorNear(Unit(last.up), Vector3(0, 1, 0), 1e-9);
    EXPECT_NEAR(last.orthoWidth, 8.0, 1e-9);

    // From a camera looking straight down the flip path turns the up first.
    CameraParameters down = frontCamera();
    down.eye = Vector3(0, 10, 0);
    down.up = Vector3(0, 0, -1);
    ops.applicationCamera = down;
    ops.StartLookAtShot(LookAtShot::Parameters{0, 1.0, Vector3(), Vector3(1, 0, 0), 10.0});
    // The path is chosen when the shot starts, so the flag can be read before the first update.
    EXPECT_TRUE(static_cast<LookAtShot*>(ops.GetShot())->flip);
    const CameraParameters end = shotsTestRun(ops, 0.25).back();
    expectVectorNear(end.eye, Vector3(10, 0, 0), 1e-9);
    expectVectorNear(Unit(end.up), Vector3(0, 1, 0), 1e-9);
}

// View-align shots

TEST(ShotsTest, TopViewChoosesItsUpFromForwardPlusUp)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    c.eye = Vector3(0, 0, 10); // looking along -z with up = world front
    c.up = Vector3(1, 0, 0);
    ops.applicationCamera = c;
    ViewAlignShot::Parameters p;
    // From above, the view is parallel to the world up, which therefore cannot serve as the
    // camera's up; another axis has to be picked.
    p.plusUp = true;
    p.duration = 1.0;
    ops.StartViewAlignShot(p);
    const CameraParameters last = shotsTestRun(ops, 0.25).back();
    expectVectorNear(Unit(last.target - last.eye), Vector3(0, -1, 0), 1e-9);
    expectVectorNear(last.eye, Vector3(0, 10, 0), 1e-9);
    // Of +-F and +-R the one nearest to forward + up (-z + x) is F.
    expectVectorNear(Unit(last.up), Vector3(1, 0, 0), 1e-9);
}

TEST(ShotsTest, EdgeViewAtTheStartDistanceAndKeptUp)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    ViewAlignShot::Parameters p;
    // Two flags ask for the edge between two faces. (1, 0, 1) / sqrt 2 times the start distance of
    // 10 puts the eye near (7.07, 0, 7.07).
    p.plusFront = p.plusRight = true;
    p.duration = 1.0;
    ops.StartViewAlignShot(p);
    const CameraParameters last = shotsTestRun(ops, 0.25).back();
    // From the target towards the eye: (F + R)/sqrt 2 with R = F x U = z.
    expectVectorNear(last.eye, Unit(Vector3(1, 0, 1)) * 10.0, 1e-9);
    expectVectorNear(Unit(last.up), Vector3(0, 1, 0), 1e-9);

    // Already on the +R face with up = -F (one of the axes): no roll.
    CameraParameters face = frontCamera();
    face.up = Vector3(-1, 0, 0);
    ops.applicationCamera = face;
    ViewAlignShot::Parameters same;
    same.plusRight = true;
    same.duration = 1.0;
    ops.StartViewAlignShot(same);
    const CameraParameters kept = shotsTestRun(ops, 0.25).back();
    expectVectorNear(Unit(kept.up), Vector3(-1, 0, 0), 1e-9);
    expectVectorNear(kept.eye, Vector3(0, 0, 10), 1e-9);
}

TEST(ShotsTest, ViewAlignRollTurnsAboutTheViewAxis)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    ViewAlignShot::Parameters p;
    p.plusRight = true;
    p.duration = 1.0;
    // The front camera already stands in the +R view, so the whole change comes from the roll: up
    // turns from y onto the x axis, in either sense.
    p.roll = 90.0;
    ops.StartViewAlignShot(p);
    const CameraParameters last = shotsTestRun(ops, 0.25).back();
    expectVectorNear(Unit(last.target - last.eye), Vector3(0, 0, -1), 1e-9);
    EXPECT_NEAR(std::fabs(Unit(last.up).x), 1.0, 1e-9);
}

TEST(ShotsTest, ClosestViewAlignPullsByTheSmoothWeight)
{
    struct Case { double degrees; bool smooth; bool snaps; };
    // At 1 degree the smooth weight comes out near 4/3 and is limited to the full pull, so the
    // camera snaps. Without smoothing there is a hard limit, somewhere between the 5 degrees that
    // snap and the 15 that leave the camera alone.
    const Case cases[] = {{1.0, true, true}, {20.0, true, false}, {15.0, false, false}, {5.0, false, true}};
    for (const Case& c : cases) {
        FakeCameraOperations ops;
        CameraParameters cam = frontCamera();
        const double a = c.degrees * DegreesToRadians;
        cam.eye = Vector3(10 * std::sin(a), 0, 10 * std::cos(a));
        ops.applicationCamera = cam;
        ops.StartClosestViewAlignShot(ClosestViewAlignShot::Parameters{false, c.smooth, 0.1});
        // A single update already applies the pull, and the shot stays active even after it has
        // snapped.
        ops.Update(0.1);
        EXPECT_TRUE(ops.IsShotActive());
        const double x = ops.applicationCamera.eye.x;
        if (c.snaps) {
            EXPECT_NEAR(x, 0.0, 1e-9) << c.degrees;
        } else if (c.smooth) {
            // ev = 1 - cos 20 = 0.0603: weight exp(-2 * 0.603^2) * 4/3 = 0.644.
            const double ev = 1.0 - std::cos(a);
            const double g = std::exp(-2.0 * (ev / 0.1) * (ev / 0.1)) * 4.0 / 3.0;
            // The eye keeps the share 1 - g of its offset: 10 * sin 20 = 3.42, times 0.356, is
            // about 1.22.
            EXPECT_NEAR(x, 10 * std::sin(a) * (1.0 - g), 1e-6);
        } else {
            EXPECT_NEAR(x, 10 * std::sin(a), 1e-9) << c.degrees;
        }
    }
}

TEST(ShotsTest, PathKeyframeShotFliesOneLegOfTheSharedPath)
{
    auto path = std::make_shared<CameraPath>();
    CameraPathKeyframe a, b;
    a.position = Vector3(0, 0, 10);
    b.position = Vector3(10, 0, 10);
    a.view = b.view = Vector3(0, 0, -10);
    a.up = b.up = Vector3(0, 1, 0);
    // The leg is timed by the keyframe it starts from, so only a needs a fixed duration.
    a.timingMode = TimingFixedDuration;
    a.duration = 1.0;
    path->SetKeyframes({a, b});

    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    ops.StartPathKeyframeShot(PathKeyframeShot::Parameters{path, 0});
    const auto cams = shotsTestRun(ops, 0.25);
    ASSERT_GE(cams.size(), 4u);
    expectVectorNear(cams.back().eye, Vector3(10, 0, 10), 1e-6);
    expectVectorNear(cams.back().pivot, cams.back().target, 0.0);
    EXPECT_FALSE(ops.IsShotActive());

    // A path without two keyframes ends at once and leaves the camera.
    FakeCameraOperations still;
    still.applicationCamera = frontCamera();
    still.StartPathKeyframeShot(PathKeyframeShot::Parameters{std::make_shared<CameraPath>(), 0});
    EXPECT_EQ(shotsTestRun(still, 0.25).size(), 1u);
    EXPECT_EQ(still.applyCount, 0);
}
