#include "ModelConverterCache.h"

namespace kvon {

ModelConverterCache& ModelConverterCache::Instance()
{
    static ModelConverterCache cache;
    return cache;
}

void ModelConverterCache::Clear() {}

} // namespace kvon
