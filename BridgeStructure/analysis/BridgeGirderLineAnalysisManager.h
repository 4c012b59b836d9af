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

namespace kvon::ParametricPartCatalog {
class CatalogManager;
}

namespace kvon::BridgeAnalysis {

class BridgeGirderLineAnalysisManager : public IBridgeGirderLineAnalysisManager {
public:
    std::shared_ptr<IBridgeGirderLineAnalysisResults> getResults(int64_t modelContext,
                                                                 const ClassFeatureID& bridge) override;
    void clearResults(int64_t modelContext, const ClassFeatureID& bridge) override;
    void clearResults() override;

    // Whether the bridge as it stands is the bridge its kept run analysed:
    // the bridge records of the run's input and of the input the bridge
    // gives now agree. False without a kept run, when either input cannot be
    // read, or without a catalogue to read the bridge's parts from.
    bool analysedBridgeIsCurrent(int64_t modelContext, const ClassFeatureID& bridge,
                                 const std::shared_ptr<ParametricPartCatalog::CatalogManager>& catalog);

private:
    std::map<std::wstring, std::shared_ptr<IBridgeGirderLineAnalysisResults>> m_results;
    // Output files already logged as unreadable, so a card's refreshes
    // say it once.
    std::set<std::wstring> m_refused;
};

} // namespace kvon::BridgeAnalysis
