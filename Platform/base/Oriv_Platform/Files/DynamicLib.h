#pragma once

// Loading a shared library at run time and finding what it exports.

#include <string>

namespace kvon {
namespace DynamicLib {

// One loaded library. Dropping a handle without Unload leaves the library
// loaded for the life of the process, which is how plug-ins are kept.
struct Module;
using Handle = Module*;

// When the functions that a loaded library and its dependencies call are
// bound. A missing symbol that a library's data names fails the load either way.
enum class Binding {
    // All at once, so a missing dependency fails here and not at the first call.
    AtLoad,
    // Each on its first call, as for a library linked with the program: for a
    // library whose dependencies export thousands of functions it never calls.
    OnFirstCall,
    // As OnFirstCall, each symbol looked for among the library's own
    // dependencies before the program's libraries: for a library with a tree
    // of its own, whose every lookup would otherwise walk all of the
    // program's libraries first. A symbol that the program's libraries also
    // define (an allocator preloaded into the program, say) is then the
    // tree's own. Builds with AddressSanitizer, which refuses such loads,
    // load as OnFirstCall.
    OnFirstCallOwnFirst,
};

// Whether this build looks in a library's own tree first for OnFirstCallOwnFirst.
bool LooksInOwnTreeFirst();

// Loads the library at `path`. Null when it cannot be loaded; the loader's
// reason is logged at debug level and, when `error` is given, stored there.
Handle Load(const std::wstring& path, std::wstring* error = nullptr, Binding binding = Binding::AtLoad);

// The folder of the loaded file (library or program) that holds `address`,
// so a library loaded on demand is looked for only beside its caller; the
// program's folder when the loader cannot tell.
std::wstring FolderOf(const void* address);

// A library loaded on demand: `fileName` from the folder of the file that
// holds `anchor`, and its exported `entry`. Null, with "<what> is not
// available: <reason>" logged as an error, when either is missing. The
// library stays loaded for the life of the process.
void* LoadEntryBeside(const void* anchor, const std::wstring& fileName, const char* entry,
                      const std::wstring& what, Binding binding = Binding::AtLoad);

// A library loaded on demand whose `entry` takes nothing and returns its
// table of functions: that table, or null as LoadEntryBeside.
template <typename Table>
const Table* LoadTableBeside(const void* anchor, const std::wstring& fileName, const char* entry,
                             const std::wstring& what, Binding binding = Binding::AtLoad)
{
    using Entry = const Table* (*)();
    const auto function = reinterpret_cast<Entry>(LoadEntryBeside(anchor, fileName, entry, what, binding));
    return function ? function() : nullptr;
}

// The address of the exported symbol, or null (also for a null handle or name).
void* GetSymbol(Handle handle, const char* name);

// Releases the handle; the library is unloaded when nothing else holds it.
// A null handle is ignored.
void Unload(Handle handle);

} // namespace DynamicLib
} // namespace kvon
