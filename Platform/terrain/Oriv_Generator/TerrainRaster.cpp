/*
 * Passes the raster calls on to a reader made by open; while there is no reader, they answer with
 * false, zero or an empty value.
 */
#include "TerrainRaster.h"

#include "TerrainRasterReader.h"

namespace kvon {

TerrainRaster::TerrainRaster() = default;

// Defined here, where TerrainRasterReader is complete, because the unique_ptr has to delete it.
TerrainRaster::~TerrainRaster() = default;

bool TerrainRaster::open(const std::wstring& path, const std::shared_ptr<SRSCoordSys>& modelSystem,
                         std::wstring& error)
{
    // Opening again replaces the reader together with what it had read.
    d = TerrainRasterReader::New(error);
    return d && d->open(path, modelSystem, error);
}

const BBox2d& TerrainRaster::extent() const
{
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const BBox2d none;
    return d ? d->extent() : none;
}

std::wstring TerrainRaster::coordSysWkt() const
{
    return d ? d->coordSysWkt() : std::wstring();
}

double TerrainRaster::cellSize() const
{
    return d ? d->cellSize() : 0.0;
}

bool TerrainRaster::heightRange(double& minimum, double& maximum, std::wstring& error)
{
    if (!d) {
        error = L"the raster is not open";
        return false;
    }
    return d->heightRange(minimum, maximum, error);
}

bool TerrainRaster::read(const BBox2d& area, double step, std::wstring& error)
{
    if (!d) {
        error = L"the raster is not open";
        return false;
    }
    return d->read(area, step, error);
}

bool TerrainRaster::elevation(double x, double y, double& z) const
{
    return d && d->elevation(x, y, z);
}

} // namespace kvon
