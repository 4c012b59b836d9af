#pragma once

// Finding the constrained definition (design record) of a road feature, and
// the frame its design geometry is worked in.

#include <Oriv_Platform/ClassFeatureID.h>

#include <memory>
#include <string>

namespace kvon {

class Database;
class LocalCSTransforms;

class ConstraintUtils {
public:
    // The constrained definition the road belongs to (through its parent
    // table and parent GUID); the invalid id when it belongs to none or the
    // road does not exist.
    static ClassFeatureID getConstrainedDefIDFromRoadID(const Database* db, const ClassFeatureID& road);

    // The working frame of a design road, given by its constrained
    // definition or one of its road rows (or the definition's GUID): the
    // model's coordinate system with its origin at the design's reference
    // point. False, `cs` unchanged, when there is no such design.
    static bool getWorkingCSForConstraints(const Database* db, const ClassFeatureID& id,
                                           std::shared_ptr<LocalCSTransforms>& cs);
    static bool getWorkingCSForConstraints(const Database* db, const std::wstring& definitionGuid,
                                           std::shared_ptr<LocalCSTransforms>& cs);

    ConstraintUtils() = delete;
};

} // namespace kvon
