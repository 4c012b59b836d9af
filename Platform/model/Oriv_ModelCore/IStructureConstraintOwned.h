#pragma once

// A structure that other features are fitted to (a bridge or a tunnel on
// its road): a change of it touches the classes it names.

#include <set>

namespace kvon::ModelCore {

class IStructureConstraintOwned {
public:
    virtual ~IStructureConstraintOwned();

    // The classes a change of the structure touches: its own and its parts'.
    virtual void addAffectedClassIDs(std::set<short>& classes) const = 0;
};

} // namespace kvon::ModelCore
