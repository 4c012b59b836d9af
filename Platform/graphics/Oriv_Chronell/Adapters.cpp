#include "DocumentAdapter.h"
#include "ViewAdapter.h"

namespace kvon {

DocumentAdapter::~DocumentAdapter() = default;
ViewAdapter::~ViewAdapter() = default;

} // namespace kvon
