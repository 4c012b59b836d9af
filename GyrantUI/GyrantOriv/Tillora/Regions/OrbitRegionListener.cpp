/*
 * Supplies an OrbitTool to the tool listener base and shares the wheel's pivot ball with it.
 * PrepareTool sets the ball's label, the upright rule and the centre hint; ToolReleased takes the
 * hint away again.
 */
#include "OrbitRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionIcons.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>
#include <GyrantUI/GyrantOriv/Tools/OrbitTool.h>

namespace Gyrant {

OrbitRegionListener::OrbitRegionListener(TrackMenu* menu_, Tillora* wheel_, int pivotLabel_, int hudId_,
                                         bool upright_)
    : ToolRegionListener(menu_, wheel_, new OrbitTool()), pivotLabel(pivotLabel_), hudId(hudId_), upright(upright_)
{
    tool->SetPivotBall(wheel_->GetPivotBall());
}

OrbitTool* OrbitRegionListener::GetOrbitTool() const
{
    return static_cast<OrbitTool*>(tool);
}

void OrbitRegionListener::LoadResources(bool load)
{
    LoadRegionIcon(menu->GetRenderer(), hudIcon, hudId, load);
}

void OrbitRegionListener::PrepareTool()
{
    if (PivotBall* ball = wheel->GetPivotBall())
        ball->SetLabel(pivotLabel);
    OrbitTool* orbit = GetOrbitTool();
    // The constructor's flag forces an upright orbit; without it the user setting decides.
    orbit->upright = upright || wheel->GetParameters().keepUpright;
    // An upright orbit cannot roll, so the hint is left out even when messages are on.
    orbit->centreIcon = wheel->GetParameters().showMessages && !orbit->upright ? hudIcon : nullptr;
}

void OrbitRegionListener::ToolReleased()
{
    tool->centreIcon = nullptr;
}

} // namespace Gyrant
