#pragma once

// A city object with a geometry of its own (its Geometry column and extent).

#include <Oriv_Data/CityObject.h>

namespace kvon {

class SpatialObject : public CityObject {
public:
    using CityObject::CityObject;
    // The geometry column name is DatabaseTable::_Geometry().
};

} // namespace kvon
