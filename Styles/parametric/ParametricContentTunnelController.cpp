/*
 * Passes the fixed tunnel settings, with an unassigned and a segment category, to the domain
 * controller, adding no behaviour.
 */
#include "ParametricContentTunnelController.h"

namespace kvon::ParametricContent {

ParametricContentTunnelController::ParametricContentTunnelController()
    : ParametricContentDomainController(
        Domain{"TunnelStructure", "Tunnel", {{UnassignedStr, UnassignedStr}, {"TunnelSegment", "Tunnel Segment"}}, true, "Tunnel", true})
{
}

} // namespace kvon::ParametricContent
