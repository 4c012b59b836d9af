/*
 * Runs a walk as a fly operation that lasts from button press to release. A press switches the
 * camera to perspective, moves the cursor to a fixed start point and opens both the operation and
 * a rewind step; moves and keys feed the operation, and the release ends it and commits the step.
 * `active` means a press was accepted, while `walking` also needs the switch to have succeeded, so
 * moves and the release reach the operation only when both hold. Render draws the start mark and
 * keeps the rewind history going.
 */
#include "WalkTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/FlyOperation.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>

namespace Gyrant {

namespace {
constexpr TextureID walkMarkIdle = TextureID(93);
constexpr TextureID walkMarkWalking = TextureID(94);
constexpr CursorID walkCursor = CursorID(6);
} // namespace

WalkTool::WalkTool()
{
    cursor = walkCursor;
}

int WalkTool::StartX() const
{
    return int(ViewWidth(cameraOperations) * 0.5);
}

int WalkTool::StartY() const
{
    return int(ViewHeight(cameraOperations) * 0.2);
}

FlyOperation* WalkTool::GetFlyOperation() const
{
    return cameraOperations ? dynamic_cast<FlyOperation*>(cameraOperations->GetOperation(FlyOperationKind))
                            : nullptr;
}

bool WalkTool::OnButtonDown(int x_, int y_)
{
    const bool result = Tool::OnButtonDown(x_, y_);
    if (busy || !cameraOperations || !renderer)
        return result;
    active = true;
    walking = cameraOperations->SwitchToPerspective();
    // Without perspective the press is still claimed, but no operation or rewind step is opened,
    // so the release must not end or commit one.
    if (!walking) {
        centreIcon = warningIcon;
        return true;
    }
    // The operation begins at the cursor's new place, not at the press point, so the walk starts
    // with no offset. In a 1000 by 500 view both are (500, 100), wherever the press fell.
    renderer->SetCursorPosition(StartX(), StartY());
    cameraOperations->BeginOperation(FlyOperationKind, StartX(), OperationRow(cameraOperations, StartY()));
    RecordStep(rewindHistory, cameraOperations);
    if (recordInterval >= 1.0) {
        recordClock.Reset();
        recordClock.Start();
    }
    return true;
}

bool WalkTool::OnMouseMove(int x_, int y_)
{
    Tool::OnMouseMove(x_, y_);
    if (active && walking)
        cameraOperations->MoveOperationPointer(x_, OperationRow(cameraOperations, y_), FlyOperationKind);
    return active;
}

bool WalkTool::OnButtonUp(int x_, int y_)
{
    Tool::OnButtonUp(x_, y_);
    if (!active)
        return false;
    active = false;
    if (walking) {
        walking = false;
        cameraOperations->EndOperation(FlyOperationKind);
        CommitStep(rewindHistory, cameraOperations);
    }
    return true;
}

bool WalkTool::OnKeyDown(int key)
{
    Tool::OnKeyDown(key);
    return WalkKey(key, true);
}

bool WalkTool::OnKeyUp(int key)
{
    Tool::OnKeyUp(key);
    return WalkKey(key, false);
}

bool WalkTool::WalkKey(int key, bool down)
{
    if (!active || !cameraOperations)
        return false;
    if (key == 3 || key == 4) {
        cameraOperations->SetOperationKey(key, down, AllOperationKinds);
        return true;
    }
    // Key 11 sets the fast state on press and clears it on release, but is reported as unhandled,
    // unlike keys 3 and 4.
    if (key == 11) {
        if (FlyOperation* fly = GetFlyOperation())
            fly->SetFast(down);
    }
    return false;
}

void WalkTool::Render()
{
    if (active && cameraOperations) {
        FlyOperation* fly = GetFlyOperation();
        const ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
        ResourceIcon2D mark(walking ? walkMarkWalking : walkMarkIdle);
        mark.SetPosition(Vector2(ViewWidth(cameraOperations) * 0.5, ViewHeight(cameraOperations) * 0.2));
        mark.SetSize(2.0 * parameters.flyDeadZone, 2.0 * parameters.flyDeadZone);
        if (fly)
            mark.SetOpacity(fly->IsInDeadZone() ? 1.0 : 0.4);
        if (BeginViewRender(renderer, cameraOperations)) {
            renderer->Render(&mark);
            renderer->EndRender();
        }
        cursor = walking && fly ? fly->CursorForState() : walkCursor;
        if (walking && rewindHistory) {
            // Below 1, each rendered frame goes to HistoryFrame. At 5, the open step is committed
            // and a new one recorded once 5 seconds have accumulated. Committing first keeps each
            // RecordStep paired with one CommitStep; the last pair is closed by OnButtonUp.
            if (recordInterval < 1.0) {
                HistoryFrame(rewindHistory, cameraOperations);
            } else {
                recordClock.Tick();
                if (recordClock.accumulated >= recordInterval) {
                    CommitStep(rewindHistory, cameraOperations);
                    RecordStep(rewindHistory, cameraOperations);
                    recordClock.Reset();
                }
                recordClock.Start();
            }
        }
    }
    Tool::Render();
}

} // namespace Gyrant
