/*
 * Turns a button drag into an orbit operation about the camera's pivot. The press shows the pivot
 * ball, saves the shared upright settings and replaces them with the tool's own; the release ends
 * the operation, hides the ball and restores them. The constrained flag is read on press, move and
 * release, so it must not change during a drag.
 */
#include "OrbitTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

namespace Gyrant {

OrbitTool::OrbitTool()
{
    cursor = CursorID(1);
}

bool OrbitTool::OnButtonDown(int x_, int y_)
{
    const bool result = Tool::OnButtonDown(x_, y_);
    if (busy || !cameraOperations || !renderer)
        return result;
    active = true;
    cameraOperations->BringPivotIntoView();
    if (pivotBall) {
        CameraParameters camera;
        // Queried after BringPivotIntoView, so the ball is placed from the camera as that call
        // leaves it.
        cameraOperations->QueryCameraParameters(camera);
        pivotBall->SetPosition(camera.pivot);
        pivotBall->SetVisible(true);
        pivotBall->UpdateRadius(camera);
    }
    ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    savedUpright = parameters.keepUpright;
    savedLevelLook = parameters.levelLook;
    if (constrained) {
        parameters.useOrbitAxes = true;
        // The fixed axes, like the upright settings, are in place before BeginOperation, so the
        // orbit starts with them.
        parameters.orbitFrontAxis = cameraOperations->GetFrontAxis();
        parameters.orbitUpAxis = cameraOperations->GetUpAxis();
        parameters.keepUpright = true;
        parameters.levelLook = false;
    } else {
        parameters.keepUpright = upright;
        parameters.levelLook = upright;
    }
    cameraOperations->BeginOperation(OrbitOperationKind, x_, OperationRow(cameraOperations, y_));
    RecordStep(rewindHistory, cameraOperations);
    return true;
}

bool OrbitTool::OnMouseMove(int x_, int y_)
{
    const bool result = Tool::OnMouseMove(x_, y_);
    if (!active)
        return result;
    // Feeding the press row back in keeps the vertical offset at zero, which leaves a constrained
    // orbit with horizontal motion alone.
    const int row = constrained ? pressY : y_;
    cameraOperations->MoveOperationPointer(x_, OperationRow(cameraOperations, row), OrbitOperationKind);
    return true;
}

bool OrbitTool::OnButtonUp(int x_, int y_)
{
    const bool result = Tool::OnButtonUp(x_, y_);
    if (!active)
        return result;
    active = false;
    cameraOperations->EndOperation(OrbitOperationKind);
    if (pivotBall)
        pivotBall->SetVisible(false);
    CommitStep(rewindHistory, cameraOperations);
    ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    parameters.keepUpright = savedUpright;
    parameters.levelLook = savedLevelLook;
    // useOrbitAxes has no saved value: a constrained orbit switches it on and its release switches
    // it off.
    if (constrained)
        parameters.useOrbitAxes = false;
    return true;
}

void OrbitTool::Render()
{
    if (active)
        HistoryFrame(rewindHistory, cameraOperations);
    Tool::Render();
}

} // namespace Gyrant
