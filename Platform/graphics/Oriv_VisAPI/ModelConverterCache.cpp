#include "ModelConverterCache.h"

namespace kvon {

ModelConverterCache& ModelConverterCache::Instance()
{
    static ModelConverterCache cache;
    return cache;
}

void ModelConverterCache::Clear() {}

void ModelConverterCache::GetExtensions(const std::function<bool(const std::wstring&)>&) const {}

} // namespace kvon
