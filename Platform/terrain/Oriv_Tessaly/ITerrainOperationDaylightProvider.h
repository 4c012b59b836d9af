#pragma once

// The daylight lines (where a grading meets the ground) of the gradings
// filed under one owner.

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cstdint>
#include <memory>

namespace kvon {

class ITerrainOperationDaylightProvider {
public:
    virtual ~ITerrainOperationDaylightProvider() = default;
    // The daylight line of the grading that goes with one of its moving
    // lines; null when it has none. `mode` 0 is the only one there is.
    virtual std::shared_ptr<GeometryBuffer> getDaylight(int64_t gradingId, const GeometryBuffer& movingLine,
                                                        int mode) const = 0;
};

} // namespace kvon
