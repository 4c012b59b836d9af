#include "TaskParameters.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

void TaskParameters::unset()
{
    // The task type belongs to the owning task and stays.
    m_designInParallel = false;
    m_userPermissibleFactor = 0.95;
    m_bridgeType = BridgeType::NotSet;
    m_bridgeReferenceID.clear();
    m_beamReferenceID.clear();
    m_girderLines.clear();
    m_spanRefs.clear();
    m_girderLineRefs.clear();
}

bool TaskParameters::isGirderLine(TaskType task) const
{
    return m_bridgeType == BridgeType::GIRDER_LINE && m_taskType == task;
}

bool TaskParameters::fromDom(const Dom& value)
{
    unset();
    if (value.has("bridgeType"))
        Json::readWord(value["bridgeType"], Json::BridgeTypeWords, m_bridgeType);
    if (value.has("bridgeRef"))
        m_bridgeReferenceID = Json::readText(value["bridgeRef"]);
    if (m_bridgeType == BridgeType::REFINED) {
        if (value.has("beamRef"))
            m_beamReferenceID = Json::readText(value["beamRef"]);
    } else if (isGirderLine(TaskType::DESIGN_GIRDER)) {
        Json::readUnsigneds(value["girderLines"], m_girderLineRefs);
        Json::readUnsigneds(value["spanRefs"], m_spanRefs);
        if (value.has("designInParallel"))
            m_designInParallel = value["designInParallel"].asBool(false);
        if (value.has("userPermissibleFactor"))
            m_userPermissibleFactor = value["userPermissibleFactor"].asDouble(0.0);
    } else if (isGirderLine(TaskType::CREATE_BRIDGE)) {
        Json::readRecords(value["girderLines"], m_girderLines);
    }
    return true;
}

Dom& TaskParameters::toDom(Dom& value) const
{
    Json::putWord(value, "bridgeType", Json::BridgeTypeWords, m_bridgeType);
    Json::putText(value, "bridgeRef", m_bridgeReferenceID);
    if (m_bridgeType == BridgeType::REFINED) {
        Json::putText(value, "beamRef", m_beamReferenceID);
    } else if (isGirderLine(TaskType::DESIGN_GIRDER)) {
        Json::putUnsigneds(value, "girderLines", m_girderLineRefs);
        Json::putUnsigneds(value, "spanRefs", m_spanRefs);
        if (m_designInParallel)
            value["designInParallel"] = true;
        if (m_userPermissibleFactor > 0)
            Json::putNumber(value, "userPermissibleFactor", m_userPermissibleFactor);
    } else if (isGirderLine(TaskType::CREATE_BRIDGE)) {
        Json::putRecords(value, "girderLines", m_girderLines, true);
    }
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
