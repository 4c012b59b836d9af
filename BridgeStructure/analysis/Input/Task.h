#pragma once

// One task for the analysis program: create the bridge, or design girders.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Input/TaskParameters.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon::BridgeAnalysis::Input {

class Task {
public:
    TaskType taskType() const { return m_taskType; }
    // Present parameters follow the task's type.
    void setTaskType(TaskType type);
    OutputType outputType() const { return m_outputType; }
    void setOutputType(OutputType type) { m_outputType = type; }
    const std::wstring& referenceID() const { return m_referenceID; }
    void setReferenceID(const std::wstring& id) { m_referenceID = id; }
    // Created, with the task's type, when absent.
    std::shared_ptr<TaskParameters>& taskParameters();

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    void unset();

    TaskType m_taskType = TaskType::NotSet;
    OutputType m_outputType = OutputType::NotSet;
    std::wstring m_referenceID;
    std::shared_ptr<TaskParameters> m_taskParameters;
};

} // namespace kvon::BridgeAnalysis::Input
