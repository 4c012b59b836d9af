#pragma once

// The bridge card's controller: it owns the card's navigation (every bridge
// of the model) and its summary, attributes, piers, clearance and deck
// controllers, shows the card-level values and commits the card's edits.

#include "BridgeNavigationDesignator.h"
#include "BridgeObjectCardBaseController.h"
#include "IBridgeObjectCardViews.h"

#include <memory>

namespace kvon {

namespace ModelCore {
class IBridgeModel;
}

class BridgeObjectCardNavigationController;
class BridgeObjectCardSummaryController;
class BridgeObjectCardAttributesController;
class BridgeObjectCardPiersController;
class BridgeObjectCardClearanceController;
class BridgeObjectCardDeckController;

class BridgeObjectCardController : public BridgeObjectCardBaseController {
public:
    BridgeObjectCardController(long long modelContext, const ClassFeatureID& bridge,
                               const std::shared_ptr<BridgeNavigationDesignator>& designator);
    BridgeObjectCardController(const BridgeObjectCardController&) = default;
    BridgeObjectCardController& operator=(const BridgeObjectCardController&) = default;
    ~BridgeObjectCardController() override;

    // Null when the cache no longer holds the bridge.
    std::shared_ptr<ModelCore::IBridgeModel> bridgeModel() const;
    // Bridge type, reference id and local frame, then the navigation bar.
    void initialize(IBridgeObjectCardView* view);
    // The card and each of its parts shown anew on the views it was given.
    void reinitialize();
    // The card commit sequence; with `roadExtent` the road is written back
    // too and `extent` is the road's box. Always true.
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths, bool roadExtent);
    // The bridge's pending changes and its write-back only. Always true.
    bool commit();

    BridgeObjectCardNavigationController* navigationController() const;
    BridgeObjectCardSummaryController* summaryController() const { return m_summary.get(); }
    BridgeObjectCardAttributesController* attributesController() const { return m_attributes.get(); }
    BridgeObjectCardPiersController* piersController() const { return m_piers.get(); }
    BridgeObjectCardClearanceController* clearanceController() const { return m_clearance.get(); }
    BridgeObjectCardDeckController* deckController() const { return m_deck.get(); }

private:
    IBridgeObjectCardView* m_view = nullptr;
    std::shared_ptr<BridgeNavigationDesignator> m_designator;
    std::shared_ptr<BridgeObjectCardNavigationController> m_navigation;
    std::shared_ptr<BridgeObjectCardSummaryController> m_summary;
    std::shared_ptr<BridgeObjectCardAttributesController> m_attributes;
    std::shared_ptr<BridgeObjectCardPiersController> m_piers;
    std::shared_ptr<BridgeObjectCardClearanceController> m_clearance;
    std::shared_ptr<BridgeObjectCardDeckController> m_deck;
};

} // namespace kvon
