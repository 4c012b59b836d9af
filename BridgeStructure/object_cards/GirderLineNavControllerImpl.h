#pragma once

// The girder-line card's navigation: the bridges the analysis takes (those
// of parametric girders; steel plate bridges are not analysed).

#include "BridgeObjectCardNavigationController.h"

namespace kvon {

class GirderLineNavControllerImpl : public BridgeObjectCardNavigationController {
public:
    GirderLineNavControllerImpl(long long modelContext, const ClassFeatureID& bridge,
                                const std::shared_ptr<BridgeNavigationDesignator>& designator);
    ~GirderLineNavControllerImpl() override;

    void buildLinks() override;
};

} // namespace kvon
