/*
 * Collects the links of the parametric-girder bridges in one model while the object is being
 * constructed, so the base class has them ready when a view is attached. The parent text and
 * parent links are left empty.
 */
#include "GirderLineNavControllerImpl.h"

#include "BridgeNavigationDesignator.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

GirderLineNavControllerImpl::GirderLineNavControllerImpl(int64_t context, const ClassFeatureID& bridge,
                                                         const std::shared_ptr<BridgeNavigationDesignator>& designator)
    : m_context(context)
    , m_bridge(bridge)
    , m_designator(designator)
{
    buildLinks();
}

void GirderLineNavControllerImpl::buildLinks()
{
    std::vector<std::shared_ptr<ModelCore::IFeature>> bridges;
    ModelCore::CacheManager::Instance()->getFeatures(m_context, ModelCore::FeatureType_Bridge, nullptr, bridges);
    for (const auto& feature : bridges) {
        const auto model = std::dynamic_pointer_cast<ModelCore::IBridgeModel>(feature);
        // The cache answers with general features, so one that is no bridge model is skipped along
        // with other girder types.
        if (!model || model->girderType() != ModelCore::BridgeModel::GirderParametric)
            continue;
        std::wstring label = model->featureAttribute(ModelCore::FeatureAttribute::Name);
        if (label.empty())
            label = (m_designator ? m_designator->siblingLabel() : std::wstring()) + L" "
                    + std::to_wstring(model->id().featureID);
        if (model->id().featureID == m_bridge.featureID)
            m_objectLink = label;
        // The card's own bridge is listed among the siblings too, under the same label as the
        // object link.
        m_siblingLinks.emplace_back(model->id(), label);
    }
}

} // namespace kvon
