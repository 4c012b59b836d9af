#include "IRoadsAppServices.h"

namespace kvon {

// Defined here so that every library sees one type identity for lookups.
IRoadsAppServices::~IRoadsAppServices() = default;

} // namespace kvon
