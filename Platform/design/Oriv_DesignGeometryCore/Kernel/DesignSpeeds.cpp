#include "DesignSpeeds.h"

#include <algorithm>
#include <cmath>

namespace kvon::DesignGeom {

namespace {

constexpr double dspeedEps = 1e-6;

} // namespace

int DesignSpeeds::indexOf(std::uint32_t id) const
{
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::optional<TransitionKey> DesignSpeeds::key(std::uint32_t id) const
{
    const int i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    return m_keys[static_cast<std::size_t>(i)];
}

std::uint32_t DesignSpeeds::setSpeed(double station, double speed)
{
    if (!std::isfinite(station) || !std::isfinite(speed))
        return 0;
    for (TransitionKey& k : m_keys)
        if (std::fabs(k.station - station) <= dspeedEps) {
            k.speed = speed;
            return k.id;
        }
    TransitionKey k{m_nextId++, station, speed};
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), station,
                               [](double s, const TransitionKey& key) { return s < key.station; });
    m_keys.insert(at, k);
    return k.id;
}

bool DesignSpeeds::removeKey(std::uint32_t id)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    m_keys.erase(m_keys.begin() + i);
    return true;
}

StatusCode DesignSpeeds::moveKey(std::uint32_t id, double station)
{
    const int i = indexOf(id);
    if (i < 0)
        return StatusCode::NotFound;
    if (!std::isfinite(station))
        return StatusCode::InvalidValue;
    const std::size_t k = static_cast<std::size_t>(i);
    if (k > 0 && station <= m_keys[k - 1].station + dspeedEps)
        return StatusCode::CurvesOverlap;
    if (k + 1 < m_keys.size() && station >= m_keys[k + 1].station - dspeedEps)
        return StatusCode::CurvesOverlap;
    m_keys[k].station = station;
    return StatusCode::Ok;
}

std::optional<TransitionKey> DesignSpeeds::previousKey(double station) const
{
    std::optional<TransitionKey> found;
    for (const TransitionKey& k : m_keys)
        if (k.station < station - dspeedEps)
            found = k;
    return found;
}

std::optional<TransitionKey> DesignSpeeds::nextKey(double station) const
{
    for (const TransitionKey& k : m_keys)
        if (k.station > station + dspeedEps)
            return k;
    return std::nullopt;
}

std::optional<double> DesignSpeeds::speedAt(double station) const
{
    if (m_keys.empty())
        return std::nullopt;
    double speed = m_keys.front().speed;
    for (const TransitionKey& k : m_keys)
        if (k.station <= station + dspeedEps)
            speed = k.speed;
    return speed;
}

std::vector<std::pair<CONTROL_POINT_ID, eGripType>> DesignSpeeds::getControlIds() const
{
    std::vector<std::pair<CONTROL_POINT_ID, eGripType>> ids;
    for (const TransitionKey& k : m_keys) {
        CONTROL_POINT_ID id;
        id.index = k.id;
        id.kind = static_cast<std::uint32_t>(eGripType::DesignSpeedTransition);
        id.horizontal = true;
        id.param = k.station;
        ids.emplace_back(id, eGripType::DesignSpeedTransition);
    }
    return ids;
}

CurveValues DesignSpeeds::defaultCurveValues(double /*station*/)
{
    // The same numbers everywhere: a design-standards lookup by speed would
    // replace this.
    return CurveValues();
}

} // namespace kvon::DesignGeom
