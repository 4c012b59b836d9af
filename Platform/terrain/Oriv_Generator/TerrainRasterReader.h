#pragma once

// The reading of one terrain raster for TerrainRaster (the same calls). The
// reader is made by the GDAL files library (libOriv_GdalFiles.so), loaded the
// first time a raster is opened, so that start-up does not map GDAL and its
// many format libraries.

#include <Oriv_Platform/Math/BBox.h>

#include <memory>
#include <string>

namespace kvon {

class SRSCoordSys;

class TerrainRasterReader {
public:
    virtual ~TerrainRasterReader() = default;

    virtual bool open(const std::wstring& path, const std::shared_ptr<SRSCoordSys>& modelSystem,
                      std::wstring& error) = 0;
    virtual const BBox2d& extent() const = 0;
    virtual double cellSize() const = 0;
    virtual std::wstring coordSysWkt() const = 0;
    virtual bool read(const BBox2d& area, double step, std::wstring& error) = 0;
    virtual bool elevation(double x, double y, double& z) const = 0;
    virtual bool heightRange(double& minimum, double& maximum, std::wstring& error) = 0;

    // A new reader; null, with the reason, when the library cannot be loaded
    // (tried once per process).
    static std::unique_ptr<TerrainRasterReader> New(std::wstring& error);
};

} // namespace kvon
