#include "AValidator.h"

namespace kvon {

AValidator::~AValidator() = default;

} // namespace kvon
