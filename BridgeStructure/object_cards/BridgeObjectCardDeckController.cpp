/*
 * Shows and edits the deck section held in a bridge's settings. The setters differ only in the
 * field they name; updateValue writes that field into a copy of the settings, gives the copy back
 * to the bridge and fills the view again. Both showing and editing need a bridge that has a deck:
 * without one the view is left as it was and an edit returns false.
 */
#include "BridgeObjectCardDeckController.h"

#include "BridgeObjectCardController.h"
#include "IBridgeObjectCardViews.h"
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

namespace bm = ModelCore::BridgeModel;

BridgeObjectCardDeckController::BridgeObjectCardDeckController(long long modelContext, const ClassFeatureID& bridge,
                                                               BridgeObjectCardController* owner)
    : BridgeObjectCardBaseController(modelContext, bridge), m_owner(owner)
{
}

BridgeObjectCardDeckController::~BridgeObjectCardDeckController() = default;

bool BridgeObjectCardDeckController::commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths)
{
    return m_owner->commit(affectedClassIds, extent, generateLengths, false);
}

void BridgeObjectCardDeckController::initialize(IBridgeObjectCardDeckView* view)
{
    m_view = view;
    const auto bridge = m_owner->bridgeModel();
    // The deck object is only tested for presence; the values shown come from the settings, not
    // from it.
    if (!m_view || !bridge || !bridge->deck())
        return;
    const ModelCore::BridgeDeckSection section = bridge->settings().deckSection;
    m_view->setDeckThickness(section.thickness);
    m_view->setConcreteStrength(section.concreteStrength);
    m_view->setWearingSurfaceThickness(section.wearingSurfaceThickness);
    m_view->setSuperimposedDeadload(section.superimposedDeadLoad);
    m_view->setRightBarrierWidth(section.rightBarrierWidth);
    m_view->setLeftBarrierWidth(section.leftBarrierWidth);
}

// The member pointer selects the field, which lets one body serve all the setters. There is no
// range check, and true means the value was handed to the bridge, not that it was compared with
// what the bridge kept.
bool BridgeObjectCardDeckController::updateValue(double ModelCore::BridgeDeckSection::*field, double value)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge || !bridge->deck())
        return false;
    // The settings are copied whole so that everything but the chosen field goes back unchanged.
    ModelCore::BridgeModelSettings settings = bridge->settings();
    settings.deckSection.*field = value;
    bridge->setSettings(settings);
    // Filling the view from the bridge again shows the stored section instead of echoing the typed
    // value.
    if (m_view)
        initialize(m_view);
    return true;
}

bool BridgeObjectCardDeckController::updateConcreteStrength(double value)
{
    return updateValue(&ModelCore::BridgeDeckSection::concreteStrength, value);
}

bool BridgeObjectCardDeckController::updateDeckThickness(double value)
{
    return updateValue(&ModelCore::BridgeDeckSection::thickness, value);
}

bool BridgeObjectCardDeckController::updateWearingSurfaceThickness(double value)
{
    return updateValue(&ModelCore::BridgeDeckSection::wearingSurfaceThickness, value);
}

bool BridgeObjectCardDeckController::updateSuperimposedDeadload(double value)
{
    return updateValue(&ModelCore::BridgeDeckSection::superimposedDeadLoad, value);
}

bool BridgeObjectCardDeckController::updateRightBarrierWidth(double value)
{
    return updateValue(&ModelCore::BridgeDeckSection::rightBarrierWidth, value);
}

bool BridgeObjectCardDeckController::updateLeftBarrierWidth(double value)
{
    return updateValue(&ModelCore::BridgeDeckSection::leftBarrierWidth, value);
}

} // namespace kvon
