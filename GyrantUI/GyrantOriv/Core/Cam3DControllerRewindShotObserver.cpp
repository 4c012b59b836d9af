#include <GyrantUI/GyrantOriv/Core/Cam3DControllerRewindShotObserver.h>

#include <GyrantUI/GyrantOriv/Core/Cam3DController.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>

namespace Gyrant {

void Cam3DControllerRewindShotObserver::OnShotEnded(Shot*, const CameraParameters& camera)
{
    if (m_controller->rewindHistory)
        m_controller->rewindHistory->CommitCamera(camera);
}

} // namespace Gyrant
