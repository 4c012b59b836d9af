/*
 * Builds the link texts of a model's bridges and passes them to a navigation bar. linkBridges
 * collects the bridges from the cache and words each through linkText, while initialize only hands
 * over what is already stored. The links therefore have to be built before a view is given, or the
 * bar receives empty ones.
 */
#include "BridgeObjectCardNavigationController.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

IBridgeObjectCardNavigationView::~IBridgeObjectCardNavigationView() = default;

BridgeObjectCardNavigationController::BridgeObjectCardNavigationController(
    long long modelContext, const ClassFeatureID& featureId,
    const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : BridgeObjectCardBaseController(modelContext, featureId), m_designator(designator)
{
}

BridgeObjectCardNavigationController::~BridgeObjectCardNavigationController() = default;

void BridgeObjectCardNavigationController::initialize(IBridgeObjectCardNavigationView* view)
{
    m_view = view;
    if (!m_view)
        return;
    m_view->setObjectLink(m_objectLink);
    m_view->setParentLink(m_parentLink);
    m_view->setParentLinks(m_parents);
    m_view->setSiblingLinks(m_siblings);
}

std::wstring BridgeObjectCardNavigationController::linkText(const std::wstring& name, const std::wstring& label,
                                                            const ClassFeatureID& feature,
                                                            const std::map<long long, int>* positions)
{
    if (!name.empty())
        return name;
    // The feature id is the fallback number, and positions count from 0. An unnamed feature 17
    // with label "Bridge" reads "Bridge 17" without positions, and "Bridge 3" when they map 17 to
    // 2.
    long long number = feature.featureID;
    if (positions) {
        const auto found = positions->find(feature.featureID);
        if (found != positions->end())
            number = found->second + 1;
    }
    return label + L' ' + std::to_wstring(number);
}

// Siblings are appended to the list without clearing it, so a second call on the same object would
// list each bridge twice.
void BridgeObjectCardNavigationController::linkBridges(bool parametricOnly)
{
    std::vector<std::shared_ptr<ModelCore::IFeature>> bridges;
    ModelCore::CacheManager::Instance()->getFeatures(m_modelContext, ModelCore::FeatureType_Bridge, nullptr, bridges);
    const std::wstring label = m_designator ? m_designator->siblingLabel() : std::wstring();
    for (const auto& feature : bridges) {
        const auto bridge = std::dynamic_pointer_cast<ModelCore::IBridgeModel>(feature);
        if (!bridge || (parametricOnly && bridge->girderType() != ModelCore::BridgeModel::GirderParametric))
            continue;
        const std::wstring text =
            linkText(bridge->featureAttribute(ModelCore::FeatureAttribute::Name), label, bridge->id());
        m_siblings.emplace_back(bridge->id(), text);
        // The card's own bridge stays among the siblings as well. If it is not found, or the
        // girder filter skips it, the object link keeps its former text.
        if (bridge->id().featureID == m_featureId.featureID)
            m_objectLink = text;
    }
}

} // namespace kvon
