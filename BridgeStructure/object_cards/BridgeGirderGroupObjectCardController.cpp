/*
 * Ties the girder group card together: it builds the navigation and the three part controllers,
 * finds the group for them and commits the card. The parts hold a pointer back to this controller
 * and reach the model through girderGroup(). initialize fills the card's own view and starts the
 * navigation, but the part controllers are initialized separately with their own views. The two
 * free functions work out shape and girder type for both this card and its parts.
 */
#include "BridgeGirderGroupObjectCardController.h"

#include "BridgeGirderGroupObjectCardAttributesController.h"
#include "BridgeGirderGroupObjectCardConcreteMaterialsController.h"
#include "BridgeGirderGroupObjectCardNavigationControllerImpl.h"
#include "BridgeGirderGroupObjectCardSummaryController.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

// The view interfaces' destructors are defined here once; the destructor of any class derived from
// them calls these, so linking needs them.
IBridgeGirderGroupObjectCardView::~IBridgeGirderGroupObjectCardView() = default;
IBridgeGirderGroupObjectCardSummaryView::~IBridgeGirderGroupObjectCardSummaryView() = default;
IBridgeGirderGroupObjectCardAttributesView::~IBridgeGirderGroupObjectCardAttributesView() = default;
IBridgeGirderGroupObjectCardConcreteMaterialsView::~IBridgeGirderGroupObjectCardConcreteMaterialsView() = default;

std::wstring girderGroupShape(const ModelCore::IBridgeGirderGroup& group, bool external)
{
    // One girder stands for its kind: with five girders, the external shape is read from index 0
    // and the internal one from index 1. Two girders have none between them, so the internal shape
    // is empty.
    const auto girders = group.girders();
    if (external)
        return girders.empty() ? std::wstring() : girders.front()->partSizeId();
    return girders.size() > 2 ? girders[1]->partSizeId() : std::wstring();
}

ModelCore::BridgeModel::GirderType girderGroupType(const ModelCore::IBridgeGirderGroup& group)
{
    const auto bridge = group.bridgeModel();
    const auto girders = group.girders();
    // Either sign is enough, so a group whose bridge is null can still be recognised by its first
    // girder. A group with no girders follows the bridge alone.
    const bool plates = (bridge && bridge->girderType() == ModelCore::BridgeModel::GirderSteelPlate)
                        || (!girders.empty() && girders.front()->girderTypeNumber() == 1);
    return plates ? ModelCore::BridgeModel::GirderSteelPlate : ModelCore::BridgeModel::GirderParametric;
}

BridgeGirderGroupObjectCardController::BridgeGirderGroupObjectCardController(
    long long modelContext, const ClassFeatureID& group, const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : BridgeObjectCardBaseController(modelContext, group), m_designator(designator)
{
    // The navigation's constructor calls girderGroup() on this half-built object. That works
    // because the lookup uses only the base class's context and id, which are set before this body
    // runs. It must not come to rely on the members created below.
    m_navigation =
        std::make_shared<BridgeGirderGroupObjectCardNavigationControllerImpl>(modelContext, group, designator, this);
    m_summary = std::make_shared<BridgeGirderGroupObjectCardSummaryController>(modelContext, group, this);
    m_attributes = std::make_shared<BridgeGirderGroupObjectCardAttributesController>(modelContext, group, this);
    m_materials = std::make_shared<BridgeGirderGroupObjectCardConcreteMaterialsController>(modelContext, group, this);
}

BridgeGirderGroupObjectCardController::~BridgeGirderGroupObjectCardController() = default;

std::shared_ptr<ModelCore::IBridgeGirderGroup> BridgeGirderGroupObjectCardController::girderGroup() const
{
    // Looked up on each call rather than held, so a group that has left the cache shows up as
    // null, and callers have to test for it every time.
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirderGroup>(m_modelContext,
                                                                                           m_featureId);
}

BridgeObjectCardNavigationController* BridgeGirderGroupObjectCardController::navigationController() const
{
    return m_navigation.get();
}

void BridgeGirderGroupObjectCardController::initialize(IBridgeGirderGroupObjectCardView* view)
{
    m_view = view;
    const auto group = girderGroup();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!m_view || !bridge)
        return;
    const ModelCore::BridgeModelSettings settings = bridge->settings();
    m_view->setGirderType(girderGroupType(*group));
    m_view->setExternalShape(girderGroupShape(*group, true));
    m_view->setInternalShape(girderGroupShape(*group, false));
    m_view->setCurrentDesignStandard(settings.designStandard);
    // Reached only with a view and a bridge, so the navigation bar is not initialized for a card
    // whose group is gone.
    m_navigation->initialize(m_view->navigationView());
}

bool BridgeGirderGroupObjectCardController::commit(std::set<short>& affectedClassIds, BBox2d& extent,
                                                   bool generateLengths)
{
    const auto group = girderGroup();
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge)
        return false;
    // The local shared pointers keep the group and bridge alive while commitCard works on the bare
    // pointer and reference.
    return commitCard(m_modelContext, group.get(), *bridge, affectedClassIds, extent, generateLengths);
}

} // namespace kvon
