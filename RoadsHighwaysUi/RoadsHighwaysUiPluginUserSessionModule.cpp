#include "RoadsHighwaysUiPluginUserSessionModule.h"

namespace kvon {

RoadsHighwaysUiPluginUserSessionModule::RoadsHighwaysUiPluginUserSessionModule() = default;
RoadsHighwaysUiPluginUserSessionModule::~RoadsHighwaysUiPluginUserSessionModule() = default;

// Registering the road draw-tool creator for class 205 joins with the
// draw-tool factory and the road draw tools.
void RoadsHighwaysUiPluginUserSessionModule::onLoad() {}

void RoadsHighwaysUiPluginUserSessionModule::onUnload() {}

} // namespace kvon
