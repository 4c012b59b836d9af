#pragma once

// The girder card's navigation: the girder groups of its bridge as parents
// (its own group's as the parent link), the girders of its group beside it.
// An unnamed girder is named by its place when the designator is a girder
// designator.

#include "BridgeObjectCardNavigationController.h"

#include <memory>

namespace kvon {

namespace ModelCore {
class IBridgeGirder;
}

class BridgeGirderObjectCardController;

class BridgeGirderObjectCardNavigationControllerImpl : public BridgeObjectCardNavigationController {
public:
    BridgeGirderObjectCardNavigationControllerImpl(long long modelContext, const ClassFeatureID& girder,
                                                   const std::shared_ptr<BridgeNavigationDesignator>& designator,
                                                   BridgeGirderObjectCardController* owner = nullptr);
    ~BridgeGirderObjectCardNavigationControllerImpl() override;

    void buildLinks() override;

private:
    std::wstring girderLink(const ModelCore::IBridgeGirder& girder, int position, int count) const;
    std::shared_ptr<ModelCore::IBridgeGirder> girder() const;

    std::map<long long, int> m_groupPositions;
    BridgeGirderObjectCardController* m_owner = nullptr;
};

} // namespace kvon
