#include "Span.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Output {

bool Span::fromDom(const Dom& value)
{
    m_referenceId = 0;
    m_longitudinalBeams.clear();
    if (value.has("spanRef"))
        m_referenceId = Json::readUnsigned(value["spanRef"]);
    Json::readRecords(value["longitudinalBeams"], m_longitudinalBeams);
    return true;
}

Dom& Span::toDom(Dom& value) const
{
    if (m_referenceId != 0)
        value["spanRef"] = m_referenceId;
    Json::putRecords(value, "longitudinalBeams", m_longitudinalBeams);
    return value;
}

} // namespace kvon::BridgeAnalysis::Output
