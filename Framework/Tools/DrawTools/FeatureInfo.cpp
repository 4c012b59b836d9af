#include "FeatureInfo.h"

namespace kvon {

FeatureInfo::~FeatureInfo() = default;

} // namespace kvon
