#pragma once

// The bridge card's clearance: whether the envelope is shown, and the
// first envelope's offsets, height, base elevation and skew.

#include "BridgeObjectCardBaseController.h"

namespace kvon::ModelCore {
struct BridgeClearance;
}

namespace kvon {

class BridgeObjectCardController;
class IBridgeObjectCardClearanceView;

class BridgeObjectCardClearanceController : public BridgeObjectCardBaseController {
public:
    BridgeObjectCardClearanceController(long long modelContext, const ClassFeatureID& bridge,
                                        BridgeObjectCardController* owner);
    BridgeObjectCardClearanceController(const BridgeObjectCardClearanceController&) = default;
    BridgeObjectCardClearanceController& operator=(const BridgeObjectCardClearanceController&) = default;
    ~BridgeObjectCardClearanceController() override;

    void initialize(IBridgeObjectCardClearanceView* view);
    // Shown, a bridge without an envelope gets one along its length.
    void updateShowClearance(bool show);
    // Each kept within the bridge's length, the end not before the start.
    void updateStartOffset(double offset);
    void updateEndOffset(double offset);
    void updateHeight(double height);
    void updateBaseElevation(double elevation);
    void updateSkew(double skew);
    // The card's commit, the road left as it is.
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

protected:
    void updateOffsetValue(double offset, bool start);

private:
    // The first envelope's value, shown as kept; nothing without one.
    void updateEnvelopeValue(double ModelCore::BridgeClearance::*field, double value,
                             void (IBridgeObjectCardClearanceView::*show)(double));

    BridgeObjectCardController* m_owner = nullptr;
    IBridgeObjectCardClearanceView* m_view = nullptr;
};

} // namespace kvon
