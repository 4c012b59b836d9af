#include "IProfileGeomInfo.h"

namespace kvon::ModelCore {

IProfileGeomInfo::~IProfileGeomInfo() = default;

} // namespace kvon::ModelCore
