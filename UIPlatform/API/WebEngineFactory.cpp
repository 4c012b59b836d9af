/*
 * Loads the web engine library on demand and keeps the one factory its entry point returns.
 */
#include "WebEngineFactory.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon::uiplatform {

namespace {

WebEngineFactory* webEngineFactoryLoaded = nullptr;
bool webEngineFactoryTried = false;

} // namespace

WebEngineFactory* WebEngineFactory::Get()
{
    if (webEngineFactoryTried)
        return webEngineFactoryLoaded;
    // Set before loading, so that a failed attempt is remembered: later calls return null without
    // trying again.
    webEngineFactoryTried = true;
    // Never unloaded: its widgets and the engine's threads live to the end.
    using Entry = WebEngineFactory* (*)();
    const auto entry = reinterpret_cast<Entry>(DynamicLib::LoadEntryBeside(
        reinterpret_cast<const void*>(&WebEngineFactory::Get), L"libOriv_WebEngine.so", ORIV_WEBENGINE_ENTRY, L"The web engine"));
    if (entry)
        webEngineFactoryLoaded = entry();
    return webEngineFactoryLoaded;
}

bool WebEngineFactory::IsLoaded()
{
    // False both before the first Get and after a failed one.
    return webEngineFactoryLoaded != nullptr;
}

} // namespace kvon::uiplatform
