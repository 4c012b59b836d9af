#pragma once

// The girder card's navigation: the girder groups of its bridge as parents
// (its own group's as the parent link), the girders of its group beside it.
// An unnamed girder is named by its place when the designator is a girder
// designator.

#include "BridgeObjectCardNavigationController.h"

namespace kvon {

class BridgeGirderObjectCardNavigationControllerImpl : public BridgeObjectCardNavigationController {
public:
    BridgeGirderObjectCardNavigationControllerImpl(long long modelContext, const ClassFeatureID& girder,
                                                   const std::shared_ptr<BridgeNavigationDesignator>& designator);
    ~BridgeGirderObjectCardNavigationControllerImpl() override;

    void buildLinks() override;

private:
    std::wstring girderLink(const std::wstring& name, int position, int count) const;

    std::map<long long, int> m_groupPositions;
};

} // namespace kvon
