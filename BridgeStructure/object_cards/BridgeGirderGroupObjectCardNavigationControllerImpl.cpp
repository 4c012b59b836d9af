/*
 * Builds the link texts for a girder group card: the group itself, the model's bridges as parents
 * and the groups of its own bridge as siblings. The constructor first numbers the groups by their
 * order in the bridge, then calls buildLinks, which passes those numbers to linkText. Without a
 * card controller, group or bridge, no links are made.
 */
#include "BridgeGirderGroupObjectCardNavigationControllerImpl.h"

#include "BridgeGirderGroupObjectCardController.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

BridgeGirderGroupObjectCardNavigationControllerImpl::BridgeGirderGroupObjectCardNavigationControllerImpl(
    long long modelContext, const ClassFeatureID& group, const std::shared_ptr<BridgeNavigationDesignator>& designator,
    BridgeGirderGroupObjectCardController* cardController)
    : BridgeObjectCardNavigationController(modelContext, group, designator), m_cardController(cardController)
{
    const auto found = m_cardController ? m_cardController->girderGroup() : nullptr;
    if (const auto bridge = found ? found->bridgeModel() : nullptr) {
        int place = 0;
        // Places count from 0 in the bridge's own order: groups with ids 40, 52 and 47 get 0, 1
        // and 2. The map must be filled before buildLinks runs, as its texts draw on it.
        for (const auto& other : bridge->girderGroups())
            m_positions[other->id().featureID] = place++;
    }
    buildLinks();
}

BridgeGirderGroupObjectCardNavigationControllerImpl::~BridgeGirderGroupObjectCardNavigationControllerImpl() = default;

void BridgeGirderGroupObjectCardNavigationControllerImpl::buildLinks()
{
    const auto group = m_cardController ? m_cardController->girderGroup() : nullptr;
    const auto bridge = group ? group->bridgeModel() : nullptr;
    if (!bridge)
        return;
    // A missing designator is allowed and gives empty labels.
    const std::wstring parentLabel = m_designator ? m_designator->parentLabel() : std::wstring();
    const std::wstring siblingLabel = m_designator ? m_designator->siblingLabel() : std::wstring();
    m_objectLink = linkText(group->name(), siblingLabel, group->id(), &m_positions);
    std::vector<std::shared_ptr<ModelCore::IFeature>> bridges;
    ModelCore::CacheManager::Instance()->getFeatures(m_modelContext, ModelCore::FeatureType_Bridge, nullptr, bridges);
    for (const auto& feature : bridges) {
        const std::wstring text =
            linkText(feature->featureAttribute(ModelCore::FeatureAttribute::Name), parentLabel, feature->id());
        m_parents.emplace_back(feature->id(), text);
        // The group's own bridge stays in the parent list as well, and its text there is the same
        // as the parent link.
        if (feature->id() == bridge->id())
            m_parentLink = text;
    }
    // The list is not filtered, so the card's own group is among the siblings, with the same text
    // as the object link.
    for (const auto& other : bridge->girderGroups())
        m_siblings.emplace_back(other->id(), linkText(other->name(), siblingLabel, other->id(), &m_positions));
}

} // namespace kvon
