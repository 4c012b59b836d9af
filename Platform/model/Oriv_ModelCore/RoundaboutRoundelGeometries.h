#pragma once

// The outlines of a roundabout's roundel, in model coordinates: the central
// island (r1), the apron (r2) and the inscribed circle (r3). Each may be
// missing.

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>

namespace kvon::ModelCore {

struct RoundaboutRoundelGeometries {
    std::shared_ptr<GeometryBuffer> r1;
    std::shared_ptr<GeometryBuffer> r2;
    std::shared_ptr<GeometryBuffer> r3;
};

} // namespace kvon::ModelCore
