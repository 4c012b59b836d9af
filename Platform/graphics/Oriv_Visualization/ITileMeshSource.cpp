/*
 * Holds the out-of-line virtual destructor of the tile mesh source interface.
 */
#include "ITileMeshSource.h"

namespace kvon {

ITileMeshSource::~ITileMeshSource() = default;

} // namespace kvon
