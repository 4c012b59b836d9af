#include "RoadComponentStackModule.h"

namespace kvon {

RoadComponentStackModule::RoadComponentStackModule() = default;
RoadComponentStackModule::~RoadComponentStackModule() = default;

void RoadComponentStackModule::onLoad() {}

void RoadComponentStackModule::onUnload() {}

} // namespace kvon
