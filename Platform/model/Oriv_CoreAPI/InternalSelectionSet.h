#pragma once

// A working selection over a database that belongs to no document: the sets
// that commands build, widen and hand to the model core (what to delete,
// what to copy, whom to notify). Being no document's selection, nothing
// listens to its notifications.

#include <Oriv_CoreAPI/SelectionSet.h>

namespace kvon {
namespace api {

class InternalSelectionSet : public SelectionSet {
public:
    explicit InternalSelectionSet(const Database* db);
    ~InternalSelectionSet() override;
};

} // namespace api
} // namespace kvon
