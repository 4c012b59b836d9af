#pragma once

// Relations between road features and the constrained definitions (design
// records) of design roads. Any thread; reads go through the caller's
// pooled connection.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/ObjectInfo.h>

namespace kvon {

class Database;

class TransportationModelUtilities {
public:
    // True when `id` names an existing constrained definition whose asset
    // type is a road class (class type 205).
    static bool IsAConstrainedDefinitionForARoad(const Database* db, const ClassFeatureID& id);

    // True when the feature of `object` belongs to a constrained definition
    // (its parent table is the definition table and its parent GUID names a
    // definition); `definition` then names that definition (no feature part).
    static bool IsAssociatedWithConstrainedDefinition(const Database* db, const ObjectInfo& object,
                                                      ObjectInfo& definition);
};

} // namespace kvon
