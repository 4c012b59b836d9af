#pragma once

// The girder group card's attributes: its stations (shown), its end gaps and
// lateral spacings and its girders-in-plan flag.

#include "BridgeObjectCardBaseController.h"

namespace kvon {

class BridgeGirderGroupObjectCardController;
class IBridgeGirderGroupObjectCardAttributesView;

class BridgeGirderGroupObjectCardAttributesController : public BridgeObjectCardBaseController {
public:
    BridgeGirderGroupObjectCardAttributesController(long long modelContext, const ClassFeatureID& group,
                                                    BridgeGirderGroupObjectCardController* parent);
    BridgeGirderGroupObjectCardAttributesController(const BridgeGirderGroupObjectCardAttributesController&) = default;
    BridgeGirderGroupObjectCardAttributesController&
    operator=(const BridgeGirderGroupObjectCardAttributesController&) = default;
    ~BridgeGirderGroupObjectCardAttributesController() override;

    BridgeGirderGroupObjectCardController* parent() const { return m_parent; }
    IBridgeGirderGroupObjectCardAttributesView* view() const { return m_view; }
    void initialize(IBridgeGirderGroupObjectCardAttributesView* view);

    // Each the model's answer; the view shows what the model then holds.
    bool updateStartGap(double gap);
    bool updateEndGap(double gap);
    bool updateStartLateralSpacing(double spacing);
    bool updateEndLateralSpacing(double spacing);
    // 1 curved; any other value straight.
    void updateGirdersInPlan(int planType) const;
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    BridgeGirderGroupObjectCardController* m_parent = nullptr;
    IBridgeGirderGroupObjectCardAttributesView* m_view = nullptr;
};

} // namespace kvon
