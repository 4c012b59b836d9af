#pragma once

// The bridge card's piers: their number, girder continuity and diaphragm
// width (the first pier's standing for all).

#include "BridgeObjectCardBaseController.h"

#include <Oriv_ModelCore/BridgeModelTypes.h>

namespace kvon {

class BridgeObjectCardController;
class IBridgeObjectCardPiersView;

class BridgeObjectCardPiersController : public BridgeObjectCardBaseController {
public:
    BridgeObjectCardPiersController(long long modelContext, const ClassFeatureID& bridge,
                                    BridgeObjectCardController* owner);
    BridgeObjectCardPiersController(const BridgeObjectCardPiersController&) = default;
    BridgeObjectCardPiersController& operator=(const BridgeObjectCardPiersController&) = default;
    ~BridgeObjectCardPiersController() override;

    void initialize(IBridgeObjectCardPiersView* view);
    // The model's answer; the view shows the number of piers the bridge has.
    bool updateNumberPiers(unsigned int count);
    bool updateGirderContinuityType(ModelCore::BridgeModel::GirderContinuityType type);
    // A negative width is taken as 0; one other than 0 outside 0.1 to 5.0
    // is refused without asking the bridge.
    bool updateGirderDiaphragmWidth(double width);
    // The width the card takes for one typed: a negative one as none (0).
    static double TakenDiaphragmWidth(double width) { return width < 0.0 ? 0.0 : width; }
    // The card's commit, the road left as it is.
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    BridgeObjectCardController* m_owner = nullptr;
    IBridgeObjectCardPiersView* m_view = nullptr;
};

} // namespace kvon
