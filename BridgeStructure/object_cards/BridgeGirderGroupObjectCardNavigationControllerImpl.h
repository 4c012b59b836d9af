#pragma once

// The girder group card's navigation: the model's bridges as parents (the
// group's own as the parent link) and the groups of its bridge beside it,
// an unnamed group by its place in its bridge.

#include "BridgeObjectCardNavigationController.h"

namespace kvon {

class BridgeGirderGroupObjectCardController;

class BridgeGirderGroupObjectCardNavigationControllerImpl : public BridgeObjectCardNavigationController {
public:
    BridgeGirderGroupObjectCardNavigationControllerImpl(long long modelContext, const ClassFeatureID& group,
                                                        const std::shared_ptr<BridgeNavigationDesignator>& designator,
                                                        BridgeGirderGroupObjectCardController* cardController);
    ~BridgeGirderGroupObjectCardNavigationControllerImpl() override;

    void buildLinks() override;

private:
    std::map<long long, int> m_positions;
    BridgeGirderGroupObjectCardController* m_cardController = nullptr;
};

} // namespace kvon
