#pragma once

// The girder card's controller: it owns the card's navigation (the girder
// groups of its bridge, the girders of its group) and its summary and
// attributes controllers, shows the card-level values and commits the
// card's edits to the girder's bridge.

#include "BridgeNavigationDesignator.h"
#include "BridgeObjectCardBaseController.h"
#include "IBridgeGirderObjectCardViews.h"

#include <memory>

namespace kvon {

namespace ModelCore {
class IBridgeGirder;
}

class BridgeObjectCardNavigationController;
class BridgeGirderObjectCardSummaryController;
class BridgeGirderObjectCardAttributesController;

class BridgeGirderObjectCardController : public BridgeObjectCardBaseController {
public:
    BridgeGirderObjectCardController(long long modelContext, const ClassFeatureID& girder,
                                     const std::shared_ptr<BridgeNavigationDesignator>& designator);
    BridgeGirderObjectCardController(const BridgeGirderObjectCardController&) = default;
    BridgeGirderObjectCardController& operator=(const BridgeGirderObjectCardController&) = default;
    ~BridgeGirderObjectCardController() override;

    // Null when the cache no longer holds the girder.
    std::shared_ptr<ModelCore::IBridgeGirder> girder() const;
    // Position, shape, girders in its group and girder type, then the
    // navigation bar.
    void initialize(IBridgeGirderObjectCardView* view);
    // The card commit sequence on the girder's bridge; true also when the
    // girder or its bridge is gone (nothing is then written).
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

    IBridgeGirderObjectCardView* view() const { return m_view; }
    BridgeObjectCardNavigationController* navigationController() const;
    BridgeGirderObjectCardSummaryController* summaryController() const { return m_summary.get(); }
    BridgeGirderObjectCardAttributesController* attributesController() const { return m_attributes.get(); }

private:
    IBridgeGirderObjectCardView* m_view = nullptr;
    std::shared_ptr<BridgeObjectCardNavigationController> m_navigation;
    std::shared_ptr<BridgeGirderObjectCardSummaryController> m_summary;
    std::shared_ptr<BridgeGirderObjectCardAttributesController> m_attributes;
};

// The girder's kind: steel plate when its data says so, else parametric.
ModelCore::BridgeModel::GirderType girderType(const ModelCore::IBridgeGirder& girder);
// Its place in its group (0 the left exterior girder), -1 when the group
// does not hold it.
int girderPosition(const ModelCore::IBridgeGirder& girder);

} // namespace kvon
