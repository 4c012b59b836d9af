#include "RasterFileInspector.h"

#include <Oriv_Platform/Files/DynamicLib.h>

namespace kvon::api {

RasterFileInspector* RasterFileInspector::Get(std::wstring& error)
{
    using Entry = RasterFileInspector* (*)();
    static const auto entry = reinterpret_cast<Entry>(
        DynamicLib::LoadEntryBeside(reinterpret_cast<const void*>(&RasterFileInspector::Get), L"libOriv_GdalFiles.so",
                                    "oriv_gdal_raster_file_inspector", L"Reading rasters"));
    RasterFileInspector* inspector = entry ? entry() : nullptr;
    if (!inspector)
        error = L"rasters cannot be read here: the GDAL files library is not available";
    return inspector;
}

} // namespace kvon::api
