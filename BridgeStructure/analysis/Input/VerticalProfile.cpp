#include "VerticalProfile.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

bool VerticalProfile::isValid() const
{
    return !m_offsets.empty() && m_offsets.size() == m_elevations.size();
}

void VerticalProfile::unset()
{
    m_offsets.clear();
    m_elevations.clear();
}

bool VerticalProfile::fromDom(const Dom& roadway)
{
    unset();
    if (roadway.has("verticalAlignment")) {
        const Dom& profile = roadway["verticalAlignment"];
        Json::readNumbers(profile["offsets"], m_offsets);
        Json::readNumbers(profile["elevations"], m_elevations);
    }
    return true;
}

Dom& VerticalProfile::toDom(Dom& value) const
{
    Json::putNumbers(value, "offsets", m_offsets);
    Json::putNumbers(value, "elevations", m_elevations);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
