/*
 * Flies the camera to face the surface point that was clicked. A press starts the renderer's
 * mouseover mode, and a release on the same pixel picks a point and normal, derives a viewing
 * distance and starts the shot. From then on busy replaces active: Render adds history frames
 * until the camera has no shot, then commits the step, ends the mouseover and hides the ball.
 */
#include "LookAtTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

namespace Gyrant {

LookAtTool::LookAtTool()
{
    cursor = CursorID(5);
    wraps = false;
}

bool LookAtTool::OnButtonDown(int x_, int y_)
{
    const bool result = Tool::OnButtonDown(x_, y_);
    if (busy || !cameraOperations || !renderer)
        return result;
    if (renderer->BeginMouseoverComponent(highlight)) {
        distanceLimit = cameraOperations->GetApplicationParameters().limitLookAtDistance;
        active = true;
    }
    return result;
}

bool LookAtTool::OnMouseMove(int x_, int y_)
{
    const bool result = Tool::OnMouseMove(x_, y_);
    if (active && highlight && renderer) {
        Vector3 position, normal;
        // The position and normal are dropped here; the release picks again for itself.
        renderer->GetMouseoverComponent(Vector2(x_, y_), position, normal);
    }
    return result;
}

bool LookAtTool::OnButtonUp(int x_, int y_)
{
    const bool result = Tool::OnButtonUp(x_, y_);
    if (x_ != pressX || y_ != pressY) {
        // A release away from the press cancels the look-at.
        active = false;
        return result;
    }
    if (busy || !active || !cameraOperations || !renderer)
        return result;
    active = false;
    Vector3 point, normal;
    if (!renderer->GetMouseoverComponent(Vector2(x_, y_), point, normal)) {
        renderer->EndMouseoverComponent();
        return result;
    }
    CameraParameters camera;
    cameraOperations->QueryCameraParameters(camera);
    // A positive dot product means the normal points away from the eye. With the eye at (0,0,10),
    // the point at the origin and normal (0,0,-1), the product is 10, so the normal becomes
    // (0,0,1) and the camera ends up on the side it came from.
    if (normalFlip && normal.Dot(point - camera.eye) > 0.0)
        normal = normal.Negated();
    if (pivotBall) {
        pivotBall->SetPosition(point);
        pivotBall->SetVisible(true);
        pivotBall->UpdateRadius(camera);
    }
    cameraOperations->ApplyCameraParameters(camera);
    double distance = (point - camera.eye).Length();
    if (distanceLimit) {
        Vector3 obstacle;
        if (renderer->QueryRaySceneIntersection(point, normal, obstacle)) {
            const double d = (obstacle - point).Length();
            // Stops short of whatever faces the surface. With a distance of 10, an obstacle at 4
            // gives 3.6, while one at 12 leaves 10.
            if (d < distance)
                distance = 0.9 * d;
        }
    }
    // Called before sceneRadius is read, as that radius caps the viewing distance.
    cameraOperations->RecalculateGlobalBounds();
    const double sceneRadius = cameraOperations->GetApplicationParameters().sceneRadius;
    if (distance > sceneRadius)
        distance = sceneRadius;
    busy = true;
    LookAtShot::Parameters shot;
    shot.duration = 0.75;
    shot.point = point;
    shot.viewFrom = normal;
    shot.distance = distance;
    cameraOperations->StartLookAtShot(shot);
    RecordStep(rewindHistory, cameraOperations);
    return result;
}

bool LookAtTool::OnKeyDown(int key)
{
    Tool::OnKeyDown(key);
    // Key 8 drops a press that has not been released yet. It does not stop a flight, because
    // active is already false by then.
    if (key == 8 && active) {
        if (renderer)
            renderer->EndMouseoverComponent();
        active = false;
        if (cameraOperations)
            cameraOperations->RequestApplicationUpdate();
    }
    return false;
}

void LookAtTool::Render()
{
    Tool::Render();
    if (busy && cameraOperations && !cameraOperations->GetShot()) {
        CommitStep(rewindHistory, cameraOperations);
        if (renderer)
            renderer->EndMouseoverComponent();
        if (pivotBall)
            pivotBall->SetVisible(false);
        busy = false;
        cameraOperations->RequestApplicationUpdate();
    } else if (busy) {
        HistoryFrame(rewindHistory, cameraOperations);
    }
    if (pivotBall)
        pivotBall->Draw();
}

} // namespace Gyrant
