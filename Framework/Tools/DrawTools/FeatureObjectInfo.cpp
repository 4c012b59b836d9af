/*
 * Anchors the virtual destructor in one translation unit; the texts release themselves.
 */
#include "FeatureObjectInfo.h"

namespace kvon {

FeatureObjectInfo::~FeatureObjectInfo() = default;

} // namespace kvon
