/*
 * Hands a new PanTool to the tool listener base and adds no behaviour of its own.
 */
#include "PanRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Tools/PanTool.h>

namespace Gyrant {

PanRegionListener::PanRegionListener(TrackMenu* menu_, Tillora* wheel_)
    : ToolRegionListener(menu_, wheel_, new PanTool())
{
}

} // namespace Gyrant
