#include "BridgeLibrary.h"

#include "extension_database/BridgeVolumes.h"
#include "extension_database/ComponentDimensions.h"
#include "extension_database/ComponentVolumes.h"
#include "extension_database/ExtensionDatabaseManager.h"
#include "extension_database/ExtensionTables.h"

namespace kvon {

namespace {

template <class Row>
void bridgeLibraryRegisterTable()
{
    ExtensionDatabaseManager::RegisterExtendedClass(Row::DbTableName().c_str(), &Row::CreateClassDefinition);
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
}

} // namespace kvon
