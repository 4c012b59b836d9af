#pragma once

// Reading one field of an inlet record: the key must be there.

#include <Oriv_Json/Dom.h>

#include <cstdint>

namespace solvane {

inline bool readDouble(const kvon::Dom& source, const char* key, double& value)
{
    if (!source.has(key))
        return false;
    value = source[key].asDouble(0);
    return true;
}

inline bool readInt(const kvon::Dom& source, const char* key, int32_t& value)
{
    if (!source.has(key))
        return false;
    value = static_cast<int32_t>(source[key].asInt(0));
    return true;
}

inline bool readBool(const kvon::Dom& source, const char* key, bool& value)
{
    if (!source.has(key))
        return false;
    value = source[key].asBool(false);
    return true;
}

} // namespace solvane
