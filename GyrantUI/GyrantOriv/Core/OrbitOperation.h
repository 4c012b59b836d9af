#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Turns the camera about its pivot: upright about a fixed up axis measured
// from the camera at Begin, or freely about the camera's own axes, with
// optional detents at the 26 standard view directions of a cube.
class OrbitOperation : public Operation {
public:
    OrbitOperation();
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;

    // The stored direction d whose -d is closest to v.
    Vector3 NearestSnapDirection(const Vector3& v, bool facesOnly) const;
    // Signed angles from the view to the nearest snap view, about the orbit
    // axis and about the right axis; both 0 without snapping.
    void SnapOffsets(const Vector3& axis, double& horizontal, double& vertical);
    // The orbit step k*delta with detents at the snap directions.
    double SnapStep(bool vertical, double offset, double delta);

    CameraParameters startCamera;
    CameraParameters workingCamera;
    Vector3 snapDirections[26];
    double horizontalDetent = 0.0;
    bool horizontalSnapped = false;
    double horizontalAngle = 0.0;
    double verticalDetent = 0.0;
    bool verticalSnapped = false;
    double verticalAngle = 0.0;
    bool snapping = false;
    Vector3 lastSnapDirection;

private:
    void StepUpright(CameraParameters& camera, double sx, double sy);
    void StepFree(CameraParameters& camera, double sx, double sy);
};

} // namespace Gyrant
