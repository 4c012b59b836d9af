#include "IWaterUtilityServices.h"

namespace kvon::ModelCore {

IWaterUtilityServices::~IWaterUtilityServices() = default;

} // namespace kvon::ModelCore
