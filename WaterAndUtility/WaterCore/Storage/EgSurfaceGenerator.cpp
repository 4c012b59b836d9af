/*
 * Turns an area box into a triangle surface: the inputs are checked, the ground lattice's anchor
 * and step fix the range of cells, and each cell with four surveyed corners adds two triangles to
 * one corner list. That list becomes the surface at the end, and every failure on the way gives
 * null.
 */
#include "EgSurfaceGenerator.h"

#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Tin/TinSurface.h>

#include <cmath>
#include <vector>

namespace kvon::storage {

std::shared_ptr<TinSurface> EgSurfaceGenerator::GenerateExistingGround(Database* db, const BBox2d& box,
                                                                       const std::shared_ptr<SRSCoordSys>& target)
{
    if (!db || !target || box.isEmpty())
        return nullptr;
    if (target->IsGeographic()) {
        KVON_LOG(Log::Error, "Analysis target CS is not flat.");
        return nullptr;
    }
    const TileMeshGenerator generator(db);
    Vec2d anchor;
    double step = 0.0;
    // Written as a negation so that a NaN step is refused as well, before it divides below.
    if (!generator.groundLattice(anchor, step) || !(step > 0.0))
        return nullptr;
    const auto node = [&](double i, double j, Vec3d& p) {
        p = Vec3d(anchor.x + i * step, anchor.y + j * step, 0.0);
        return generator.surveyedElevation(p.x, p.y, p.z);
    };
    // Floor picks the cell holding each box edge: with anchor 0 and step 10, x from 12 to 25 gives
    // cells 1 and 2, spanning 10 to 30.
    const double i0 = std::floor((box.min.x - anchor.x) / step), i1 = std::floor((box.max.x - anchor.x) / step);
    const double j0 = std::floor((box.min.y - anchor.y) / step), j1 = std::floor((box.max.y - anchor.y) / step);
    std::vector<Vec3d> corners;
    for (double i = i0; i <= i1; ++i)
        for (double j = j0; j <= j1; ++j) {
            Vec3d a, b, c, d;
            // One corner without a surveyed elevation drops the whole cell, so the surface may
            // have holes.
            if (!node(i, j, a) || !node(i + 1, j, b) || !node(i + 1, j + 1, c) || !node(i, j + 1, d))
                continue;
            // Split as the drawn ground is: along (i, j)–(i + 1, j + 1).
            corners.insert(corners.end(), {a, b, c, a, c, d});
        }
    return corners.empty() ? nullptr : TinSurface::FromTriangles(corners);
}

} // namespace kvon::storage
