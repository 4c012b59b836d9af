#include "MultiFeatureStackModule.h"

namespace kvon {

MultiFeatureStackModule::MultiFeatureStackModule() = default;
MultiFeatureStackModule::~MultiFeatureStackModule() = default;

// The stack client of mixed selections joins with the stack; until then a
// load has nothing to do.
void MultiFeatureStackModule::onLoad() {}

void MultiFeatureStackModule::onUnload() {}

} // namespace kvon
