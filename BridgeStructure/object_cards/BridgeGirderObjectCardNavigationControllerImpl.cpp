/*
 * Builds the link texts of a girder card once, during construction. The group positions are
 * collected first, then buildLinks() fills the parent and sibling lists and the card's own link. A
 * feature's own name wins for girders; place words or a number stand in for an empty one.
 */
#include "BridgeGirderObjectCardNavigationControllerImpl.h"

#include "BridgeGirderNavigationDesignator.h"
#include "BridgeGirderObjectCardController.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

namespace kvon {

BridgeGirderObjectCardNavigationControllerImpl::BridgeGirderObjectCardNavigationControllerImpl(
    long long modelContext, const ClassFeatureID& girder, const std::shared_ptr<BridgeNavigationDesignator>& designator,
    BridgeGirderObjectCardController* owner)
    : BridgeObjectCardNavigationController(modelContext, girder, designator), m_owner(owner)
{
    const auto found = this->girder();
    if (const auto bridge = found ? found->bridgeModel() : nullptr) {
        int place = 0;
        // Places follow the bridge's order of groups: ids 40 and 42 give 40 -> 0 and 42 -> 1. The
        // map must be filled before buildLinks(), which passes it to linkText().
        for (const auto& group : bridge->girderGroups())
            m_groupPositions[group->id().featureID] = place++;
    }
    // A virtual call from a constructor runs this class's version, even if a derived class
    // overrides it.
    buildLinks();
}

BridgeGirderObjectCardNavigationControllerImpl::~BridgeGirderObjectCardNavigationControllerImpl() = default;

std::shared_ptr<ModelCore::IBridgeGirder> BridgeGirderObjectCardNavigationControllerImpl::girder() const
{
    if (m_owner)
        return m_owner->girder();
    return ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirder>(m_modelContext, m_featureId);
}

std::wstring BridgeGirderObjectCardNavigationControllerImpl::girderLink(const ModelCore::IBridgeGirder& girder,
                                                                        int position, int count) const
{
    const std::wstring name = girder.name();
    if (!name.empty())
        return name;
    // The cast fails for a plain or null designator, and the number is used instead.
    if (auto* girders = dynamic_cast<BridgeGirderNavigationDesignator*>(m_designator.get()))
        return girders->girderText(position, count);
    // Without the place words a girder is known by its number.
    return (m_designator ? m_designator->siblingLabel() : std::wstring()) + L' '
           + std::to_wstring(girder.id().featureID);
}

// Entries are appended and the lists are not cleared here, so a second call would add them all
// again.
void BridgeGirderObjectCardNavigationControllerImpl::buildLinks()
{
    const auto girder = this->girder();
    const auto group = girder ? girder->girderGroup() : nullptr;
    const auto bridge = girder ? girder->bridgeModel() : nullptr;
    if (!girder || !group || !bridge)
        return;
    const std::wstring parentLabel = m_designator ? m_designator->parentLabel() : std::wstring();
    for (const auto& other : bridge->girderGroups()) {
        const std::wstring text = linkText(other->name(), parentLabel, other->id(), &m_groupPositions);
        m_parents.emplace_back(other->id(), text);
        if (other->id() == group->id())
            m_parentLink = text;
    }
    const auto girders = group->girders();
    const int count = static_cast<int>(girders.size());
    // The list search only steps in for a negative index: with three girders and this one last,
    // `position` goes from -1 to 2. Siblings are named by their place in the list, and the card's
    // own girder is among them.
    int position = girder->indexInGroup();
    for (int i = 0; i < count; ++i) {
        if (position < 0 && girders[static_cast<size_t>(i)]->id() == girder->id())
            position = i;
        m_siblings.emplace_back(girders[static_cast<size_t>(i)]->id(),
                                girderLink(*girders[static_cast<size_t>(i)], i, count));
    }
    m_objectLink = girderLink(*girder, position, count);
}

} // namespace kvon
