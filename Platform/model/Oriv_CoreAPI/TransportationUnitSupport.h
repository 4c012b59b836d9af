#pragma once

// Transportation units: features of one class (parallel railway tracks,
// say) that belong together carry the same unit name. Whatever is done to
// one member of a unit is done to the whole unit.

#include <Oriv_Platform/ClassFeatureID.h>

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
    // The non-empty unit names of the features, sorted.
    static std::set<std::wstring> CollectUniqueTransportationUnitNames(const Database* db,
                                                                       const std::vector<ClassFeatureID>& features);
    // Empty when the feature has none, or its class no unit column.
    static std::wstring GetTransportationUnitName(const Database* db, const ClassFeatureID& feature);
    // The members of the unit in the feature class, by unit index, then id.
    static std::vector<ClassFeatureID> FindTransportationUnitMembers(const Database* db, ClassID classID,
                                                                     const std::wstring& unitName);

    // Adds to the selection the other members of every unit that has a
    // selected feature. Classes without the unit column, and features
    // without a unit name, stay as they are.
    static void ResolveSelection(api::SelectionSet& selection);

    TransportationUnitSupport() = delete;
};

} // namespace kvon
