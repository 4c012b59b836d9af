/*
 * Turns a button drag into a look operation on the camera. The press swaps the tool's own look
 * settings into the shared application parameters, moves feed the pointer to the operation, and
 * the release ends it and puts the settings back. Render adds a history frame while the drag
 * lasts, between RecordStep and CommitStep.
 */
#include "LookTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

LookTool::LookTool()
{
    cursor = CursorID(4);
}

bool LookTool::OnButtonDown(int x_, int y_)
{
    const bool result = Tool::OnButtonDown(x_, y_);
    if (busy || !cameraOperations || !renderer)
        return result;
    active = true;
    ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    // Both settings are saved before they are overwritten and changed before the operation begins,
    // so the look starts under this tool's values.
    savedInvert = parameters.invertLookY;
    savedUpright = parameters.levelLook;
    parameters.invertLookY = invert;
    parameters.levelLook = upright;
    cameraOperations->BeginOperation(LookOperationKind, x_, OperationRow(cameraOperations, y_));
    RecordStep(rewindHistory, cameraOperations);
    return true;
}

bool LookTool::OnMouseMove(int x_, int y_)
{
    Tool::OnMouseMove(x_, y_);
    if (active)
        cameraOperations->MoveOperationPointer(x_, OperationRow(cameraOperations, y_), LookOperationKind);
    return true;
}

bool LookTool::OnButtonUp(int x_, int y_)
{
    Tool::OnButtonUp(x_, y_);
    if (active) {
        active = false;
        cameraOperations->EndOperation(LookOperationKind);
        CommitStep(rewindHistory, cameraOperations);
        ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
        parameters.invertLookY = savedInvert;
        parameters.levelLook = savedUpright;
    }
    return true;
}

void LookTool::Render()
{
    if (active)
        HistoryFrame(rewindHistory, cameraOperations);
    Tool::Render();
}

} // namespace Gyrant
