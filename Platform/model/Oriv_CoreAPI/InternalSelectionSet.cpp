#include "InternalSelectionSet.h"

namespace kvon::api {

InternalSelectionSet::InternalSelectionSet(const Database* db) : SelectionSet(db) {}

InternalSelectionSet::~InternalSelectionSet() = default;

} // namespace kvon::api
