#pragma once

// The girder group card's controller: it owns the card's navigation (the
// model's bridges, the other groups of its bridge) and its summary,
// attributes and concrete-materials controllers, shows the card-level
// values and commits the card's edits to the group's bridge.

#include "BridgeNavigationDesignator.h"
#include "BridgeObjectCardBaseController.h"
#include "IBridgeGirderGroupObjectCardViews.h"

#include <memory>

namespace kvon {

namespace ModelCore {
class IBridgeGirderGroup;
}

class BridgeObjectCardNavigationController;
class BridgeGirderGroupObjectCardSummaryController;
class BridgeGirderGroupObjectCardAttributesController;
class BridgeGirderGroupObjectCardConcreteMaterialsController;

class BridgeGirderGroupObjectCardController : public BridgeObjectCardBaseController {
public:
    BridgeGirderGroupObjectCardController(long long modelContext, const ClassFeatureID& group,
                                          const std::shared_ptr<BridgeNavigationDesignator>& designator);
    BridgeGirderGroupObjectCardController(const BridgeGirderGroupObjectCardController&) = default;
    BridgeGirderGroupObjectCardController& operator=(const BridgeGirderGroupObjectCardController&) = default;
    ~BridgeGirderGroupObjectCardController() override;

    // Null when the cache no longer holds the group.
    std::shared_ptr<ModelCore::IBridgeGirderGroup> girderGroup() const;
    // Girder type, both shapes and the bridge's design standard, then the
    // navigation bar.
    void initialize(IBridgeGirderGroupObjectCardView* view);
    // The card commit sequence on the group's bridge; false only when the
    // group or its bridge is gone.
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

    IBridgeGirderGroupObjectCardView* view() const { return m_view; }
    BridgeObjectCardNavigationController* navigationController() const;
    BridgeGirderGroupObjectCardSummaryController* summaryController() const { return m_summary.get(); }
    BridgeGirderGroupObjectCardAttributesController* attributesController() const { return m_attributes.get(); }
    BridgeGirderGroupObjectCardConcreteMaterialsController* concreteMaterialsController() const
    {
        return m_materials.get();
    }

private:
    IBridgeGirderGroupObjectCardView* m_view = nullptr;
    std::shared_ptr<BridgeNavigationDesignator> m_designator;
    std::shared_ptr<BridgeObjectCardNavigationController> m_navigation;
    std::shared_ptr<BridgeGirderGroupObjectCardSummaryController> m_summary;
    std::shared_ptr<BridgeGirderGroupObjectCardAttributesController> m_attributes;
    std::shared_ptr<BridgeGirderGroupObjectCardConcreteMaterialsController> m_materials;
};

// The group's outer girders' shape (external) and that of the first girder
// between them (internal; none with two girders or fewer).
std::wstring girderGroupShape(const ModelCore::IBridgeGirderGroup& group, bool external);
// The group's girder type: steel plate where its bridge says so or its
// girders are steel plate girders (their data's design type), else
// parametric.
ModelCore::BridgeModel::GirderType girderGroupType(const ModelCore::IBridgeGirderGroup& group);

} // namespace kvon
