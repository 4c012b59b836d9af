#pragma once

#include <Oriv_Json/Dom.h>

#include <ostream>

namespace kvon {
// Failed expectations show the JSON text instead of the object's bytes.
inline void PrintTo(const Dom& value, std::ostream* out)
{
    *out << value.ToJson();
}
} // namespace kvon
