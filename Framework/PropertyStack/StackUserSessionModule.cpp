#include "StackUserSessionModule.h"

#include <UIPlatform/API/impl/Stack/StackFeature.h>

namespace kvon {

StackUserSessionModule::StackUserSessionModule() = default;
StackUserSessionModule::~StackUserSessionModule() = default;

void StackUserSessionModule::onLoad()
{
    StackFeature::SetFeatureEnabled(true);
}

// The stack stays switched on for what the process has left to close.
void StackUserSessionModule::onUnload() {}

} // namespace kvon
