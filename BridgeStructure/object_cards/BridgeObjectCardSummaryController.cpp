/*
 * Shows the bridge's name and stores a new one. A rename sets the attribute and runs the bridge's
 * own write-back straight away, without waiting for the card's commit. That commit is still
 * offered here and passes to the owner.
 */
#include "BridgeObjectCardSummaryController.h"

#include "BridgeObjectCardController.h"
#include "BridgeObjectCardNavigationController.h"
#include "IBridgeObjectCardViews.h"

#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

namespace bm = ModelCore::BridgeModel;

BridgeObjectCardSummaryController::BridgeObjectCardSummaryController(
    long long modelContext, const ClassFeatureID& bridge, BridgeObjectCardController* owner)
    : BridgeObjectCardBaseController(modelContext, bridge), m_owner(owner)
{
}

BridgeObjectCardSummaryController::~BridgeObjectCardSummaryController() = default;

bool BridgeObjectCardSummaryController::commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths)
{
    return m_owner->commit(affectedClassIds, extent, generateLengths, false);
}

void BridgeObjectCardSummaryController::initialize(IBridgeObjectCardSummaryView* view)
{
    m_view = view;
    const auto bridge = m_owner->bridgeModel();
    if (!m_view || !bridge)
        return;
    std::wstring name = bridge->featureAttribute(ModelCore::FeatureAttribute::Name);
    // An unnamed bridge is shown by the text its navigation link uses, normally a label and its
    // feature id. That text was built when the card was constructed.
    if (name.empty())
        name = m_owner->navigationController()->objectLink();
    m_view->setName(name);
}

void BridgeObjectCardSummaryController::updateName(const std::wstring& name)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge)
        return;
    bridge->setFeatureAttribute(ModelCore::FeatureAttribute::Name, name);
    // The attribute is set first so that this write-back can include it; without an update object
    // the name is only set on the bridge.
    if (ModelCore::IFeatureUpdate* update = bridge->getFeatureUpdate())
        update->commit();
    // The name is read back from the bridge, so the view shows what the attribute now holds.
    if (m_view)
        m_view->setName(bridge->featureAttribute(ModelCore::FeatureAttribute::Name));
}

} // namespace kvon
