/*
 * Drives one of two tools from a single wedge: the press picks the mode, dresses the menu region
 * to match and arms that mode's tool, and later events go to the same tool through ModeTool. While
 * either tool is busy, new presses and moves are not passed on, so a running shot is not
 * disturbed. The press locks the region and hides the wheel; Render undoes both once the tools are
 * idle and the button is up.
 */
#include "LookMoveRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionIcons.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>
#include <GyrantUI/GyrantOriv/Tools/LookAtTool.h>
#include <GyrantUI/GyrantOriv/Tools/LookMoveTool.h>

namespace Gyrant {

namespace {
constexpr int lookHudString = 29;
constexpr int lookLabelString = 50;
constexpr int lookAtLabelString = 58;
} // namespace

// The listener owns both tools from here until its destructor deletes them.
LookMoveRegionListener::LookMoveRegionListener(TrackMenu* menu_, Tillora* wheel_, bool lookAtAllowed_)
    : RegionListener(menu_), wheel(wheel_), lookAtAllowed(lookAtAllowed_), lookMoveTool(new LookMoveTool()),
      lookAtTool(new LookAtTool())
{
}

LookMoveRegionListener::~LookMoveRegionListener()
{
    delete lookAtTool;
    delete lookMoveTool;
}

void LookMoveRegionListener::LoadResources(bool load)
{
    Renderer* renderer = menu->GetRenderer();
    LoadRegionIcon(renderer, hudIcon, lookHudString, load);
    LoadRegionIcon(renderer, lookLabel, lookLabelString, load);
    LoadRegionIcon(renderer, lookAtLabel, lookAtLabelString, load);
}

bool LookMoveRegionListener::ToolsBusy() const
{
    return lookMoveTool->IsBusy() || lookAtTool->IsBusy();
}

Tool* LookMoveRegionListener::ModeTool() const
{
    // The casts give both branches the common type Tool*, which the conditional operator needs.
    return mode == LookAt ? static_cast<Tool*>(lookAtTool) : static_cast<Tool*>(lookMoveTool);
}

void LookMoveRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    if (ToolsBusy())
        return;
    menu->SetVisible(false);
    menu->SetRegionLocked(true);
    const TilloraParameters& parameters = wheel->GetParameters();
    // Look-at needs Shift, the constructor's permission and the user setting together; if one is
    // missing the press looks around. The mode then holds until the next accepted press, even if
    // Shift is let go during the drag.
    mode = menu->IsShiftDown() && lookAtAllowed && parameters.shiftLookAt ? LookAt : Look;
    MenuRegion* region = menu->GetCurrentRegion();
    if (mode == Look) {
        // Both branches set the same region fields, because the region keeps whatever the previous
        // press left in it.
        region->wraps = true;
        region->toolLabelId = lookLabelString;
        region->toolLabel = lookLabel;
        region->cursor = CursorID(4);
        wheel->ArmTool(lookMoveTool, menu);
        // Settings are copied at each press, so a changed invert or upright option takes effect on
        // the next drag.
        lookMoveTool->invert = parameters.invertLook;
        lookMoveTool->upright = parameters.keepUpright;
        lookMoveTool->speed = parameters.walkSpeed;
        lookMoveTool->OnButtonDown(x, y);
        lookMoveTool->centreIcon = wheel->HintsApply() ? hudIcon : nullptr;
    } else {
        region->wraps = false;
        region->toolLabelId = lookAtLabelString;
        region->toolLabel = lookAtLabel;
        region->cursor = CursorID(5);
        wheel->ArmTool(lookAtTool, menu);
        lookAtTool->SetPivotBall(wheel->GetPivotBall());
        lookAtTool->OnButtonDown(x, y);
    }
}

void LookMoveRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    if (ToolsBusy())
        return;
    // The walk speed is read again here and in the key handlers, so a change made during the drag
    // reaches the tool at the next event.
    if (mode == Look)
        lookMoveTool->speed = wheel->GetParameters().walkSpeed;
    ModeTool()->OnMouseMove(x, y);
}

void LookMoveRegionListener::OnKeyDown(int key)
{
    RegionListener::OnKeyDown(key);
    if (mode == Look)
        lookMoveTool->speed = wheel->GetParameters().walkSpeed;
    ModeTool()->OnKeyDown(key);
}

void LookMoveRegionListener::OnKeyUp(int key)
{
    RegionListener::OnKeyUp(key);
    if (mode == Look)
        lookMoveTool->speed = wheel->GetParameters().walkSpeed;
    ModeTool()->OnKeyUp(key);
}

void LookMoveRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    // Must come before the busy check, which has to see the state the release leaves the tools in.
    ModeTool()->OnButtonUp(x, y);
    // A look-at shot keeps the wheel hidden until Render sees it end.
    if (!ToolsBusy())
        menu->SetVisible(true);
}

void LookMoveRegionListener::Render()
{
    Tool* tool = ModeTool();
    tool->Render();
    // Both tools are tested, not just the current one, and the pressed test keeps the region
    // locked while the button is still down.
    if (!ToolsBusy() && !lookMoveTool->active && !lookAtTool->active && !menu->IsPressed()) {
        menu->SetRegionLocked(false);
        menu->SetVisible(true);
    }
}

} // namespace Gyrant
