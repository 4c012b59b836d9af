/*
 * Runs a start, move and stop cycle from a stream of six-axis events, and runs single camera
 * commands from buttons. OnMotion filters each event in place and then calls BeginMotion, Move or
 * EndMotion, depending on the active flag and on whether anything is left after filtering.
 * BeginMotion overwrites three application parameters and records the camera in the rewind
 * history, and EndMotion puts the parameters back and commits the camera reached, so the two must
 * stay paired. Button commands mostly start camera shots, which record a rewind entry in the same
 * way. StartUp must have run with a renderer set before the warning icons can be drawn.
 */
#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>

#include <GyrantUI/GyrantOriv/Core/Cam3DControllerObserver.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DControllerRewindShotObserver.h>
#include <GyrantUI/GyrantOriv/Core/Cam3DHideHUDTimer.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

#include <cmath>

namespace Gyrant {

namespace {

constexpr int cam3DWalkWarning = 106;
constexpr int cam3DFlyWarning = 107;
constexpr int cam3DMaxCommand = 21;
// The pivot label "ID_STR_TILLORA_LBL_BALL_PIVOT".
constexpr int cam3DPivotLabel = 42;

double cam3DFilter(double v, double deadZone, double sensitivity)
{
    if (std::fabs(v) <= deadZone)
        return 0.0;
    return (v > 0.0 ? v - deadZone : v + deadZone) * sensitivity;
}

Vector3 cam3DScaled(const Vector3& v, const Vector3& factors)
{
    return Vector3(v.x * factors.x, v.y * factors.y, v.z * factors.z);
}

// The exact comparison works because cam3DFilter returns exactly 0.0 inside the dead zone.
bool cam3DIsZero(const Vector3& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

bool cam3DNear(double value, double target)
{
    return std::fabs(value - target) <= LengthTolerance;
}

} // namespace

Cam3DController::Cam3DController()
    : rewindShotObserver(new Cam3DControllerRewindShotObserver(this)), hideHUDTimer(new Cam3DHideHUDTimer(this))
{
}

// Only the two helpers made in the constructor are owned. The renderer, pivot ball, rewind
// history, camera operations and observers are not deleted here.
Cam3DController::~Cam3DController()
{
    delete rewindShotObserver;
    delete hideHUDTimer;
}

bool Cam3DController::StartUp()
{
    if (!renderer)
        return false;
    walkWarningIcon = renderer->AcquireIcon(cam3DWalkWarning);
    flyWarningIcon = renderer->AcquireIcon(cam3DFlyWarning);
    return true;
}

bool Cam3DController::ShutDown()
{
    if (!renderer)
        return false;
    renderer->ReleaseIcon(cam3DWalkWarning);
    renderer->ReleaseIcon(cam3DFlyWarning);
    walkWarningIcon = nullptr;
    flyWarningIcon = nullptr;
    // hudIcon points to one of the two warning icons, so it has to be cleared with them, or Render
    // would go on using a released icon.
    hudIcon = nullptr;
    hideHUDTimer->Stop();
    return true;
}

bool Cam3DController::Render()
{
    if (!renderer || !cameraOperations)
        return false;
    const ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    const double width = parameters.viewportWidth;
    const double height = parameters.viewportHeight;
    if (hudIcon)
        hudIcon->SetPosition(Vector2(width * 0.5, hudIcon->Height()));
    // Centre and half size, which are the same vector for a box that starts at the origin: 800 x
    // 600 gives (400, 300) twice.
    const Box2 view{Vector2(width / 2, height / 2), Vector2(width / 2, height / 2)};
    if (!renderer->BeginRender(view, cameraOperations->GetCurrentCamera(), Renderer::Overlay2D))
        return false;
    if (hudIcon)
        renderer->Render(hudIcon);
    return renderer->EndRender();
}

bool Cam3DController::SetEnabled(bool enabled_)
{
    const bool previous = enabled;
    if (enabled_ == enabled)
        return previous;
    bool result = previous;
    // The motion has to end here, because OnMotion returns at once while disabled and could no
    // longer restore the application parameters.
    if (enabled && !enabled_ && active)
        result = EndMotion();
    enabled = enabled_;
    return result;
}

void Cam3DController::SetMode(int mode)
{
    if (mode == settings.mode)
        return;
    // A repeated mode has already returned above, so modeBeforeTwoD never becomes TwoD here and
    // ToggleTwoD has a real mode to go back to.
    if (mode == TwoD)
        modeBeforeTwoD = settings.mode;
    // The running motion set the application parameters for the old mode. Ending it restores them,
    // and the next deflected event begins a new motion under the new mode.
    if (active)
        EndMotion();
    if (unsigned(mode) <= unsigned(TwoD))
        settings.mode = mode;
    // Iterates over a copy so that a callback may add or remove observers. One removed during the
    // loop is still called in this pass, so it must live until the loop ends.
    const auto copy = observers;
    for (Cam3DControllerObserver* observer : copy)
        observer->OnModeChanged(mode);
}

void Cam3DController::ToggleTwoD()
{
    SetMode(settings.mode == TwoD ? modeBeforeTwoD : int(TwoD));
}

bool Cam3DController::OnMotion(Vector3& translation, Vector3& rotation)
{
    if (!enabled)
        return false;
    const int mode = settings.mode;
    if (!settings.rotationEnabled || mode == TwoD)
        rotation = Vector3();
    if (!settings.translationEnabled)
        translation = Vector3();
    // The dead zone is applied to the raw deflection, before the per-axis factors, so a small
    // factor does not widen the dead band of its axis.
    for (double* v : {&translation.x, &translation.y, &translation.z, &rotation.x, &rotation.y, &rotation.z})
        *v = cam3DFilter(*v, settings.deadZone, settings.sensitivity);
    Vector3 translationFactors;
    Vector3 rotationFactors;
    GetTranslationFactors(mode, translationFactors);
    GetRotationFactors(mode, rotationFactors);
    translation = cam3DScaled(translation, translationFactors);
    rotation = cam3DScaled(rotation, rotationFactors);
    const bool moving = !cam3DIsZero(translation) || !cam3DIsZero(rotation);

    // The event that starts a motion only opens the operation; its own deflection is not passed to
    // Move. The motion then runs until an event arrives with every filtered axis at zero, or until
    // SetEnabled or SetMode ends it.
    if (!active && moving) {
        if (cameraOperations && (mode == Walk || mode == Fly)) {
            CameraParameters camera = cameraOperations->GetCurrentCamera();
            // Walk and Fly need projection 0 without automatic orthographic switching. If
            // perspective is not allowed, the matching warning is shown and active stays false, so
            // the next deflected event makes the same check again. Otherwise the camera is
            // switched before the motion begins, and the rewind entry then holds the switched
            // camera.
            if (camera.projection != 0 || camera.autoOrthographic) {
                if (!cameraOperations->GetApplicationParameters().perspectiveAllowed) {
                    hudIcon = mode == Walk ? walkWarningIcon : flyWarningIcon;
                    hideHUDTimer->Start(0.5, false);
                    cameraOperations->RequestApplicationUpdate();
                    return true;
                }
                camera.projection = 0;
                camera.autoOrthographic = false;
                cameraOperations->ApplyCameraParameters(camera);
                hudIcon = nullptr;
                hideHUDTimer->Stop();
            }
        }
        // BeginMotion refuses while a shot is active. The active flag then stays false, and the
        // next deflected event tries again.
        BeginMotion();
    } else if (active && moving) {
        Move(translation, rotation);
    } else if (active) {
        EndMotion();
    }
    const auto copy = observers;
    for (Cam3DControllerObserver* observer : copy)
        observer->OnMotion(translation.x, translation.y, translation.z, rotation.x, rotation.y, rotation.z);
    return true;
}

bool Cam3DController::BeginMotion()
{
    // Must return before anything is saved or changed: without active set, EndMotion would not
    // restore the parameters.
    if (!cameraOperations || cameraOperations->IsShotActive())
        return false;
    ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    // Saved before the overwrite below, as EndMotion writes exactly these three values back.
    savedControllerMode = parameters.controllerMode;
    savedKeepUpright = parameters.keepUpright;
    savedLevelLook = parameters.levelLook;
    parameters.controllerMode = settings.mode;
    parameters.keepUpright = parameters.levelLook = IsUprightMode();
    if (rewindHistory)
        rewindHistory->Record(cameraOperations->GetCurrentCamera());
    active = true;
    rotationEventCount = 0;
    pivotIdleClock.Reset();
    cameraOperations->BeginOperation(Cam3DControllerOperationKind, 0, 0);
    return true;
}

// In object mode the pivot ball shows once the rotation went on for more
// than pivotShowCount events, and hides after pivotHideDelay seconds of
// movement without rotation.
void Cam3DController::Move(Vector3 translation, Vector3 rotation)
{
    if (!active || !cameraOperations)
        return;
    // Both vectors are copies, so the observers that OnMotion calls afterwards still get the
    // rotation without this change of sign.
    if (settings.mode == Walk || settings.mode == Fly)
        rotation = rotation.Negated();
    // Counts consecutive events with rotation; a single event without any starts it over. With
    // pivotShowCount 5 the ball appears on the sixth in a row.
    rotationEventCount = cam3DIsZero(rotation) ? 0 : rotationEventCount + 1;
    if (pivotBall) {
        if (rotationEventCount > settings.pivotShowCount && settings.mode == Object) {
            // Position, radius and label are set only when the ball goes from hidden to visible,
            // so it is not moved again here while it stays shown.
            if (!pivotBall->IsVisible()) {
                const CameraParameters camera = cameraOperations->GetCurrentCamera();
                pivotBall->SetPosition(camera.pivot);
                pivotBall->UpdateRadius(camera);
                pivotBall->SetLabel(cam3DPivotLabel);
            }
            pivotBall->SetVisible(true);
            pivotIdleClock.Reset();
        } else if (rotationEventCount == 0 && pivotBall->IsVisible()) {
            pivotIdleClock.Tick();
            // A delta of 0 is taken as a clock that is not running yet: the first event without
            // rotation starts it, and later ones compare against the delay.
            if (pivotIdleClock.lastDelta == 0.0) {
                pivotIdleClock.Start();
            } else if (pivotIdleClock.lastDelta > settings.pivotHideDelay) {
                pivotBall->SetVisible(false);
                pivotIdleClock.Reset();
            }
        }
    }
    cameraOperations->MoveOperation3D(translation, rotation, Cam3DControllerOperationKind);
}

bool Cam3DController::EndMotion()
{
    if (!active || !cameraOperations)
        return false;
    ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    parameters.controllerMode = savedControllerMode;
    parameters.keepUpright = savedKeepUpright;
    parameters.levelLook = savedLevelLook;
    if (rewindHistory)
        rewindHistory->CommitCamera(cameraOperations->GetCurrentCamera());
    active = false;
    // A last move with zero vectors goes out before the operation is closed, so no deflection is
    // left standing in it.
    cameraOperations->MoveOperation3D(Vector3(), Vector3(), Cam3DControllerOperationKind);
    cameraOperations->EndOperation(Cam3DControllerOperationKind);
    if (pivotBall)
        pivotBall->SetVisible(false);
    return true;
}

bool Cam3DController::OnButtonDown(int button)
{
    if (!enabled || !cameraOperations)
        return false;
    const auto found = buttonCommands.find(button);
    if (found == buttonCommands.end())
        return false;
    const int command = found->second;
    // Ends a running motion first, which restores the application parameters and commits its
    // rewind entry before the command records its own. BeginMotion refuses during a shot, but a
    // shot does not stop a motion that is already running.
    SetEnabled(false);
    switch (command) {
    case 1: AlignToFace(2); break;
    case 2: AlignToFace(3); break;
    case 3: AlignToFace(5); break;
    case 4: AlignToFace(4); break;
    case 5: AlignToFace(1); break;
    case 6: AlignToFace(0); break;
    case 7: GoHome(); break;
    case 8: RollView(-90.0); break;
    case 9: RollView(90.0); break;
    case 10: Rewind(true); break;
    case 11: Rewind(false); break;
    case 15: FitToScene(); break;
    case 21: ToggleTwoD(); break;
    // Other commands do nothing here, yet the observers below are still told of them.
    default: break;
    }
    SetEnabled(true);
    const auto copy = observers;
    for (Cam3DControllerObserver* observer : copy)
        observer->OnButtonDown(command);
    return true;
}

bool Cam3DController::OnButtonUp(int button)
{
    if (!enabled)
        return false;
    const auto found = buttonCommands.find(button);
    if (found == buttonCommands.end())
        return false;
    const auto copy = observers;
    for (Cam3DControllerObserver* observer : copy)
        observer->OnButtonUp(found->second);
    return true;
}

// The camera reached at the end of a controller's shot completes the
// rewind entry recorded before it.
bool Cam3DController::StartRecordedShot(bool started)
{
    // Callers check cameraOperations for null and record the starting camera before they get here.
    cameraOperations->SetShotObserver(rewindShotObserver);
    return started;
}

bool Cam3DController::AlignShot(int face, double roll)
{
    if (!cameraOperations)
        return false;
    if (rewindHistory)
        rewindHistory->Record(cameraOperations->GetCurrentCamera());
    ViewAlignShot::Parameters parameters;
    // The order defines the face numbers: 0 and 1 are plus and minus front, 2 and 3 up, 4 and 5
    // right. GetAlignedFace must return the same numbering.
    bool* flags[6] = {&parameters.plusFront, &parameters.minusFront, &parameters.plusUp,
                      &parameters.minusUp,   &parameters.plusRight,  &parameters.minusRight};
    // A face of -1, which RollView passes for an unaligned view, sets no flag, so only the roll is
    // handed on.
    if (face >= 0 && face < 6)
        *flags[face] = true;
    parameters.duration = 0.4;
    parameters.roll = roll;
    cameraOperations->StartViewAlignShot(parameters);
    return StartRecordedShot(true);
}

bool Cam3DController::AlignToFace(int face)
{
    return AlignShot(face, 0.0);
}

bool Cam3DController::RollView(double degrees)
{
    return AlignShot(GetAlignedFace(), degrees);
}

bool Cam3DController::GoHome()
{
    if (!cameraOperations)
        return false;
    if (rewindHistory)
        rewindHistory->Record(cameraOperations->GetCurrentCamera());
    TransitionShot::Parameters parameters;
    parameters.goal = cameraOperations->GetHomeCamera();
    parameters.easeFraction = 1.0;
    parameters.duration = 0.5;
    cameraOperations->StartTransitionShot(parameters);
    return StartRecordedShot(true);
}

bool Cam3DController::FitToScene()
{
    if (!cameraOperations)
        return false;
    if (rewindHistory)
        rewindHistory->Record(cameraOperations->GetCurrentCamera());
    cameraOperations->FitScene();
    if (pivotBall) {
        const CameraParameters camera = cameraOperations->GetCurrentCamera();
        pivotBall->SetPosition(camera.pivot);
        pivotBall->UpdateRadius(camera);
    }
    return StartRecordedShot(true);
}

bool Cam3DController::Rewind(bool forward)
{
    if (!cameraOperations || !rewindHistory)
        return false;
    // Records nothing, unlike the other shots, because stepping through the history must not add
    // entries to it.
    if (!(forward ? rewindHistory->StepForward() : rewindHistory->StepBack()))
        return false;
    TransitionShot::Parameters parameters;
    if (!rewindHistory->GetCurrentCamera(parameters.goal))
        return false;
    // An entry may come from Object mode with a tilted camera, so it is levelled before it becomes
    // the goal in an upright mode.
    if (IsUprightMode())
        parameters.goal.LevelUp(cameraOperations->GetApplicationParameters().worldUp);
    parameters.easeFraction = 1.0;
    parameters.duration = 0.5;
    cameraOperations->StartTransitionShot(parameters);
    return true;
}

bool Cam3DController::AddObserver(Cam3DControllerObserver* observer)
{
    if (!observer)
        return false;
    observers.insert(observer);
    return true;
}

void Cam3DController::RemoveObserver(Cam3DControllerObserver* observer)
{
    observers.erase(observer);
}

bool Cam3DController::SetButtonCommand(int button, int command)
{
    if (command > cam3DMaxCommand)
        return false;
    buttonCommands[button] = command;
    return true;
}

// The face is the side the eye is on, so it is opposite to the view direction. With up (0, 0, 1)
// and front (0, 1, 0), right is (1, 0, 0); looking straight down gives v = (0, 0, -1), vu = -1 and
// face 2, plus up.
int Cam3DController::GetAlignedFace()
{
    if (!cameraOperations)
        return -1;
    const CameraParameters& camera = cameraOperations->GetCurrentCamera();
    Vector3 v = camera.target - camera.eye;
    v.Normalize();
    const Vector3 u = cameraOperations->GetUpAxis();
    const Vector3 f = cameraOperations->GetFrontAxis();
    const Vector3 s = f.Cross(u);
    const double vu = v.Dot(u);
    const double vf = v.Dot(f);
    const double vs = v.Dot(s);
    if (cam3DNear(vu, 1.0))
        return 3;
    if (cam3DNear(vu, -1.0))
        return 2;
    if (cam3DNear(vf, 1.0))
        return 1;
    if (cam3DNear(vf, -1.0))
        return 0;
    if (cam3DNear(vs, 1.0))
        return 5;
    if (cam3DNear(vs, -1.0))
        return 4;
    return -1;
}

void Cam3DController::SetTranslationFactors(int mode, const Vector3& factors)
{
    if (mode >= 0 && mode <= 3)
        settings.translationFactors[mode] = factors;
}

void Cam3DController::SetRotationFactors(int mode, const Vector3& factors)
{
    // There is no rotation entry for mode 3. OnMotion clears the rotation in TwoD before the
    // factors are applied.
    if (mode >= 0 && mode <= 2)
        settings.rotationFactors[mode] = factors;
}

void Cam3DController::GetTranslationFactors(int mode, Vector3& factors) const
{
    // Out of range, the caller's vector is left as it was, so it should be initialised beforehand,
    // as in OnMotion.
    if (mode >= 0 && mode <= 3)
        factors = settings.translationFactors[mode];
}

void Cam3DController::GetRotationFactors(int mode, Vector3& factors) const
{
    if (mode >= 0 && mode <= 2)
        factors = settings.rotationFactors[mode];
}

bool Cam3DController::GetCenterPivotOnSelection() const
{
    return cameraOperations && cameraOperations->GetApplicationParameters().pivotFollowsCustomTarget;
}

void Cam3DController::SetCenterPivotOnSelection(bool on)
{
    if (cameraOperations)
        cameraOperations->GetApplicationParameters().pivotFollowsCustomTarget = on;
}

bool Cam3DController::IsUprightMode() const
{
    // Only Object mode with keepSceneUpright off lets the camera tilt freely. BeginMotion and
    // Rewind both rely on this test.
    return settings.mode != Object || settings.keepSceneUpright;
}

} // namespace Gyrant
