#include "IDrainageEndStructureModelInfo.h"

namespace kvon::ModelCore::ModelWater {

IDrainageEndStructureModelInfo::~IDrainageEndStructureModelInfo() = default;

} // namespace kvon::ModelCore::ModelWater
