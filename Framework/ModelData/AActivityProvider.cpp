#include "AActivityProvider.h"

namespace kvon {

AActivityProvider::~AActivityProvider() = default;

} // namespace kvon
