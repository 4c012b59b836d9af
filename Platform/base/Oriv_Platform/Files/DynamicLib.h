#pragma once

// Loading a shared library at run time and finding what it exports.

#include <string>

namespace kvon {
namespace DynamicLib {

// One loaded library. Dropping a handle without Unload leaves the library
// loaded for the life of the process, which is how plug-ins are kept.
struct Module;
using Handle = Module*;

// Loads the library at `path` with all its symbols resolved at once, so a
// missing dependency fails here and not at the first call. Null when it
// cannot be loaded; the loader's reason is logged at debug level.
Handle Load(const std::wstring& path);

// The address of the exported symbol, or null (also for a null handle or name).
void* GetSymbol(Handle handle, const char* name);

// Releases the handle; the library is unloaded when nothing else holds it.
// A null handle is ignored.
void Unload(Handle handle);

} // namespace DynamicLib
} // namespace kvon
