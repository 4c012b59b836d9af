#pragma once

// The GeoTIFF writer through GDAL. Built into libOriv_GdalFiles.so, not into
// this library.

#include "GeoTiffWriter.h"

namespace kvon::api {

class GdalGeoTiffWriter : public GeoTiffWriter {
public:
    bool write(const std::wstring& path, const Grid& grid, std::wstring& error) override;
};

} // namespace kvon::api
