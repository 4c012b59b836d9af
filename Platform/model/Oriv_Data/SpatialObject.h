#pragma once

// A city object with a geometry of its own (its Geometry column and extent).

#include <Oriv_Data/CityObject.h>

namespace kvon {

class SpatialObject : public CityObject {
public:
    using CityObject::CityObject;
    // The geometry column name is DatabaseTable::_Geometry().

    // The 2-D box of the current row's stored geometry, read from the
    // geometry itself (the extent columns may lag behind a written
    // geometry); empty when the row has none or it cannot be read.
    BBox2d getExtentOfGeometry() const;
};

} // namespace kvon
