/*
 * Ties a girder card together: the constructor builds the navigation, summary and attributes
 * controllers, each holding a plain pointer back to this one. They reach the girder through
 * girder(), which asks the cache on every call, so no part works on a girder kept from earlier.
 * Commits from the summary and attributes controllers also end here, where the girder's group
 * leads to the bridge that takes the edits.
 */
#include "BridgeGirderObjectCardController.h"

#include "BridgeGirderObjectCardAttributesController.h"
#include "BridgeGirderObjectCardNavigationControllerImpl.h"
#include "BridgeGirderObjectCardSummaryController.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

IBridgeGirderObjectCardView::~IBridgeGirderObjectCardView() = default;
IBridgeGirderObjectCardSummaryView::~IBridgeGirderObjectCardSummaryView() = default;
IBridgeGirderObjectCardAttributesView::~IBridgeGirderObjectCardAttributesView() = default;

ModelCore::BridgeModel::GirderType girderType(const ModelCore::IBridgeGirder& girder)
{
    return girder.girderTypeNumber() == 1 ? ModelCore::BridgeModel::GirderSteelPlate
                                          : ModelCore::BridgeModel::GirderParametric;
}

int girderPosition(const ModelCore::IBridgeGirder& girder)
{
    // An index of 0 or more is taken as it stands; only a negative one leads to the search by id
    // below. In a group with ids 7, 9 and 12, girder 9 then gets 1.
    if (const int index = girder.indexInGroup(); index >= 0)
        return index;
    const auto group = girder.girderGroup();
    const auto girders = group ? group->girders() : std::vector<std::shared_ptr<ModelCore::IBridgeGirder>>();
    for (size_t i = 0; i < girders.size(); ++i)
        if (girders[i]->id() == girder.id())
            return static_cast<int>(i);
    return -1;
}

BridgeGirderObjectCardController::BridgeGirderObjectCardController(
    long long modelContext, const ClassFeatureID& girder, const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : BridgeObjectCardBaseController(modelContext, girder)
{
    // The navigation constructor calls girder() on this half-built object. That works because the
    // base class has already set the context and feature id; girder() must not come to depend on
    // the members set below.
    m_navigation =
        std::make_shared<BridgeGirderObjectCardNavigationControllerImpl>(modelContext, girder, designator, this);
    m_summary = std::make_shared<BridgeGirderObjectCardSummaryController>(modelContext, girder, this);
    m_attributes = std::make_shared<BridgeGirderObjectCardAttributesController>(modelContext, girder, this);
}

BridgeGirderObjectCardController::~BridgeGirderObjectCardController() = default;

std::shared_ptr<ModelCore::IBridgeGirder> BridgeGirderObjectCardController::girder() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirder>(m_modelContext, m_featureId);
}

BridgeObjectCardNavigationController* BridgeGirderObjectCardController::navigationController() const
{
    return m_navigation.get();
}

void BridgeGirderObjectCardController::initialize(IBridgeGirderObjectCardView* view)
{
    m_view = view;
    const auto found = girder();
    const auto group = found ? found->girderGroup() : nullptr;
    // A null group also covers a missing girder, so `found` can be used from here on.
    if (!m_view || !group)
        return;
    m_view->setGirderPosition(girderPosition(*found));
    m_view->setShape(found->shape());
    m_view->setNumberGirders(static_cast<unsigned int>(group->girders().size()));
    m_view->setGirderType(girderType(*found));
    m_navigation->initialize(m_view->navigationView());
}

bool BridgeGirderObjectCardController::commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths)
{
    const auto found = girder();
    const auto group = found ? found->girderGroup() : nullptr;
    // The bridge is reached through the group, so a girder without a group writes nothing and
    // still reports true.
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge)
        return true;
    return commitCard(m_modelContext, found.get(), *bridge, affectedClassIds, extent, generateLengths);
}

} // namespace kvon
