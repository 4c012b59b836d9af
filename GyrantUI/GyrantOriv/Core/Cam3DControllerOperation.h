#pragma once

#include <GyrantUI/GyrantOriv/Core/CombinedOperation.h>

namespace Gyrant {

// Turns six-axis 3-D mouse motion into camera motion: as an object about
// the pivot (modes 0 and 3) or as a camera moving through the scene
// (modes 1 walk and 2 fly). Children: look (incremental), pan, dolly.
class Cam3DControllerOperation : public CombinedOperation {
public:
    Cam3DControllerOperation();
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;
    virtual void RotateObject(CameraParameters& camera);
    virtual void MoveCamera(CameraParameters& camera, bool level);

    CameraParameters startCamera;
    CameraParameters workingCamera;
};

} // namespace Gyrant
