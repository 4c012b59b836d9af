#pragma once

// What the vertical design of roads asks of road rows.

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

class Database;

namespace VerticalUtils {

// Whether a road row is a piece of a design road (one whose constrained
// definition designs a road); `designRoad` is then that definition.
bool IsDesignRoadFragment(const Database* db, const ClassFeatureID& road, ClassFeatureID& designRoad);

} // namespace VerticalUtils
} // namespace kvon
