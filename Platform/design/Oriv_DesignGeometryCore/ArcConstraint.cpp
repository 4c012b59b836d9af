#include "ArcConstraint.h"

namespace kvon {

ArcConstraint::~ArcConstraint() = default;

} // namespace kvon
