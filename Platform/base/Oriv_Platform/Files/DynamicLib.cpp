/*
 * Wraps QLibrary in heap-allocated handles and finds libraries relative to the file that holds a
 * given address. LoadEntryBeside chains the steps: FolderOf gives the folder, Load the handle and
 * GetSymbol the address. A handle lives until Unload deletes it; LoadEntryBeside drops its own, so
 * that library stays loaded.
 */
#include "DynamicLib.h"

#include "../Log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <dlfcn.h>

namespace kvon {
namespace DynamicLib {

struct Module {
    QLibrary library;
};

Handle Load(const std::wstring& path, std::wstring* error, Binding binding)
{
    if (path.empty()) {
        if (error)
            *error = L"no library named";
        return nullptr;
    }
    auto* module = new Module;
    module->library.setFileName(QString::fromStdWString(path));
    if (binding == Binding::AtLoad)
        module->library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    else if (binding == Binding::OnFirstCallOwnFirst && LooksInOwnTreeFirst())
        module->library.setLoadHints(QLibrary::DeepBindHint);
    if (!module->library.load()) {
        KVON_LOG(Log::Debug, L"Cannot load library " << path << L": " << module->library.errorString());
        if (error)
            *error = module->library.errorString().toStdWString();
        // The error text lives in the QLibrary, so it is read before the module is deleted.
        delete module;
        return nullptr;
    }
    return module;
}

bool LooksInOwnTreeFirst()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

std::wstring FolderOf(const void* address)
{
    Dl_info info{};
    if (address && ::dladdr(address, &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath().toStdWString();
    return QCoreApplication::applicationDirPath().toStdWString();
}

void* LoadEntryBeside(const void* anchor, const std::wstring& fileName, const char* entry,
                      const std::wstring& what, Binding binding)
{
    const std::wstring path = FolderOf(anchor) + L"/" + fileName;
    std::wstring error;
    // GetSymbol passes a null handle through, so the one check below covers both failures. An
    // empty `error` then tells that the library loaded but lacks the entry.
    void* address = GetSymbol(Load(path, &error, binding), entry);
    if (!address) {
        KVON_LOG(Log::Error, what << L" is not available: " << (error.empty() ? path + L": no entry point" : error));
        return nullptr;
    }
    KVON_LOG(Log::Info, L"Loaded " << path);
    return address;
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
    // Destroying a QLibrary does not unload it, so the explicit call has to come before the
    // delete.
    handle->library.unload();
    delete handle;
}

} // namespace DynamicLib
} // namespace kvon
