#include "PipeNetTypes.h"

#include <cmath>
#include <iterator>

namespace solvane {

DrainagePartKeyValueMap::~DrainagePartKeyValueMap() = default;

bool DrainagePartKeyValueMap::add(double key, double value)
{
    return m_values.emplace(key, value).second;
}

bool DrainagePartKeyValueMap::isValid() const
{
    if (m_values.empty())
        return false;
    for (const auto& [key, value] : m_values)
        if (!std::isfinite(key) || !std::isfinite(value) || key <= 0.0 || value <= 0.0)
            return false;
    return true;
}

double DrainagePartKeyValueMap::valueAtOrAbove(double key, double fallback) const
{
    if (m_values.empty())
        return fallback;
    const auto it = m_values.lower_bound(key - 1e-5);
    return it == m_values.end() ? m_values.rbegin()->second : it->second;
}

double PipeMinSlopeMap::slopeFor(double pipeSize) const
{
    const auto& table = values();
    if (table.empty())
        return 0.0;
    auto it = table.upper_bound(pipeSize + 0.001);
    if (it == table.begin())
        return it->second;
    return std::prev(it)->second;
}

} // namespace solvane
