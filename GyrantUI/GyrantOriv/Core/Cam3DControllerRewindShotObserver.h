#pragma once

#include <GyrantUI/GyrantOriv/Core/ShotObserver.h>

namespace Gyrant {

class Cam3DController;

// Completes the rewind entry of a controller's shot with the camera it
// ended on.
class Cam3DControllerRewindShotObserver : public ShotObserver {
public:
    explicit Cam3DControllerRewindShotObserver(Cam3DController* controller) : m_controller(controller) {}
    void OnShotEnded(Shot* shot, const CameraParameters& camera) override;

private:
    Cam3DController* m_controller; // not owned
};

} // namespace Gyrant
