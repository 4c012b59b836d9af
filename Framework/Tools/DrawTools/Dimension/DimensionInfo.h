#pragma once

// A dimension's line and one word that travels with it.

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cstdint>

namespace kvon {

struct DimensionInfo {
    DimensionInfo();
    GeometryBuffer geometry;
    uint64_t value = 0;
};

} // namespace kvon
