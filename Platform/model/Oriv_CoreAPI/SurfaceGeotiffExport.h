#pragma once

// The model's ground as a GeoTIFF in a projected system: existing ground as
// surveyed, or the proposed ground (the terrain graded by its operations).
// Square cells of `spacing` metres cover the box of `region` (model
// coordinates), or of the model boundary without one, taken into the
// projection; each cell holds the ground at its centre, −9999 where the
// terrain does not reach. False, logged, when the projection or the ground
// is missing or the file cannot be written.

#include <memory>
#include <string>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::api {

class CoreModel;

bool exportEGSurfaceAsGeotiff(const std::wstring& path, const CoreModel* model, double spacing,
                              const std::wstring& projection, const std::shared_ptr<GeometryBuffer>& region);
bool exportPGSurfaceAsGeotiff(const std::wstring& path, const CoreModel* model, double spacing,
                              const std::wstring& projection, const std::shared_ptr<GeometryBuffer>& region);

} // namespace kvon::api
