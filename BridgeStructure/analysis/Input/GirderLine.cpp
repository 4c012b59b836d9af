#include "GirderLine.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

void GirderLine::unset()
{
    m_referenceID = 0;
    m_girderLineSpans.clear();
}

bool GirderLine::fromDom(const Dom& value)
{
    unset();
    if (value.has("ref"))
        m_referenceID = Json::readUnsigned(value["ref"]);
    if (value.has("spans"))
        Json::readRecords(value["spans"], m_girderLineSpans);
    return true;
}

Dom& GirderLine::toDom(Dom& value) const
{
    if (m_referenceID != 0)
        value["ref"] = m_referenceID;
    Json::putRecords(value, "spans", m_girderLineSpans);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
