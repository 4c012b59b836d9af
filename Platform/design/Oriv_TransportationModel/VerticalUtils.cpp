/*
 * Decides whether a road row is part of a design road, first by its class type, then by finding
 * its constrained definition and checking that this definition designs a road.
 */
#include "VerticalUtils.h"

#include "ConstraintUtils.h"
#include "TransportationModelUtilities.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>

namespace kvon::VerticalUtils {

bool IsRoadClassType(ClassType type)
{
    return type == ClassType_Road || type == ClassType_ComponentRoad
        || (type >= ClassType_ComponentRoadFirst && type <= ClassType_ComponentRoadLast);
}

bool IsDesignRoadFragment(const Database* db, const ClassFeatureID& road, ClassFeatureID& designRoad)
{
    if (!db || !road.isValid() || !IsRoadClassType(db->GetClassType(road.classID)))
        return false;
    const ClassFeatureID definition = ConstraintUtils::getConstrainedDefIDFromRoadID(db, road);
    // A definition alone is not enough, since it may design something other than a road.
    // designRoad is written only after both tests pass.
    if (!definition.isValid() || !TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, definition))
        return false;
    designRoad = definition;
    return true;
}

} // namespace kvon::VerticalUtils
