#pragma once

// The existing ground under an area as a surface: the model's terrain as
// surveyed (before any grading), sampled on the ground lattice the view's
// tiles follow, over the cells that meet the box, two triangles a cell.
// Plan coordinates are the model's; the target system must be flat (the
// model's own projected system).

#include <Oriv_Platform/Math/BBox.h>

#include <memory>

namespace kvon {
class Database;
class SRSCoordSys;
class TinSurface;
} // namespace kvon

namespace kvon::storage {

class EgSurfaceGenerator {
public:
    // Empty when the database or the target is missing, the target is not
    // flat (logged "Analysis target CS is not flat."), or no terrain
    // reaches the box.
    static std::shared_ptr<TinSurface> GenerateExistingGround(Database* db, const BBox2d& box,
                                                              const std::shared_ptr<SRSCoordSys>& target);
};

} // namespace kvon::storage
