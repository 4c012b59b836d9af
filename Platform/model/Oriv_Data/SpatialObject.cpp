#include <Oriv_Data/SpatialObject.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon {

BBox2d SpatialObject::getExtentOfGeometry() const
{
    GeometryBuffer geometry;
    if (!getGeometryBuffer(geometry))
        return {};
    return geometry.GetBBox2d();
}

} // namespace kvon
