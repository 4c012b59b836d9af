#include "IDrainageConnectorModelInfo.h"

namespace kvon::ModelCore::ModelWater {

IDrainageConnectorModelInfo::~IDrainageConnectorModelInfo() = default;

} // namespace kvon::ModelCore::ModelWater
