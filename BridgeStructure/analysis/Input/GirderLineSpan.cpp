#include "GirderLineSpan.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

void GirderLineSpan::unset()
{
    m_index = -1;
    m_girderInstanceID.clear();
    m_girderInstanceName.clear();
}

bool GirderLineSpan::fromDom(const Dom& value)
{
    unset();
    if (value.has("girderID"))
        m_girderInstanceID = Json::readText(value["girderID"]);
    if (value.has("girderName"))
        m_girderInstanceName = Json::readText(value["girderName"]);
    return true;
}

Dom& GirderLineSpan::toDom(Dom& value) const
{
    Json::putText(value, "girderID", m_girderInstanceID);
    Json::putText(value, "girderName", m_girderInstanceName);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
