#pragma once

// The girder-line card's trail: every bridge of the model the analysis
// takes (parametric girders; steel plate bridges are not analysed), by name
// or "<sibling label> <feature number>", the card's own bridge as the
// object link. Built once, when made.

#include "BridgeObjectCardNavigationController.h"

#include <cstdint>
#include <memory>

namespace kvon {

class BridgeNavigationDesignator;

class GirderLineNavControllerImpl : public BridgeObjectCardNavigationController {
public:
    GirderLineNavControllerImpl(int64_t context, const ClassFeatureID& bridge,
                                const std::shared_ptr<BridgeNavigationDesignator>& designator);

private:
    void buildLinks();

    int64_t m_context;
    ClassFeatureID m_bridge;
    std::shared_ptr<BridgeNavigationDesignator> m_designator;
};

} // namespace kvon
