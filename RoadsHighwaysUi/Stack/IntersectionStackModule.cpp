#include "IntersectionStackModule.h"

namespace kvon::Stack::Intersection {

IntersectionStackModule::IntersectionStackModule() = default;
IntersectionStackModule::~IntersectionStackModule() = default;

void IntersectionStackModule::onLoad() {}

void IntersectionStackModule::onUnload() {}

} // namespace kvon::Stack::Intersection
