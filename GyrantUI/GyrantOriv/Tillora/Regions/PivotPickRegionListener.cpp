/*
 * Moves the orbit pivot to the scene point under the pointer while the button is down. The press
 * saves the current pivot and makes the first pick, and each move picks again and applies the
 * result to the camera at once. The release therefore has nothing to apply after a hit, and puts
 * the saved pivot back after a miss.
 */
#include "PivotPickRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

void PivotPickRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    CameraOperations* operations = menu->GetCameraOperations();
    if (!operations)
        return;
    menu->SetVisible(false);
    if (PivotBall* ball = wheel->GetPivotBall())
        ball->SetLabel(42);
    CameraParameters camera;
    operations->QueryCameraParameters(camera);
    // Must be saved before Pick, which overwrites the camera's pivot on a hit.
    savedPivot = camera.pivot;
    Pick(x, y);
}

void PivotPickRegionListener::Pick(int x, int y)
{
    CameraOperations* operations = menu->GetCameraOperations();
    if (!operations)
        return;
    CameraParameters camera;
    operations->QueryCameraParameters(camera);
    Vector3 point;
    // The bounds are tested first, so a point outside the view counts as a miss without a scene
    // pick. In a view 800 wide, x = 799 can hit and x = 800 cannot.
    hit = x >= 0 && y >= 0 && x < ViewWidth(operations) && y < ViewHeight(operations) &&
          PickScenePoint(operations, menu->GetRenderer(), camera, x, y, point);
    // On a miss the camera keeps the pivot of the last hit, with the ball hidden, until a new hit
    // or the release.
    if (hit)
        camera.pivot = point;
    if (PivotBall* ball = wheel->GetPivotBall()) {
        ball->SetPosition(camera.pivot);
        ball->SetVisible(hit);
        ball->UpdateRadius(camera);
    }
    operations->ApplyCameraParameters(camera);
    operations->RequestApplicationUpdate();
}

void PivotPickRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    if (pressed)
        Pick(x, y);
}

void PivotPickRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    menu->SetVisible(true);
    if (PivotBall* ball = wheel->GetPivotBall())
        ball->SetVisible(false);
    CameraOperations* operations = menu->GetCameraOperations();
    if (hit || !operations)
        return;
    // The camera is queried afresh so that just the pivot goes back.
    CameraParameters camera;
    operations->QueryCameraParameters(camera);
    camera.pivot = savedPivot;
    operations->ApplyCameraParameters(camera);
}

void PivotPickRegionListener::Render()
{
    if (pressed && !hit && menu->GetRenderer())
        menu->GetRenderer()->SetCursor(CursorID(23));
}

} // namespace Gyrant
