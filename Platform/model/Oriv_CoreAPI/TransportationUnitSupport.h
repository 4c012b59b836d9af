#pragma once

// Transportation units: features of one class (parallel railway tracks,
// say) that belong together carry the same unit name. Whatever is done to
// one member of a unit is done to the whole unit.

#include <string>

namespace kvon {

namespace api {
class SelectionSet;
}

class TransportationUnitSupport {
public:
    // The column that holds a feature's unit name.
    static const std::wstring& _TransportationUnitName();

    // Adds to the selection the other members of every unit that has a
    // selected feature. Classes without the unit column, and features
    // without a unit name, stay as they are.
    static void ResolveSelection(api::SelectionSet& selection);

    TransportationUnitSupport() = delete;
};

} // namespace kvon
