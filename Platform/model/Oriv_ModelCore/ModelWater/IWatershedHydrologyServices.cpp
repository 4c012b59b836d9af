#include "IWatershedHydrologyServices.h"

namespace kvon::ModelCore::ModelWater {

IWatershedHydrologyServices::~IWatershedHydrologyServices() = default;

} // namespace kvon::ModelCore::ModelWater
