#include "IComponentRoadModel.h"

namespace kvon::ModelCore {

IComponentRoadModel::~IComponentRoadModel() = default;

} // namespace kvon::ModelCore
