#include "PanelModule.h"

namespace kvon {

PanelModule::PanelModule() = default;
PanelModule::~PanelModule() = default;

// Telling the panel monitor the view's widget joins with the panels and the
// 3-D view; until then a load has nothing to do.
void PanelModule::onLoad() {}

void PanelModule::onUnload() {}

} // namespace kvon
