#pragma once

// The lines of one roundabout arm, in model coordinates: a1 the arm's edge
// from the roundel out to the blend point, across it and back (the outline
// of the whole roundabout runs along it); a2 the centreline from the blend
// point to the roundel; a3 the splitter line; a4 the arm's stretch of the
// inscribed circle; a5 the entry curb; a6 the arm road's line, which gives
// the others their heights. a2..a6 are taken in that order when heights are
// adjusted to the roundel.

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>

namespace kvon::ModelCore {

struct RoundaboutArmGeometries {
    std::shared_ptr<GeometryBuffer> a1;
    std::shared_ptr<GeometryBuffer> a2;
    std::shared_ptr<GeometryBuffer> a3;
    std::shared_ptr<GeometryBuffer> a4;
    std::shared_ptr<GeometryBuffer> a5;
    std::shared_ptr<GeometryBuffer> a6;

    bool isValid() const { return a1 && a1->point_count() >= 2; }
};

} // namespace kvon::ModelCore
