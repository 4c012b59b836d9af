#pragma once

// The bridge card's navigation: every bridge of the model beside it.

#include "BridgeObjectCardNavigationController.h"

namespace kvon {

class BridgeObjectCardNavigationControllerImpl : public BridgeObjectCardNavigationController {
public:
    BridgeObjectCardNavigationControllerImpl(long long modelContext, const ClassFeatureID& bridge,
                                             const std::shared_ptr<BridgeNavigationDesignator>& designator);
    ~BridgeObjectCardNavigationControllerImpl() override;

    void buildLinks() override;
};

} // namespace kvon
