#include "Task.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

void Task::setTaskType(TaskType type)
{
    m_taskType = type;
    if (m_taskParameters)
        m_taskParameters->setTaskType(type);
}

std::shared_ptr<TaskParameters>& Task::taskParameters()
{
    if (!m_taskParameters) {
        m_taskParameters = std::make_shared<TaskParameters>();
        m_taskParameters->setTaskType(m_taskType);
    }
    return m_taskParameters;
}

void Task::unset()
{
    m_taskType = TaskType::NotSet;
    m_outputType = OutputType::NotSet;
    m_referenceID.clear();
    if (m_taskParameters)
        m_taskParameters->unset();
}

bool Task::fromDom(const Dom& value)
{
    unset();
    if (value.has("taskType"))
        Json::readWord(value["taskType"], Json::TaskWords, m_taskType);
    if (value.has("taskID"))
        m_referenceID = Json::readText(value["taskID"]);
    // The parameters read by the task's type, so it goes in first.
    taskParameters()->setTaskType(m_taskType);
    if (value.has("parameters"))
        m_taskParameters->fromDom(value["parameters"]);
    const Dom& output = value["output"];
    if (output.isArray() && output.size() > 0 && output[size_t(0)].has("outputType"))
        Json::readWord(output[size_t(0)]["outputType"], Json::OutputWords, m_outputType);
    return true;
}

Dom& Task::toDom(Dom& value) const
{
    Json::putWord(value, "taskType", Json::TaskWords, m_taskType);
    Json::putText(value, "taskID", m_referenceID);
    if (m_taskParameters)
        m_taskParameters->toDom(value["parameters"].toObject());
    if (m_outputType != OutputType::NotSet) {
        Dom& element = value["output"].toArray().append(Dom::Object());
        Json::putWord(element, "outputType", Json::OutputWords, m_outputType);
    }
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
