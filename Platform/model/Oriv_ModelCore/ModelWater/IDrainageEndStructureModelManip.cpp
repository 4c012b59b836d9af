#include "IDrainageEndStructureModelManip.h"

namespace kvon::ModelCore::ModelWater {

IDrainageEndStructureModelManip::~IDrainageEndStructureModelManip() = default;

} // namespace kvon::ModelCore::ModelWater
