#include "ForwardRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Operation.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/ZoomOperation.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionIcons.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionTextures.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

#include <algorithm>

namespace Gyrant {

namespace {
constexpr int forwardHudString = 32;
constexpr TextureID forwardSlider = TextureID(98);
constexpr TextureID forwardHandle = TextureID(99);
} // namespace

ForwardRegionListener::ForwardRegionListener(TrackMenu* menu_, Tillora* wheel_)
    : RegionListener(menu_), wheel(wheel_)
{
}

void ForwardRegionListener::LoadResources(bool load)
{
    Renderer* renderer = menu->GetRenderer();
    LoadRegionTextures(renderer, {forwardSlider, forwardHandle}, load);
    LoadRegionIcon(renderer, hudIcon, forwardHudString, load);
}

void ForwardRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    CameraOperations* operations = menu->GetCameraOperations();
    Renderer* renderer = menu->GetRenderer();
    if (!operations || !renderer)
        return;
    menu->SetVisible(false);
    operations->SwitchToPerspective();
    shotRunning = false;
    operations->RecalculateGlobalBounds();
    ApplicationParameters& parameters = operations->GetApplicationParameters();
    savedParameters = parameters;
    parameters.zoomPixelThreshold = 200;
    parameters.zoomPushPixelThreshold = 200;
    parameters.zoomPushesPivot = true;
    parameters.invertZoom = false;

    CameraParameters camera;
    operations->QueryCameraParameters(camera);
    Vector3 point, origin, direction;
    hit = PickScenePoint(operations, renderer, camera, x, y, point, &origin, &direction);
    if (!hit)
        return;
    camera.pivot = point;
    if (camera.projection == 1) {
        // Slide along the view so the target sits at the pivot's depth.
        const Vector3 d = Unit(camera.target - camera.eye);
        const double distance = (camera.target - camera.eye).Length();
        camera.target = camera.eye + d * d.Dot(camera.pivot - camera.eye);
        camera.eye = camera.target - d * distance;
    }
    PivotBall* ball = wheel->GetPivotBall();
    if (ball)
        ball->SetPosition(camera.pivot);
    const Vector3 n = Unit(camera.target - camera.eye);
    Vector3 behind;
    const bool geometryBehind = camera.projection == 0 &&
                                renderer->QueryRaySceneIntersection(origin, direction.Negated(), behind);
    if (!geometryBehind) {
        const double s = 2.0 * savedParameters.sceneRadius;
        double h = s, v = s;
        if (camera.projection == 0) {
            h = std::max(s / TanDegrees(camera.leftAngle), s / TanDegrees(camera.rightAngle));
            v = std::max(s / TanDegrees(camera.topAngle), s / TanDegrees(camera.bottomAngle));
        }
        parameters.zoomMaxAdvance = std::max(0.0, std::max(h, v) - n.Dot(savedParameters.sceneCentre - camera.eye));
    } else {
        parameters.zoomMaxAdvance = -n.Dot(behind - camera.eye);
    }
    operations->ApplyCameraParameters(camera);
    if (ball) {
        ball->SetVisible(true);
        ball->UpdateRadius(camera);
    }
    operations->BeginOperation(ZoomOperationKind, x, OperationRow(operations, y));
    RecordStep(wheel->GetRewindHistory(), operations);
}

void ForwardRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    if (hit && menu->GetCameraOperations())
        menu->GetCameraOperations()->MoveOperationPointer(x, OperationRow(menu->GetCameraOperations(), y),
                                                          ZoomOperationKind);
}

void ForwardRegionListener::OnMouseUp(int x, int y)
{
    const bool movedWhilePressed = moved;
    RegionListener::OnMouseUp(x, y);
    CameraOperations* operations = menu->GetCameraOperations();
    if (!operations)
        return;
    // The press's parameter changes never outlive it.
    operations->GetApplicationParameters() = savedParameters;
    menu->SetVisible(true);
    PivotBall* ball = wheel->GetPivotBall();
    if (ball)
        ball->SetVisible(false);
    if (!hit)
        return;
    operations->EndOperation(ZoomOperationKind);
    if (movedWhilePressed) {
        shotRunning = false;
        CommitStep(wheel->GetRewindHistory(), operations);
        return;
    }
    ZoomShot::Parameters shot;
    shot.direction = ZoomIn;
    shot.anchor = AnchorStart;
    shot.duration = 0.5;
    shot.factor = 1.0 / 3.0;
    operations->StartZoomShot(shot);
    shotRunning = true;
    if (ball)
        ball->SetVisible(true);
    menu->SetVisible(false);
}

void ForwardRegionListener::Render()
{
    CameraOperations* operations = menu->GetCameraOperations();
    Renderer* renderer = menu->GetRenderer();
    if (!operations || !renderer)
        return;
    if (!pressed && shotRunning) {
        shotRunning = operations->IsShotActive();
        if (!shotRunning) {
            if (PivotBall* ball = wheel->GetPivotBall())
                ball->SetVisible(false);
            menu->SetVisible(true);
            CommitStep(wheel->GetRewindHistory(), operations);
        }
    }
    if (!pressed && !shotRunning)
        return;
    if (!hit) {
        renderer->SetCursor(CursorID(23));
        if (hudIcon && BeginViewRender(renderer, operations)) {
            hudIcon->SetPosition(Vector2(ViewWidth(operations) / 2.0, hudIcon->Height()));
            renderer->Render(hudIcon);
            renderer->EndRender();
        }
        return;
    }
    if (BeginViewRender(renderer, operations)) {
        ResourceIcon2D slider(forwardSlider);
        slider.SetSize(128, 256);
        slider.SetOpacity(0.8);
        slider.SetPosition(Vector2(pressX, pressY - 22));
        renderer->Render(&slider);
        double g = 0.0;
        if (Shot* shot = operations->GetShot())
            g = shot->GetProgress() * 0.5;
        else if (auto* zoom = dynamic_cast<ZoomOperation*>(operations->GetOperation(ZoomOperationKind)))
            g = zoom->GetProgress();
        const double size = std::max(10.0, (1.0 - g) * 70.0 + g * 18.0);
        ResourceIcon2D handle(forwardHandle);
        handle.SetSize(size, size);
        handle.SetPosition(Vector2(pressX, pressY - 50 + g * 66 - 22));
        renderer->Render(&handle);
        renderer->EndRender();
    }
    HistoryFrame(wheel->GetRewindHistory(), operations);
}

} // namespace Gyrant
