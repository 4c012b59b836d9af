#include "BridgeAnalysisGirderLineCardResultsController.h"

#include "BridgeAnalysisGirderLineCardController.h"
#include "IBridgeAnalysisGirderLineCardResultsView.h"

#include <BridgeStructure/analysis/BridgeGirderLineAnalysisManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Styles/parametric/CatalogManager.h>

#include <algorithm>

namespace kvon {

BridgeAnalysisGirderLineCardResultsController::BridgeAnalysisGirderLineCardResultsController(
    int64_t context, const ClassFeatureID& bridge, BridgeAnalysisGirderLineCardController* owner)
    : m_context(context)
    , m_bridge(bridge)
    , m_owner(owner)
{
}

void BridgeAnalysisGirderLineCardResultsController::initialize(IBridgeAnalysisGirderLineCardResultsView* view)
{
    m_view = view;
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    if (!m_view || !services)
        return;
    const auto manager = services->girderLineAnalysisManager();
    const auto results = manager ? manager->getResults(m_context, m_bridge) : nullptr;
    uint32_t analysed = 0, failed = 0, invalid = 0;
    if (results) {
        for (const auto& [reference, girder] : results->girderResults()) {
            if (!girder || girder->status() == BridgeAnalysis::AnalysisResultType::NotSet)
                continue;
            ++analysed;
            bool fails = girder->status() == BridgeAnalysis::AnalysisResultType::ERROR;
            for (const auto& ratio : girder->performanceRatios())
                fails = fails || (ratio && ratio->ratio() >= 1.0);
            if (fails)
                ++failed;
        }
        // Results of a run whose bridge was changed since: its settings no
        // longer carry the run's status, or what it would send differs.
        const auto bridge = m_owner ? m_owner->bridgeModel() : nullptr;
        if (bridge && (bridge->settings().analysis.status != 1 || !analysedBridgeIsCurrent()))
            invalid = static_cast<uint32_t>(results->girderResults().size());
    }
    m_view->setNumGirdersAnalyzed(analysed);
    m_view->setNumGirdersFailed(std::min(failed, analysed));
    m_view->setNumGirdersInvalid(invalid);
}

bool BridgeAnalysisGirderLineCardResultsController::analysedBridgeIsCurrent() const
{
    // Any edit of the bridge since its run (a part moved, a size typed, a
    // new layout) makes what it would send differ from what was analysed.
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    auto* manager = services ? dynamic_cast<BridgeAnalysis::BridgeGirderLineAnalysisManager*>(
                                   services->girderLineAnalysisManager().get())
                             : nullptr;
    const auto core = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    if (!manager || !core)
        return true; // nothing to compare with: the run's status stands
    return manager->analysedBridgeIsCurrent(
        m_context, m_bridge, core->catalogManager(ParametricPartCatalog::CatalogManager::S_BRIDGE_CONTENT_DOMAIN));
}

} // namespace kvon
