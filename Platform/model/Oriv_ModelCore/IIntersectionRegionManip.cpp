#include "IIntersectionRegionManip.h"

namespace kvon::ModelCore {

IIntersectionRegionManip::~IIntersectionRegionManip() = default;

} // namespace kvon::ModelCore
