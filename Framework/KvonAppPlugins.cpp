/*
 * Finds plug-in libraries in a folder, resolves one exported function in each and calls it with a
 * register, load or unload code. InitPlugins has to run first, because the other two walk the
 * records it collects.
 */
#include "KvonAppPlugins.h"

#include <Oriv_Platform/Files/DynamicLib.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>

namespace kvon {

void KvonAppPlugins::InitPlugins(const QString& folder)
{
    using PluginEntryPoint = KvonApplication::PluginEntryPoint;
    // The paths are gathered first, so no plug-in code runs while the folder is still being
    // walked.
    std::vector<std::wstring> paths;
    File::ProcessEntries(
        [&paths](const std::wstring& entry) {
            paths.push_back(entry);
            return true;
        },
        folder.toStdWString(), L"*.orivplugin.so", 22);

    for (const std::wstring& path : paths) {
        DynamicLib::Handle library = DynamicLib::Load(path);
        if (!library) {
            KVON_LOG(Log::Error, "Failed to load plugin library: " << path);
            continue;
        }
        auto entry = reinterpret_cast<PluginEntryPoint>(
            DynamicLib::GetSymbol(library, "Oriv_PluginEntryPoint"));
        if (!entry) {
            DynamicLib::Unload(library);
            KVON_LOG(Log::Error, "Failed to find entry point for plugin: " << path);
            continue;
        }
        // The library stays loaded for the life of the process.
        m_plugins.push_back(KvonApplication::PluginRecord{path, entry});
        // The record is already stored, so a plug-in that answers 1 here is logged but still gets
        // the later load and unload calls.
        if (entry(KvonApplication::PluginRegister) == 1)
            KVON_LOG(Log::Error, "Failed to register plugin session module: " << path);
    }
}

void KvonAppPlugins::LoadPlugins()
{
    for (const KvonApplication::PluginRecord& plugin : m_plugins) {
        LogTiming timing(L"Loading of plugin '" + plugin.path + L"' took:\t", Log::Info, __FILE__,
                         __LINE__, __func__);
        // Loading succeeds only on 0, whereas registering counts only 1 as a failure.
        if (plugin.entry(KvonApplication::PluginLoad) == 0)
            KVON_LOG(Log::Info, "Loaded plugin: " << plugin.path);
        else
            KVON_LOG(Log::Error, "Failed to initialize plugin: " << plugin.path);
    }
}

// Only the entry points are called; the library handles are not released.
void KvonAppPlugins::UnloadPlugins()
{
    // Taken out first, so a plug-in that ends the application meanwhile
    // finds an empty list.
    const std::vector<KvonApplication::PluginRecord> plugins = std::move(m_plugins);
    m_plugins.clear();
    for (const KvonApplication::PluginRecord& plugin : plugins)
        plugin.entry(KvonApplication::PluginUnload);
}

} // namespace kvon
