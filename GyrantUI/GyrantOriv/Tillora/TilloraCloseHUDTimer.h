#pragma once

#include <GyrantUI/GyrantOriv/Core/IntervalTimer.h>

namespace Gyrant {

class CameraOperations;

// Asks for the frame without the closing message once it has shown.
class TilloraCloseHUDTimer : public IntervalTimer {
public:
    void OnTimer() override;

    CameraOperations* target = nullptr;
};

} // namespace Gyrant
