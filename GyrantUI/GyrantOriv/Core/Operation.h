#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class CameraOperations;

// The operation kinds, also the slots of the camera operations.
enum OperationKind : int32_t {
    PanOperationKind = 0,
    OrbitOperationKind = 1,
    LookOperationKind = 2,
    FlyOperationKind = 3,
    DollyOperationKind = 4,
    ZoomOperationKind = 5,
    Zoom2DOperationKind = 6,
    HeightOperationKind = 7,
    SlideOperationKind = 8,
    RollOperationKind = 9,
    Cam3DControllerOperationKind = 10,
    AllOperationKinds = 12
};

// One interactive camera gesture in progress. Pointer positions are view
// pixels with y downward from the top edge.
class Operation {
public:
    int32_t currentX = 0, currentY = 0;
    int32_t startX = 0, startY = 0;
    int32_t lastX = 0, lastY = 0;
    bool raiseKeyDown = false; // key 3
    bool lowerKeyDown = false; // key 4
    Vector3 translation;
    Vector3 rotation;
    Vector3 previousTranslation;
    Vector3 previousRotation;
    CameraOperations* operations = nullptr;
    // Steps start from the current camera instead of the one at Begin.
    bool incremental = false;
    // Deltas come from the 3-D motion instead of the pointer.
    bool controllerDriven = false;

    Operation() = default;
    virtual ~Operation() = default;
    virtual void Begin(int x, int y, CameraOperations* operations);
    // Changes the camera operations' current camera in place.
    virtual void Step(double timeStep, CameraParameters& camera) = 0;
    virtual void Move3D(const Vector3& translation, const Vector3& rotation);
    virtual void SetControllerDriven(bool driven);
    // (0, 1, 0) before Begin; else the frame's or the camera's up, normalised.
    virtual Vector3 GetUpDirection();

    void SetPointer(int x, int y);
    void SetKey(int key, bool down);
    void EndStep();
    void ToViewportFraction(int dx, int dy, double& fx, double& fy) const;

    // Pointer travel since the previous step and since Begin, as fractions
    // of the view; the change of the last 3-D motion.
    void StepDelta(double& fx, double& fy) const;
    void TotalDelta(double& fx, double& fy) const;
    Vector3 TranslationDelta() const { return translation - previousTranslation; }
    Vector3 RotationDelta() const { return rotation - previousRotation; }

private:
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
};

// A new operation of the kind (0 to 10), owned by the caller; null otherwise.
Operation* CreateOperation(int kind);

// turn(v, a, angle): v turned by angle about the unit axis a (clockwise seen
// from its tip), through Rotate.
Vector3 Turn(const Vector3& v, const Vector3& axis, double angle);
// The signed angle in radians from a to b about axis. Normalises a and b in
// place and replaces axis by the (oriented) normal of a and b unless they
// are parallel; parallel vectors give 0 or pi.
double SignedAngle(Vector3& a, Vector3& b, Vector3& axis);

} // namespace Gyrant
