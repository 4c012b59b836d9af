#include "BridgeAnalysisGirderLineCardSummaryController.h"

#include "BridgeAnalysisGirderLineCardController.h"

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

using SummarySettings = ModelCore::BridgeAnalysisSettings;
using SummaryDefaults = ModelCore::BridgeAnalysisUserDefaults;

BridgeAnalysisGirderLineCardSummaryController::BridgeAnalysisGirderLineCardSummaryController(
    long long modelContext, const ClassFeatureID& bridge, BridgeAnalysisGirderLineCardController* owner)
    : BridgeObjectCardBaseController(modelContext, bridge), m_owner(owner)
{
}

BridgeAnalysisGirderLineCardSummaryController::~BridgeAnalysisGirderLineCardSummaryController() = default;

void BridgeAnalysisGirderLineCardSummaryController::initialize(IBridgeAnalysisGirderLineCardSummaryView* view)
{
    m_view = view;
    const auto bridge = m_owner->bridgeModel();
    const auto services = BridgeAnalysisGirderLineCardController::extendedServices();
    if (!m_view || !bridge || !services)
        return;
    const ModelCore::BridgeModelSettings settings = bridge->settings();
    const SummarySettings& analysis = settings.analysis;
    const SummaryDefaults defaults = services->analysisUserDefaults();
    m_view->setCurrentDesignStandard(settings.designStandard);
    m_view->setAnalysisId(analysis.analysisId);
    m_view->setPermissibleFactor(analysis.permissibleFactor > 0.0 ? analysis.permissibleFactor : 0.95);
    m_view->setJobName(analysis.jobName.empty() ? defaults.jobName : analysis.jobName);
    m_view->setJobNumber(analysis.jobNumber.empty() ? defaults.jobNumber : analysis.jobNumber);
    m_view->setReverseBendingPlot(analysis.reverseBendingPlot);
    m_view->setHarpTendons(analysis.harpTendons);
    if (analysis.jobName.empty() && analysis.jobNumber.empty())
        m_view->setReverseBendingPlot(defaults.reverseBendingPlot);
}

void BridgeAnalysisGirderLineCardSummaryController::updateAnalysisId(const std::wstring& id)
{
    if (m_owner->changeAnalysisSettings([&](SummarySettings& s) {
            s.analysisId = id;
            return true;
        })
        && m_view)
        m_view->setAnalysisId(id);
}

void BridgeAnalysisGirderLineCardSummaryController::updateJobName(const std::wstring& text)
{
    if (m_owner->changeRemembered(
            [&](SummarySettings& s) {
                s.jobName = text;
                return true;
            },
            [&](SummaryDefaults& d) { d.jobName = text; })
        && m_view)
        m_view->setJobName(text);
}

void BridgeAnalysisGirderLineCardSummaryController::updateJobNumber(const std::wstring& text)
{
    if (m_owner->changeRemembered(
            [&](SummarySettings& s) {
                s.jobNumber = text;
                return true;
            },
            [&](SummaryDefaults& d) { d.jobNumber = text; })
        && m_view)
        m_view->setJobNumber(text);
}

bool BridgeAnalysisGirderLineCardSummaryController::updatePermissibleFactor(double factor)
{
    const bool taken = m_owner->changeRemembered([&](SummarySettings& s) { return s.setPermissibleFactor(factor); },
                                                 [&](SummaryDefaults& d) { d.permissibleFactor = factor; });
    if (taken && m_view)
        m_view->setPermissibleFactor(factor);
    return taken;
}

void BridgeAnalysisGirderLineCardSummaryController::updateHarpTendons(bool on)
{
    if (m_owner->changeAnalysisSettings([&](SummarySettings& s) {
            s.harpTendons = on;
            return true;
        })
        && m_view)
        m_view->setHarpTendons(on);
}

void BridgeAnalysisGirderLineCardSummaryController::updateReverseBendingPlot(bool on)
{
    if (m_owner->changeRemembered(
            [&](SummarySettings& s) {
                s.reverseBendingPlot = on;
                return true;
            },
            [&](SummaryDefaults& d) { d.reverseBendingPlot = on; })
        && m_view)
        m_view->setReverseBendingPlot(on);
}

std::shared_ptr<ModelCore::IBridgeModel> BridgeAnalysisGirderLineCardSummaryController::bridgeModel() const
{
    return m_owner->bridgeModel();
}

bool BridgeAnalysisGirderLineCardSummaryController::commit()
{
    return m_owner->commit();
}

} // namespace kvon
