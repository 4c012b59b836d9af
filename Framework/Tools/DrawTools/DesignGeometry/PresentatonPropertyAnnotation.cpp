#include "PresentatonPropertyAnnotation.h"

namespace kvon {

PresentatonPropertyAnnotation::PresentatonPropertyAnnotation() = default;
PresentatonPropertyAnnotation::~PresentatonPropertyAnnotation() = default;

} // namespace kvon
