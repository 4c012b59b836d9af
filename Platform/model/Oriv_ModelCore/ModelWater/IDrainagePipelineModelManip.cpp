#include "IDrainagePipelineModelManip.h"

namespace kvon::ModelCore::ModelWater {

IDrainagePipelineModelManip::~IDrainagePipelineModelManip() = default;

} // namespace kvon::ModelCore::ModelWater
