#include "IComponentRoadServices.h"

namespace kvon::ModelCore {

IComponentRoadServices::~IComponentRoadServices() = default;

} // namespace kvon::ModelCore
