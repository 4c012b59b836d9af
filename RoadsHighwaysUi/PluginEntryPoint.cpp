// The roads plug-in's entry point, which the application's plug-in loader
// resolves by name and calls with 2 (register), 0 (load) and 1 (unload).

#include "RoadsHighwaysUiPlugin.h"
#include "RoadsHighwaysUiPluginUserSessionModule.h"
#include "StackClientModule.h"
#include "Stack/IntersectionStackModule.h"
#include "Stack/RoadComponentStackModule.h"
#include "Stack/RoundaboutPanelsModule.h"

#include <Framework/KvonModelSession.h>

#include <Oriv_Application/ModuleMetaData.h>
#include <Oriv_Application/UserSession.h>

#include <QtGlobal>

#include <memory>

namespace {

template <typename Module>
void registerRoadsModelSessionModule()
{
    // A refused name (the plug-in loaded twice) is logged by the registry.
    kvon::KvonModelSession::RegisterModuleFactory([]() -> kvon::ISessionModule* { return new Module(); },
                                                  Module::ModuleName, std::shared_ptr<kvon::ModuleMetaData>());
}

} // namespace

// Only loading registers anything; the factories stay registered after
// unloading, as the library stays loaded. Everything else the plug-in does
// starts from these modules. The entry point cannot fail: always 0.
extern "C" Q_DECL_EXPORT int Oriv_PluginEntryPoint(int phase)
{
    if (phase != 0)
        return 0;
    // The user-session module has no name, so the registry cannot refuse a
    // second one: loaded again, the plug-in would add a module to every user
    // session. It is registered once per process.
    static const bool userSessionModuleRegistered = [] {
        kvon::UserSession::RegisterModuleFactory(
            []() -> kvon::ISessionModule* { return new kvon::RoadsHighwaysUiPluginUserSessionModule(); }, nullptr,
            std::shared_ptr<kvon::ModuleMetaData>());
        return true;
    }();
    Q_UNUSED(userSessionModuleRegistered);
    registerRoadsModelSessionModule<kvon::RoadsHighwaysUiPlugin>();
    registerRoadsModelSessionModule<kvon::StackClientModule>();
    registerRoadsModelSessionModule<kvon::Stack::Intersection::IntersectionStackModule>();
    registerRoadsModelSessionModule<kvon::RoundaboutPanelsModule>();
    registerRoadsModelSessionModule<kvon::RoadComponentStackModule>();
    return 0;
}
