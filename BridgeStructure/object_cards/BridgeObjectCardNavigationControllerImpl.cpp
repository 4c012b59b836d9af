/*
 * Builds the bridge card's links during construction, without a girder filter, so they are ready
 * before a view is given.
 */
#include "BridgeObjectCardNavigationControllerImpl.h"

namespace kvon {

BridgeObjectCardNavigationControllerImpl::BridgeObjectCardNavigationControllerImpl(
    long long modelContext, const ClassFeatureID& bridge, const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : BridgeObjectCardNavigationController(modelContext, bridge, designator)
{
    // Called from a constructor, this runs the version of this class, even for an object of a
    // class derived from it.
    buildLinks();
}

BridgeObjectCardNavigationControllerImpl::~BridgeObjectCardNavigationControllerImpl() = default;

void BridgeObjectCardNavigationControllerImpl::buildLinks()
{
    linkBridges(false);
}

} // namespace kvon
