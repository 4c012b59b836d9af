#include "PivotBallHideTimer.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>

namespace Gyrant {

void PivotBallHideTimer::OnTimer()
{
    ball->SetVisible(false);
    if (ball->cameraOperations)
        ball->cameraOperations->RequestApplicationUpdate();
}

} // namespace Gyrant
