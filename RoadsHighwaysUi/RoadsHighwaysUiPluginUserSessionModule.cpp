#include "RoadsHighwaysUiPluginUserSessionModule.h"

namespace kvon {

RoadsHighwaysUiPluginUserSessionModule::RoadsHighwaysUiPluginUserSessionModule() = default;
RoadsHighwaysUiPluginUserSessionModule::~RoadsHighwaysUiPluginUserSessionModule() = default;

// Registering the road draw-tool creator for roads joins with the
// draw-tool factory and the road draw tools.
void RoadsHighwaysUiPluginUserSessionModule::onLoad() {}

void RoadsHighwaysUiPluginUserSessionModule::onUnload() {}

} // namespace kvon
