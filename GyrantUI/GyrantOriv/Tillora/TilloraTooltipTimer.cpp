/*
 * Lets a tooltip come and go while the pointer rests: each tick updates the shown wheel's tooltip,
 * and a redraw is requested only when its visibility flipped.
 */
#include "TilloraTooltipTimer.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

void TilloraTooltipTimer::OnTimer()
{
    TrackMenu* shown = target ? target->GetShownWheel() : nullptr;
    if (shown && shown->UpdateTooltip() && shown->GetCameraOperations())
        shown->GetCameraOperations()->RequestApplicationUpdate();
}

} // namespace Gyrant
