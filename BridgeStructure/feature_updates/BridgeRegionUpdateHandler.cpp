#include "BridgeRegionUpdateHandler.h"

#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

void BridgeRegionUpdateHandler::onRoadCreated(const Dom&, Dom&)
{
    const int64_t ctx = context();
    if (ctx == 0)
        return;
    if (const auto services = DynamicServiceManager::getService<ModelCore::IBridgeServices>())
        services->refreshClearanceEnvelope(ctx, {});
}

// A structure that no longer fits its road would be told so here; the
// bridge and tunnel models have no such reaction yet, and the bridge and
// tunnel handlers re-lay every structure of the road on its new geometry.
void BridgeRegionUpdateHandler::onRoadUpdated(const Dom&, Dom&) {}

} // namespace kvon
