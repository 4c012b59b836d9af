#include "RenderIcon.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>

namespace Gyrant {

bool RenderIcon(Renderer* renderer, Icon2D* icon)
{
    if (!renderer || !icon)
        return false;
    // The renderer draws the two icon kinds through separate calls.
    if (auto* resource = dynamic_cast<ResourceIcon2D*>(icon))
        return renderer->Render(resource);
    if (auto* dynamic = dynamic_cast<DynamicIcon2D*>(icon))
        return renderer->Render(dynamic);
    return false;
}

} // namespace Gyrant
