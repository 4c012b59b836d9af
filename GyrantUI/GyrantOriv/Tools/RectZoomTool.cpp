/*
 * Lets the user drag a rectangle and then flies the camera so that the rectangle fills the view.
 * Moves and the mode key go through UpdateRectangle, which keeps the edges and both outlines in
 * step. OnButtonUp picks a pivot inside the rectangle and starts a ZoomRectShot, with busy taking
 * over from active. Render draws the rectangle during the drag, animates it during the shot, and
 * commits the history step when the shot is gone.
 */
#include "RectZoomTool.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/Shot.h>
#include <GyrantUI/GyrantOriv/Core/ZoomRectShot.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

void setCorner(float* corner, double x, double y)
{
    corner[0] = float(x);
    corner[1] = float(y);
    corner[2] = 0.0f;
}

} // namespace

RectZoomTool::RectZoomTool()
{
    cursor = CursorID(2);
    wraps = false;
}

void RectZoomTool::ClampPointer(int& x_, int& y_) const
{
    // Only a corner-to-corner rectangle follows the pointer directly; the centred one limits its
    // own size in UpdateRectangle. The inner max keeps the upper bound from falling below 0, which
    // std::clamp does not allow.
    if (shapeMode != Corners)
        return;
    x_ = std::clamp(x_, 0, std::max(0, ViewWidth(cameraOperations)));
    y_ = std::clamp(y_, 0, std::max(0, ViewHeight(cameraOperations)));
}

bool RectZoomTool::OnButtonDown(int x_, int y_)
{
    anchorX = x_;
    anchorY = y_;
    const bool result = Tool::OnButtonDown(x_, y_);
    if (active || busy || !cameraOperations || !renderer)
        return result;
    active = true;
    for (int i = 0; i < 4; ++i) {
        setCorner(outline[i], x_, y_);
        setCorner(outerOutline[i], x_, y_);
    }
    // The rectangle starts empty, so a release without a move has zero width and starts no zoom.
    left = right = x_;
    bottom = top = y_;
    // A 20-pixel cross marks the press point. It stays put during the drag and is drawn in Centred
    // mode only.
    setCorner(cross[0][0], x_, y_ + 10);
    setCorner(cross[0][1], x_, y_ - 10);
    setCorner(cross[1][0], x_ - 10, y_);
    setCorner(cross[1][1], x_ + 10, y_);
    RecordStep(rewindHistory, cameraOperations);
    return true;
}

bool RectZoomTool::OnMouseMove(int x_, int y_)
{
    ClampPointer(x_, y_);
    const bool result = Tool::OnMouseMove(x_, y_);
    if (!active)
        return result;
    UpdateRectangle(x_, y_);
    return true;
}

void RectZoomTool::UpdateRectangle(int x_, int y_)
{
    if (shapeMode == Corners) {
        left = std::min(x_, anchorX);
        right = std::max(x_, anchorX);
        bottom = std::min(y_, anchorY);
        top = std::max(y_, anchorY);
    } else {
        const double w = ViewWidth(cameraOperations);
        const double h = ViewHeight(cameraOperations);
        const double aspect = h > 0.0 ? w / h : 1.0;
        double a = std::abs(x_ - anchorX);
        double b = std::abs(y_ - anchorY);
        // Grows the shorter side to match the view's shape. In an 800 by 600 view (aspect 1.33),
        // half sizes of 100 and 30 become 100 and 75. Testing b first avoids a division by zero on
        // a purely horizontal drag.
        if (b == 0.0 || a / b > aspect)
            b = a / aspect;
        else
            a = b * aspect;
        // A rectangle larger than the view is cut to the view's own size, which keeps the aspect.
        if (w < 2.0 * a || h < 2.0 * b) {
            a = w / 2.0;
            b = h / 2.0;
        }
        left = anchorX - a;
        right = anchorX + a;
        bottom = anchorY - b;
        top = anchorY + b;
    }
    // Corners run top left, top right, bottom right, bottom left. Render relies on this order when
    // it offsets the flying outer outline.
    setCorner(outline[0], left, top);
    setCorner(outline[1], right, top);
    setCorner(outline[2], right, bottom);
    setCorner(outline[3], left, bottom);
    setCorner(outerOutline[0], left - 1, top + 1);
    setCorner(outerOutline[1], right + 1, top + 1);
    setCorner(outerOutline[2], right + 1, bottom - 1);
    setCorner(outerOutline[3], left - 1, bottom - 1);
    if (cameraOperations)
        cameraOperations->RequestApplicationUpdate();
}

bool RectZoomTool::OnKeyDown(int key)
{
    Tool::OnKeyDown(key);
    // Switching mode during a drag keeps the anchor and rebuilds the rectangle from the last
    // pointer position, so it changes without waiting for a move.
    if (key == 1) {
        shapeMode = Centred;
        if (active)
            UpdateRectangle(x, y);
    } else if (key == 8) {
        // With active cleared, the coming release starts no zoom.
        active = false;
        if (cameraOperations)
            cameraOperations->RequestApplicationUpdate();
    }
    return true;
}

bool RectZoomTool::OnKeyUp(int key)
{
    Tool::OnKeyUp(key);
    if (key == 1) {
        shapeMode = Corners;
        if (active)
            UpdateRectangle(x, y);
    }
    return true;
}

bool RectZoomTool::OnButtonUp(int x_, int y_)
{
    ClampPointer(x_, y_);
    bool result = Tool::OnButtonUp(x_, y_);
    const double width = right - left;
    const double height = top - bottom;
    // The edges are those of the last UpdateRectangle call; the release position does not alter
    // them.
    if (!busy && dragged && active && width > 0.0 && height > 0.0) {
        CameraParameters camera;
        cameraOperations->QueryCameraParameters(camera);
        Vector3 pivot;
        // If the rectangle query finds nothing, the depth point at the rectangle's middle serves
        // as pivot.
        if (!renderer->QueryRectSceneIntersection(int(left), int(bottom), int(right), int(top), pivot))
            pivot = PickDepthPoint(cameraOperations, renderer, camera, int((left + right) / 2),
                                   int((bottom + top) / 2));
        camera.pivot = pivot;
        cameraOperations->ApplyCameraParameters(camera);
        if (pivotBall) {
            pivotBall->SetPosition(pivot);
            pivotBall->SetVisible(false);
            pivotBall->UpdateRadius(camera);
        }
        const CameraParameters& current = camera;
        const Vector3 d = Unit(current.target - current.eye);
        const Vector3 u = Unit(current.up);
        const Vector3 r = Unit(d.Cross(u));
        const Vector3 v = current.pivot - current.eye;
        const double w = ViewWidth(cameraOperations);
        const double h = ViewHeight(cameraOperations);
        // The side that fills the view first sets the magnification. In an 800 by 600 view, a 200
        // by 100 rectangle has aspect 2 against 1.33, so the ratio is 800 / 200 = 4.
        const double ratio = width / height > w / h ? w / width : h / height;
        ZoomRectShot::Parameters shot;
        shot.duration = 0.75;
        // The eye-to-pivot vector is split along the camera's own axes; the right and up parts
        // bring the pivot to the middle of the view.
        shot.offsetRight = v.Dot(r);
        shot.offsetUp = v.Dot(u);
        // Leaves 1/ratio of the depth to the pivot: a ratio of 4 moves forward by 0.75 of it, and
        // a ratio of 1 does not move forward at all.
        shot.offsetForward = v.Dot(d) * (1.0 - 1.0 / ratio);
        cameraOperations->StartZoomRectShot(shot);
        busy = true;
        result = true;
    }
    active = false;
    return result;
}

void RectZoomTool::Render()
{
    Tool::Render();
    if (!cameraOperations)
        return;
    Renderer::MaterialParams white;
    white.drawMode = Renderer::WireframeOnTop;
    Renderer::MaterialParams black = white;
    black.red = black.green = black.blue = 0.0f;
    if (active) {
        if (BeginViewRender(renderer, cameraOperations)) {
            renderer->RenderGeometry(4, &outline[0][0], nullptr, &white);
            renderer->RenderGeometry(4, &outerOutline[0][0], nullptr, &black);
            if (shapeMode == Centred) {
                renderer->RenderGeometry(2, &cross[0][0][0], nullptr, &white);
                renderer->RenderGeometry(2, &cross[1][0][0], nullptr, &white);
            }
            renderer->EndRender();
        }
        return;
    }
    if (!busy)
        return;
    // The cast gives null both when no shot is left and when another kind has replaced this one;
    // either way the zoom counts as finished.
    auto* shot = dynamic_cast<ZoomRectShot*>(cameraOperations->GetShot());
    if (!shot) {
        busy = false;
        CommitStep(rewindHistory, cameraOperations);
        return;
    }
    // The rectangle flies onto the pivot as the view zooms.
    const double p = Shot::Ease(shot->GetProgress());
    const double s = shot->GetZoomScale();
    Vector2 pivot;
    // Projected anew each frame, because the pivot's place on screen shifts as the camera moves.
    renderer->ProjectToScreen(cameraOperations->GetCurrentCamera().pivot, pivot);
    const double midX = (left + right) / 2.0;
    const double midY = (bottom + top) / 2.0;
    float flying[4][3];
    float flyingOuter[4][3];
    for (int i = 0; i < 4; ++i) {
        const double cx = outline[i][0];
        const double cy = outline[i][1];
        // Blends from the drawn corner at p = 0 to the corner scaled by s about the pivot at p =
        // 1. With cx 100, midX 200, s 2, pivot.x 400 and p 0.5, the result is 200 * 0.5 + 0.5 *
        // 100 = 150.
        const double fx = ((cx - midX) * s + pivot.x) * p + (1.0 - p) * cx;
        const double fy = ((cy - midY) * s + pivot.y) * p + (1.0 - p) * cy;
        setCorner(flying[i], fx, fy);
        // The outer outline is offset after scaling, so it stays one pixel out at any zoom.
        const double ox = (i == 0 || i == 3) ? -1.0 : 1.0;
        const double oy = (i < 2) ? 1.0 : -1.0;
        setCorner(flyingOuter[i], fx + ox, fy + oy);
    }
    if (BeginViewRender(renderer, cameraOperations)) {
        renderer->RenderGeometry(4, &flying[0][0], nullptr, &white);
        renderer->RenderGeometry(4, &flyingOuter[0][0], nullptr, &black);
        renderer->EndRender();
    }
    HistoryFrame(rewindHistory, cameraOperations);
}

} // namespace Gyrant
