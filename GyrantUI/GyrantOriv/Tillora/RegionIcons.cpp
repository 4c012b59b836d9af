#include "RegionIcons.h"

#include <GyrantUI/GyrantOriv/Core/Renderer.h>

namespace Gyrant {

void LoadRegionIcon(Renderer* renderer, DynamicIcon2D*& icon, int stringId, bool load)
{
    if (!renderer || stringId == NoStringId)
        return;
    if (load && !icon) {
        icon = renderer->AcquireIcon(stringId);
    } else if (!load && icon) {
        renderer->ReleaseIcon(stringId);
        icon = nullptr;
    }
}

} // namespace Gyrant
