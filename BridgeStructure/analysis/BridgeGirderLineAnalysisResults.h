#pragma once

// The read-only results of one bridge's girder-line analysis, made by the
// results manager from the run's output file (the first analysed bridge).

#include <BridgeStructure/analysis/Output/Bridge.h>

#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>

#include <memory>
#include <string>
#include <vector>

namespace kvon::BridgeAnalysis {

class ErrorStatesImp : public IErrorStates {
public:
    // A copy of the record; three empty lists for none.
    explicit ErrorStatesImp(const std::shared_ptr<Output::ErrorStates>& record);
    const std::vector<std::wstring>& fatals() const override { return m_fatals; }
    const std::vector<std::wstring>& errors() const override { return m_errors; }
    const std::vector<std::wstring>& warnings() const override { return m_warnings; }

private:
    std::vector<std::wstring> m_fatals, m_errors, m_warnings;
};

class BridgeGirderLineAnalysisResultsImp : public IBridgeGirderLineAnalysisResults {
public:
    struct Folders {
        std::wstring report, model, log;
    };
    BridgeGirderLineAnalysisResultsImp(const ClassFeatureID& feature, const std::wstring& analysisId,
                                       const Folders& folders, Output::Bridge& bridge);

    const std::map<std::wstring, std::shared_ptr<IGirderPerformanceResults>>& girderResults() const override
    {
        return m_girders;
    }
    const IErrorStates* errorStates() const override { return m_errorStates.get(); }
    const ClassFeatureID& featureId() const override { return m_feature; }
    const std::wstring& bridgeReferenceID() const override { return m_bridgeReference; }
    const std::wstring& analysisId() const override { return m_analysisId; }
    const std::wstring& reportFolder() const override { return m_folders.report; }
    const std::wstring& modelFolder() const override { return m_folders.model; }
    const std::wstring& logFolder() const override { return m_folders.log; }

private:
    ClassFeatureID m_feature;
    std::wstring m_bridgeReference;
    std::wstring m_analysisId;
    Folders m_folders;
    std::unique_ptr<ErrorStatesImp> m_errorStates;
    std::map<std::wstring, std::shared_ptr<IGirderPerformanceResults>> m_girders;
};

} // namespace kvon::BridgeAnalysis
