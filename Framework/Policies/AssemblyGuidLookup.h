#pragma once

// The GUID look-ups of the policies of assemblies (bridges, tunnels): an
// assembly is found by its GUID, and its parts name it by their parent GUID.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <string>

namespace kvon {

class Database;

struct AssemblyGuidLookup {
    // The GUID of the assembly a feature belongs to: its own when its class
    // is `assembly`, its parent GUID otherwise; empty when `belongs` rejects
    // its class or the feature does not exist.
    static std::wstring AssemblyGuid(const Database* db, const ObjectInfo& object, ClassType assembly,
                                     bool (*belongs)(ClassType));
    // True, and `out` set, when a feature of a class of `type` has the GUID.
    static bool FindByGuid(const Database* db, ClassType type, const std::wstring& guid, ObjectInfo& out);
};

} // namespace kvon
