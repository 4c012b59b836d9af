#pragma once

// Transportation units: features of one class (parallel railway tracks,
// say) that belong together carry the same unit name. Whatever is done to
// one member of a unit is done to the whole unit. One member leads: the one
// the user made leader (kept in the model's values, so undo takes it back),
// else the middle one (unit index 0).

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kvon {

class Database;

namespace api {
class SelectionSet;
}

class TransportationUnitSupport {
public:
    // The column that holds a feature's unit name.
    static const std::wstring& _TransportationUnitName();
    // The column that orders a unit's members across it (0 in the middle).
    static const std::wstring& _TransportationUnitIndex();

    // The feature's class has both unit columns.
    static bool SupportsTransportationUnits(const Database* db, const ClassFeatureID& feature);
    static bool ClassSupportsTransportationUnit(const Database* db, ClassID classID);
    // The non-empty unit names of the features, sorted.
    static std::set<std::wstring> CollectUniqueTransportationUnitNames(const Database* db,
                                                                       const std::vector<ClassFeatureID>& features);
    // Empty when the feature has none, or its class no unit column.
    static std::wstring GetTransportationUnitName(const Database* db, const ClassFeatureID& feature);
    // The members of the unit in the feature class, by unit index, then id.
    static std::vector<ClassFeatureID> FindTransportationUnitMembers(const Database* db, ClassID classID,
                                                                     const std::wstring& unitName);

    // Appends to `names` the unit names of the class's features that it does
    // not hold yet, in the features' order.
    static void CollectUnitNames(const Database* db, ClassID classID, const std::vector<int64_t>& featureIDs,
                                 std::vector<std::wstring>& names);
    // Brings each named unit back to a sound state after its members were
    // edited: a unit needs two members, so a lone one leaves it (name and
    // index cleared), and the members of a larger unit are indexed anew
    // across it (-(n/2) upwards in their current order), so two units
    // joined under one name, or an edited index, give every member its own
    // place. `resourceDataPath` is the application's resource folder (the
    // unit's track data); `changed` gets the rows written. False when a
    // row could not be written.
    static bool SynchronizeUnits(Database* db, const std::wstring& resourceDataPath,
                                 const std::vector<std::wstring>& names,
                                 std::vector<ClassFeatureID>* changed = nullptr);

    // The leader of the feature's unit; invalid when the feature is in none.
    static ClassFeatureID GetTransportationUnitLeader(const Database* db, const ClassFeatureID& feature);
    // The feature leads its unit (false outside any unit).
    static bool IsLeader(const Database* db, const ClassFeatureID& feature);
    // Makes `candidate`, a member of the unit `unitName`, its leader; adds
    // its class to `classes` and the unit's extent (model coordinates) to
    // `region`. False, changing nothing, when it is no member of that unit.
    static bool MakeLeader(Database* db, const std::wstring& unitName, const ClassFeatureID& candidate,
                           std::set<short>& classes, BBox2d& region);

    // Adds to the selection the other members of every unit that has a
    // selected feature. Classes without the unit column, and features
    // without a unit name, stay as they are.
    static void ResolveSelection(api::SelectionSet& selection);

    // Gives the units among `features` (new copies of other features) names
    // of their own: the members that shared a name share a fresh one, so a
    // copy never joins the unit it was copied from. False when a row could
    // not be written.
    static bool AssignUniqueTransportationUnitNames(Database* db, const std::vector<ClassFeatureID>& features);

    TransportationUnitSupport() = delete;
};

// A unit member picked as a part of its unit: the part id names the member.
int64_t encodeTransportationUnitPartID(int64_t featureID);
// The member a part id names; invalid for a part id of any other kind.
ClassFeatureID decodeTransportationUnitPartID(ClassID classID, int64_t partID);

} // namespace kvon
