#include "Bridge.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

std::shared_ptr<SuperStructure>& Bridge::superStructure()
{
    if (!m_superStructure)
        m_superStructure = std::make_shared<SuperStructure>();
    return m_superStructure;
}

void Bridge::unset()
{
    m_name.clear();
    m_jobName.clear();
    m_analysisName.clear();
    m_referenceID.clear();
    m_shortReferenceID.clear();
    m_jobReference.clear();
    m_designCode = DesignCodeType::US;
    if (m_superStructure)
        m_superStructure->unset();
}

bool Bridge::fromDom(const Dom& value)
{
    unset();
    if (value.has("bridgeName"))
        m_name = Json::readText(value["bridgeName"]);
    if (value.has("jobName"))
        m_jobName = Json::readText(value["jobName"]);
    if (value.has("analysisName"))
        m_analysisName = Json::readText(value["analysisName"]);
    if (value.has("bridgeRef"))
        m_referenceID = Json::readText(value["bridgeRef"]);
    if (value.has("bridgeShortRef"))
        m_shortReferenceID = Json::readText(value["bridgeShortRef"]);
    if (value.has("jobRef"))
        m_jobReference = Json::readText(value["jobRef"]);
    if (value.has("designCode"))
        Json::readWord(value["designCode"], Json::DesignCodeWords, m_designCode);
    if (value.has("superStructure"))
        superStructure()->fromDom(value["superStructure"]);
    return true;
}

Dom& Bridge::toDom(Dom& value) const
{
    Json::putText(value, "bridgeShortRef", m_shortReferenceID);
    Json::putText(value, "bridgeRef", m_referenceID);
    Json::putText(value, "bridgeName", m_name);
    Json::putText(value, "analysisName", m_analysisName);
    Json::putText(value, "jobName", m_jobName);
    Json::putText(value, "jobRef", m_jobReference);
    Json::putWord(value, "designCode", Json::DesignCodeWords, m_designCode);
    if (m_superStructure)
        m_superStructure->toDom(value["superStructure"].toObject());
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
