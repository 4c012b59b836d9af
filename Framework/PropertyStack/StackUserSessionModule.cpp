#include "StackUserSessionModule.h"

namespace kvon {

StackUserSessionModule::StackUserSessionModule() = default;
StackUserSessionModule::~StackUserSessionModule() = default;

// Switching the stack feature on (StackFeature::s_featureIsEnabled) joins
// with the stack of the UI component library.
void StackUserSessionModule::onLoad() {}

void StackUserSessionModule::onUnload() {}

} // namespace kvon
