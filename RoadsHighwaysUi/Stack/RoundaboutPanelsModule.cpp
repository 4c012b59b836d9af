#include "RoundaboutPanelsModule.h"

namespace kvon {

RoundaboutPanelsModule::RoundaboutPanelsModule() = default;
RoundaboutPanelsModule::~RoundaboutPanelsModule() = default;

void RoundaboutPanelsModule::onLoad() {}

void RoundaboutPanelsModule::onUnload() {}

} // namespace kvon
