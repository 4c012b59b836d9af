#pragma once

#include <GyrantUI/GyrantOriv/Core/IntervalTimer.h>

namespace Gyrant {

class Cam3DController;

// Clears the controller's heads-up message when it runs out.
class Cam3DHideHUDTimer : public IntervalTimer {
public:
    explicit Cam3DHideHUDTimer(Cam3DController* controller) : m_controller(controller) {}
    void OnTimer() override;

private:
    Cam3DController* m_controller; // not owned
};

} // namespace Gyrant
