#include <GyrantUI/GyrantOriv/Core/Cam3DHideHUDTimer.h>

#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>

namespace Gyrant {

void Cam3DHideHUDTimer::OnTimer()
{
    m_controller->hudIcon = nullptr;
    if (m_controller->cameraOperations)
        m_controller->cameraOperations->RequestApplicationUpdate();
}

} // namespace Gyrant
