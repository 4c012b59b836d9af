#include "StackModule.h"

namespace kvon {

StackModule::StackModule() = default;
StackModule::~StackModule() = default;

// Registering the stack feature for the active view, the navigation offsets
// and the undoable configuration join with the stack feature; until it
// exists the stack is switched off and a load has nothing to do.
void StackModule::onLoad() {}

void StackModule::onUnload() {}

} // namespace kvon
