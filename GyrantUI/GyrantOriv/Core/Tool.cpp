#include "Tool.h"

#include <GyrantUI/GyrantOriv/Core/ApplicationParameters.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>

#include <cstdlib>

namespace Gyrant {

namespace {

// The renderer draws the two icon kinds through separate calls.
void renderToolIcon(Renderer* renderer, Icon2D* icon)
{
    if (auto* resource = dynamic_cast<ResourceIcon2D*>(icon))
        renderer->Render(resource);
    else if (auto* dynamic = dynamic_cast<DynamicIcon2D*>(icon))
        renderer->Render(dynamic);
}

int wrapInto(int value, int size)
{
    if (size <= 0)
        return value;
    const int r = value % size;
    return r < 0 ? r + size : r;
}

} // namespace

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
            pointerIcon->SetPosition(Vector2(wrapInto(x, w), wrapInto(y, h) - 64));
        if (centreIcon)
            centreIcon->SetPosition(Vector2(w / 2 + centreIconOffset.x, centreIcon->Height() + centreIconOffset.y));
        Box2 view;
        view.centre = Vector2(w / 2.0, h / 2.0);
        view.halfSize = view.centre;
        if (renderer->BeginRender(view, cameraOperations->GetCurrentCamera(), Renderer::Overlay2D)) {
            if (pointerIcon)
                renderToolIcon(renderer, pointerIcon);
            if (centreIcon)
                renderToolIcon(renderer, centreIcon);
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

void Tool::Activate(int) {}

void Tool::Deactivate() {}

} // namespace Gyrant
