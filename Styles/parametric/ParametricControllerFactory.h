#pragma once

// Makes the authoring controller of a parametric content domain.

#include <memory>
#include <string>
#include <vector>

namespace kvon::ParametricContent {

class ParametricContentBaseController;

class ParametricControllerFactory {
public:
    // "BridgeStructure", "DecorationStructure" or "TunnelStructure" (exact
    // text); null for any other.
    static std::shared_ptr<ParametricContentBaseController> CreateController(const std::string& contentDomain);
    // One controller of each domain: bridge, decoration, tunnel.
    static std::vector<std::shared_ptr<ParametricContentBaseController>> GetAvailableControllers();
};

} // namespace kvon::ParametricContent
