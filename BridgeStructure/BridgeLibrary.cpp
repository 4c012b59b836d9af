#include "BridgeLibrary.h"

#include "extension_database/BridgeVolumes.h"
#include "extension_database/ComponentDimensions.h"
#include "extension_database/ComponentVolumes.h"
#include "extension_database/ExtensionDatabaseManager.h"
#include "extension_database/ExtensionTables.h"
#include "extended_services/BridgeExtendedServices.h"
#include "feature_updates/BridgeRegionUpdateHandler.h"
#include "feature_updates/BridgeVolumeUpdateHandler.h"
#include "feature_updates/StructureUpdateHandler.h"
#include "stack/BridgeModelSessionModule.h"

#include <Oriv_FeatureUpdater/FeatureUpdateHandler.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

namespace {

template <class Row>
void bridgeLibraryRegisterTable()
{
    ExtensionDatabaseManager::RegisterExtendedClass(Row::DbTableName().c_str(), &Row::CreateClassDefinition);
}

// The manager keeps one handler per context and class, so registering
// again replaces the handler instead of adding a second.
template <class Handler>
void bridgeLibraryRegisterHandler(int context)
{
    FeatureUpdate::FeatureUpdateHandlerManager::Instance()->registerFeatureUpdateHandler(
        FeatureUpdate::HandlerContext(context), std::make_shared<Handler>());
}

} // namespace

void registerBridgeLibrary()
{
    ComponentVolumes::Register();
    ComponentDimensions::Register();
    BridgeVolumes::Register();

    bridgeLibraryRegisterTable<ExtensionBridge>();
    bridgeLibraryRegisterTable<ExtensionGirder>();
    bridgeLibraryRegisterTable<ExtensionGirderGroup>();
    bridgeLibraryRegisterTable<ExtensionAbutment>();
    bridgeLibraryRegisterTable<ExtensionDeck>();
    bridgeLibraryRegisterTable<ExtensionPier>();
    bridgeLibraryRegisterTable<ExtensionFoundation>();
    bridgeLibraryRegisterTable<ExtensionSliceDefinition>();
    bridgeLibraryRegisterTable<ExtensionTunnel>();
    bridgeLibraryRegisterTable<ExtensionTunnelSegment>();

    bridgeLibraryRegisterHandler<BridgeRegionUpdateHandler>(2);
    bridgeLibraryRegisterHandler<BridgeUpdateHandler>(7);
    bridgeLibraryRegisterHandler<BridgeVolumeUpdateHandler>(8);
    bridgeLibraryRegisterHandler<TunnelUpdateHandler>(10);

    // Registered under its interface's type, so a second call replaces it.
    const auto extended = std::make_shared<BridgeExtendedServices>();
    extended->setSelf(extended);
    DynamicServiceManager::instance().registerService(extended, typeid(ModelCore::IBridgeExtendedServices));

    // The panels of a selected bridge, in each model session.
    BridgeModelSessionModule::Register();
}

} // namespace kvon
