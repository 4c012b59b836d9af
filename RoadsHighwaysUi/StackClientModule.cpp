#include "StackClientModule.h"

namespace kvon {

StackClientModule::StackClientModule() = default;
StackClientModule::~StackClientModule() = default;

void StackClientModule::onLoad() {}

void StackClientModule::onUnload() {}

} // namespace kvon
