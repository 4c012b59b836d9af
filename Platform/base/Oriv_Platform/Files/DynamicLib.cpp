#include "DynamicLib.h"

#include "../Log.h"

#include <QLibrary>
#include <QString>

namespace kvon {
namespace DynamicLib {

struct Module {
    QLibrary library;
};

Handle Load(const std::wstring& path)
{
    if (path.empty())
        return nullptr;
    auto* module = new Module;
    module->library.setFileName(QString::fromStdWString(path));
    module->library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module->library.load()) {
        KVON_LOG(Log::Debug, L"Cannot load library " << path << L": " << module->library.errorString());
        delete module;
        return nullptr;
    }
    return module;
}

void* GetSymbol(Handle handle, const char* name)
{
    if (!handle || !name || !*name)
        return nullptr;
    return reinterpret_cast<void*>(handle->library.resolve(name));
}

void Unload(Handle handle)
{
    if (!handle)
        return;
    handle->library.unload();
    delete handle;
}

} // namespace DynamicLib
} // namespace kvon
