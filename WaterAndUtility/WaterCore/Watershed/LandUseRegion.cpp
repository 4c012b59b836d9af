#include "LandUseRegion.h"

#include <WaterAndUtility/WaterCore/LandUse/LandUseModel.h>

namespace kvon {

LandUseRegion::LandUseRegion(int landUseCode, double area)
{
    setLandUseCode(landUseCode);
    setArea(area);
}

void LandUseRegion::setLandUseCode(int code)
{
    setClassification(LandUseModel::Instance().classification(code));
}

void LandUseRegion::setClassification(std::shared_ptr<LandUseClassification> classification)
{
    m_class = std::move(classification);
    clearChildren();
    if (!m_class)
        return;
    for (const auto& sub : m_class->children()) {
        auto region = std::make_shared<LandUseRegion>();
        region->setClassification(sub);
        addChild(region);
    }
}

std::vector<std::shared_ptr<LandUseRegion>> LandUseRegion::getSubset(int levels, bool positiveOnly) const
{
    std::vector<std::shared_ptr<LandUseRegion>> subset;
    if (levels <= 0)
        return subset;
    for (const auto& child : childList()) {
        const auto region = std::dynamic_pointer_cast<LandUseRegion>(child);
        if (!region)
            continue;
        if (levels == 1) {
            if (!positiveOnly || region->area() > 0.0)
                subset.push_back(region);
        } else {
            const auto below = region->getSubset(levels - 1, positiveOnly);
            subset.insert(subset.end(), below.begin(), below.end());
        }
    }
    return subset;
}

std::shared_ptr<LandUseRegion> LandUseRegion::findProperNodeToAppend(const std::shared_ptr<LandUseRegion>& region) const
{
    if (!region || !region->classification())
        return nullptr;
    for (const auto& child : childList()) {
        const auto node = std::dynamic_pointer_cast<LandUseRegion>(child);
        if (!node)
            continue;
        if (node->classification() && node->classification()->code() == region->classification()->code())
            return node;
        if (auto found = node->findProperNodeToAppend(region))
            return found;
    }
    return nullptr;
}

} // namespace kvon
