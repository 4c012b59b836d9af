#include "LongitudinalBeam.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Output {

bool LongitudinalBeam::fromDom(const Dom& value)
{
    *this = LongitudinalBeam();
    if (value.has("girderLineRef"))
        m_girderLineReferenceID = Json::readUnsigned(value["girderLineRef"]);
    if (value.has("girderRef"))
        m_girderReferenceID = Json::readTextToNul(value["girderRef"]);
    if (value.has("modelFile"))
        m_modelFile = Json::readTextToNul(value["modelFile"]);
    if (value.has("reportFile"))
        m_reportFile = Json::readTextToNul(value["reportFile"]);
    if (value.has("logFile"))
        m_logFile = Json::readTextToNul(value["logFile"]);
    if (value.has("messages")) {
        m_errorStates = std::make_shared<ErrorStates>();
        m_errorStates->fromDom(value["messages"]);
    }
    if (value.has("result")) {
        m_analysisResults = std::make_shared<LongitudinalBeamResults>();
        m_analysisResults->fromDom(value["result"]);
    }
    return true;
}

Dom& LongitudinalBeam::toDom(Dom& value) const
{
    if (m_girderLineReferenceID != 0)
        value["girderLineRef"] = m_girderLineReferenceID;
    Json::putText(value, "girderRef", m_girderReferenceID);
    Json::putText(value, "modelFile", m_modelFile);
    Json::putText(value, "reportFile", m_reportFile);
    Json::putText(value, "logFile", m_logFile);
    if (m_errorStates)
        m_errorStates->toDom(value["messages"].toObject());
    if (m_analysisResults)
        m_analysisResults->toDom(value["result"].toObject());
    return value;
}

} // namespace kvon::BridgeAnalysis::Output
