#include "BridgeAnalysisGirderLineCardGirderController.h"

#include "BridgeAnalysisGirderLineCardController.h"
#include "IBridgeAnalysisGirderLineCardGirderView.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeGirderLineAnalysisManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>

namespace kvon {

BridgeAnalysisGirderLineCardGirderController::BridgeAnalysisGirderLineCardGirderController(
    int64_t context, const ClassFeatureID& bridge, BridgeAnalysisGirderLineCardController* owner)
    : m_context(context)
    , m_bridge(bridge)
    , m_owner(owner)
{
}

void BridgeAnalysisGirderLineCardGirderController::initialize(IBridgeAnalysisGirderLineCardGirderView* view,
                                                              const ClassFeatureID& girder)
{
    m_view = view;
    m_girder = girder;
    const auto services = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
    const auto manager = services ? services->girderLineAnalysisManager() : nullptr;
    const auto results = manager ? manager->getResults(m_context, m_bridge) : nullptr;
    const auto bridge = m_owner ? m_owner->bridgeModel() : nullptr;
    if (!m_view || !results || !bridge)
        return;
    // The analysis input names each girder by its unique id.
    std::wstring reference;
    for (const auto& member : bridge->girders())
        if (member && member->id() == girder)
            reference = member->guid();
    const auto hit = reference.empty() ? results->girderResults().end() : results->girderResults().find(reference);
    if (hit == results->girderResults().end() || !hit->second)
        return;
    const auto& girderResults = *hit->second;
    const BridgeAnalysis::IErrorStates* messages[] = {results->errorStates(), girderResults.errorStates()};
    for (const auto* list : messages) {
        if (!list)
            continue;
        m_view->appendFatals(list->fatals());
        m_view->appendErrors(list->errors());
        m_view->appendWarnings(list->warnings());
    }
    ModelCore::BridgeModel::GirderDesignType type = ModelCore::BridgeModel::GirderDesignNone;
    double length = 0.0;
    if (const auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirder>(m_context, girder))
        model->girderData(length, type);
    type = BridgeDesignStandardRatio::analysedDesignType(type);
    m_view->setGirderDesignType(type);
    const ModelCore::BridgeModel::BridgeDesignStandardType standard = bridge->settings().designStandard;
    m_view->setCurrentDesignStandard(standard);
    // Each ratio type of the standard, at its highest ratio of the run.
    IBridgeAnalysisGirderLineCardGirderView::Ratios ratios;
    for (const BridgeDesignStandardRatioType row :
         BridgeDesignStandardRatio::getDesignTypes(type, BridgeDesignStandardRatio::countryOf(standard)))
        ratios[row] = -1.0;
    for (const auto& ratio : girderResults.performanceRatios()) {
        if (!ratio)
            continue;
        const auto row = static_cast<BridgeDesignStandardRatioType>(BridgeDesignStandardRatio::getRatioType(*ratio, type));
        if (const auto it = ratios.find(row); it != ratios.end())
            it->second = std::max(it->second, ratio->ratio());
    }
    m_view->setGirderRatioResults(ratios);
    const auto inFolder = [](const std::wstring& folder, const std::wstring& name) {
        return folder.empty() || name.empty() ? std::wstring() : folder + name;
    };
    m_view->setGirderReportResultPath(inFolder(results->reportFolder(), girderResults.designReportFileName()));
    m_view->setGirderReportLogPath(inFolder(results->logFolder(), girderResults.logFileName()));
    m_view->setGirderReportModelPath(inFolder(results->modelFolder(), girderResults.modelFileName()));
    m_view->setAnalysisId(results->analysisId());
}

} // namespace kvon
