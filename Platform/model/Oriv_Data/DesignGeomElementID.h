#pragma once

// Identifier of one element of a design geometry: a 32-bit kind (-1 when the
// identifier is invalid) and an unsigned element index (0 for no element).
// Zero-initialised it names nothing.

#include <cstdint>

namespace kvon {
namespace DesignGeom {

struct DesignGeomElementID {
    int32_t kind = 0;
    uint32_t index = 0;

    DesignGeomElementID() = default;
    DesignGeomElementID(int32_t k, uint32_t i) : kind(k), index(i) {}

    bool isValid() const { return index != 0 && kind != -1; }

    friend bool operator==(const DesignGeomElementID& a, const DesignGeomElementID& b)
    {
        return a.kind == b.kind && a.index == b.index;
    }
    friend bool operator!=(const DesignGeomElementID& a, const DesignGeomElementID& b) { return !(a == b); }
};

} // namespace DesignGeom
} // namespace kvon
