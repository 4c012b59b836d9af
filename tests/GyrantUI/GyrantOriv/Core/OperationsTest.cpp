/*
 * Drives the camera operations through a fake host and checks the camera they leave behind. A test
 * sets up the application camera and parameters, begins an operation, moves the pointer or sends
 * 3D motion, and then calls Update, after which it reads the new camera from applicationCamera.
 * Parameters that shape an operation are set before it begins. Expected values are worked out by
 * hand from the 1000 by 500 view and the front camera, whose eye is 10 units from the origin.
 */
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/CombinedOperation.h>
#include <GyrantUI/GyrantOriv/Core/DollyOperation.h>
#include <GyrantUI/GyrantOriv/Core/HeightOperation.h>
#include <GyrantUI/GyrantOriv/Core/OperationObserver.h>
#include <GyrantUI/GyrantOriv/Core/OrbitOperation.h>
#include <GyrantUI/GyrantOriv/Core/PanOperation.h>
#include <GyrantUI/GyrantOriv/Core/RollOperation.h>
#include <GyrantUI/GyrantOriv/Core/Zoom2DOperation.h>

#include "FakeCameraOperations.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace Gyrant;
using gyranttest::expectVectorNear;
using gyranttest::FakeCameraOperations;
using gyranttest::frontCamera;

namespace {

// A 1000 x 500 view, so pixel travel reads as round fractions.
struct OperationsTestView {
    FakeCameraOperations ops;
    // The clock lives in the view so that successive drags hand Update a rising time.
    double time = 0.0;
    explicit OperationsTestView(const CameraParameters& camera = frontCamera())
    {
        ops.applicationCamera = camera;
        ops.GetApplicationParameters().viewportWidth = 1000;
        ops.GetApplicationParameters().viewportHeight = 500;
    }
    // The coordinates are positions in the view and not distances, so repeating a position adds no
    // travel. Each call is one frame of 0.02.
    void Drag(int kind, int x, int y)
    {
        ops.MoveOperationPointer(x, y, kind);
        time += 0.02;
        ops.Update(time);
    }
};

// The kinds are kept in lists and not as flags, so a notification sent twice or with the wrong
// kind makes a comparison fail.
class OperationsTestRecorder : public OperationObserver {
public:
    std::vector<int> begun, stepped, ended;
    void OnOperationBegun(int kind, const CameraParameters&) override { begun.push_back(kind); }
    void OnOperationStep(int kind, double, const CameraParameters&) override { stepped.push_back(kind); }
    void OnOperationEnded(int kind) override { ended.push_back(kind); }
};

} // namespace

TEST(OperationsTest, BasePointerKeysAndMotion)
{
    // CreateOperation hands over ownership, so the result goes straight into a unique_ptr.
    std::unique_ptr<Operation> op(CreateOperation(PanOperationKind));
    ASSERT_TRUE(op);
    expectVectorNear(op->GetUpDirection(), Vector3(0, 1, 0), 0.0);
    // Key 7 is neither the raise nor the lower key and must leave both flags alone.
    op->SetKey(7, true);
    EXPECT_FALSE(op->raiseKeyDown || op->lowerKeyDown);
    op->SetKey(4, true);
    EXPECT_TRUE(op->lowerKeyDown);
    // Two moves arrive with no step between them. The translations add up, 1 + 1 = 2, while
    // previousRotation holds the turn of the first move and RotationDelta gives that of the
    // second.
    op->Move3D(Vector3(1, 0, 0), Vector3(0, 2, 0));
    op->Move3D(Vector3(1, 0, 0), Vector3(0, 1, 0));
    expectVectorNear(op->translation, Vector3(2, 0, 0), 0.0);
    expectVectorNear(op->previousRotation, Vector3(0, 2, 0), 0.0);
    expectVectorNear(op->RotationDelta(), Vector3(0, 1, 0), 0.0);
    // For a kind it cannot build, CreateOperation returns null.
    for (int kind : {11, 12, -1})
        EXPECT_EQ(std::unique_ptr<Operation>(CreateOperation(kind)), nullptr) << kind;
}

TEST(OperationsTest, ObserversFollowBeginStepAndEnd)
{
    OperationsTestView view;
    OperationsTestRecorder recorder;
    view.ops.AddOperationObserver(&recorder);
    // Adding a null observer has to be harmless, as the notifications that follow would otherwise
    // go through it.
    view.ops.AddOperationObserver(nullptr);
    ASSERT_TRUE(view.ops.BeginOperation(DollyOperationKind, 10, 10));
    // Kind 12 cannot be created, yet here it finds the running dolly, and EndOperation(12) ends
    // it. The observer is still told the real kind, 4.
    EXPECT_TRUE(view.ops.IsOperationActive(12));
    view.Drag(DollyOperationKind, 10, 20);
    EXPECT_TRUE(view.ops.EndOperation(12));
    EXPECT_EQ(recorder.begun, std::vector<int>{4});
    EXPECT_EQ(recorder.stepped, std::vector<int>{4});
    EXPECT_EQ(recorder.ended, std::vector<int>{4});
    // Once removed, the recorder must not hear of the second begin, so its list stays at one
    // entry.
    view.ops.RemoveOperationObserver(&recorder);
    view.ops.BeginOperation(DollyOperationKind, 0, 0);
    EXPECT_EQ(recorder.begun.size(), 1u);
}

TEST(OperationsTest, BeginningAWalkRequestsOneUpdate)
{
    OperationsTestView view;
    OperationsTestRecorder recorder;
    view.ops.AddOperationObserver(&recorder);
    // The count is compared with its value just before the begin, so requests made earlier do not
    // matter.
    const int before = view.ops.updateRequests;
    ASSERT_TRUE(view.ops.BeginOperation(FlyOperationKind, 5, 5));
    EXPECT_EQ(view.ops.updateRequests, before + 1);
    EXPECT_EQ(recorder.begun, std::vector<int>{3});
    ASSERT_NE(view.ops.GetOperation(FlyOperationKind), nullptr);
    EXPECT_EQ(view.ops.GetOperation(FlyOperationKind)->operations, &view.ops);
    // The recorder is declared after the view and so is destroyed first. Removing it keeps the
    // view from holding a pointer to a dead object.
    view.ops.RemoveOperationObserver(&recorder);
}

TEST(OperationsTest, AnOrbitKeepsAnAlignedAutomaticCameraInPerspective)
{
    CameraParameters c = frontCamera();
    // The eye looks straight down the y axis with up along -z, which is the aligned view that lets
    // an automatic camera turn orthographic.
    c.eye = Vector3(0, 10, 0);
    c.up = Vector3(0, 0, -1);
    c.autoOrthographic = true;
    OperationsTestView view(c);
    view.ops.BeginOperation(OrbitOperationKind, 0, 0);
    view.Drag(OrbitOperationKind, 0, 0);
    EXPECT_EQ(view.ops.applicationCamera.projection, 0);
    view.ops.EndOperation(OrbitOperationKind);
    // No operation is active any more, so this call serves for its Update, in which the projection
    // changes to 1.
    view.Drag(OrbitOperationKind, 0, 0);
    EXPECT_EQ(view.ops.applicationCamera.projection, 1);
}

TEST(OperationsTest, PanKeepsThePivotDepthUnderThePointer)
{
    OperationsTestView view;
    // The pointer starts at x = 500, so 1500 is 1000 pixels further, exactly one view width.
    view.ops.BeginOperation(PanOperationKind, 500, 250);
    view.Drag(PanOperationKind, 1500, 250); // one full view width right
    // Visible width at the pivot (depth 10, 45 degrees each side) is 20.
    expectVectorNear(view.ops.applicationCamera.eye, Vector3(-20, 0, 10), 1e-9);
    // Eye and target shift by the same amount, which leaves the view direction unchanged. The
    // pivot stays where it was.
    expectVectorNear(view.ops.applicationCamera.target, Vector3(-20, 0, 0), 1e-9);
    expectVectorNear(view.ops.applicationCamera.pivot, Vector3(), 0.0);
}

TEST(OperationsTest, DollyTakesTheLargerStepComponent)
{
    // Pixel travel is divided by the view's size on its own axis: 100 / 1000 = 0.1 against -50 /
    // 500 = -0.1, and 200 / 1000 = 0.2 against 50 / 500 = 0.1.
    struct Case { int dx, dy; double expected; };
    // (0.1, -0.1) ties and takes dy; (0.2, 0.1) takes dx.
    const Case cases[] = {{100, -50, -0.1}, {200, 50, 0.2}};
    for (const Case& c : cases) {
        OperationsTestView view;
        view.ops.BeginOperation(DollyOperationKind, 0, 0);
        // The pointer is moved without an Update so that StepAmount can be read while the step is
        // still pending. The Drag below repeats the same position and so only applies it.
        view.ops.MoveOperationPointer(c.dx, c.dy, DollyOperationKind);
        auto* dolly = static_cast<DollyOperation*>(view.ops.GetOperation(DollyOperationKind));
        EXPECT_DOUBLE_EQ(dolly->StepAmount(view.ops.GetCurrentCamera()), c.expected);
        view.Drag(DollyOperationKind, c.dx, c.dy);
        // A step of 0.2 takes the eye from 10 to 9.2, and a step of -0.1 takes it back to 10.4.
        EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0 - 4.0 * c.expected, 1e-12);
    }
}

TEST(OperationsTest, Zoom2DWaitsForTenPixelsThenKeepsItsAxis)
{
    OperationsTestView view;
    view.ops.BeginOperation(Zoom2DOperationKind, 100, 100);
    // Five pixels each way is not enough to choose an axis, so the width must still be exactly 1.
    view.Drag(Zoom2DOperationKind, 105, 105);
    EXPECT_EQ(view.ops.applicationCamera.orthoWidth, 1.0);
    view.Drag(Zoom2DOperationKind, 111, 100);
    auto* zoom = static_cast<Zoom2DOperation*>(view.ops.GetOperation(Zoom2DOperationKind));
    EXPECT_EQ(zoom->zoomAxis, 1);
    view.Drag(Zoom2DOperationKind, 131, 400); // vertical travel ignored
    // Only the 20 pixels from 111 to 131 zoom; the travel used to choose the axis does not count.
    // The factor is a float constant, so the expected value starts from the same float to agree
    // within 1e-12.
    EXPECT_NEAR(view.ops.applicationCamera.orthoWidth, std::pow(double(1.005f), 20.0), 1e-12);

    OperationsTestView diagonal;
    diagonal.ops.BeginOperation(Zoom2DOperationKind, 0, 0);
    // Six pixels each way passes the threshold although neither component reaches ten, and the tie
    // goes to axis 2.
    diagonal.Drag(Zoom2DOperationKind, 6, 6);
    EXPECT_EQ(static_cast<Zoom2DOperation*>(diagonal.ops.GetOperation(Zoom2DOperationKind))->zoomAxis, 2);
}

TEST(OperationsTest, HeightStopsAtItsLimitsAndComesBackAtOnce)
{
    OperationsTestView view;
    view.ops.GetApplicationParameters().sceneRadius = 2.0; // eye height 0, range -2 .. 2
    view.ops.BeginOperation(HeightOperationKind, 0, 250);
    auto* height = static_cast<HeightOperation*>(view.ops.GetOperation(HeightOperationKind));
    EXPECT_DOUBLE_EQ(height->minHeight, -2.0);
    int y = 250;
    // Twenty drags of 40 pixels are 800 pixels of upward travel, enough to reach the upper limit
    // of 2 and stay there.
    for (int i = 0; i < 20; ++i)
        view.Drag(HeightOperationKind, 0, y -= 40); // upward drags raise the eye
    EXPECT_DOUBLE_EQ(view.ops.applicationCamera.eye.y, 2.0);
    EXPECT_TRUE(height->stoppedAtTop);
    // While the eye is at the top, further upward travel must not pile up in heightOffset. If it
    // did, the user would have to drag all of it back before the eye came down.
    const double offset = height->heightOffset;
    view.Drag(HeightOperationKind, 0, y -= 40);
    EXPECT_EQ(height->heightOffset, offset);
    view.Drag(HeightOperationKind, 0, y += 10);
    EXPECT_GT(height->heightOffset, offset); // accepted at once
    EXPECT_FALSE(height->stoppedAtTop);
    // Ten pixels back clear the stop flag, but the fraction still reads 1. It drops below 1 only
    // after the longer drags that follow.
    EXPECT_EQ(height->HeightFraction(), 1.0);
    for (int i = 0; i < 10; ++i)
        view.Drag(HeightOperationKind, 0, y += 40);
    EXPECT_LT(view.ops.applicationCamera.eye.y, 2.0);
    EXPECT_LT(height->HeightFraction(), 1.0);
}

TEST(OperationsTest, RollTurnsOnlyTheUpVectorInControllerModes)
{
    for (int mode : {0, 1}) {
        OperationsTestView view;
        CameraParameters c = frontCamera();
        // The pivot lies on the view axis, so a turn about that axis leaves the eye and the target
        // in place.
        c.pivot = Vector3(0, 0, 5);
        view.ops.applicationCamera = c;
        view.ops.GetApplicationParameters().controllerMode = mode;
        view.ops.BeginOperation(RollOperationKind, 0, 0);
        view.ops.GetOperation(RollOperationKind)->SetControllerDriven(true);
        view.ops.MoveOperation3D(Vector3(), Vector3(0, 0, 0.1), RollOperationKind);
        view.ops.Update(0.1);
        const CameraParameters& r = view.ops.applicationCamera;
        // A rotation input of 0.1 turns the up vector by 0.5 radians. It is normalised first
        // because only its direction is compared.
        EXPECT_NEAR(Unit(r.up).Dot(Vector3(0, 1, 0)), std::cos(0.5), 1e-12) << mode;
        EXPECT_NEAR(r.eye.z, 10.0, 1e-12);
        // Mode 0 turns eye and target about the pivot's axis too: on the axis
        // nothing moves, so check the view stays along -z either way.
        expectVectorNear(Unit(r.target - r.eye), Vector3(0, 0, -1), 1e-12);
    }
}

TEST(OperationsTest, LookPitchesTheOtherWayWhenInverted)
{
    double pitched[2];
    for (int inverted = 0; inverted < 2; ++inverted) {
        OperationsTestView view;
        view.ops.GetApplicationParameters().invertLookY = inverted == 1;
        view.ops.BeginOperation(LookOperationKind, 0, 0);
        view.Drag(LookOperationKind, 0, 25);
        pitched[inverted] = view.ops.applicationCamera.target.y;
        EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0, 0.0);
    }
    // Without this check two zero pitches would pass as mirror images of each other.
    EXPECT_NE(pitched[0], 0.0);
    EXPECT_NEAR(pitched[0], -pitched[1], 1e-9);
}

TEST(OperationsTest, ThreeDMotionKeepsActingUntilTheNextMove)
{
    OperationsTestView view;
    view.ops.BeginOperation(DollyOperationKind, 0, 0);
    view.ops.GetOperation(DollyOperationKind)->SetControllerDriven(true);
    view.ops.MoveOperation3D(Vector3(0, 0, -0.5), Vector3(), DollyOperationKind);
    // MoveOperation3D is called once but Update twice, and the second Update must move the eye
    // again.
    view.ops.Update(0.1);
    const double first = view.ops.applicationCamera.eye.z;
    view.ops.Update(0.2);
    // The same motion again, scaled by the pivot's remaining depth (9 of 10).
    EXPECT_NEAR(first - view.ops.applicationCamera.eye.z, 0.9 * (10.0 - first), 1e-9);
}

TEST(OperationsTest, CombinedOperationOwnsAndForwardsToItsChildren)
{
    // Step does nothing here, so the test exercises just the handling of the children.
    struct Probe : CombinedOperation {
        void Step(double, CameraParameters&) override {}
    };
    Probe combined;
    combined.AddChild(CreateOperation(PanOperationKind));
    // A null child still takes a slot. The dolly therefore sits at index 2, and the forwarding
    // calls have to skip index 1.
    combined.AddChild(nullptr);
    combined.AddChild(CreateOperation(DollyOperationKind));
    combined.SetControllerDriven(true);
    combined.Move3D(Vector3(1, 2, 3), Vector3());
    EXPECT_TRUE(combined.GetChild(0)->controllerDriven);
    expectVectorNear(combined.GetChild(2)->translation, Vector3(1, 2, 3), 0.0);
    EXPECT_EQ(combined.GetChild(3), nullptr);
    // This removes the empty slot and leaves two children. The later index 9 is out of range and
    // changes nothing.
    combined.RemoveChild(1);
    EXPECT_EQ(combined.ChildCount(), 2);
    combined.RemoveChild(9);
    EXPECT_EQ(combined.ChildCount(), 2);
}

// Orbit

TEST(OperationsTest, UprightOrbitRightAndBackRestoresTheCamera)
{
    for (const Vector3& eye : {Vector3(0, 0, 10), Vector3(3, 5, 10)}) {
        CameraParameters c = frontCamera();
        c.eye = eye;
        OperationsTestView view(c);
        view.ops.BeginOperation(OrbitOperationKind, 500, 250);
        // The start camera is copied because the later drags are compared with it. It is used in
        // place of c because beginning an orbit can level the camera, as it does for the raised
        // eye.
        const CameraParameters start = static_cast<OrbitOperation*>(view.ops.GetOperation(1))->startCamera;
        view.Drag(OrbitOperationKind, 600, 250);
        EXPECT_FALSE(CamerasEqual(&view.ops.applicationCamera, &start));
        view.Drag(OrbitOperationKind, 500, 250);
        EXPECT_TRUE(CamerasEqual(&view.ops.applicationCamera, &start));
        if (eye.x == 0.0) { // already level: the very camera the drag began on
            EXPECT_TRUE(CamerasEqual(&view.ops.applicationCamera, &c));
        }
    }
}

TEST(OperationsTest, UprightOrbitTurnsAboutTheUpAxisByTheDrag)
{
    OperationsTestView view;
    view.ops.BeginOperation(OrbitOperationKind, 500, 250);
    view.Drag(OrbitOperationKind, 600, 250); // 0.1 widths: 0.5 radians
    const Vector3 eye = view.ops.applicationCamera.eye;
    EXPECT_NEAR(eye.y, 0.0, 1e-12);
    EXPECT_NEAR(std::atan2(std::fabs(eye.x), eye.z), 0.5, 1e-12);
    // The sign is kept so that the upside-down case can be checked for the opposite direction with
    // the same angle.
    const double side = eye.x;

    // Upside down, the same drag turns the other way.
    CameraParameters flipped = frontCamera();
    flipped.up = Vector3(0, -1, 0);
    OperationsTestView other(flipped);
    other.ops.BeginOperation(OrbitOperationKind, 500, 250);
    other.Drag(OrbitOperationKind, 600, 250);
    EXPECT_NEAR(other.ops.applicationCamera.eye.x, -side, 1e-12);
}

TEST(OperationsTest, OrbitSnapsOntoAFaceFiveDegreesAwayAndHoldsIt)
{
    const double off = 5.0 * DegreesToRadians;
    int landed = 0;
    // Both directions are tried so that the test need not know which one turns towards the face.
    // Exactly one of them may land.
    for (int sign : {1, -1}) {
        CameraParameters c = frontCamera();
        c.eye = Vector3(10 * std::sin(off), 0, 10 * std::cos(off));
        OperationsTestView view(c);
        view.ops.GetApplicationParameters().orbitSnapping = true;
        view.ops.BeginOperation(OrbitOperationKind, 500, 250);
        int x = 500;
        // Two pixels turn the camera by 0.01 radians, so eight drags make about 4.6 degrees. That
        // is short of the 5 degree gap, so only the snap can bring x to zero.
        for (int i = 0; i < 8; ++i)
            view.Drag(OrbitOperationKind, x += 2 * sign, 250);
        if (std::fabs(view.ops.applicationCamera.eye.x) > 1e-9)
            continue;
        ++landed;
        EXPECT_NEAR(view.ops.applicationCamera.eye.z, 10.0, 1e-9);
        // Further drag below the release distance stays on the face...
        for (int i = 0; i < 10; ++i)
            view.Drag(OrbitOperationKind, x += 2 * sign, 250);
        EXPECT_NEAR(view.ops.applicationCamera.eye.x, 0.0, 1e-9);
        // ...and beyond it the camera moves on.
        for (int i = 0; i < 20; ++i)
            view.Drag(OrbitOperationKind, x += 2 * sign, 250);
        EXPECT_GT(std::fabs(view.ops.applicationCamera.eye.x), 1e-3);
    }
    EXPECT_EQ(landed, 1);
}

TEST(OperationsTest, LockedOrbitKeepsTheCamera)
{
    OperationsTestView view;
    view.ops.GetApplicationParameters().lockOrbitHorizontal = true;
    view.ops.GetApplicationParameters().lockOrbitVertical = true;
    view.ops.BeginOperation(OrbitOperationKind, 500, 250);
    // The drag has both a horizontal and a vertical part, so each lock has something to hold back.
    view.Drag(OrbitOperationKind, 700, 100);
    const CameraParameters c = frontCamera();
    EXPECT_TRUE(CamerasEqual(&view.ops.applicationCamera, &c));
}

TEST(OperationsTest, OrbitLevelsARolledStartCamera)
{
    CameraParameters c = frontCamera();
    c.eye = Vector3(0, 5, 10);
    // The up vector leans towards x while the eye lies in the plane x = 0, so a levelled up vector
    // must have no x part.
    c.up = Vector3(0.5, 1, 0);
    OperationsTestView view(c);
    view.ops.BeginOperation(OrbitOperationKind, 0, 0);
    const CameraParameters& start = static_cast<OrbitOperation*>(view.ops.GetOperation(1))->startCamera;
    EXPECT_NEAR(start.up.x, 0.0, 1e-12); // in the plane of the view and the axis
    EXPECT_GT(start.up.y, 0.0);
}

TEST(OperationsTest, FreeOrbitTurnsStepByStep)
{
    OperationsTestView view;
    view.ops.GetApplicationParameters().keepUpright = false;
    view.ops.BeginOperation(OrbitOperationKind, 500, 250);
    // Each step of 50 pixels turns 0.25 radians from where the last one ended. Together they must
    // make 0.5 and keep the eye 10 units from the pivot.
    view.Drag(OrbitOperationKind, 550, 250);
    view.Drag(OrbitOperationKind, 600, 250);
    const Vector3 eye = view.ops.applicationCamera.eye;
    EXPECT_NEAR(eye.Length(), 10.0, 1e-9);
    EXPECT_NEAR(std::atan2(std::fabs(eye.x), eye.z), 0.5, 1e-9);
}
