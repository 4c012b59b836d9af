#pragma once

// The application's plug-ins: the *.orivplugin.so libraries of the
// application folder that export the entry point, registered, loaded and
// unloaded in the order they were found. Loaded libraries stay loaded for
// the life of the process.

#include <Framework/KvonApplication.h>

#include <QString>

#include <vector>

namespace kvon {

class KvonAppPlugins {
public:
    void InitPlugins(const QString& folder);
    void LoadPlugins();
    void UnloadPlugins();
    // Forgets the plug-ins without calling them again.
    void clear() { m_plugins.clear(); }

private:
    std::vector<KvonApplication::PluginRecord> m_plugins;
};

} // namespace kvon
