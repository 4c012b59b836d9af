/*
 * Turns a timer tick into a redraw request, if a target is set.
 */
#include "TilloraCloseHUDTimer.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>

namespace Gyrant {

void TilloraCloseHUDTimer::OnTimer()
{
    if (target)
        target->RequestApplicationUpdate();
}

} // namespace Gyrant
