#include "SectionLocation.h"

#include <BridgeStructure/analysis/RecordJson.h>
#include <BridgeStructure/analysis/Tolerance.h>

namespace kvon::BridgeAnalysis::Input {

bool SectionLocation::isCoincident(const SectionLocation& other) const
{
    if (m_sectionReferenceID != other.m_sectionReferenceID || m_sectionEndReferenceID != other.m_sectionEndReferenceID)
        return false;
    return Tolerance::agrees(other.m_startProportion, m_endProportion, 1e-4)
        || Tolerance::agrees(other.m_endProportion, m_startProportion, 1e-4);
}

bool SectionLocation::fromDom(const Dom& value)
{
    *this = SectionLocation();
    if (value.has("sectionRef"))
        m_sectionReferenceID = Json::readText(value["sectionRef"]);
    if (value.has("sectionEndRef"))
        m_sectionEndReferenceID = Json::readText(value["sectionEndRef"]);
    if (value.has("startPro"))
        m_startProportion = value["startPro"].asDouble(0.0);
    if (value.has("endPro"))
        m_endProportion = value["endPro"].asDouble(0.0);
    return true;
}

Dom& SectionLocation::toDom(Dom& value) const
{
    Json::putText(value, "sectionRef", m_sectionReferenceID);
    Json::putText(value, "sectionEndRef", m_sectionEndReferenceID);
    Json::putNumber(value, "startPro", m_startProportion);
    Json::putNumber(value, "endPro", m_endProportion);
    return value;
}

bool SectionLocation::operator==(const SectionLocation& other) const
{
    return m_sectionReferenceID == other.m_sectionReferenceID
        && m_sectionEndReferenceID == other.m_sectionEndReferenceID
        && Tolerance::sameOrBothNaN(m_startProportion, other.m_startProportion, 1e-4)
        && Tolerance::sameOrBothNaN(m_endProportion, other.m_endProportion, 1e-4);
}

} // namespace kvon::BridgeAnalysis::Input
