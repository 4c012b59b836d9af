#include "ToolRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Tool.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

ToolRegionListener::ToolRegionListener(TrackMenu* menu_, Tillora* wheel_, Tool* tool_)
    : RegionListener(menu_), wheel(wheel_), tool(tool_)
{
}

ToolRegionListener::~ToolRegionListener()
{
    delete tool;
}

void ToolRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    menu->SetVisible(false);
    wheel->ArmTool(tool, menu);
    PrepareTool();
    tool->OnButtonDown(x, y);
}

void ToolRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    tool->OnMouseMove(x, y);
}

void ToolRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    tool->OnButtonUp(x, y);
    ToolReleased();
    menu->SetVisible(true);
}

void ToolRegionListener::Render()
{
    tool->Render();
}

} // namespace Gyrant
