/*
 * Moves the analysis settings between a bridge and the card's summary view. The model comes from
 * the owner at each call, so nothing of it is cached here. Showing reads the settings once and
 * fills gaps from the user's defaults. Every edit runs through one shared routine that changes a
 * copy of the settings, stores it, and only then touches the defaults. The view hears of an edit
 * only after the bridge has kept it, so a refused edit leaves the view as it was.
 */
#include "BridgeAnalysisGirderLineCardSummaryController.h"

#include "BridgeAnalysisGirderLineCardController.h"
#include "IBridgeAnalysisGirderLineCardSummaryView.h"

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

namespace {

// Shown when the bridge's stored factor is not above zero: a stored 0.0 appears as 0.95. It goes
// to the view only and is not written into the bridge.
constexpr double GirderLineDefaultPermissibleFactor = 0.95;

} // namespace

BridgeAnalysisGirderLineCardSummaryController::BridgeAnalysisGirderLineCardSummaryController(
    int64_t context, const ClassFeatureID& bridge, BridgeAnalysisGirderLineCardController* owner)
    : m_context(context)
    , m_bridge(bridge)
    , m_owner(owner)
{
}

std::shared_ptr<ModelCore::IBridgeModel> BridgeAnalysisGirderLineCardSummaryController::bridgeModel() const
{
    return m_owner ? m_owner->bridgeModel() : nullptr;
}

void BridgeAnalysisGirderLineCardSummaryController::initialize(IBridgeAnalysisGirderLineCardSummaryView* view)
{
    // The view is kept before the checks, so later edits still reach it even when this first fill
    // is skipped.
    m_view = view;
    const auto bridge = bridgeModel();
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    if (!m_view || !bridge || !services)
        return;
    // A copy of the settings; `analysis` refers into it, so the copy must live as long as that
    // reference is used.
    const ModelCore::BridgeModelSettings settings = bridge->settings();
    const ModelCore::BridgeAnalysisSettings& analysis = settings.analysis;
    const ModelCore::BridgeAnalysisUserDefaults defaults = services->analysisUserDefaults();
    m_view->setCurrentDesignStandard(settings.designStandard);
    m_view->setAnalysisId(analysis.analysisId);
    m_view->setPermissibleFactor(analysis.permissibleFactor > 0.0 ? analysis.permissibleFactor
                                                                  : GirderLineDefaultPermissibleFactor);
    // An empty text counts as not set. The remembered text is only displayed; the bridge's own
    // stays empty until an edit writes it.
    m_view->setJobName(analysis.jobName.empty() ? defaults.jobName : analysis.jobName);
    m_view->setJobNumber(analysis.jobNumber.empty() ? defaults.jobNumber : analysis.jobNumber);
    // The bridge's own choice goes first and may be replaced below. With both job texts empty the
    // remembered plot wins; with a job number "12" and no name, the bridge's choice stands.
    m_view->setReverseBendingPlot(analysis.reverseBendingPlot);
    m_view->setHarpTendons(analysis.harpTendons);
    // A new analysis starts from the user's remembered plot.
    if (analysis.jobName.empty() && analysis.jobNumber.empty())
        m_view->setReverseBendingPlot(defaults.reverseBendingPlot);
}

// Reads, changes and stores the settings as one step for all the edits. `change` answers false to
// refuse a value, and the altered copy is then dropped.
bool BridgeAnalysisGirderLineCardSummaryController::update(
    const std::function<bool(ModelCore::BridgeModelSettings&)>& change,
    const std::function<void(ModelCore::BridgeAnalysisUserDefaults&)>& remember)
{
    const auto bridge = bridgeModel();
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    // The service is required only when something is to be remembered, and is checked before the
    // bridge is written so that an edit is not kept in one place and missing in the other.
    if (!bridge || (remember && !services))
        return false;
    ModelCore::BridgeModelSettings settings = bridge->settings();
    if (!change(settings))
        return false;
    if (!bridge->setSettings(settings)) {
        KVON_LOG(Log::Error, "The analysis settings of bridge " << m_bridge.featureID << " could not be kept");
        return false;
    }
    if (remember) {
        // The defaults are read afresh and written back whole, so changing one field keeps the
        // others.
        ModelCore::BridgeAnalysisUserDefaults defaults = services->analysisUserDefaults();
        remember(defaults);
        services->setAnalysisUserDefaults(defaults);
    }
    return true;
}

void BridgeAnalysisGirderLineCardSummaryController::updateAnalysisId(const std::wstring& id)
{
    // The comma expression assigns and then yields true, so the text is accepted as given. With no
    // `remember` function the id stays with this bridge and the edit works without the extension
    // service.
    if (update([&](ModelCore::BridgeModelSettings& s) { return s.analysis.analysisId = id, true; }, nullptr) && m_view)
        m_view->setAnalysisId(id);
}

void BridgeAnalysisGirderLineCardSummaryController::updateJobName(const std::wstring& text)
{
    if (update([&](ModelCore::BridgeModelSettings& s) { return s.analysis.jobName = text, true; },
               [&](ModelCore::BridgeAnalysisUserDefaults& d) { d.jobName = text; })
        && m_view)
        m_view->setJobName(text);
}

void BridgeAnalysisGirderLineCardSummaryController::updateJobNumber(const std::wstring& text)
{
    if (update([&](ModelCore::BridgeModelSettings& s) { return s.analysis.jobNumber = text, true; },
               [&](ModelCore::BridgeAnalysisUserDefaults& d) { d.jobNumber = text; })
        && m_view)
        m_view->setJobNumber(text);
}

bool BridgeAnalysisGirderLineCardSummaryController::updatePermissibleFactor(double factor)
{
    // The defaults keep no factor of their own.
    const bool kept = update([&](ModelCore::BridgeModelSettings& s) { return s.analysis.setPermissibleFactor(factor); },
                             [](ModelCore::BridgeAnalysisUserDefaults&) {});
    // After a refusal the view is not told, so the caller has to act on the false result.
    if (kept && m_view)
        m_view->setPermissibleFactor(factor);
    return kept;
}

void BridgeAnalysisGirderLineCardSummaryController::updateHarpTendons(bool on)
{
    if (update([&](ModelCore::BridgeModelSettings& s) { return s.analysis.harpTendons = on, true; }, nullptr) && m_view)
        m_view->setHarpTendons(on);
}

void BridgeAnalysisGirderLineCardSummaryController::updateReverseBendingPlot(bool on)
{
    if (update([&](ModelCore::BridgeModelSettings& s) { return s.analysis.reverseBendingPlot = on, true; },
               [&](ModelCore::BridgeAnalysisUserDefaults& d) { d.reverseBendingPlot = on; })
        && m_view)
        m_view->setReverseBendingPlot(on);
}

bool BridgeAnalysisGirderLineCardSummaryController::commit()
{
    return m_owner && m_owner->commit();
}

} // namespace kvon
