#include "IHorizGeomInfo.h"

namespace kvon::ModelCore {

IHorizGeomInfo::~IHorizGeomInfo() = default;

} // namespace kvon::ModelCore
