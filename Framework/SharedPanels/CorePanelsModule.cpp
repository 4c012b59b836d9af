#include "CorePanelsModule.h"

namespace kvon {

CorePanelsModule::CorePanelsModule() = default;
CorePanelsModule::~CorePanelsModule() = default;

// The selection-set helper, the panel layouts of CorePanelSchema.json and
// the stack client join with the stack; until then a load has nothing to do.
void CorePanelsModule::onLoad() {}

void CorePanelsModule::onUnload() {}

} // namespace kvon
