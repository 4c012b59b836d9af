/*
 * Shows and edits the pier values of a bridge, reading the first pier as the example for the rest.
 * Edits go straight to setters of the bridge, which may refuse them, and the answer is passed back
 * to the caller. Continuity and diaphragm width are linked, so editing one can also refresh the
 * other in the view.
 */
#include "BridgeObjectCardPiersController.h"

#include "BridgeObjectCardController.h"
#include "IBridgeObjectCardViews.h"
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

namespace bm = ModelCore::BridgeModel;

BridgeObjectCardPiersController::BridgeObjectCardPiersController(long long modelContext, const ClassFeatureID& bridge,
                                                                 BridgeObjectCardController* owner)
    : BridgeObjectCardBaseController(modelContext, bridge), m_owner(owner)
{
}

BridgeObjectCardPiersController::~BridgeObjectCardPiersController() = default;

bool BridgeObjectCardPiersController::commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths)
{
    return m_owner->commit(affectedClassIds, extent, generateLengths, false);
}

void BridgeObjectCardPiersController::initialize(IBridgeObjectCardPiersView* view)
{
    m_view = view;
    const auto bridge = m_owner->bridgeModel();
    if (!m_view || !bridge)
        return;
    const auto piers = bridge->piers();
    m_view->setNumberPiers(static_cast<unsigned int>(piers.size()));
    // There is no first pier to read on a bridge without piers, so it is shown as simply supported
    // with a width of 0.
    m_view->setGirderContinuityType(piers.empty() ? bm::SimplySupported : piers.front()->girderContinuity());
    m_view->setGirderDiaphragmWidth(piers.empty() ? 0.0 : piers.front()->diaphragmWidth());
}

bool BridgeObjectCardPiersController::updateNumberPiers(unsigned int count)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge)
        return false;
    const bool taken = bridge->setPierCount(static_cast<int>(count));
    // The view is refreshed even when the count was refused, so a rejected number is replaced by
    // the actual one.
    if (m_view) {
        const auto piers = bridge->piers();
        m_view->setNumberPiers(static_cast<unsigned int>(piers.size()));
        if (piers.empty()) {
            m_view->setGirderContinuityType(bm::SimplySupported);
            m_view->setGirderDiaphragmWidth(0.0);
        }
    }
    return taken;
}

bool BridgeObjectCardPiersController::updateGirderContinuityType(bm::GirderContinuityType type)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge || !bridge->setGirderContinuity(type))
        return false;
    if (m_view) {
        m_view->setGirderContinuityType(type);
        // The width is read from the first pier after the type is set, so the view shows the one
        // that now goes with it.
        const auto piers = bridge->piers();
        if (!piers.empty())
            m_view->setGirderDiaphragmWidth(piers.front()->diaphragmWidth());
    }
    return true;
}

bool BridgeObjectCardPiersController::updateGirderDiaphragmWidth(double width)
{
    width = TakenDiaphragmWidth(width);
    // A typed -0.3 has become 0 and passes, 0.05 is refused, and 0.1 and 5.0 are both accepted.
    // Writing the range as a negated test also refuses a NaN, for which each comparison is false.
    if (width != 0.0 && !(width >= 0.1 && width <= 5.0))
        return false;
    const auto bridge = m_owner->bridgeModel();
    if (!bridge || !bridge->setDiaphragmWidth(width))
        return false;
    if (m_view) {
        m_view->setGirderDiaphragmWidth(width);
        // No diaphragm: the girders are no longer continuous over the piers.
        if (width == 0.0)
            m_view->setGirderContinuityType(bridge->piers().empty() ? bm::SimplySupported : bm::DeckOnly);
    }
    return true;
}

} // namespace kvon
