/*
 * Freezes the menu while the button is down, and on release lifts the freeze before opening the
 * wheel's menu.
 */
#include "MenuRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

void MenuRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    menu->SetFrozen(true);
}

void MenuRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    menu->SetFrozen(false);
    menu->OpenMenu();
}

} // namespace Gyrant
