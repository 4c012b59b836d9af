/*
 * Loads the GDAL files library at the first request for a reader and makes readers through its
 * entry function.
 */
#include "TerrainRasterReader.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon {

std::unique_ptr<TerrainRasterReader> TerrainRasterReader::New(std::wstring& error)
{
    using Entry = TerrainRasterReader* (*)();
    // Initialised once, even with several threads calling, so a failed load is remembered too and
    // later calls fail without trying again.
    static const auto entry = reinterpret_cast<Entry>(
        DynamicLib::LoadEntryBeside(reinterpret_cast<const void*>(&TerrainRasterReader::New), L"libOriv_GdalFiles.so",
                                    "oriv_gdal_new_terrain_raster_reader", L"Reading terrain rasters"));
    if (!entry) {
        error = L"terrain rasters cannot be read here: the GDAL files library is not available";
        return nullptr;
    }
    return std::unique_ptr<TerrainRasterReader>(entry());
}

} // namespace kvon
