#include "IProfileGeomManip.h"

namespace kvon::ModelCore {

IProfileGeomManip::~IProfileGeomManip() = default;

} // namespace kvon::ModelCore
