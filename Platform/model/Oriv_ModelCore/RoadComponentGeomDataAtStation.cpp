#include "RoadComponentGeomDataAtStation.h"

#include <stdexcept>

namespace kvon::ModelCore {

namespace {

const RCompVertexData3d& rcgVertex(const std::deque<RCompVertexData3d>& vertices, int64_t index)
{
    // Compared unsigned, so an index never set (-1) is out of range too.
    if (static_cast<uint64_t>(index) >= vertices.size())
        throw std::runtime_error("index out of range");
    return vertices[static_cast<size_t>(index)];
}

} // namespace

RCompVertexData3d::~RCompVertexData3d() = default;
RoadComponentGeomDataAtStation::~RoadComponentGeomDataAtStation() = default;

bool RoadComponentGeomDataAtStation::isValid() const
{
    return component && !vertices.empty();
}

const RCompVertexData3d& RoadComponentGeomDataAtStation::firstVertex() const
{
    return rcgVertex(vertices, firstIndex);
}

const RCompVertexData3d& RoadComponentGeomDataAtStation::secondVertex() const
{
    return rcgVertex(vertices, secondIndex);
}

} // namespace kvon::ModelCore
