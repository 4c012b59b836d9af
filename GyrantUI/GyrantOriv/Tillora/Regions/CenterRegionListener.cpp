#include "CenterRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionIcons.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>
#include <GyrantUI/GyrantOriv/Tools/CenterTool.h>

namespace Gyrant {

CenterRegionListener::CenterRegionListener(TrackMenu* menu_, Tillora* wheel_, int pivotLabel)
    : RegionListener(menu_), wheel(wheel_), tool(new CenterTool(pivotLabel))
{
    tool->SetPivotBall(wheel_->GetPivotBall());
}

CenterRegionListener::~CenterRegionListener()
{
    delete tool;
}

void CenterRegionListener::LoadResources(bool load)
{
    LoadRegionIcon(menu->GetRenderer(), hudIcon, hudId, load);
}

void CenterRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    if (!tool)
        return;
    if (!tool->IsBusy())
        menu->SetRegionLocked(true);
    tool->regionIcon = wheel->HintsApply() ? hudIcon : nullptr;
    menu->SetVisible(false);
    wheel->ArmTool(tool, menu);
    tool->OnButtonDown(x, y);
}

void CenterRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    if (tool)
        tool->OnMouseMove(x, y);
}

void CenterRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    if (!tool)
        return;
    tool->OnButtonUp(x, y);
    if (!tool->IsBusy()) {
        menu->SetRegionLocked(false);
        menu->SetVisible(true);
    }
}

void CenterRegionListener::Render()
{
    if (!tool)
        return;
    tool->Render();
    // The wheel returns once the centring shot has ended.
    if (!tool->IsBusy() && !tool->active && !menu->IsPressed()) {
        menu->SetVisible(true);
        menu->SetRegionLocked(false);
    }
}

} // namespace Gyrant
