#include "SectionSlab.h"

#include <BridgeStructure/analysis/RecordJson.h>
#include <BridgeStructure/analysis/Tolerance.h>

#include <cmath>

namespace kvon::BridgeAnalysis::Input {

void SectionSlab::unset()
{
    m_offset = m_overhangLimitLeft = m_overhangLimitRight = std::numeric_limits<double>::quiet_NaN();
}

bool SectionSlab::hasPropertiesSet() const
{
    return !std::isnan(m_offset) || !std::isnan(m_overhangLimitLeft) || !std::isnan(m_overhangLimitRight);
}

bool SectionSlab::fromDom(const Dom& value)
{
    unset();
    if (value.has("slabOffset"))
        m_offset = value["slabOffset"].asDouble(0.0);
    if (value.has("slabOverhangLimitLeft"))
        m_overhangLimitLeft = value["slabOverhangLimitLeft"].asDouble(0.0);
    if (value.has("slabOverhangLimitRight"))
        m_overhangLimitRight = value["slabOverhangLimitRight"].asDouble(0.0);
    return true;
}

Dom& SectionSlab::toDom(Dom& value) const
{
    Json::putNumber(value, "slabOffset", m_offset);
    Json::putNumber(value, "slabOverhangLimitLeft", m_overhangLimitLeft);
    Json::putNumber(value, "slabOverhangLimitRight", m_overhangLimitRight);
    return value;
}

bool SectionSlab::operator==(const SectionSlab& other) const
{
    if (!hasPropertiesSet() && !other.hasPropertiesSet())
        return true;
    return Tolerance::sameOrBothNaN(m_offset, other.m_offset, 1e-6)
        && Tolerance::sameOrBothNaN(m_overhangLimitLeft, other.m_overhangLimitLeft, 1e-6)
        && Tolerance::sameOrBothNaN(m_overhangLimitRight, other.m_overhangLimitRight, 1e-6);
}

} // namespace kvon::BridgeAnalysis::Input
