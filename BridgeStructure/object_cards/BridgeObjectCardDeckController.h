/*
 * Declares the deck part of the bridge card, which reaches the bridge through the card's
 * controller and shows values on the view last given to initialize.
 */
#pragma once

// The bridge card's deck: its section's values; false without a deck.

#include "BridgeObjectCardBaseController.h"

namespace kvon::ModelCore {
// A forward declaration is enough here, since the header only names pointers to the section's
// members.
struct BridgeDeckSection;
}

namespace kvon {

class BridgeObjectCardController;
class IBridgeObjectCardDeckView;

class BridgeObjectCardDeckController : public BridgeObjectCardBaseController {
public:
    BridgeObjectCardDeckController(long long modelContext, const ClassFeatureID& bridge,
                                   BridgeObjectCardController* owner);
    // A copy shares the owner and the view with its source, as both are plain pointers.
    BridgeObjectCardDeckController(const BridgeObjectCardDeckController&) = default;
    BridgeObjectCardDeckController& operator=(const BridgeObjectCardDeckController&) = default;
    ~BridgeObjectCardDeckController() override;

    void initialize(IBridgeObjectCardDeckView* view);
    bool updateConcreteStrength(double value);
    bool updateDeckThickness(double value);
    bool updateWearingSurfaceThickness(double value);
    bool updateSuperimposedDeadload(double value);
    bool updateRightBarrierWidth(double value);
    bool updateLeftBarrierWidth(double value);
    // The card's commit, the road left as it is.
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    bool updateValue(double ModelCore::BridgeDeckSection::*field, double value);

    // Not owned; it must stay alive while this controller is used.
    BridgeObjectCardController* m_owner = nullptr;
    // Not owned, and null until initialize is called. Edits made without a view still reach the
    // bridge.
    IBridgeObjectCardDeckView* m_view = nullptr;
};

} // namespace kvon
