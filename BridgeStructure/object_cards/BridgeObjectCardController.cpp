/*
 * Builds the parts of a bridge card, fills their views and runs the commit the parts share.
 * Summary, attributes, piers, clearance and deck each get a pointer back to this controller,
 * through which the bridge is reached. The bridge is looked up in the cache for each operation
 * instead of being held, so the result has to be checked for null each time. Showing the card
 * alone fills the card-level values and the navigation; reinitialize goes on to the other parts.
 */
#include "BridgeObjectCardController.h"

#include "BridgeObjectCardAttributesController.h"
#include "BridgeObjectCardClearanceController.h"
#include "BridgeObjectCardDeckController.h"
#include "BridgeObjectCardNavigationControllerImpl.h"
#include "BridgeObjectCardPiersController.h"
#include "BridgeObjectCardSummaryController.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon {

// These destructors are defined out of line, once for the program, for the view classes that
// implement the interfaces.
IBridgeObjectCardView::~IBridgeObjectCardView() = default;
IBridgeObjectCardSummaryView::~IBridgeObjectCardSummaryView() = default;
IBridgeObjectCardAttributesView::~IBridgeObjectCardAttributesView() = default;
IBridgeObjectCardPiersView::~IBridgeObjectCardPiersView() = default;
IBridgeObjectCardClearanceView::~IBridgeObjectCardClearanceView() = default;
IBridgeObjectCardDeckView::~IBridgeObjectCardDeckView() = default;

BridgeObjectCardController::BridgeObjectCardController(long long modelContext, const ClassFeatureID& bridge,
                                                       const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : BridgeObjectCardBaseController(modelContext, bridge), m_designator(designator)
{
    // The navigation builds its links while it is constructed, so the object link can be read
    // before any view is attached. The summary uses it for a bridge without a name.
    m_navigation = std::make_shared<BridgeObjectCardNavigationControllerImpl>(modelContext, bridge, designator);
    m_summary = std::make_shared<BridgeObjectCardSummaryController>(modelContext, bridge, this);
    m_attributes = std::make_shared<BridgeObjectCardAttributesController>(modelContext, bridge, this);
    m_piers = std::make_shared<BridgeObjectCardPiersController>(modelContext, bridge, this);
    m_clearance = std::make_shared<BridgeObjectCardClearanceController>(modelContext, bridge, this);
    m_deck = std::make_shared<BridgeObjectCardDeckController>(modelContext, bridge, this);
}

BridgeObjectCardController::~BridgeObjectCardController() = default;

std::shared_ptr<ModelCore::IBridgeModel> BridgeObjectCardController::bridgeModel() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(m_modelContext, m_featureId);
}

BridgeObjectCardNavigationController* BridgeObjectCardController::navigationController() const
{
    return m_navigation.get();
}

void BridgeObjectCardController::initialize(IBridgeObjectCardView* view)
{
    m_view = view;
    const auto bridge = bridgeModel();
    // The view is already kept at this point, so reinitialize can fill it later if the bridge was
    // missing this time.
    if (!m_view || !bridge)
        return;
    m_view->setBridgeType(bridge->girderType());
    // The analysis exchange's reference id, not the name.
    m_view->setBridgeReferenceID(bridge->guid());
    const LocalCS frame = bridge->localCS();
    // The frame is a local copy, so the pointer is valid only until this method returns; a view
    // that needs the frame longer has to copy it.
    m_view->setLocalCS(&frame);
    m_navigation->initialize(m_view->navigationView());
}

void BridgeObjectCardController::reinitialize()
{
    if (!m_view)
        return;
    initialize(m_view);
    m_summary->initialize(m_view->summaryView());
    m_attributes->initialize(m_view->attributesView());
    m_piers->initialize(m_view->piersView());
    m_clearance->initialize(m_view->clearanceView());
    m_deck->initialize(m_view->deckView());
}

bool BridgeObjectCardController::commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths,
                                        bool roadExtent)
{
    const auto bridge = bridgeModel();
    // A missing bridge also gives true, with the class ids and extent left untouched, so the
    // result does not tell whether anything was committed.
    if (!bridge)
        return true;
    const auto road = bridge->hostRoadModel();
    commitCardChanges(bridge.get(), *bridge);
    GeometryBuffer geometry;
    // Both conditions are needed: a bridge without a host road falls through to its own box even
    // when the road's was asked for. In either branch the box of the geometry is preferred, and
    // the feature's extent is used when no geometry is delivered.
    if (roadExtent && road) {
        if (ModelCore::IFeatureUpdate* update = road->getFeatureUpdate())
            update->commit();
        extent = road->geometryBuffer(geometry) ? geometry.GetBBox2d() : road->extent();
    } else {
        extent = bridge->geometryBuffer(geometry) ? geometry.GetBBox2d() : bridge->extent();
    }
    bridge->addAffectedClassIDs(affectedClassIds);
    if (generateLengths)
        regenerateCardLengths(m_modelContext, *bridge);
    return true;
}

bool BridgeObjectCardController::commit()
{
    // Unlike the longer commit, this one leaves the road alone and reports no extent or class ids.
    // When the bridge has no update object, only update(false) runs.
    if (const auto bridge = bridgeModel()) {
        bridge->update(false);
        if (ModelCore::IFeatureUpdate* update = bridge->getFeatureUpdate())
            update->commit();
    }
    return true;
}

} // namespace kvon
