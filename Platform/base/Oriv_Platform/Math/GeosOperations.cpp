#include "GeosOperations.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon {

const GeosOperations* GeosOperationsTable()
{
    using Entry = const GeosOperations* (*)();
    // Loaded once; a library that cannot be loaded is not tried again.
    static const GeosOperations* const table = [] {
        auto entry = reinterpret_cast<Entry>(DynamicLib::LoadEntryBeside(
            reinterpret_cast<const void*>(&GeosOperationsTable), L"libOriv_GeosGeometry.so",
            "oriv_geos_operations", L"Plan geometry operations (GEOS)"));
        return entry ? entry() : nullptr;
    }();
    return table;
}

} // namespace kvon
