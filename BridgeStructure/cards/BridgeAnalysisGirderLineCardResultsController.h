#pragma once

// The bridge results of the girder-line card: the girders the bridge's
// stored run analysed, those that fail (an error, or a ratio of 1.0 or
// more), and, when the bridge was edited since the run (its rows or what it
// would send differ from what was analysed), every analysed girder as no
// longer valid.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>

namespace kvon {

class BridgeAnalysisGirderLineCardController;
class IBridgeAnalysisGirderLineCardResultsView;

class BridgeAnalysisGirderLineCardResultsController {
public:
    BridgeAnalysisGirderLineCardResultsController(int64_t context, const ClassFeatureID& bridge,
                                                  BridgeAnalysisGirderLineCardController* owner);

    // Keeps the view and fills it; nothing is shown without a view or
    // without the bridge extension service.
    void initialize(IBridgeAnalysisGirderLineCardResultsView* view);

private:
    // Whether the bridge is still the one its kept results analysed.
    bool analysedBridgeIsCurrent() const;

    int64_t m_context;
    ClassFeatureID m_bridge;
    BridgeAnalysisGirderLineCardController* m_owner;
    IBridgeAnalysisGirderLineCardResultsView* m_view = nullptr;
};

} // namespace kvon
