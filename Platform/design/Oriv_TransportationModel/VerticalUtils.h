#pragma once

// What the vertical design of roads asks of road rows.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

class Database;

namespace VerticalUtils {

// Road rows: plain and design roads (205) and component roads (104 and 1-41).
bool IsRoadClassType(ClassType type);

// Whether a road row is a piece of a design road (one whose constrained
// definition designs a road); `designRoad` is then that definition.
bool IsDesignRoadFragment(const Database* db, const ClassFeatureID& road, ClassFeatureID& designRoad);

} // namespace VerticalUtils
} // namespace kvon
