#pragma once

// A terrain raster read through GDAL (see TerrainRaster for what each call
// does). Built into libOriv_GdalFiles.so, not into this library.

#include "TerrainRasterReader.h"

namespace kvon {

class GdalTerrainRasterReader : public TerrainRasterReader {
public:
    GdalTerrainRasterReader();
    ~GdalTerrainRasterReader() override;

    bool open(const std::wstring& path, const std::shared_ptr<SRSCoordSys>& modelSystem,
              std::wstring& error) override;
    const BBox2d& extent() const override;
    double cellSize() const override;
    std::wstring coordSysWkt() const override;
    bool read(const BBox2d& area, double step, std::wstring& error) override;
    bool elevation(double x, double y, double& z) const override;
    bool heightRange(double& minimum, double& maximum, std::wstring& error) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
