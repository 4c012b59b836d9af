#pragma once

// The heights of one terrain raster file (GeoTIFF, ASCII grid, USGS DEM,
// SRTM .hgt, ... as GDAL reads them), resampled onto a lattice in model
// coordinates for the ground. Open it, then read the part the ground needs
// at the ground's spacing; reading closes the file. One thread at a time;
// separate objects may read on separate threads. GDAL stays out of this
// header and out of this library: the reader comes from the GDAL files
// library, loaded when the first raster is opened.

#include <Oriv_Platform/Math/BBox.h>

#include <memory>
#include <string>

namespace kvon {

class SRSCoordSys;
class TerrainRasterReader;

class TerrainRaster {
public:
    TerrainRaster();
    ~TerrainRaster();
    TerrainRaster(const TerrainRaster&) = delete;
    TerrainRaster& operator=(const TerrainRaster&) = delete;

    // Opens the file and places it in the model's coordinate system (the
    // raster is taken to be in it when either has none). False, with the
    // reason, when GDAL finds no elevation raster in it or it cannot be
    // placed. Formats that refer to other files or to the network (virtual
    // rasters, web services) are not opened.
    bool open(const std::wstring& path, const std::shared_ptr<SRSCoordSys>& modelSystem, std::wstring& error);

    // After open: the raster's area and the size of its cells (the smaller
    // side), in model coordinates.
    const BBox2d& extent() const;
    double cellSize() const;
    // After open: the raster's own coordinate system as WKT; empty when it
    // names none.
    std::wstring coordSysWkt() const;

    // After open, before read: the lowest and highest height of all its
    // cells (nodata left out), in the model's units, read whole from the
    // file. False, with the reason, when it has no height or is not open.
    bool heightRange(double& minimum, double& maximum, std::wstring& error);

    // Reads the heights over `area` onto a lattice of `step` model units
    // (at most the raster's own cells; a finer raster is read decimated)
    // and closes the file. Nodata cells take the nearest height of their
    // column, else the raster's mean. False, with the reason, when it could
    // not be read; true with nothing covered when `area` misses the raster.
    bool read(const BBox2d& area, double step, std::wstring& error);

    // The height at a model point, in the model's units; false where the
    // raster does not reach.
    bool elevation(double x, double y, double& z) const;

private:
    // Made by open.
    std::unique_ptr<TerrainRasterReader> d;
};

} // namespace kvon
