#pragma once

// The bridge card's summary: the bridge's name, written at once.

#include "BridgeObjectCardBaseController.h"

#include <string>

namespace kvon {

class BridgeObjectCardController;
class IBridgeObjectCardSummaryView;

class BridgeObjectCardSummaryController : public BridgeObjectCardBaseController {
public:
    BridgeObjectCardSummaryController(long long modelContext, const ClassFeatureID& bridge,
                                      BridgeObjectCardController* owner);
    BridgeObjectCardSummaryController(const BridgeObjectCardSummaryController&) = default;
    BridgeObjectCardSummaryController& operator=(const BridgeObjectCardSummaryController&) = default;
    ~BridgeObjectCardSummaryController() override;

    void initialize(IBridgeObjectCardSummaryView* view);
    void updateName(const std::wstring& name);
    // The card's commit, the road left as it is.
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    BridgeObjectCardController* m_owner = nullptr;
    IBridgeObjectCardSummaryView* m_view = nullptr;
};

} // namespace kvon
