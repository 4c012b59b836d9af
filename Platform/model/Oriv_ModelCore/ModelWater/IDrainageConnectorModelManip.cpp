#include "IDrainageConnectorModelManip.h"

namespace kvon::ModelCore::ModelWater {

IDrainageConnectorModelManip::~IDrainageConnectorModelManip() = default;

} // namespace kvon::ModelCore::ModelWater
