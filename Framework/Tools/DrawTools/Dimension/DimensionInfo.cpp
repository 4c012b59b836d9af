/*
 * Default construction gives an empty line and a value of zero.
 */
#include "DimensionInfo.h"

namespace kvon {

DimensionInfo::DimensionInfo() : geometry(8, GeometryBuffer::Dimensionality(1), false) {}

} // namespace kvon
