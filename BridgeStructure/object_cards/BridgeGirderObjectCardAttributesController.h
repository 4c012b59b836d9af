#pragma once

// The girder card's attributes: its girder type and its lateral offsets at
// start and end, which wait for the card's commit.

#include "BridgeObjectCardBaseController.h"

namespace kvon {

class BridgeGirderObjectCardController;
class IBridgeGirderObjectCardAttributesView;

class BridgeGirderObjectCardAttributesController : public BridgeObjectCardBaseController {
public:
    BridgeGirderObjectCardAttributesController(long long modelContext, const ClassFeatureID& girder,
                                               BridgeGirderObjectCardController* parent);
    BridgeGirderObjectCardAttributesController(const BridgeGirderObjectCardAttributesController&) = default;
    BridgeGirderObjectCardAttributesController& operator=(const BridgeGirderObjectCardAttributesController&) = default;
    ~BridgeGirderObjectCardAttributesController() override;

    BridgeGirderObjectCardController* parent() const { return m_parent; }
    IBridgeGirderObjectCardAttributesView* view() const { return m_view; }
    void initialize(IBridgeGirderObjectCardAttributesView* view);

    // The model's answer; the view shows the offset the girder now has.
    bool updateStartLateralOffset(double offset);
    bool updateEndLateralOffset(double offset);
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    BridgeGirderObjectCardController* m_parent = nullptr;
    IBridgeGirderObjectCardAttributesView* m_view = nullptr;
};

} // namespace kvon
