#include "IIntersectionArmManip.h"

namespace kvon::ModelCore {

IIntersectionArmManip::~IIntersectionArmManip() = default;

} // namespace kvon::ModelCore
