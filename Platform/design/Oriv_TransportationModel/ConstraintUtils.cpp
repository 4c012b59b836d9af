#include "ConstraintUtils.h"

#include "TransportationModelUtilities.h"

namespace kvon {

ClassFeatureID ConstraintUtils::getConstrainedDefIDFromRoadID(const Database* db, const ClassFeatureID& road)
{
    ObjectInfo definition;
    if (!db || !TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, ObjectInfo(road), definition))
        return ClassFeatureID();
    return definition.classFeatureID();
}

} // namespace kvon
