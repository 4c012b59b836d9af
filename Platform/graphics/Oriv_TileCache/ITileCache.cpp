#include "ITileCache.h"

namespace kvon {

ITileCache::~ITileCache() = default;

} // namespace kvon
