#include "GeosOperations.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon {

const GeosOperations* GeosOperationsTable()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const GeosOperations* const table =
        DynamicLib::LoadTableBeside<GeosOperations>(
            reinterpret_cast<const void*>(&GeosOperationsTable), L"libOriv_GeosGeometry.so",
            "oriv_geos_operations", L"Plan geometry operations (GEOS)");
    return table;
}

} // namespace kvon
