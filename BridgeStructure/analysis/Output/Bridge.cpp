#include "Bridge.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Output {

std::shared_ptr<ErrorStates>& Bridge::errorStates()
{
    if (!m_errorStates)
        m_errorStates = std::make_shared<ErrorStates>();
    return m_errorStates;
}

bool Bridge::fromDom(const Dom& value)
{
    m_bridgeReferenceID.clear();
    m_spans.clear();
    // A bridge keeps its message record, emptied.
    if (m_errorStates)
        m_errorStates->unset();
    if (value.has("bridgeRef"))
        m_bridgeReferenceID = Json::readTextToNul(value["bridgeRef"]);
    if (value.has("messages"))
        errorStates()->fromDom(value["messages"]);
    Json::readRecords(value["spans"], m_spans);
    return true;
}

Dom& Bridge::toDom(Dom& value) const
{
    Json::putText(value, "bridgeRef", m_bridgeReferenceID);
    Json::putRecords(value, "spans", m_spans);
    if (m_errorStates)
        m_errorStates->toDom(value["messages"].toObject());
    return value;
}

} // namespace kvon::BridgeAnalysis::Output
