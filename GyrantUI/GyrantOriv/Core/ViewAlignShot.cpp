#include <GyrantUI/GyrantOriv/Core/ViewAlignShot.h>

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>

#include <cmath>

namespace Gyrant {

namespace {

// The candidate with the greatest dot product with v; the earlier wins ties.
Vector3 viewAlignBest(const Vector3* candidates, int count, const Vector3& v)
{
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (candidates[i].Dot(v) > candidates[best].Dot(v))
            best = i;
    return candidates[best];
}

bool viewAlignSame(const Vector3& a, const Vector3& b)
{
    return (a - b).Length() < LengthTolerance;
}

} // namespace

void ViewAlignShot::Begin(CameraOperations* operations)
{
    if (!operations)
        return;
    const Parameters& p = parameters;
    ApplicationParameters& ap = operations->GetApplicationParameters();
    start = end = operations->GetCurrentCamera();
    Vector3 F = Unit(ap.worldFront);
    Vector3 U = Unit(ap.worldUp);
    Vector3 R = Unit(ap.worldFront.Cross(ap.worldUp));

    Vector3 D;
    if (p.customDirection) {
        D = Unit(F * p.frontWeight + U * p.upWeight + R * p.rightWeight);
        F = p.customFront;
        U = p.customUp;
        R = Unit(F.Cross(U));
    } else {
        if (p.plusFront) D = D + F;
        if (p.minusFront) D = D - F;
        if (p.plusUp) D = D + U;
        if (p.minusUp) D = D - U;
        if (p.plusRight) D = D + R;
        if (p.minusRight) D = D - R;
    }
    const Vector3 startView = Unit(start.target - start.eye);
    if (!p.keepFrame) {
        const Vector3 c = start.up - startView * LengthTolerance;
        const Vector3 candidates[6] = {F, F.Negated(), R, R.Negated(), U, U.Negated()};
        const Quaternion qa = RotationArc(U, viewAlignBest(candidates, 6, c));
        U = Rotate(qa, U);
        R = Rotate(qa, R);
        F = Rotate(qa, F);
    }

    Vector3 E = U;
    const Vector3 n = Unit(D);
    const double c = U.Dot(n);
    if (1.0 - std::fabs(c) >= LengthTolerance) {
        if (!p.customDirection && std::fabs(1.0 - n.Negated().Dot(startView)) < LengthTolerance) {
            const Vector3 axes[6] = {F, F.Negated(), U, U.Negated(), R, R.Negated()};
            for (const Vector3& axis : axes)
                if (viewAlignSame(start.up, axis)) {
                    E = start.up;
                    break;
                }
        }
    } else {
        const double s = c > 0.0 ? 1.0 : -1.0;
        const Vector3 g = Unit(startView + start.up * s);
        const Vector3 candidates[4] = {F, F.Negated(), R, R.Negated()};
        E = viewAlignBest(candidates, 4, g) * s;
    }

    if (p.fit) {
        operations->UpdateTarget();
        if (ap.fitMode == 1)
            operations->FitFrustumToBox(ap.targetCentre, ap.targetBox, D.Negated(), E, end);
        else
            operations->FitFrustumToSphere(ap.targetCentre, ap.targetRadius, D.Negated(), E, end);
        startDistance = (start.target - start.eye).Length();
        endDistance = (end.target - end.eye).Length();
    } else {
        end.eye = start.target + n * (start.target - start.eye).Length();
        startDistance = endDistance = (start.pivot - start.eye).Length();
    }
    end.up = E;

    startOrientation = FrameOrientation(start.target - start.eye, start.up);
    const Vector3 fe = Unit(end.target - end.eye);
    const Vector3 re = Unit(fe.Cross(end.up));
    const Vector3 ue = Unit(re.Cross(fe));
    const Quaternion qm = FromRows(fe, ue, re);
    const double roll = -p.roll * DegreesToRadians / 2.0;
    const double yaw = p.yaw * DegreesToRadians / 2.0;
    const Quaternion qr(std::cos(roll), fe.x * std::sin(roll), fe.y * std::sin(roll), fe.z * std::sin(roll));
    const Quaternion qy(std::cos(yaw), ue.x * std::sin(yaw), ue.y * std::sin(yaw), ue.z * std::sin(yaw));
    endOrientation = Multiply(Multiply(qm, qr), qy);
    Normalize(endOrientation);
}

bool ViewAlignShot::Step(double timeStep, CameraParameters& camera)
{
    const bool running = BeginStep(parameters.duration);
    const double w = progress;
    const Quaternion q = Slerp(startOrientation, endOrientation, w);
    const Matrix3 m = ToMatrix(q);
    const Vector3 forward = MatrixRow(m, 0);
    const Vector3 up = MatrixRow(m, 1);
    const double d = Lerp(startDistance, endDistance, w);
    if (parameters.fit) {
        camera.target = Lerp(start.target, end.target, w);
        camera.eye = camera.target - forward * d;
        camera.up = up;
        camera.pivot = camera.target;
    } else {
        Quaternion relative = Multiply(Inverse(startOrientation), q);
        Normalize(relative);
        const Vector3 v = Unit(Rotate(relative, start.pivot - start.eye));
        camera.pivot = Lerp(start.pivot, end.pivot, w);
        camera.eye = camera.pivot - v * d;
        camera.target = camera.eye + forward * d;
        camera.up = up;
    }
    LerpLens(camera, start, end, w);
    elapsedTime += timeStep;
    return running;
}

} // namespace Gyrant
