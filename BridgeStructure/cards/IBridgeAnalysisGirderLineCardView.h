#pragma once

// The top card of a bridge's girder-line analysis as its controller fills
// it: whether the bridge has stored results, the state of its analysis, and
// the views of its parts.

#include <cstdint>

namespace kvon {

class IBridgeAnalysisGirderLineCardGirderView;
class IBridgeAnalysisGirderLineCardProjectView;
class IBridgeAnalysisGirderLineCardResultsView;
class IBridgeAnalysisGirderLineCardSummaryView;
class IBridgeObjectCardNavigationView;

class IBridgeAnalysisGirderLineCardView {
public:
    virtual ~IBridgeAnalysisGirderLineCardView() = default;
    virtual void setAnalysisResutsAvailable(bool available) = 0;
    // A job state of the bridge analysis job manager (4 and 5: completed).
    virtual void setAnalysisState(int32_t state) = 0;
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
