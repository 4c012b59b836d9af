/*
 * Turns a button drag into a pan operation, borrowing the camera's pivot to set the depth at which
 * the scene moves. The press saves the pivot and replaces it with the picked depth point, and the
 * release puts the saved one back. Render adds history frames while the drag lasts.
 */
#include "PanTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

PanTool::PanTool()
{
    cursor = CursorID(3);
}

bool PanTool::OnButtonDown(int x_, int y_)
{
    const bool result = Tool::OnButtonDown(x_, y_);
    if (busy || !cameraOperations || !renderer)
        return result;
    active = true;
    CameraParameters camera;
    cameraOperations->QueryCameraParameters(camera);
    savedPivot = camera.pivot;
    camera.pivot = PickDepthPoint(cameraOperations, renderer, camera, x_, y_);
    // The borrowed pivot has to be in the camera before BeginOperation, so that the pan starts
    // from it.
    cameraOperations->ApplyCameraParameters(camera);
    cameraOperations->BeginOperation(PanOperationKind, x_, OperationRow(cameraOperations, y_));
    RecordStep(rewindHistory, cameraOperations);
    return true;
}

bool PanTool::OnMouseMove(int x_, int y_)
{
    const bool result = Tool::OnMouseMove(x_, y_);
    if (!active)
        return result;
    cameraOperations->MoveOperationPointer(x_, OperationRow(cameraOperations, y_), PanOperationKind);
    return true;
}

bool PanTool::OnButtonUp(int x_, int y_)
{
    const bool result = Tool::OnButtonUp(x_, y_);
    if (!active)
        return result;
    active = false;
    cameraOperations->EndOperation(PanOperationKind);
    CameraParameters camera;
    // The camera is queried afresh because the pan has moved it; only the pivot is put back. This
    // comes before CommitStep, so the step is committed with the user's pivot in place.
    cameraOperations->QueryCameraParameters(camera);
    camera.pivot = savedPivot;
    cameraOperations->ApplyCameraParameters(camera);
    CommitStep(rewindHistory, cameraOperations);
    return true;
}

void PanTool::Render()
{
    if (active)
        HistoryFrame(rewindHistory, cameraOperations);
    Tool::Render();
}

} // namespace Gyrant
