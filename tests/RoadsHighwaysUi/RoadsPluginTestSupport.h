#pragma once

// The roads plug-in loaded as the application loads it: every plug-in of
// the application folder found, its entry point called with 2, then 0.
// The library stays loaded for the process; its model-session modules are
// registered for each test and taken away at its end, so that they follow
// the application's own, as in the program.

#include <Framework/KvonAppPlugins.h>
#include <Framework/KvonModelSession.h>

#include <QFileInfo>
#include <QString>

namespace roadsplugintest {

inline QString applicationFolder()
{
    return QFileInfo(QStringLiteral(ORIV_ROADS_PLUGIN)).absolutePath();
}

// Whether this process loaded the library (its load-time registrations
// are made then, once).
inline bool& roadsLibraryLoaded()
{
    static bool loaded = false;
    return loaded;
}

// The loader, after InitPlugins (phase 2) only.
inline kvon::KvonAppPlugins& pluginsFoundInApplicationFolder()
{
    static kvon::KvonAppPlugins* plugins = [] {
        auto* found = new kvon::KvonAppPlugins;
        found->InitPlugins(applicationFolder());
        roadsLibraryLoaded() = true;
        return found;
    }();
    return *plugins;
}

// The names the plug-in registers its model-session modules under.
inline constexpr const char* roadsModelSessionModules[] = {
    "RoadsHighwaysUiPlugin",
    "RoadsHighwaysUiPlugin::Stack",
    "RoadsHighwaysUiPlugin::Stack::Intersection",
    "RoadsHighwaysUiPlugin::Stack::Roundabout",
    "RoadsHighwaysUiPlugin::Stack::Component",
};

// Its model-session modules taken away again (a running session unloads
// them), for the next test's application to register its own first.
inline void unloadRoadsPluginModules()
{
    for (const char* name : roadsModelSessionModules)
        kvon::KvonModelSession::UnregisterModuleFactory(name);
}

// Phase 0 as well, after the test's application registered its modules.
// Each load also files one more user-session module, which only offers the
// road draw tools (the first one registered stays).
inline void loadRoadsPlugin()
{
    unloadRoadsPluginModules();
    pluginsFoundInApplicationFolder().LoadPlugins();
}

} // namespace roadsplugintest
