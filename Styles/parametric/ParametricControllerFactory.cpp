/*
 * Maps content domain names to newly made authoring controllers; nothing is kept between calls.
 */
#include "ParametricControllerFactory.h"

#include "ParametricContentBridgeController.h"
#include "ParametricContentDecorationController.h"
#include "ParametricContentTunnelController.h"

namespace kvon::ParametricContent {

std::shared_ptr<ParametricContentBaseController>
ParametricControllerFactory::CreateController(const std::string& contentDomain)
{
    // This chain and the list in GetAvailableControllers are separate: a new domain must be added
    // to both, or it can be created by name but is not listed with the others.
    if (contentDomain == "BridgeStructure")
        return std::make_shared<ParametricContentBridgeController>();
    if (contentDomain == "DecorationStructure")
        return std::make_shared<ParametricContentDecorationController>();
    if (contentDomain == "TunnelStructure")
        return std::make_shared<ParametricContentTunnelController>();
    return nullptr;
}

std::vector<std::shared_ptr<ParametricContentBaseController>> ParametricControllerFactory::GetAvailableControllers()
{
    return {std::make_shared<ParametricContentBridgeController>(), std::make_shared<ParametricContentDecorationController>(),
            std::make_shared<ParametricContentTunnelController>()};
}

} // namespace kvon::ParametricContent
