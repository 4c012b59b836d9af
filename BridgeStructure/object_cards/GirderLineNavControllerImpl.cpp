#include "GirderLineNavControllerImpl.h"

namespace kvon {

GirderLineNavControllerImpl::GirderLineNavControllerImpl(long long modelContext, const ClassFeatureID& bridge,
                                                         const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : BridgeObjectCardNavigationController(modelContext, bridge, designator)
{
    buildLinks();
}

GirderLineNavControllerImpl::~GirderLineNavControllerImpl() = default;

void GirderLineNavControllerImpl::buildLinks()
{
    linkBridges(true);
}

} // namespace kvon
