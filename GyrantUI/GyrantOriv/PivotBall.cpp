#include "PivotBall.h"

#include <GyrantUI/GyrantOriv/Core/CameraHook.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon3D.h>
#include <GyrantUI/GyrantOriv/PivotBallHideTimer.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

namespace {

void setupSphere(ResourceIcon3D* sphere, float opacity)
{
    sphere->visible = false;
    sphere->material.red = sphere->material.green = sphere->material.blue = 0.168f;
    sphere->material.opacity = opacity;
}

} // namespace

PivotBall::PivotBall()
    : inner(new ResourceIcon3D(0)), outer(new ResourceIcon3D(1)), hideTimer(new PivotBallHideTimer(this))
{
    setupSphere(inner, 1.0f);
    setupSphere(outer, 0.5f);
}

PivotBall::~PivotBall()
{
    delete hideTimer;
    delete outer;
    delete inner;
}

bool PivotBall::LoadResources()
{
    if (!renderer)
        return false;
    if (!labelIcon)
        labelIcon = renderer->AcquireIcon(label);
    return true;
}

bool PivotBall::ReleaseResources()
{
    hideTimer->Stop();
    if (!renderer)
        return false;
    if (labelIcon) {
        renderer->ReleaseIcon(label);
        labelIcon = nullptr;
        renderer->UpdateResources();
    }
    return true;
}

void PivotBall::SetPosition(const Vector3& position)
{
    inner->SetPosition(position);
}

Vector3 PivotBall::GetPosition()
{
    return inner->Position();
}

double PivotBall::GetRadius()
{
    return inner->Scale();
}

void PivotBall::SetVisible(bool visible)
{
    hideTimer->Stop();
    inner->visible = visible;
}

bool PivotBall::HideAfter(double seconds)
{
    if (!IsVisible())
        return false;
    if (seconds > 0.0)
        hideTimer->Start(seconds, false);
    else
        inner->visible = false;
    return true;
}

void PivotBall::ViewSizeAtPivot(const CameraParameters& camera, double& width, double& height) const
{
    Vector3 dir = camera.target - camera.eye;
    dir.Normalize();
    const double depth = dir.Dot(inner->Position() - camera.eye);
    if (camera.projection == 1) {
        width = camera.orthoWidth;
        height = camera.orthoHeight;
    } else {
        width = (TanDegrees(camera.rightAngle) + TanDegrees(camera.leftAngle)) * depth;
        height = (TanDegrees(camera.bottomAngle) + TanDegrees(camera.topAngle)) * depth;
    }
}

Vector3 PivotBall::UpdateRadius(const CameraParameters& camera)
{
    double width = 0.0, height = 0.0;
    ViewSizeAtPivot(camera, width, height);
    inner->SetScale(0.025 * std::max(width, height));
    return inner->Position();
}

void PivotBall::UpdateFade(const CameraParameters& camera)
{
    double width = 0.0, height = 0.0;
    ViewSizeAtPivot(camera, width, height);
    const double radius = inner->Scale();
    const double m = radius > LengthTolerance ? 0.025 * std::max(width, height) / radius : 0.0;
    double opacity = 0.0;
    if (m >= 0.25)
        opacity = 1.0;
    else if (m > 0.0)
        opacity = (std::sin((4.0 * m - 0.5) * Pi) + 1.0) / 2.0;
    inner->material.opacity = float(opacity);
}

void PivotBall::Draw()
{
    if (!IsVisible() || !cameraOperations || !renderer)
        return;
    const CameraParameters& camera = cameraOperations->GetCurrentCamera();
    inner->SetPosition(camera.pivot);
    outer->SetPosition(camera.pivot);
    outer->SetScale(inner->Scale());
    UpdateFade(camera);
    outer->material.opacity = inner->material.opacity * 0.5f;
    const ApplicationParameters& parameters = cameraOperations->GetApplicationParameters();
    const int w = parameters.viewportWidth;
    const int h = parameters.viewportHeight;
    if (labelIcon)
        PlaceLabel(camera, w, h);
    Box2 view;
    view.centre = Vector2(w / 2.0, h / 2.0);
    view.halfSize = view.centre;
    if (renderer->BeginRender(view, camera, Renderer::Scene)) {
        outer->visible = true;
        outer->material.drawMode = Renderer::SolidNoDepthTest;
        renderer->Render(outer);
        outer->material.drawMode = Renderer::Solid;
        renderer->Render(outer);
        renderer->Render(inner);
        renderer->EndRender();
    }
    if (labelIcon && renderer->BeginRender(view, camera, Renderer::Overlay2D)) {
        renderer->Render(labelIcon);
        renderer->EndRender();
    }
}

void PivotBall::PlaceLabel(const CameraParameters& camera, int width, int height)
{
    if (!labelIcon)
        return;
    const Vector3 dir = camera.target - camera.eye;
    const Vector3 v = inner->Position() - camera.eye;
    Vector3 side = camera.up.Cross(dir);
    Vector3 upright = dir.Cross(side);
    Vector3 unitDir = dir;
    unitDir.Normalize();
    const double depth = unitDir.Dot(v);
    if (depth <= 0.0) {
        labelIcon->SetPosition(Vector2(-labelIcon->Width(), -labelIcon->Height()));
        return;
    }
    const double t0 = TanDegrees(camera.leftAngle), t1 = TanDegrees(camera.rightAngle);
    const double t2 = TanDegrees(camera.topAngle), t3 = TanDegrees(camera.bottomAngle);
    double halfWidth, halfHeight;
    if (camera.projection == 1) {
        halfWidth = camera.orthoWidth / 2.0;
        halfHeight = camera.orthoHeight / 2.0;
    } else {
        halfWidth = std::max(t1 * depth, t0 * depth);
        halfHeight = std::max(t3 * depth, t2 * depth);
    }
    InvokeCameraHook(camera, width, height, &halfWidth, &halfHeight);
    side.Normalize();
    upright.Normalize();
    const double a = t0 / (t0 + t1);
    const double x = (a - (side.Dot(v) / halfWidth) * a) * width;
    const double y = t3 / (t3 + t2) * (upright.Dot(v) / halfHeight + 1.0) * height;
    labelIcon->SetPosition(Vector2(x, y + inner->Scale() * 0.25 / halfHeight * height + labelIcon->Height() * 0.25));
}

void PivotBall::SetLabel(int stringId)
{
    if (stringId == label)
        return;
    if (labelIcon && renderer) {
        renderer->ReleaseIcon(label);
        labelIcon = nullptr;
    }
    label = stringId;
    if (renderer)
        labelIcon = renderer->AcquireIcon(label);
}

bool PivotBall::IsVisible() const
{
    return inner->visible;
}

} // namespace Gyrant
