/*
 * Turns a drag into a zoom operation and, when `clickZoom` is on, a plain click into a short
 * animated zoom shot. A press saves the application parameters, settles the pivot and opens the
 * operation and a rewind step; moves feed it once the pointer counts as dragged, and the release
 * restores the parameters and ends it. After a drag the step is committed at once, but after a
 * click `busy` stays set and Render commits when the shot is gone. While `busy` is set, presses
 * and releases are claimed without starting or ending a zoom.
 */
#include "ZoomTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>
#include <GyrantUI/GyrantOriv/Core/ZoomOperation.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

#include <algorithm>

namespace Gyrant {

ZoomTool::ZoomTool()
{
    cursor = CursorID(2);
}

bool ZoomTool::OnButtonDown(int x_, int y_)
{
    Tool::OnButtonDown(x_, y_);
    if (busy)
        return true;
    return BeginZoom(x_, y_);
}

bool ZoomTool::OnMouseMove(int x_, int y_)
{
    const bool result = Tool::OnMouseMove(x_, y_);
    if (!busy && dragged)
        return UpdateZoom(x_, y_);
    return result;
}

bool ZoomTool::OnButtonUp(int x_, int y_)
{
    Tool::OnButtonUp(x_, y_);
    if (busy)
        return true;
    return EndZoom();
}

bool ZoomTool::BeginZoom(int x_, int y_)
{
    if (active || !cameraOperations || !renderer)
        return false;
    active = true;
    ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    // The whole set is saved because the code below may change two of its fields for this zoom
    // only; EndZoom puts it back.
    savedParameters = parameters;
    CameraParameters camera;
    if (zoomTowardScene) {
        cameraOperations->QueryCameraParameters(camera);
        const Vector3 d = Unit(camera.target - camera.eye);
        double g = 4.0 * parameters.sceneRadius;
        double h;
        if (camera.projection == 1) {
            g = 2.0 * g;
            h = g;
        } else {
            h = g / (TanDegrees(camera.rightAngle) + TanDegrees(camera.leftAngle));
            g = g / (TanDegrees(camera.bottomAngle) + TanDegrees(camera.topAngle));
        }
        // This is the room left to back away from the scene. With radius 10 and 45-degree half
        // angles, g and h are both 40 / 2 = 20; a scene centre 15 ahead of the eye leaves 5, and
        // one 25 ahead leaves 0.
        parameters.zoomMaxAdvance = std::max(0.0, std::max(g, h) - d.Dot(parameters.sceneCentre - camera.eye));
        parameters.zoomPushesPivot = false;
    }
    if (zoomAboutPivot) {
        cameraOperations->BringPivotIntoView();
        // Queried again, since bringing the pivot into view may have changed the camera.
        cameraOperations->QueryCameraParameters(camera);
        if (pivotBall)
            pivotBall->SetPosition(camera.pivot);
    } else {
        cameraOperations->QueryCameraParameters(camera);
        // The point picked under the pointer becomes the pivot, and is applied before
        // BeginOperation so that the zoom starts with it in place.
        camera.pivot = PickDepthPoint(cameraOperations, renderer, camera, x_, y_);
        cameraOperations->ApplyCameraParameters(camera);
        if (pivotBall)
            pivotBall->SetPosition(camera.pivot);
    }
    if (pivotBall) {
        pivotBall->SetVisible(true);
        pivotBall->UpdateRadius(camera);
    }
    cameraOperations->BeginOperation(ZoomOperationKind, x_, OperationRow(cameraOperations, y_));
    RecordStep(rewindHistory, cameraOperations);
    return true;
}

bool ZoomTool::UpdateZoom(int x_, int y_)
{
    if (!active)
        return false;
    cameraOperations->MoveOperationPointer(x_, OperationRow(cameraOperations, y_), ZoomOperationKind);
    return true;
}

bool ZoomTool::EndZoom()
{
    if (!active)
        return false;
    active = false;
    cameraOperations->GetApplicationParameters() = savedParameters;
    cameraOperations->EndOperation(ZoomOperationKind);
    if (dragged || !clickZoom) {
        if (pivotBall)
            pivotBall->SetVisible(false);
        CommitStep(rewindHistory, cameraOperations);
    } else {
        ZoomShot::Parameters shot;
        shot.direction = shift ? ZoomOut : ZoomIn;
        shot.anchor = AnchorStart;
        shot.duration = 0.5;
        shot.factor = shift ? 0.5 : 1.0 / 3.0;
        cameraOperations->StartZoomShot(shot);
        busy = true;
    }
    return true;
}

void ZoomTool::Render()
{
    if (!active && !busy) {
        Tool::Render();
        return;
    }
    if (busy) {
        if (cameraOperations && !cameraOperations->GetShot()) {
            busy = false;
            if (pivotBall)
                pivotBall->SetVisible(false);
            CommitStep(rewindHistory, cameraOperations);
        } else {
            HistoryFrame(rewindHistory, cameraOperations);
        }
        Tool::Render();
        return;
    }
    if (zoomTowardScene && cameraOperations) {
        auto* zoom = dynamic_cast<ZoomOperation*>(cameraOperations->GetOperation(ZoomOperationKind));
        const double limit = cameraOperations->GetApplicationParameters().zoomMaxAdvance;
        // Cleared on each frame so that a limit icon goes away once the zoom leaves the limit.
        // With no room to back away, progress 0 already counts as the outer limit; otherwise it is
        // -1.
        centreIcon = nullptr;
        if (zoom) {
            const double v = zoom->GetProgress();
            if ((limit <= 0.0 && v == 0.0) || (limit > 0.0 && v == -1.0))
                centreIcon = zoomOutLimitIcon;
            else if (v == 1.0)
                centreIcon = zoomInLimitIcon;
        }
    }
    HistoryFrame(rewindHistory, cameraOperations);
    Tool::Render();
}

} // namespace Gyrant
