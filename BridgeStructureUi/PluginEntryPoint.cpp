// The bridge plug-in's entry point, which the application's plug-in loader
// resolves by name and calls with 2 (register), 0 (load) and 1 (unload).

#include "BridgeStructureUiModule.h"

#include <Framework/KvonModelSession.h>

#include <Oriv_Application/ModuleMetaData.h>

#include <memory>

// Only loading registers anything; a second load is refused (and logged)
// by the registry. The entry point cannot fail: always 0.
extern "C" Q_DECL_EXPORT int Oriv_PluginEntryPoint(int phase)
{
    if (phase != 0)
        return 0;
    kvon::KvonModelSession::RegisterModuleFactory(
        []() -> kvon::ISessionModule* { return new kvon::BridgeStructureUiModule(); },
        kvon::BridgeStructureUiModule::ModuleName, std::shared_ptr<kvon::ModuleMetaData>());
    return 0;
}
