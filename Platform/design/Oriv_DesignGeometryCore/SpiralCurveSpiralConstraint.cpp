#include "SpiralCurveSpiralConstraint.h"

namespace kvon {

SpiralCurveSpiralConstraint::~SpiralCurveSpiralConstraint() = default;

} // namespace kvon
