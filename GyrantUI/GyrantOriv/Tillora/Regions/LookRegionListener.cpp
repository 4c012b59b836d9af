/*
 * Supplies a LookTool to the tool listener base and refreshes its invert setting whenever
 * PrepareTool is called.
 */
#include "LookRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tools/LookTool.h>

namespace Gyrant {

LookRegionListener::LookRegionListener(TrackMenu* menu_, Tillora* wheel_)
    : ToolRegionListener(menu_, wheel_, new LookTool())
{
}

LookTool* LookRegionListener::GetLookTool() const
{
    // The cast holds because the constructor gives the base a LookTool.
    return static_cast<LookTool*>(tool);
}

void LookRegionListener::PrepareTool()
{
    GetLookTool()->invert = wheel->GetParameters().invertLook;
}

} // namespace Gyrant
