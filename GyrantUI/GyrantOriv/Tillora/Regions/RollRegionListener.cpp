/*
 * Rolls the camera through a roll operation and draws a dial with a needle over the pivot while
 * the button is down. The press shows the pivot ball, begins the operation and records a history
 * step; moves feed the operation, and the release ends it, commits the step and hides the ball.
 * Render projects the pivot to pixels by hand from the camera's axes and half extents, then turns
 * the needle by the operation's angle.
 */
#include "RollRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraHook.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Core/RollOperation.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionTextures.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {
constexpr TextureID rollDial = TextureID(101);
} // namespace

void RollRegionListener::LoadResources(bool load)
{
    LoadRegionTextures(menu->GetRenderer(), {rollDial}, load);
}

void RollRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    CameraOperations* operations = menu->GetCameraOperations();
    if (!operations)
        return;
    menu->SetVisible(false);
    if (PivotBall* ball = wheel->GetPivotBall())
        ball->SetVisible(true);
    // Needs its matching EndOperation in OnMouseUp, as RecordStep needs CommitStep.
    operations->BeginOperation(RollOperationKind, x, OperationRow(operations, y));
    RecordStep(wheel->GetRewindHistory(), operations);
}

void RollRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    if (CameraOperations* operations = menu->GetCameraOperations())
        operations->MoveOperationPointer(x, OperationRow(operations, y), RollOperationKind);
}

void RollRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    menu->SetVisible(true);
    if (PivotBall* ball = wheel->GetPivotBall())
        ball->SetVisible(false);
    CameraOperations* operations = menu->GetCameraOperations();
    if (!operations)
        return;
    // Ended first, so the step is committed with the roll finished.
    operations->EndOperation(RollOperationKind);
    CommitStep(wheel->GetRewindHistory(), operations);
}

void RollRegionListener::Render()
{
    CameraOperations* operations = menu->GetCameraOperations();
    Renderer* renderer = menu->GetRenderer();
    if (!pressed || !operations || !renderer)
        return;
    // The cast gives null both when there is no operation and when it is of another type.
    auto* roll = dynamic_cast<RollOperation*>(operations->GetOperation(RollOperationKind));
    if (!roll)
        return;
    const CameraParameters& camera = operations->GetCurrentCamera();
    const int w = ViewWidth(operations);
    const int h = ViewHeight(operations);
    // The pivot's place on the screen.
    const Vector3 v = camera.pivot - camera.eye;
    const Vector3 dir = camera.target - camera.eye;
    // The two cross products give screen axes square to the view direction, even if the camera's
    // up vector is not quite perpendicular to it.
    const Vector3 side = camera.up.Cross(dir);
    const Vector3 upright = dir.Cross(side);
    // Distance to the pivot along the view direction, which sets how much of the scene the
    // perspective view spans there.
    const double depth = Unit(dir).Dot(v);
    double hw, hh;
    // An orthographic view spans the same extent at every depth. In perspective the half extents
    // grow with depth, and the larger of the two opposite angles is used.
    if (camera.projection == 1) {
        hw = camera.orthoWidth / 2.0;
        hh = camera.orthoHeight / 2.0;
    } else {
        hw = std::max(TanDegrees(camera.rightAngle) * depth, TanDegrees(camera.leftAngle) * depth);
        hh = std::max(TanDegrees(camera.bottomAngle) * depth, TanDegrees(camera.topAngle) * depth);
    }
    // The hook receives hw and hh by address and may change them, so the zero test that guards the
    // divisions below comes after it.
    InvokeCameraHook(camera, w, h, &hw, &hh);
    if (hw == 0.0 || hh == 0.0)
        return;
    // A pivot on the view axis lands at w / 2. The side axis counts towards x = 0: half of hw
    // along it in a view 800 wide gives (0.5 - 0.25) * 800 = 200.
    const int px = int((0.5 - Unit(side).Dot(v) / hw * 0.5) * w);
    // Here the value grows with the upright axis: half of hh in a view 600 high gives 1.5 * 0.5 *
    // 600 = 450.
    const int py = int((Unit(upright).Dot(v) / hh + 1.0) * 0.5 * h);
    // Last of the early exits, because once rendering has begun EndRender must follow.
    if (!BeginViewRender(renderer, operations))
        return;
    ResourceIcon2D dial(rollDial);
    dial.SetSize(128, 128);
    dial.SetPosition(Vector2(px, py));
    renderer->Render(&dial);
    // The needle turns with the roll so far, from straight up.
    const double angle = roll->Angle();
    const double nx = std::sin(angle), ny = std::cos(angle);
    // A vector across the needle, 1.5 pixels to each side of its centre line.
    const double tx = -ny * 1.5, ty = nx * 1.5;
    const double r0 = 39.5, r1 = 45.5;
    // Four x, y, z corners of a bar 6 pixels long and 3 wide, running from r0 to r1 out from the
    // dial's centre. At angle 0 it spans px - 1.5 to px + 1.5 and py + 39.5 to py + 45.5.
    const float quad[12] = {float(px + nx * r0 - tx), float(py + ny * r0 - ty), 0.0f,
                            float(px + nx * r1 - tx), float(py + ny * r1 - ty), 0.0f,
                            float(px + nx * r1 + tx), float(py + ny * r1 + ty), 0.0f,
                            float(px + nx * r0 + tx), float(py + ny * r0 + ty), 0.0f};
    Renderer::MaterialParams needle;
    needle.red = needle.green = needle.blue = 0.0f;
    needle.opacity = 0.75f;
    needle.drawMode = Renderer::Flat;
    needle.extra = 4.0f;
    renderer->RenderGeometry(4, quad, nullptr, &needle);
    renderer->EndRender();
    HistoryFrame(wheel->GetRewindHistory(), operations);
}

} // namespace Gyrant
