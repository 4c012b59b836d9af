#include "CloseRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

void CloseRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    menu->SetFrozen(true);
}

void CloseRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    menu->SetFrozen(false);
    wheel->Show(NoWheel);
}

} // namespace Gyrant
