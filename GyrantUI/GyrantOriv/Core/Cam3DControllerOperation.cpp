#include <GyrantUI/GyrantOriv/Core/Cam3DControllerOperation.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/DollyOperation.h>
#include <GyrantUI/GyrantOriv/Core/LookOperation.h>
#include <GyrantUI/GyrantOriv/Core/PanOperation.h>

#include <algorithm>
#include <cmath>

namespace Gyrant {

Cam3DControllerOperation::Cam3DControllerOperation()
{
    auto* look = new LookOperation;
    look->incremental = true;
    AddChild(look);
    AddChild(new PanOperation);
    AddChild(new DollyOperation);
    SetControllerDriven(true);
}

void Cam3DControllerOperation::Begin(int x, int y, CameraOperations* operations_)
{
    CombinedOperation::Begin(x, y, operations_);
    translation = rotation = previousTranslation = previousRotation = Vector3();
    if (auto* look = dynamic_cast<LookOperation*>(GetChild(0)))
        workingCamera = startCamera = look->startCamera;
}

void Cam3DControllerOperation::Step(double, CameraParameters& camera)
{
    Operation* look = GetChild(0);
    Operation* pan = GetChild(1);
    Operation* dolly = GetChild(2);
    if (!look || !pan || !dolly || !operations)
        return;
    const ApplicationParameters& p = operations->GetApplicationParameters();
    camera = workingCamera;
    const Vector3 v = camera.target - camera.eye;
    camera.up = v.Cross(camera.up).Cross(v);
    switch (p.controllerMode) {
    case 0:
    case 3:
        RotateObject(camera);
        pan->Step(0.0, camera);
        if (camera.projection == 1) {
            const double length = v.Length();
            if (length > 0.0) {
                const double s = (length + TranslationDelta().z * p.speedFactor * p.dollyFactor) / length;
                camera.orthoWidth *= s;
                camera.orthoHeight *= s;
            }
        } else {
            dolly->Step(0.0, camera);
        }
        break;
    case 1:
        look->Step(0.0, camera);
        MoveCamera(camera, true);
        break;
    case 2:
        look->Step(0.0, camera);
        MoveCamera(camera, false);
        break;
    default:
        break;
    }
    workingCamera = camera;
}

void Cam3DControllerOperation::RotateObject(CameraParameters& c)
{
    const Vector3 v = c.target - c.eye;
    const double dist = v.Length();
    Vector3 f = Unit(v);
    const Vector3 r = Unit(v.Cross(c.up));
    Vector3 u = Unit(v.Cross(c.up).Cross(v));
    Vector3 e = c.eye - c.pivot;
    const Vector3 dr = RotationDelta();
    const Vector3 omega = r * dr.x + u * dr.y + f * dr.z;
    if (operations->GetApplicationParameters().keepUpright) {
        const Vector3 A = Unit(operations->GetUpAxis());
        const double yaw = A.Dot(omega);
        f = Turn(f, A, yaw);
        u = Turn(u, A, yaw);
        e = Turn(e, A, yaw);
        const Vector3 r2 = Unit(Turn(r, A, yaw));
        f = Turn(f, r2, dr.x);
        u = Turn(u, r2, dr.x);
        e = Turn(e, r2, dr.x);
    } else {
        const Vector3 axis = Unit(omega);
        const double angle = omega.Length();
        f = Turn(f, axis, angle);
        u = Turn(u, axis, angle);
        e = Turn(e, axis, angle);
    }
    c.eye = c.pivot + e;
    c.target = c.eye + f * dist;
    c.up = u;
}

void Cam3DControllerOperation::MoveCamera(CameraParameters& c, bool level)
{
    const ApplicationParameters& p = operations->GetApplicationParameters();
    const Vector3 v = c.target - c.eye;
    const double dist = v.Length();
    const Vector3 f = Unit(v);
    const Vector3 r = Unit(v.Cross(c.up));
    const Vector3 u = Unit(v.Cross(c.up).Cross(v));
    Vector3 t = TranslationDelta() * (p.speedFactor * 1.25);

    double C, D;
    if (p.fitMode == 1) {
        Vector3 b = c.eye - p.sceneBox.centre;
        C = b.Length();
        if (b.x == 0.0) b.x = LengthTolerance;
        if (b.y == 0.0) b.y = LengthTolerance;
        if (b.z == 0.0) b.z = LengthTolerance;
        const Vector3& half = p.sceneBox.halfExtents;
        D = C * std::min({std::fabs(half.x / b.x), std::fabs(half.y / b.y), std::fabs(half.z / b.z)});
    } else {
        C = (c.eye - p.sceneCentre).Length();
        D = p.sceneRadius;
    }
    // Faster the farther the camera is outside the scene.
    if (C > LengthTolerance && D > LengthTolerance && D < C)
        t = t * (C / D);

    Vector3 vertical = u;
    Vector3 forward = f;
    if (level) {
        const Vector3 W = Unit(operations->GetUpAxis());
        const Vector3 F = Unit(operations->GetFrontAxis());
        const Vector3 S = Unit(F.Cross(W));
        vertical = W;
        const Vector3 h = S * S.Dot(f) + F * F.Dot(f);
        const double y = W.Dot(u);
        if (h.Length() >= LengthTolerance) {
            if (y >= 0.0) {
                forward = h;
            } else if (std::cos((p.uprightLimit + 90.0) * DegreesToRadians) < y) {
                forward = h.Negated();
            } else {
                forward = h;
                vertical = W.Negated();
            }
        } else {
            forward = W.Dot(f) >= 0.0 ? u.Negated() : u;
        }
        forward.Normalize();
    }
    c.eye = c.eye + r * t.x + vertical * t.y + forward * t.z;
    c.target = c.eye + f * dist;
}

} // namespace Gyrant
