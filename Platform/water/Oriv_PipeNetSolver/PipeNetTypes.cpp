#include "PipeNetTypes.h"

namespace solvane {

DrainagePartKeyValueMap::~DrainagePartKeyValueMap() = default;

bool DrainagePartKeyValueMap::add(double key, double value)
{
    return m_values.emplace(key, value).second;
}

} // namespace solvane
