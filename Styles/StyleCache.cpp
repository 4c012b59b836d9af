#include "StyleCache.h"

namespace kvon {

bool StyleCache::IsInstancedStyle(const std::wstring& id)
{
    return !id.empty() && id.front() == L'{';
}

} // namespace kvon
