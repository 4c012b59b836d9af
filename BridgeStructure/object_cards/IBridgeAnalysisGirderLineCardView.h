#pragma once

// The top card of a bridge's girder-line analysis as its controller fills
// it: whether the bridge has stored results, the state of its analysis, and
// the views of its parts.

#include <BridgeStructure/analysis/BridgeAnalysisJobManager.h>

namespace kvon {

class IBridgeObjectCardNavigationView;
class IBridgeAnalysisGirderLineCardSummaryView;
class IBridgeAnalysisGirderLineCardResultsView;
class IBridgeAnalysisGirderLineCardGirderView;
class IBridgeAnalysisGirderLineCardProjectView;

class IBridgeAnalysisGirderLineCardView {
public:
    virtual ~IBridgeAnalysisGirderLineCardView();
    virtual void setAnalysisResutsAvailable(bool available) = 0;
    virtual void setAnalysisState(BridgeAnalysisStateStatusType state) = 0;
    virtual IBridgeObjectCardNavigationView* navigationView() const = 0;
    virtual IBridgeAnalysisGirderLineCardSummaryView* summaryView() const = 0;
    // The bridge results section while it is shown; null otherwise.
    virtual IBridgeAnalysisGirderLineCardResultsView* resultsView() const = 0;
    // The girder section while it is shown; null otherwise.
    virtual IBridgeAnalysisGirderLineCardGirderView* girderView() const = 0;
    // The open project card's view; null while none is open.
    virtual IBridgeAnalysisGirderLineCardProjectView* projectView() const = 0;
};

} // namespace kvon
