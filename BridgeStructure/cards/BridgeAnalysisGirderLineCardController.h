#pragma once

// The controller half of a bridge's girder-line analysis card: reads the
// bridge's stored results and trail into the card's view, hands out the
// summary, results, girder and project controllers, and commits what its controllers wrote into the
// bridge's analysis settings. The card's bridge is the base feature of every
// controller here. Main thread.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <memory>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
}

class BridgeAnalysisGirderLineCardGirderController;
class BridgeAnalysisGirderLineCardProjectController;
class BridgeAnalysisGirderLineCardResultsController;
class BridgeAnalysisGirderLineCardSummaryController;
class BridgeNavigationDesignator;
class BridgeObjectCardNavigationController;
class IBridgeAnalysisGirderLineCardView;

class BridgeAnalysisGirderLineCardController {
public:
    // `girder` may be the default ClassFeatureID (no single girder chosen).
    BridgeAnalysisGirderLineCardController(int64_t context, const ClassFeatureID& bridge, const ClassFeatureID& girder,
                                           const std::shared_ptr<BridgeNavigationDesignator>& designator);
    // Copies share the navigation controller and the sub-controllers with
    // the source.
    BridgeAnalysisGirderLineCardController(const BridgeAnalysisGirderLineCardController&) = default;
    BridgeAnalysisGirderLineCardController& operator=(const BridgeAnalysisGirderLineCardController&) = default;
    ~BridgeAnalysisGirderLineCardController();

    // Keeps the view and tells it whether the bridge has stored results and,
    // when it has, their state (4 with a design report, 5 without); then
    // fills its trail. `reload` drops every bridge's cached results first.
    // Without the bridge extension service nothing is shown.
    void initialize(IBridgeAnalysisGirderLineCardView* view, bool reload);
    // Writes the bridge's pending changes and settings to its row, then
    // fills the view again. False when the bridge is gone or its row
    // refused the write.
    bool commit();
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;

    BridgeObjectCardNavigationController* navigationController() const { return m_navigation.get(); }
    BridgeAnalysisGirderLineCardProjectController* projectController() const { return m_project.get(); }
    BridgeAnalysisGirderLineCardSummaryController* summaryController() const { return m_summary.get(); }
    BridgeAnalysisGirderLineCardResultsController* resultsController() const { return m_results.get(); }
    BridgeAnalysisGirderLineCardGirderController* girderController() const { return m_girderResults.get(); }

    int64_t context() const { return m_context; }
    const ClassFeatureID& bridge() const { return m_bridge; }
    const ClassFeatureID& girder() const { return m_girder; }

private:
    int64_t m_context;
    ClassFeatureID m_bridge;
    ClassFeatureID m_girder;
    IBridgeAnalysisGirderLineCardView* m_view = nullptr;
    std::shared_ptr<BridgeNavigationDesignator> m_designator;
    std::shared_ptr<BridgeObjectCardNavigationController> m_navigation;
    std::shared_ptr<BridgeAnalysisGirderLineCardProjectController> m_project;
    std::shared_ptr<BridgeAnalysisGirderLineCardSummaryController> m_summary;
    std::shared_ptr<BridgeAnalysisGirderLineCardResultsController> m_results;
    std::shared_ptr<BridgeAnalysisGirderLineCardGirderController> m_girderResults;
};

} // namespace kvon
