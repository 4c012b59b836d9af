#include "MarkupInfo.h"

namespace kvon {

MarkupInfo::~MarkupInfo() = default;

} // namespace kvon
