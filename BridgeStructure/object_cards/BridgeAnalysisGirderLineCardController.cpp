#include "BridgeAnalysisGirderLineCardController.h"

#include "BridgeAnalysisGirderLineCardGirderController.h"
#include "BridgeAnalysisGirderLineCardProjectController.h"
#include "BridgeAnalysisGirderLineCardResultsController.h"
#include "BridgeAnalysisGirderLineCardSummaryController.h"
#include "GirderLineNavControllerImpl.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

namespace kvon {

IBridgeAnalysisGirderLineCardView::~IBridgeAnalysisGirderLineCardView() = default;
IBridgeAnalysisGirderLineCardProjectView::~IBridgeAnalysisGirderLineCardProjectView() = default;
IBridgeAnalysisGirderLineCardSummaryView::~IBridgeAnalysisGirderLineCardSummaryView() = default;
IBridgeAnalysisGirderLineCardGirderView::~IBridgeAnalysisGirderLineCardGirderView() = default;
IBridgeAnalysisGirderLineCardResultsView::~IBridgeAnalysisGirderLineCardResultsView() = default;

BridgeAnalysisGirderLineCardController::BridgeAnalysisGirderLineCardController(
    long long modelContext, const ClassFeatureID& bridge, const ClassFeatureID& girder,
    const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : BridgeObjectCardBaseController(modelContext, bridge), m_girderId(girder), m_designator(designator)
{
    m_navigation = std::make_shared<GirderLineNavControllerImpl>(modelContext, bridge, designator);
    m_project = std::make_shared<BridgeAnalysisGirderLineCardProjectController>(modelContext, bridge, this);
    m_summary = std::make_shared<BridgeAnalysisGirderLineCardSummaryController>(modelContext, bridge, this);
    m_results = std::make_shared<BridgeAnalysisGirderLineCardResultsController>(modelContext, bridge, this);
    m_girder = std::make_shared<BridgeAnalysisGirderLineCardGirderController>(modelContext, bridge, this);
}

BridgeAnalysisGirderLineCardController::~BridgeAnalysisGirderLineCardController() = default;

std::shared_ptr<ModelCore::IBridgeExtendedServices> BridgeAnalysisGirderLineCardController::extendedServices()
{
    return DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
}

std::shared_ptr<BridgeAnalysis::IBridgeGirderLineAnalysisResults>
BridgeAnalysisGirderLineCardController::findResults(bool clearResults) const
{
    const auto services = extendedServices();
    const auto manager = services ? services->girderLineAnalysisManager() : nullptr;
    if (!manager)
        return nullptr;
    if (clearResults)
        manager->clearResults();
    return manager->getResults(m_modelContext, m_featureId);
}

void BridgeAnalysisGirderLineCardController::initialize(IBridgeAnalysisGirderLineCardView* view, bool clearResults)
{
    m_view = view;
    m_found.reset();
    if (!m_view || !extendedServices())
        return;
    m_found = findResults(clearResults);
    if (m_found)
        m_view->setAnalysisState(m_found->reportFolder().empty() ? BridgeAnalysisStateOutOfDate
                                                                 : BridgeAnalysisStateComplete);
    m_view->setAnalysisResutsAvailable(m_found != nullptr);
    m_navigation->initialize(m_view->navigationView());
}

bool BridgeAnalysisGirderLineCardController::commit()
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return false;
    // Our bridges keep their settings apart from their row's texts: the
    // texts first, then the settings. A refused write is no success.
    const bool stored = bridge->update(false) && bridge->updateSettings();
    if (ModelCore::IFeatureUpdate* update = bridge->getFeatureUpdate())
        update->commit();
    initialize(m_view, false);
    return stored;
}

std::shared_ptr<ModelCore::IBridgeModel> BridgeAnalysisGirderLineCardController::bridgeModel() const
{
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(m_modelContext, m_featureId);
}

BridgeObjectCardNavigationController* BridgeAnalysisGirderLineCardController::navigationController() const
{
    return m_navigation.get();
}

bool BridgeAnalysisGirderLineCardController::changeAnalysisSettings(
    const std::function<bool(ModelCore::BridgeAnalysisSettings&)>& change) const
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return false;
    ModelCore::BridgeModelSettings settings = bridge->settings();
    if (!change(settings.analysis))
        return false;
    return bridge->setSettings(settings);
}

bool BridgeAnalysisGirderLineCardController::changeRemembered(
    const std::function<bool(ModelCore::BridgeAnalysisSettings&)>& change,
    const std::function<void(ModelCore::BridgeAnalysisUserDefaults&)>& remember) const
{
    const auto services = extendedServices();
    if (!services)
        return false;
    ModelCore::BridgeAnalysisUserDefaults defaults = services->analysisUserDefaults();
    if (!changeAnalysisSettings(change))
        return false;
    remember(defaults);
    services->setAnalysisUserDefaults(defaults);
    return true;
}

} // namespace kvon
