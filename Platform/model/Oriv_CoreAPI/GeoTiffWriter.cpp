#include "GeoTiffWriter.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon::api {

GeoTiffWriter* GeoTiffWriter::Get(std::wstring& error)
{
    using Entry = GeoTiffWriter* (*)();
    static const auto entry = reinterpret_cast<Entry>(
        DynamicLib::LoadEntryBeside(reinterpret_cast<const void*>(&GeoTiffWriter::Get), L"libOriv_GdalFiles.so",
                                    "oriv_gdal_geotiff_writer", L"Writing rasters"));
    GeoTiffWriter* writer = entry ? entry() : nullptr;
    if (!writer)
        error = L"rasters cannot be written here: the GDAL files library is not available";
    return writer;
}

} // namespace kvon::api
