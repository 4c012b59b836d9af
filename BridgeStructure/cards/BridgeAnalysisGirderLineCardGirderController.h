#pragma once

// One girder's results in the girder-line card, read from the bridge's
// stored run: the girder's entry is found by its unique id, the one the
// analysis input names it by.

#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>

namespace kvon {

class BridgeAnalysisGirderLineCardController;
class IBridgeAnalysisGirderLineCardGirderView;

class BridgeAnalysisGirderLineCardGirderController {
public:
    BridgeAnalysisGirderLineCardGirderController(int64_t context, const ClassFeatureID& bridge,
                                                 BridgeAnalysisGirderLineCardController* owner);

    // Keeps the view and the girder and fills the view; nothing is shown
    // without a view, without the bridge extension service, or for a girder
    // the run has no entry of.
    void initialize(IBridgeAnalysisGirderLineCardGirderView* view, const ClassFeatureID& girder);

private:
    int64_t m_context;
    ClassFeatureID m_bridge;
    ClassFeatureID m_girder;
    BridgeAnalysisGirderLineCardController* m_owner;
    IBridgeAnalysisGirderLineCardGirderView* m_view = nullptr;
};

} // namespace kvon
