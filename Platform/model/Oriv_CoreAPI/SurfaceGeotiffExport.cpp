#include "SurfaceGeotiffExport.h"

#include "CoreModel.h"
#include "GeoTiffWriter.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QString>

#include <cmath>

namespace kvon::api {

namespace {

// Cells along a side: enough to cover it, a side that is a whole number of
// cells (to rounding) taking no extra one.
int surfaceCells(double length, double spacing)
{
    return std::max(1, int(std::ceil(length / spacing - 1e-9)));
}

bool exportSurface(const std::wstring& path, const CoreModel* model, double spacing, const std::wstring& projection,
                   const std::shared_ptr<GeometryBuffer>& region, bool existingGround)
{
    Database* db = model ? model->Db() : nullptr;
    if (!db || !(spacing > 0.0) || path.empty())
        return false;
    const std::shared_ptr<SRSCoordSys> modelCs = db->GetCoordinateSystem();
    const std::shared_ptr<SRSCoordSys> target = SRSCoordSys::Create(projection);
    if (!modelCs || !target || target->IsGeographic()) {
        KVON_LOG(Log::Error, "The ground cannot be exported: the raster's projection is not known.");
        return false;
    }
    BBox2d box;
    if (region && region->point_count() > 0)
        box = region->GetBBox2d();
    else if (const std::shared_ptr<GeometryBuffer> boundary = model->getBoundary())
        box = boundary->GetBBox2d();
    else
        box = model->getExtent();
    const auto toRaster = SRSTransform::Create(modelCs.get(), target.get());
    const auto toModel = SRSTransform::Create(target.get(), modelCs.get());
    if (box.isEmpty() || !toRaster || !toModel || !toRaster->Transform(box)) {
        KVON_LOG(Log::Error, "The ground cannot be exported: the area cannot be taken into the raster's projection.");
        return false;
    }
    GeoTiffWriter::Grid grid;
    grid.cellSize = spacing / target->GetUnitFactor();
    grid.width = surfaceCells(box.max.x - box.min.x, grid.cellSize);
    grid.height = surfaceCells(box.max.y - box.min.y, grid.cellSize);
    grid.originX = box.min.x;
    grid.originY = box.min.y + grid.height * grid.cellSize;
    grid.coordSys = target->GetCode(true);
    grid.values.assign(size_t(grid.width) * size_t(grid.height), float(grid.noData));
    const TileMeshGenerator ground(db);
    for (int row = 0; row < grid.height; ++row)
        for (int column = 0; column < grid.width; ++column) {
            Vec3d centre(grid.originX + (column + 0.5) * grid.cellSize, grid.originY - (row + 0.5) * grid.cellSize,
                         0.0);
            double z = 0.0;
            if (!toModel->Transform(centre))
                continue;
            const bool found = existingGround ? ground.surveyedElevation(centre.x, centre.y, z)
                                              : ground.terrainElevation(centre.x, centre.y, z);
            if (found && std::isfinite(z))
                grid.values[size_t(row) * size_t(grid.width) + size_t(column)] = float(z);
        }
    std::wstring error;
    GeoTiffWriter* writer = GeoTiffWriter::Get(error);
    if (!writer || !writer->write(path, grid, error)) {
        KVON_LOG(Log::Error, "The ground could not be exported: " << QString::fromStdWString(error));
        return false;
    }
    return true;
}

} // namespace

bool exportEGSurfaceAsGeotiff(const std::wstring& path, const CoreModel* model, double spacing,
                              const std::wstring& projection, const std::shared_ptr<GeometryBuffer>& region)
{
    return exportSurface(path, model, spacing, projection, region, true);
}

bool exportPGSurfaceAsGeotiff(const std::wstring& path, const CoreModel* model, double spacing,
                              const std::wstring& projection, const std::shared_ptr<GeometryBuffer>& region)
{
    return exportSurface(path, model, spacing, projection, region, false);
}

} // namespace kvon::api
