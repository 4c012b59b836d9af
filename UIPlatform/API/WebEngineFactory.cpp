#include "WebEngineFactory.h"

#include <Oriv_Platform/Log.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace kvon::uiplatform {

namespace {

WebEngineFactory* webEngineFactoryLoaded = nullptr;
bool webEngineFactoryTried = false;

// The folder this library was loaded from: the web library lies beside it,
// and only there is it looked for.
QString webEngineFactoryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&WebEngineFactory::Get), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

} // namespace

WebEngineFactory* WebEngineFactory::Get()
{
    if (webEngineFactoryTried)
        return webEngineFactoryLoaded;
    webEngineFactoryTried = true;
    // Never unloaded: its widgets and the engine's threads live to the end.
    static QLibrary library;
    library.setFileName(webEngineFactoryFolder() + QStringLiteral("/libOriv_WebEngine.so"));
    using Entry = WebEngineFactory* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(ORIV_WEBENGINE_ENTRY));
    if (!entry) {
        KVON_LOG(Log::Error, "The web engine is not available: " << library.errorString().toStdString());
        return nullptr;
    }
    webEngineFactoryLoaded = entry();
    if (webEngineFactoryLoaded)
        KVON_LOG(Log::Info, "Loaded the web engine: " << library.fileName().toStdString());
    return webEngineFactoryLoaded;
}

bool WebEngineFactory::IsLoaded()
{
    return webEngineFactoryLoaded != nullptr;
}

} // namespace kvon::uiplatform
