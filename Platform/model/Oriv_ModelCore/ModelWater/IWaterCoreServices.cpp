#include <Oriv_ModelCore/ModelWater/IWaterCoreServices.h>

namespace kvon::WaterCore {

IWaterCoreServices::~IWaterCoreServices() = default;

} // namespace kvon::WaterCore
