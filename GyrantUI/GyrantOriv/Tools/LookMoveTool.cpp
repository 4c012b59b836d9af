/*
 * Runs a slide operation alongside the look operation of LookTool for as long as the button is
 * held. Arrow keys set four flags, and SlideKey turns them into one pointer offset for the slide.
 */
#include "LookMoveTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

bool LookMoveTool::OnButtonDown(int x_, int y_)
{
    const bool result = LookTool::OnButtonDown(x_, y_);
    // A key held since before the press counts only after another key-down event arrives for it.
    keyRight = keyLeft = keyUp = keyDown = false;
    if (active)
        cameraOperations->BeginOperation(SlideOperationKind, 0, 0);
    return result;
}

bool LookMoveTool::OnButtonUp(int x_, int y_)
{
    // The slide ends first, since LookTool::OnButtonUp clears active.
    if (active)
        cameraOperations->EndOperation(SlideOperationKind);
    return LookTool::OnButtonUp(x_, y_);
}

bool LookMoveTool::OnKeyDown(int key)
{
    LookTool::OnKeyDown(key);
    return SlideKey(key, true);
}

bool LookMoveTool::OnKeyUp(int key)
{
    LookTool::OnKeyUp(key);
    return SlideKey(key, false);
}

bool LookMoveTool::SlideKey(int key, bool down)
{
    if (!active)
        return false;
    switch (key) {
    case 3: keyUp = down; break;
    case 4: keyDown = down; break;
    case 5: keyRight = down; break;
    case 6: keyLeft = down; break;
    default: return false;
    }
    // The slide's pointer offset is a velocity; products truncate to zero.
    const int dx = int((int(keyRight) - int(keyLeft)) * speed * 1000.0);
    const int dy = int((int(keyUp) - int(keyDown)) * speed * 1000.0);
    cameraOperations->MoveOperationPointer(dx, dy, SlideOperationKind);
    return true;
}

} // namespace Gyrant
