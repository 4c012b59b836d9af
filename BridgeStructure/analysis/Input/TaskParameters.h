#pragma once

// The parameters of an analysis task. Which keys exist depends on the bridge
// type and on the owning task's type: "girderLines" holds line objects in a
// bridge-creation task and line numbers in a design task.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Input/GirderLine.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis::Input {

class TaskParameters {
public:
    bool designInParallel() const { return m_designInParallel; }
    void setDesignInParallel(bool value) { m_designInParallel = value; }
    double userPermissibleFactor() const { return m_userPermissibleFactor; }
    void setUserPermissibleFactor(double value) { m_userPermissibleFactor = value; }
    // A copy of the owning task's type; not written.
    TaskType taskType() const { return m_taskType; }
    void setTaskType(TaskType type) { m_taskType = type; }
    BridgeType bridgeType() const { return m_bridgeType; }
    void setBridgeType(BridgeType type) { m_bridgeType = type; }
    const std::wstring& bridgeReferenceID() const { return m_bridgeReferenceID; }
    void setBridgeReferenceID(const std::wstring& id) { m_bridgeReferenceID = id; }
    const std::wstring& beamReferenceID() const { return m_beamReferenceID; }
    void setBeamReferenceID(const std::wstring& id) { m_beamReferenceID = id; }
    std::vector<std::shared_ptr<GirderLine>>& girderLines() { return m_girderLines; }
    std::vector<uint32_t>& spanRefs() { return m_spanRefs; }
    std::vector<uint32_t>& girderLineRefs() { return m_girderLineRefs; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    friend class Task;
    void unset();
    bool isGirderLine(TaskType task) const;

    bool m_designInParallel = false;
    double m_userPermissibleFactor = 0.95;
    TaskType m_taskType = TaskType::NotSet;
    BridgeType m_bridgeType = BridgeType::NotSet;
    std::wstring m_bridgeReferenceID;
    std::wstring m_beamReferenceID;
    std::vector<std::shared_ptr<GirderLine>> m_girderLines;
    std::vector<uint32_t> m_spanRefs;
    std::vector<uint32_t> m_girderLineRefs;
};

} // namespace kvon::BridgeAnalysis::Input
