#include "OutfallSizingHelper.h"

#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/PavementDrainageUtils.h>

#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_UtilityModelAPI/DrainageContentManager.h>

namespace kvon {

namespace Utils = PavementDrainageUtils;

OutfallSizingHelper::OutfallSizingHelper(const WaterCore::PavementDrainageRuleInfo& ruleInfo,
                                         std::shared_ptr<DrainageContentManager> content)
    : m_content(std::move(content)), m_ruleInfo(ruleInfo)
{
}

OutfallSizingHelper::~OutfallSizingHelper() = default;

bool OutfallSizingHelper::loadEndStructures(const std::string& familyId, const std::string& sizeId)
{
    if (!loadEndStructuresFromContent(familyId, sizeId))
        return false;
    Utils::sortEndStructures(*m_endStructures);
    return !m_endStructures->empty();
}

bool OutfallSizingHelper::loadEndStructuresFromContent(const std::string& familyId, const std::string& sizeId)
{
    std::string family = familyId, size = sizeId;
    if (!m_content || !Utils::endStructureFamilyFromRule(m_content, m_ruleInfo, family, size))
        return false;
    // Every size of the family: the handler chooses by pipe size.
    readEndStructuresFromLibrary(family, std::string());
    return m_endStructures && !m_endStructures->empty();
}

OutfallSizingHelper::EndStructure OutfallSizingHelper::getEndStructureOfSize(const std::string& sizeId) const
{
    if (!m_content)
        return {EndStructure_None, DrainageEndStructureInfo()};
    return Utils::getEndStructureInfo(*m_content, sizeId);
}

void OutfallSizingHelper::readEndStructuresFromLibrary(const std::string& familyId, const std::string& sizeId)
{
    if (!m_content)
        return;
    EndStructureList read;
    if (!Utils::readEndStructuresFromLibrary(*m_content, familyId, sizeId, read))
        return;
    // In place: a handler that shares the list sees the new sizes.
    if (!m_endStructures)
        m_endStructures = std::make_shared<EndStructureList>();
    *m_endStructures = std::move(read);
}

OutfallSizingHelper::EndStructure OutfallSizingHelper::getDefaultEndStructure() const
{
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    return Utils::getDefaultEndStructure(!water || water->isOutfallsEnabled(), m_content, m_ruleInfo,
                                         [this](const std::string& sizeId) { return getEndStructureOfSize(sizeId); });
}

bool OutfallSizingHelper::readEndStructureProperties(const Properties& properties, DrainageEndStructureInfo& record)
{
    return Utils::readEndStructureProperties(properties, record);
}

double OutfallSizingHelper::signedOffsetFromRoad(const std::shared_ptr<const ModelCore::IRoadModel>& road,
                                                 const Vec3d& point)
{
    return Utils::getOffsetFromRoad(road, point);
}

} // namespace kvon
