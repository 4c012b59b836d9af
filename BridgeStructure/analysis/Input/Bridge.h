#pragma once

// One bridge of the analysis input.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Input/SuperStructure.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <string>

namespace kvon::BridgeAnalysis::Input {

class Bridge {
public:
    const std::wstring& name() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& jobName() const { return m_jobName; }
    void setJobName(const std::wstring& name) { m_jobName = name; }
    const std::wstring& analysisName() const { return m_analysisName; }
    void setAnalysisName(const std::wstring& name) { m_analysisName = name; }
    const std::wstring& referenceID() const { return m_referenceID; }
    void setReferenceID(const std::wstring& id) { m_referenceID = id; }
    const std::wstring& shortReferenceID() const { return m_shortReferenceID; }
    void setShortReferenceID(const std::wstring& id) { m_shortReferenceID = id; }
    const std::wstring& jobReference() const { return m_jobReference; }
    void setJobReference(const std::wstring& reference) { m_jobReference = reference; }
    DesignCodeType designCode() const { return m_designCode; }
    void setDesignCode(DesignCodeType code) { m_designCode = code; }
    // Created when absent.
    std::shared_ptr<SuperStructure>& superStructure();

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    void unset();

    std::wstring m_name;
    std::wstring m_jobName;
    std::wstring m_analysisName;
    std::wstring m_referenceID;
    std::wstring m_shortReferenceID;
    std::wstring m_jobReference;
    DesignCodeType m_designCode = DesignCodeType::US;
    std::shared_ptr<SuperStructure> m_superStructure;
};

} // namespace kvon::BridgeAnalysis::Input
