#include "Tool.h"

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/RenderIcon.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>

#include <cstdlib>

namespace Gyrant {

Tool::~Tool() = default;

void Tool::SetCameraOperations(CameraOperations* operations)
{
    cameraOperations = operations;
}

void Tool::SetRenderer(Renderer* renderer_)
{
    renderer = renderer_;
}

void Tool::SetRewindHistory(RewindHistory* history)
{
    rewindHistory = history;
}

void Tool::Render()
{
    if (!active && drawOnlyWhileActive)
        return;
    if ((pointerIcon || centreIcon) && cameraOperations && renderer) {
        const ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
        const int w = parameters.viewportWidth;
        const int h = parameters.viewportHeight;
        if (pointerIcon)
            pointerIcon->SetPosition(Vector2(WrapIntoView(x, w), WrapIntoView(y, h) - 64));
        if (centreIcon)
            centreIcon->SetPosition(Vector2(w / 2 + centreIconOffset.x, centreIcon->Height() + centreIconOffset.y));
        if (BeginViewRender(renderer, cameraOperations)) {
            if (pointerIcon)
                RenderIcon(renderer, pointerIcon);
            if (centreIcon)
                RenderIcon(renderer, centreIcon);
            renderer->EndRender();
        }
    }
    if (cursor != CursorNone && renderer)
        renderer->SetCursor(cursor);
}

bool Tool::OnMouseMove(int x_, int y_)
{
    x = x_;
    y = y_;
    if (pressed && !dragged && (std::abs(x - pressX) > dragThreshold || std::abs(y - pressY) > dragThreshold))
        dragged = true;
    return busy;
}

bool Tool::OnMouseWheel(int x_, int y_, int)
{
    x = x_;
    y = y_;
    return busy;
}

bool Tool::OnButtonDown(int x_, int y_)
{
    x = pressX = x_;
    y = pressY = y_;
    pressed = true;
    dragged = false;
    return busy;
}

bool Tool::OnButtonUp(int x_, int y_)
{
    pressed = false;
    x = x_;
    y = y_;
    return busy;
}

bool Tool::OnKeyDown(int key)
{
    if (key == 0)
        shift = true;
    else if (key == 1)
        control = true;
    return false;
}

bool Tool::OnKeyUp(int key)
{
    if (key == 0)
        shift = false;
    else if (key == 1)
        control = false;
    return false;
}

void Tool::LoadResources() {}

void Tool::ReleaseResources() {}

void Tool::Activate(int) {}

void Tool::Deactivate() {}

} // namespace Gyrant
