#include "IDrainagePipelineModelInfo.h"

namespace kvon::ModelCore::ModelWater {

IDrainagePipelineModelInfo::~IDrainagePipelineModelInfo() = default;

} // namespace kvon::ModelCore::ModelWater
