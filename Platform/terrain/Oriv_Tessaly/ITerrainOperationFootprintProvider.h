#pragma once

// The footprints of the gradings filed under one owner (a road asset),
// each grading named by its id (the owner's part): the rings it lays the
// terrain onto, the lines its two boundaries slide along and its
// neighbours.

#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kvon {

struct TerrainOperationFootprint {
    std::vector<std::shared_ptr<GeometryBuffer>> footprints;
    std::shared_ptr<GeometryBuffer> startMovingLine;
    std::shared_ptr<GeometryBuffer> endMovingLine;
    // -1 when there is none.
    int64_t previousId = -1;
    int64_t nextId = -1;
};

class ITerrainOperationFootprintProvider {
public:
    virtual ~ITerrainOperationFootprintProvider() = default;
    // Null when the owner has no grading of that id.
    virtual std::shared_ptr<const TerrainOperationFootprint> getFootprint(int64_t gradingId) const = 0;
};

} // namespace kvon
