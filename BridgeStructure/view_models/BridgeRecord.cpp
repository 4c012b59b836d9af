/*
 * Gives a bridge a new record GUID after an edit and has its dimensions stored under it. The
 * renewal has to come first, because the store step builds its identifier from the GUID the bridge
 * carries at that moment.
 */
#include "BridgeRecord.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {
namespace BridgeViewModels {

namespace mc = ModelCore;

bool renewBridgeRecord(const mc::IBridgeModelComponent& part)
{
    const auto bridge = part.bridgeModel();
    return bridge && bridge->renewRecordGuid();
}

bool storeBridgeRecord(int64_t modelContext, const mc::IBridgeModel& bridge)
{
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    // In Tessaly mode nothing is stored and the caller gets false, the same as without the
    // service.
    if (!services || mc::CacheManager::IsTessalyMode(modelContext))
        return false;
    // With no update pending for this identifier the result is true and no generation is started.
    const mc::FeatureIdentifier identifier(bridge.id(), bridge.guid(), modelContext, std::wstring());
    // Made in the background, so the edit does not wait for it.
    return !services->dimensionsUpdatePending(modelContext, identifier)
           || services->generateDimensionsInBackground(modelContext, identifier, nullptr);
}

bool renewAndStoreBridgeRecord(int64_t modelContext, const mc::IBridgeModelComponent& part)
{
    // A part without a bridge, or a bridge that refuses a new GUID, stops here, so nothing is
    // stored under the old record.
    if (!renewBridgeRecord(part))
        return false;
    const auto bridge = part.bridgeModel();
    return bridge && storeBridgeRecord(modelContext, *bridge);
}

} // namespace BridgeViewModels
} // namespace kvon
