#include "ICulvertModelInfo.h"

#include "ICulvertModelManip.h"

namespace kvon::ModelCore::ModelWater {

ICulvertModelInfo::~ICulvertModelInfo() = default;
ICulvertModelManip::~ICulvertModelManip() = default;

} // namespace kvon::ModelCore::ModelWater
