/*
 * Moves the camera's pivot to the surface under the pointer while the button is held, then on
 * release either glides the view onto it or puts the old pivot back. Press, drag and release all
 * go through PickCenter, which leaves its outcome in hit and in the camera itself. OnButtonUp
 * starts the shot and sets busy. Render notices that the shot has ended and commits the history
 * step, so the tool needs further frames to finish.
 */
#include "CenterTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

namespace Gyrant {

namespace {
constexpr int centerHudString = 32;
}

CenterTool::CenterTool(int pivotLabel_) : pivotLabel(pivotLabel_)
{
    cursor = CursorArrow;
}

void CenterTool::LoadResources()
{
    if (!renderer)
        return;
    hudIcon = renderer->AcquireIcon(centerHudString);
    if (hudIcon)
        centreIconOffset = Vector2(0.0, hudIcon->Height());
    // The hint shows while the tool is idle too.
    drawOnlyWhileActive = false;
}

void CenterTool::ReleaseResources()
{
    if (renderer && hudIcon)
        renderer->ReleaseIcon(centerHudString);
    // centreIcon may alias hudIcon, so it is cleared while the two can still be compared;
    // otherwise it would keep pointing at a released icon.
    if (centreIcon == hudIcon)
        centreIcon = nullptr;
    hudIcon = nullptr;
}

bool CenterTool::OnButtonDown(int x_, int y_)
{
    Tool::OnButtonDown(x_, y_);
    if (!cameraOperations)
        return false;
    active = true;
    CameraParameters camera;
    cameraOperations->QueryCameraParameters(camera);
    // Saved before the first PickCenter, which may already overwrite the pivot on the press.
    savedPivot = camera.pivot;
    if (pivotBall)
        pivotBall->SetLabel(pivotLabel);
    PickCenter(x_, y_);
    return true;
}

bool CenterTool::OnMouseMove(int x_, int y_)
{
    Tool::OnMouseMove(x_, y_);
    if (active && !busy)
        PickCenter(x_, y_);
    return true;
}

void CenterTool::PickCenter(int x_, int y_)
{
    if (!cameraOperations)
        return;
    CameraParameters camera;
    cameraOperations->QueryCameraParameters(camera);
    Vector3 point;
    // The view bounds are tested first, so a pointer outside the view counts as a miss without a
    // scene pick. On a miss the camera keeps the pivot of the last hit; OnButtonUp restores
    // savedPivot if the release misses too.
    hit = x_ >= 0 && y_ >= 0 && x_ <= ViewWidth(cameraOperations) && y_ <= ViewHeight(cameraOperations) &&
          PickScenePoint(cameraOperations, renderer, camera, x_, y_, point);
    if (hit)
        camera.pivot = point;
    if (pivotBall) {
        pivotBall->SetPosition(camera.pivot);
        pivotBall->SetVisible(hit);
        pivotBall->UpdateRadius(camera);
    }
    cameraOperations->ApplyCameraParameters(camera);
    cameraOperations->RequestApplicationUpdate();
}

bool CenterTool::OnButtonUp(int x_, int y_)
{
    Tool::OnButtonUp(x_, y_);
    if (!cameraOperations)
        return false;
    PickCenter(x_, y_);
    if (active) {
        cursor = CursorArrow;
        if (pivotBall)
            pivotBall->SetVisible(false);
        CameraParameters camera;
        if (hit) {
            RecordStep(rewindHistory, cameraOperations);
            cameraOperations->QueryCameraParameters(camera);
            CenterShot::Parameters shot;
            shot.centre = camera.pivot;
            shot.easeFraction = 1.0;
            shot.duration = 0.5;
            cameraOperations->StartCenterShot(shot);
            if (pivotBall) {
                pivotBall->SetLabel(pivotLabel);
                pivotBall->SetVisible(true);
            }
            // busy outlives the press: it makes OnMouseMove leave the pivot alone during the glide
            // and tells Render that a recorded step awaits its commit.
            busy = true;
        } else {
            cameraOperations->QueryCameraParameters(camera);
            camera.pivot = savedPivot;
            cameraOperations->ApplyCameraParameters(camera);
            busy = false;
        }
    }
    hit = false;
    cameraOperations->RequestApplicationUpdate();
    active = false;
    return true;
}

void CenterTool::Render()
{
    if (!cameraOperations)
        return;
    if (!hit && !cameraOperations->IsShotActive())
        centreIcon = hudIcon;
    if (active) {
        if (hit) {
            cursor = CursorArrow;
            centreIcon = nullptr;
        } else {
            cursor = CursorID(23);
            // Over empty space the hint icon follows the tool, with the region's icon standing in
            // when no HUD icon was acquired. Over a surface the pivot ball marks the spot instead.
            centreIcon = hudIcon ? hudIcon : regionIcon;
        }
    }
    if (busy && !cameraOperations->IsShotActive()) {
        if (pivotBall)
            pivotBall->SetVisible(false);
        CommitStep(rewindHistory, cameraOperations);
        busy = false;
    }
    if (active || busy)
        HistoryFrame(rewindHistory, cameraOperations);
    Tool::Render();
}

} // namespace Gyrant
