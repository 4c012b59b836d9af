/*
 * Drives the camera operations with hand-picked times and reads the outcome from the application
 * camera and from counters in the fake. Update takes an absolute time and derives the step from
 * the previous call; that step advances the running shot and the projection blend. A shot must be
 * started before an observer can be attached, and the observer belongs to that shot only. Other
 * tests cover the operation slots and the order in which target spheres are chosen. Each test
 * builds its own operations object, so its clock starts at 0.
 */
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>
#include <GyrantUI/GyrantOriv/Core/ShotObserver.h>

#include "FakeCameraOperations.h"

#include <vector>

using namespace Gyrant;
using gyranttest::expectVectorNear;
using gyranttest::FakeCameraOperations;
using gyranttest::frontCamera;

namespace {

// Counts the calls as well as keeping the last camera, so a second notification for the same shot
// would show.
class CameraOperationsTestShotObserver : public ShotObserver {
public:
    int ended = 0;
    CameraParameters camera;
    void OnShotEnded(Shot*, const CameraParameters& c) override
    {
        ++ended;
        camera = c;
    }
};


} // namespace

TEST(CameraOperationsTest, TransitionStepsShowEasedProgressAndEndOnce)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    CameraParameters goal = frontCamera();
    goal.eye = Vector3(10, 0, 0);
    goal.aux2 = 4.0;
    ASSERT_TRUE(ops.StartTransitionShot(TransitionShot::Parameters{goal, 1.0, 0.5}));
    CameraOperationsTestShotObserver observer;
    ASSERT_TRUE(ops.SetShotObserver(&observer));

    // The shot lasts 0.5 s and is stepped by 0.125 s. A step shows the progress reached before its
    // own time is added, so the four steps show 0, 1/4, 1/2 and 3/4 of the time. Eased by (1 -
    // cos(pi * s)) / 2, a quarter gives 0.1464 and three quarters give 0.8536.
    const double expected[] = {0.0, 0.14644660940672627, 0.5, 0.85355339059327373};
    double time = 0.125; // the clock of the camera operations starts at 0
    for (double p : expected) {
        EXPECT_TRUE(ops.Update(time));
        ASSERT_TRUE(ops.IsShotActive());
        EXPECT_NEAR(ops.GetShot()->GetProgress(), p, 1e-12);
        time += 0.125;
    }
    EXPECT_EQ(observer.ended, 0);
    // The fifth step, at 0.625, finds the whole duration used up, so it sets the goal camera and
    // ends the shot.
    ops.Update(time);
    EXPECT_FALSE(ops.IsShotActive());
    EXPECT_EQ(observer.ended, 1);
    expectVectorNear(ops.applicationCamera.eye, goal.eye, 1e-9);
    EXPECT_DOUBLE_EQ(ops.applicationCamera.aux2, 4.0);
    expectVectorNear(observer.camera.eye, goal.eye, 1e-9);
    ops.Update(time + 0.125);
    EXPECT_EQ(observer.ended, 1);
}

// The first update shows progress 0 and the second shows one half. Halfway round the arc the eye
// is near (7.07, 0, 7.07), still 10 away; a straight line would pass (5, 0, 5), only 7.07 away.
TEST(CameraOperationsTest, TransitionKeepsTheViewingDistanceOnItsArc)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    CameraParameters goal = frontCamera();
    goal.eye = Vector3(10, 0, 0);
    ops.StartTransitionShot(TransitionShot::Parameters{goal, 1.0, 1.0});
    ops.Update(0.5);
    ops.Update(1.0);
    const Vector3 eye = ops.applicationCamera.eye;
    EXPECT_NEAR(eye.Length(), 10.0, 1e-9);
    EXPECT_NEAR(eye.x, eye.z, 1e-9);
}

// A timed shot shows its start on the first step. Without a duration that step must land on the
// goal instead, and end the shot.
TEST(CameraOperationsTest, ZeroDurationShotEndsOnItsFirstStepWithTheEndCamera)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    CameraParameters goal = frontCamera();
    goal.eye = Vector3(0, 0, 4);
    ops.StartTransitionShot(TransitionShot::Parameters{goal, 1.0, 0.0});
    ops.Update(1.0);
    EXPECT_FALSE(ops.IsShotActive());
    expectVectorNear(ops.applicationCamera.eye, goal.eye);
}

TEST(CameraOperationsTest, ReplacedShotTellsItsObserverOnceAndObserversNeedAShot)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    CameraOperationsTestShotObserver observer;
    // No shot is running yet, so there is nothing to observe. Further down, a null observer is
    // refused even though a shot runs.
    EXPECT_FALSE(ops.SetShotObserver(&observer));
    ops.StartTransitionShot(TransitionShot::Parameters{frontCamera(), 1.0, 1.0});
    EXPECT_FALSE(ops.SetShotObserver(nullptr));
    ASSERT_TRUE(ops.SetShotObserver(&observer));
    // Starting a second shot ends the first and tells its observer. The observer does not carry
    // over, so ending the second shot leaves the count at 1.
    ops.StartTransitionShot(TransitionShot::Parameters{frontCamera(), 1.0, 1.0});
    EXPECT_EQ(observer.ended, 1);
    ops.EndShot();
    EXPECT_EQ(observer.ended, 1);
    // Ending is harmless to repeat and still returns true, whereas stepping without a shot returns
    // false.
    EXPECT_TRUE(ops.EndShot());
    EXPECT_FALSE(ops.StepShot(0.1));
}

// Kind 12 is accepted while its neighbours 11 and 13 are refused. Ending the idle slot 12 succeeds
// too but asks for no update, which the unchanged counter shows.
TEST(CameraOperationsTest, OperationKindsOutsideTheSlotsAreRefused)
{
    FakeCameraOperations ops;
    EXPECT_FALSE(ops.EndOperation(11));
    EXPECT_FALSE(ops.EndOperation(13));
    EXPECT_FALSE(ops.BeginOperation(11, 0, 0));
    EXPECT_FALSE(ops.MoveOperationPointer(1, 1, 11));
    EXPECT_TRUE(ops.MoveOperationPointer(1, 1, 12));
    const int before = ops.updateRequests;
    EXPECT_TRUE(ops.EndOperation(12));
    EXPECT_EQ(ops.updateRequests, before);
    EXPECT_EQ(ops.GetOperation(13), nullptr);
    EXPECT_FALSE(ops.IsOperationActive(12));
}

TEST(CameraOperationsTest, UpdateWithAnEarlierTimeStepsByZero)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    ops.Update(5.0);
    EXPECT_DOUBLE_EQ(ops.GetLastStep(), 5.0);
    // Going back from 5.0 to 4.0 would give a step of -1; it is held at 0 so that nothing runs
    // backwards.
    ops.Update(4.0);
    EXPECT_EQ(ops.GetLastStep(), 0.0);
    EXPECT_FALSE(ops.Update(4.5)); // nothing animates
    EXPECT_EQ(ops.applyCount, 0);
}

TEST(CameraOperationsTest, AutomaticOrthographicFollowsTheFrameAlignment)
{
    FakeCameraOperations ops;
    CameraParameters c = frontCamera();
    c.eye = Vector3(0, 10, 0);
    // The view now runs along y, so up is moved to -z, at right angles to it.
    c.up = Vector3(0, 0, -1);
    c.autoOrthographic = true;
    ops.applicationCamera = c;
    ops.Update(0.0);
    EXPECT_EQ(ops.applicationCamera.projection, 1);

    // An eye 3 to the side at height 10 tilts the view off the axis, so the next update returns
    // the projection to 0.
    ops.applicationCamera.eye = Vector3(3, 10, 0);
    ops.Update(0.1);
    EXPECT_EQ(ops.applicationCamera.projection, 0);
}

TEST(CameraOperationsTest, AnimatedProjectionBlendsOverAboutASeventhOfASecond)
{
    FakeCameraOperations ops;
    ops.GetApplicationParameters().animateProjection = true;
    CameraParameters c = frontCamera();
    c.projection = 1;
    c.projectionBlend = 0.0;
    ops.applicationCamera = c;
    double time = 0.0;
    int steps = 0;
    // The cap of 100 steps stops a stuck blend from hanging the test. A seventh of a second is
    // about 0.143 s, which takes 14 or 15 steps of 0.01 s.
    while (ops.applicationCamera.projectionBlend < 1.0 && steps < 100) {
        time += 0.01;
        ops.Update(time);
        ++steps;
    }
    EXPECT_GE(steps, 14);
    EXPECT_LE(steps, 15);

    // Nothing busy and a zero step: the blend jumps.
    ops.applicationCamera.projectionBlend = 0.2;
    ops.Update(time);
    EXPECT_EQ(ops.applicationCamera.projectionBlend, 1.0);
}

TEST(CameraOperationsTest, SwitchToPerspective)
{
    FakeCameraOperations ops;
    ops.applicationCamera = frontCamera();
    // The camera is in perspective already, so the call succeeds without applying a camera.
    EXPECT_TRUE(ops.SwitchToPerspective());
    EXPECT_EQ(ops.applyCount, 0);

    ops.applicationCamera.projection = 1;
    ops.GetApplicationParameters().perspectiveAllowed = false;
    EXPECT_FALSE(ops.SwitchToPerspective());
    ops.GetApplicationParameters().perspectiveAllowed = true;
    ops.GetApplicationParameters().animateProjection = true;
    EXPECT_TRUE(ops.SwitchToPerspective());
    EXPECT_EQ(ops.applicationCamera.projection, 0);
    // The projection itself changes at once, but with animation on the blend is left at 1 - 2^-23,
    // just short of 1.
    EXPECT_DOUBLE_EQ(ops.applicationCamera.projectionBlend, 0.99999988079071045);
}

TEST(CameraOperationsTest, TargetsFallBackToTheSceneAndLockHoldsThem)
{
    FakeCameraOperations ops;
    ApplicationParameters& p = ops.GetApplicationParameters();
    p.sceneRadius = 7.0;
    // A radius of 0 is replaced by the scene's radius of 7, while the given centre is kept.
    ops.SetTargetSphere(0.0, Vector3(1, 2, 3));
    EXPECT_EQ(p.targetRadius, 7.0);
    expectVectorNear(p.targetCentre, Vector3(1, 2, 3));

    // The scene centre is moved under the lock so that an update that ignored it would show. The
    // query counter proves that the selection is not even asked for its bounds.
    p.targetLocked = true;
    const int queries = ops.selectionBoundsQueries;
    p.sceneCentre = Vector3(9, 9, 9);
    ops.UpdateTarget();
    EXPECT_EQ(ops.selectionBoundsQueries, queries);
    expectVectorNear(p.targetCentre, Vector3(1, 2, 3));

    p.targetLocked = false;
    ops.UpdateTarget();
    expectVectorNear(p.targetCentre, Vector3(9, 9, 9));

    ops.applicationCamera = frontCamera();
    // A custom target also moves the camera's pivot to its centre, and the next UpdateTarget
    // prefers it to the scene: the radius becomes 2, not 7.
    ops.SetCustomTargetSphere(2.0, Vector3(4, 0, 0));
    EXPECT_TRUE(ops.HasCustomTarget());
    expectVectorNear(ops.applicationCamera.pivot, Vector3(4, 0, 0));
    ops.UpdateTarget();
    EXPECT_EQ(p.targetRadius, 2.0);
    ops.ClearCustomTarget();
    EXPECT_FALSE(ops.HasCustomTarget());
    EXPECT_EQ(p.customTargetRadius, 0.0);

    EXPECT_FALSE(ops.HasSelectionBounds());
    ops.SetSelectionSphere(1.0, Vector3());
    EXPECT_TRUE(ops.HasSelectionBounds());
}
