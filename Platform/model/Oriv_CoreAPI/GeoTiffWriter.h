#pragma once

// A one-band Float32 GeoTIFF, written by the GDAL files library
// (libOriv_GdalFiles.so), loaded the first time a raster is written.

#include <string>
#include <vector>

namespace kvon::api {

class GeoTiffWriter {
public:
    struct Grid {
        int width = 0;
        int height = 0;
        double originX = 0.0; // the top-left corner
        double originY = 0.0;
        double cellSize = 0.0;
        std::wstring coordSys; // a code or WKT that GDAL reads
        double noData = -9999.0;
        std::vector<float> values; // rows from the top, width * height
    };

    virtual ~GeoTiffWriter() = default;
    // The raster at `path`, written under a temporary name and renamed over
    // what was there once complete. False, with the reason, otherwise.
    virtual bool write(const std::wstring& path, const Grid& grid, std::wstring& error) = 0;

    // The writer (one per process, stateless); null, with the reason, when
    // the library cannot be loaded.
    static GeoTiffWriter* Get(std::wstring& error);
};

} // namespace kvon::api
