#pragma once

// Finds the results a girder-line analysis run left for a bridge, reads the
// run's output file and keeps the first analysed bridge's results per
// bridge until they are cleared or the bridge's analysis identifier
// changes. A run's folder is "(<feature number>)<bridge GUID>/<analysis
// id>/" under the model data folder's "Resources/LineGirderAnalysis/" (the
// kept run, which wins) or the application data folder's "BridgeAnalysis/"
// (the last run). Handed out by the bridge extension service. Main thread.

#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kvon::BridgeAnalysis {

class BridgeGirderLineAnalysisManager : public IBridgeGirderLineAnalysisManager {
public:
    std::shared_ptr<IBridgeGirderLineAnalysisResults> getResults(int64_t modelContext,
                                                                 const ClassFeatureID& bridge) override;
    void clearResults(int64_t modelContext, const ClassFeatureID& bridge) override;
    void clearResults() override;

private:
    std::map<std::wstring, std::shared_ptr<IBridgeGirderLineAnalysisResults>> m_results;
    // Output files already logged as unreadable, so a card's refreshes
    // say it once.
    std::set<std::wstring> m_refused;
};

} // namespace kvon::BridgeAnalysis
