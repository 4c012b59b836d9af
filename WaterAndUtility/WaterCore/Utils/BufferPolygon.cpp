#include "BufferPolygon.h"

#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <utility>

namespace kvon {
namespace WaterCore {

void BufferPolygon(GeometryBuffer& geometry, double distance)
{
    GeometryBuffer buffered(8, GeometryBuffer::Dim_XY, true);
    if (!GeometryBuffer::BufferGeometry(buffered, geometry, distance)) {
        KVON_LOG(Log::Warning, "Failed to buffer the boundary geometry");
        return;
    }
    geometry = std::move(buffered);
}

} // namespace WaterCore
} // namespace kvon
