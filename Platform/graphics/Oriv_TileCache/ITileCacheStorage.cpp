/*
 * Gives the storage interface's virtual destructor its one definition.
 */
#include "ITileCacheStorage.h"

namespace kvon {

ITileCacheStorage::~ITileCacheStorage() = default;

} // namespace kvon
