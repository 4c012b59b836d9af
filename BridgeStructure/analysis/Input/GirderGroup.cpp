#include "GirderGroup.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

bool GirderGroup::fromDom(const Dom& value)
{
    *this = GirderGroup();
    if (value.has("number"))
        m_numberOfGirders = Json::readUnsigned(value["number"]);
    if (value.has("girderRef"))
        m_girderReferenceID = Json::readText(value["girderRef"]);
    if (value.has("girderGroupRef"))
        m_referenceID = Json::readText(value["girderGroupRef"]);
    return true;
}

Dom& GirderGroup::toDom(Dom& value) const
{
    Json::putText(value, "girderGroupRef", m_referenceID);
    Json::putText(value, "girderRef", m_girderReferenceID);
    value["number"] = m_numberOfGirders;
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
