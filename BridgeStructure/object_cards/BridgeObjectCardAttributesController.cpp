/*
 * Shows a bridge's type, design standard, size and deck style, and writes changes of them to the
 * bridge. Each update fetches the bridge from the owner, changes it and then has the owner
 * reinitialize the card, because one change can bear on values shown elsewhere on it. Type and
 * standard travel inside the bridge's settings, while the deck style is set on the bridge
 * directly.
 */
#include "BridgeObjectCardAttributesController.h"

#include "BridgeObjectCardController.h"
#include "IBridgeObjectCardViews.h"

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

namespace bm = ModelCore::BridgeModel;

// The types are offered in the order given here. The standards sit in a set, so they come out in
// the order of their enum values, whatever the order of this list.
BridgeObjectCardAttributesController::BridgeObjectCardAttributesController(
    long long modelContext, const ClassFeatureID& bridge, BridgeObjectCardController* owner)
    : BridgeObjectCardBaseController(modelContext, bridge), m_owner(owner),
      m_bridgeTypes{bm::GirderParametric, bm::GirderSteelPlate},
      m_designStandards{bm::AASHTO_LRFD, bm::Australian, bm::British, bm::Eurocode, bm::Eurocode_FR,
                        bm::Eurocode_IE, bm::Eurocode_SE, bm::Eurocode_UK}
{
}

BridgeObjectCardAttributesController::~BridgeObjectCardAttributesController() = default;

bool BridgeObjectCardAttributesController::commit(std::set<short>& affectedClassIds, BBox2d& extent,
                                                  bool generateLengths)
{
    return m_owner->commit(affectedClassIds, extent, generateLengths, false);
}

void BridgeObjectCardAttributesController::initialize(IBridgeObjectCardAttributesView* view)
{
    m_view = view;
    const auto bridge = m_owner->bridgeModel();
    if (!m_view || !bridge || !bridge->hostRoadModel())
        return;
    // The choices go in before the current values, so the view already has them when a value
    // arrives.
    m_view->setBridgeTypeChoices(m_bridgeTypes);
    m_view->setBridgeDesignStandardTypeChoices(m_designStandards);
    m_view->setBridgeType(bridge->girderType());
    m_view->setBridgeDesignStandardType(bridge->settings().designStandard);
    m_view->setBridgeLength(bridge->length());
    m_view->setBridgeWidth(bridge->width());
    // Whether the road lets the bridge keep a deck style of its own.
    m_view->setRoadFlag(bridge->offersDeckStyle());
    // An empty style is not passed on, so the view keeps what it had.
    if (bridge->offersDeckStyle() && !bridge->streetStyle().empty())
        m_view->setBridgeRoadDeckStyle(bridge->streetStyle());
}

bool BridgeObjectCardAttributesController::updateBridgeType(bm::GirderType type, bool)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge)
        return false;
    // The settings are changed in a local copy and set as a whole, so the other fields keep their
    // values.
    ModelCore::BridgeModelSettings settings = bridge->settings();
    settings.girderType = type;
    const bool taken = bridge->setSettings(settings);
    if (taken)
        m_owner->reinitialize();
    return taken;
}

bool BridgeObjectCardAttributesController::updateBridgeDesignStandardType(bm::BridgeDesignStandardType standard)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge)
        return false;
    ModelCore::BridgeModelSettings settings = bridge->settings();
    settings.designStandard = standard;
    bridge->setSettings(settings);
    // The user's next bridge and analysis start from the standard last chosen.
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    if (services) {
        ModelCore::BridgeAnalysisUserDefaults defaults = services->analysisUserDefaults();
        // Read back from the bridge instead of taken from `standard`: if the bridge did not take
        // the new standard, the default becomes the one it still has. The other defaults are kept,
        // since only this field of the fetched copy changes.
        defaults.designStandard = bridge->settings().designStandard;
        services->setAnalysisUserDefaults(defaults);
    }
    m_owner->reinitialize();
    return services != nullptr;
}

bool BridgeObjectCardAttributesController::updateBridgeRoadDeckStyle(const std::wstring& style)
{
    const auto bridge = m_owner->bridgeModel();
    // The same condition that initialize() passes as the road flag, checked again because the road
    // may have changed since.
    if (!bridge || !bridge->offersDeckStyle())
        return false;
    // The style is kept over the bridge's own stretch of road.
    bridge->setStreetStyle(style, bridge->startStation(), bridge->endStation());
    // The refresh comes before the card is shown anew, so the card reads the bridge after it.
    bridge->postEditRefresh();
    m_owner->reinitialize();
    return true;
}

} // namespace kvon
