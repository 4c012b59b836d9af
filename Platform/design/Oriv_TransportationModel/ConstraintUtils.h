#pragma once

// Finding the constrained definition (design record) of a road feature.

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon {

class Database;

class ConstraintUtils {
public:
    // The constrained definition the road belongs to (through its parent
    // table and parent GUID); the invalid id when it belongs to none or the
    // road does not exist.
    static ClassFeatureID getConstrainedDefIDFromRoadID(const Database* db, const ClassFeatureID& road);

    ConstraintUtils() = delete;
};

} // namespace kvon
