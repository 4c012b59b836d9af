#pragma once

// The girder-line analysis card's controller: for one bridge (and the girder
// the card shows) it reads the analysis manager's results, owns the card's
// navigation over the analysed bridges and its project, summary, girder and
// results controllers, and commits their edits of the bridge's analysis
// settings. Main thread only.

#include "BridgeNavigationDesignator.h"
#include "BridgeObjectCardBaseController.h"
#include "IBridgeAnalysisGirderLineCardGirderView.h"
#include "IBridgeAnalysisGirderLineCardProjectView.h"
#include "IBridgeAnalysisGirderLineCardResultsView.h"
#include "IBridgeAnalysisGirderLineCardSummaryView.h"
#include "IBridgeAnalysisGirderLineCardView.h"
#include "IBridgeObjectCardNavigationView.h"

#include <Oriv_ModelCore/BridgeAnalysisSettings.h>

#include <functional>
#include <memory>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
class IBridgeExtendedServices;
} // namespace ModelCore
namespace BridgeAnalysis {
class IBridgeGirderLineAnalysisResults;
}

class BridgeObjectCardNavigationController;
class BridgeAnalysisGirderLineCardProjectController;
class BridgeAnalysisGirderLineCardSummaryController;
class BridgeAnalysisGirderLineCardGirderController;
class BridgeAnalysisGirderLineCardResultsController;

class BridgeAnalysisGirderLineCardController : public BridgeObjectCardBaseController {
public:
    BridgeAnalysisGirderLineCardController(long long modelContext, const ClassFeatureID& bridge,
                                           const ClassFeatureID& girder,
                                           const std::shared_ptr<BridgeNavigationDesignator>& designator);
    BridgeAnalysisGirderLineCardController(const BridgeAnalysisGirderLineCardController&) = default;
    BridgeAnalysisGirderLineCardController& operator=(const BridgeAnalysisGirderLineCardController&) = default;
    ~BridgeAnalysisGirderLineCardController() override;

    // The bridge's results (all bridges' dropped first when asked): whether
    // there are any and their state (complete with a report folder, else
    // out of date), then the navigation bar. Nothing without the service.
    void initialize(IBridgeAnalysisGirderLineCardView* view, bool clearResults);
    // The bridge's pending analysis settings written, the card shown anew;
    // false when the bridge is gone or its row refused the write.
    bool commit();
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;

    BridgeObjectCardNavigationController* navigationController() const;
    BridgeAnalysisGirderLineCardProjectController* projectController() const { return m_project.get(); }
    BridgeAnalysisGirderLineCardSummaryController* summaryController() const { return m_summary.get(); }
    BridgeAnalysisGirderLineCardGirderController* girderController() const { return m_girder.get(); }
    BridgeAnalysisGirderLineCardResultsController* resultsController() const { return m_results.get(); }

    // What the last initialize found; null without results.
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisResults> results() const { return m_found; }

    // The sub-controllers' shared steps: the service, the bridge's results,
    // and one change of its analysis settings, kept pending until commit
    // (false when the bridge is gone or refused them).
    static std::shared_ptr<ModelCore::IBridgeExtendedServices> extendedServices();
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisResults> findResults(bool clearResults) const;
    bool changeAnalysisSettings(const std::function<bool(ModelCore::BridgeAnalysisSettings&)>& change) const;
    // An edit the user's defaults remember: the settings changed, then the
    // defaults, stored through the service. False, nothing changed, without
    // the service or when the settings refused it.
    bool changeRemembered(const std::function<bool(ModelCore::BridgeAnalysisSettings&)>& change,
                          const std::function<void(ModelCore::BridgeAnalysisUserDefaults&)>& remember) const;

private:
    ClassFeatureID m_girderId;
    IBridgeAnalysisGirderLineCardView* m_view = nullptr;
    std::shared_ptr<BridgeNavigationDesignator> m_designator;
    std::shared_ptr<BridgeObjectCardNavigationController> m_navigation;
    std::shared_ptr<BridgeAnalysisGirderLineCardProjectController> m_project;
    std::shared_ptr<BridgeAnalysisGirderLineCardSummaryController> m_summary;
    std::shared_ptr<BridgeAnalysisGirderLineCardResultsController> m_results;
    std::shared_ptr<BridgeAnalysisGirderLineCardGirderController> m_girder;
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisResults> m_found;
};

} // namespace kvon
