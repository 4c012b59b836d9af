/*
 * Shows and edits the first clearance envelope in a bridge's settings. Each edit fetches the
 * bridge through the owning card controller, changes a copy of its settings and hands the whole
 * copy back with setSettings, after which the view is filled from what the bridge then holds. The
 * edits call no commit themselves; commit passes to the owner's sequence. Envelopes after the
 * first are carried along in the copy unchanged.
 */
#include "BridgeObjectCardClearanceController.h"

#include "BridgeObjectCardController.h"
#include "IBridgeObjectCardViews.h"

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

namespace bm = ModelCore::BridgeModel;

// The owner is kept as a raw pointer and used without a null check, so it must be given and must
// outlive the calls made here.
BridgeObjectCardClearanceController::BridgeObjectCardClearanceController(
    long long modelContext, const ClassFeatureID& bridge, BridgeObjectCardController* owner)
    : BridgeObjectCardBaseController(modelContext, bridge), m_owner(owner)
{
}

BridgeObjectCardClearanceController::~BridgeObjectCardClearanceController() = default;

bool BridgeObjectCardClearanceController::commit(std::set<short>& affectedClassIds, BBox2d& extent,
                                                 bool generateLengths)
{
    // With the last argument false, extent receives the bridge's own box, not the road's.
    return m_owner->commit(affectedClassIds, extent, generateLengths, false);
}

namespace {

// The clearance the extension service gives, 5 m without it.
double bridgeCardClearanceSetting()
{
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    return services ? services->clearanceValue() : 5.0;
}

} // namespace

void BridgeObjectCardClearanceController::initialize(IBridgeObjectCardClearanceView* view)
{
    m_view = view;
    const auto bridge = m_owner->bridgeModel();
    // The view is stored before this check, so one given while the bridge is missing is still
    // refreshed by later edits.
    if (!m_view || !bridge)
        return;
    const ModelCore::BridgeModelSettings settings = bridge->settings();
    m_view->setShowClearance(settings.showClearance);
    // Without an envelope the view gets the values of a default-constructed one; the bridge's
    // settings are not changed by showing them.
    const ModelCore::BridgeClearance first =
        settings.clearances.empty() ? ModelCore::BridgeClearance() : settings.clearances.front();
    m_view->setStartOffset(first.startOffset);
    m_view->setBaseElevation(first.baseElevation);
    m_view->setEndOffset(first.endOffset);
    m_view->setHeight(first.height);
    m_view->setSkew(first.skew);
    m_view->setClearanceSetting(bridgeCardClearanceSetting());
}

void BridgeObjectCardClearanceController::updateShowClearance(bool show)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge)
        return;
    ModelCore::BridgeModelSettings settings = bridge->settings();
    settings.showClearance = show;
    // An envelope is made only when there is none, so showing again keeps earlier values, and
    // hiding removes nothing. For a bridge of length 40 and a clearance setting of 5, the new one
    // ends at 40 and is 5 high; its other values stay as constructed.
    if (show && settings.clearances.empty()) {
        ModelCore::BridgeClearance clearance;
        clearance.endOffset = bridge->length();
        clearance.height = bridgeCardClearanceSetting();
        settings.clearances.push_back(clearance);
    }
    bridge->setSettings(settings);
    // A new envelope can change several shown values at once, so the whole view is filled again.
    if (m_view)
        initialize(m_view);
}

void BridgeObjectCardClearanceController::updateOffsetValue(double offset, bool start)
{
    const auto bridge = m_owner->bridgeModel();
    if (!bridge)
        return;
    ModelCore::BridgeModelSettings settings = bridge->settings();
    if (settings.clearances.empty())
        return;
    ModelCore::BridgeClearance& first = settings.clearances.front();
    // An offset off the bridge is dropped, not clamped. With length 40 and offsets 5 and 30, an
    // end of 50 leaves 30 stored, and the view is set back to 30.
    const bool within = offset >= 0.0 && offset <= bridge->length();
    const double newStart = start && within ? offset : first.startOffset;
    const double newEnd = !start && within ? offset : first.endOffset;
    // An offset on the bridge can still cross the other one: with 5 and 30 stored, a start of 35
    // gives an end before the start and nothing is stored. Equal offsets pass.
    if (newEnd < newStart)
        return;
    first.startOffset = newStart;
    first.endOffset = newEnd;
    bridge->setSettings(settings);
    if (m_view) {
        m_view->setStartOffset(bridge->settings().clearances.front().startOffset);
        m_view->setEndOffset(bridge->settings().clearances.front().endOffset);
    }
}

void BridgeObjectCardClearanceController::updateStartOffset(double offset)
{
    updateOffsetValue(offset, true);
}

void BridgeObjectCardClearanceController::updateEndOffset(double offset)
{
    updateOffsetValue(offset, false);
}

// The caller pairs an envelope field with the view setter that shows it, and the two must belong
// together. The value is stored without a range check.
void BridgeObjectCardClearanceController::updateEnvelopeValue(double ModelCore::BridgeClearance::*field, double value,
                                                              void (IBridgeObjectCardClearanceView::*show)(double))
{
    const auto bridge = m_owner->bridgeModel();
    // A missing bridge and a bridge without envelopes leave by the same return. This relies on
    // default settings holding no envelopes, because the bridge is used unchecked below.
    ModelCore::BridgeModelSettings settings = bridge ? bridge->settings() : ModelCore::BridgeModelSettings();
    if (settings.clearances.empty())
        return;
    settings.clearances.front().*field = value;
    bridge->setSettings(settings);
    if (m_view)
        (m_view->*show)(bridge->settings().clearances.front().*field);
}

void BridgeObjectCardClearanceController::updateHeight(double height)
{
    updateEnvelopeValue(&ModelCore::BridgeClearance::height, height, &IBridgeObjectCardClearanceView::setHeight);
}

void BridgeObjectCardClearanceController::updateBaseElevation(double elevation)
{
    updateEnvelopeValue(&ModelCore::BridgeClearance::baseElevation, elevation,
                        &IBridgeObjectCardClearanceView::setBaseElevation);
}

void BridgeObjectCardClearanceController::updateSkew(double skew)
{
    updateEnvelopeValue(&ModelCore::BridgeClearance::skew, skew, &IBridgeObjectCardClearanceView::setSkew);
}

} // namespace kvon
