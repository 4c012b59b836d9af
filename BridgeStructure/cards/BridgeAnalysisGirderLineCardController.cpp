#include "BridgeAnalysisGirderLineCardController.h"

#include "BridgeAnalysisGirderLineCardGirderController.h"
#include "BridgeAnalysisGirderLineCardProjectController.h"
#include "BridgeAnalysisGirderLineCardResultsController.h"
#include "BridgeAnalysisGirderLineCardSummaryController.h"
#include "GirderLineNavControllerImpl.h"
#include "IBridgeAnalysisGirderLineCardView.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

namespace {

// The job states of a completed run (the bridge analysis job manager's).
constexpr int32_t GirderLineRunWithReport = 4;
constexpr int32_t GirderLineRunWithoutReport = 5;

} // namespace

BridgeAnalysisGirderLineCardController::BridgeAnalysisGirderLineCardController(
    int64_t context, const ClassFeatureID& bridge, const ClassFeatureID& girder,
    const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : m_context(context)
    , m_bridge(bridge)
    , m_girder(girder)
    , m_designator(designator)
    , m_navigation(std::make_shared<GirderLineNavControllerImpl>(context, bridge, designator))
    , m_project(std::make_shared<BridgeAnalysisGirderLineCardProjectController>(context, bridge, this))
    , m_summary(std::make_shared<BridgeAnalysisGirderLineCardSummaryController>(context, bridge, this))
    , m_results(std::make_shared<BridgeAnalysisGirderLineCardResultsController>(context, bridge, this))
    , m_girderResults(std::make_shared<BridgeAnalysisGirderLineCardGirderController>(context, bridge, this))
{
}

BridgeAnalysisGirderLineCardController::~BridgeAnalysisGirderLineCardController() = default;

std::shared_ptr<ModelCore::IBridgeModel> BridgeAnalysisGirderLineCardController::bridgeModel() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(m_context, m_bridge);
}

void BridgeAnalysisGirderLineCardController::initialize(IBridgeAnalysisGirderLineCardView* view, bool reload)
{
    m_view = view;
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    if (!services)
        return;
    const auto manager = services->girderLineAnalysisManager();
    std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisResults> results;
    if (manager) {
        if (reload)
            manager->clearResults();
        results = manager->getResults(m_context, m_bridge);
    }
    if (m_view) {
        if (results)
            m_view->setAnalysisState(results->reportFolder().empty() ? GirderLineRunWithoutReport
                                                                     : GirderLineRunWithReport);
        m_view->setAnalysisResutsAvailable(results != nullptr);
    }
    m_navigation->initialize(m_view ? m_view->navigationView() : nullptr);
}

bool BridgeAnalysisGirderLineCardController::commit()
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return false;
    // The bridge's own texts first, then its settings (the write-back).
    const bool stored = bridge->update(false) && bridge->updateSettings();
    initialize(m_view, false);
    return stored;
}

} // namespace kvon
