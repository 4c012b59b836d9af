#include "StructureNavigation.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/RoadStructure.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

namespace kvon {
namespace BridgeViewModels {

namespace mc = ModelCore;

NavigationEntry structureNavigationEntry(int64_t context, const ClassFeatureID& id, const std::string& keyPrefix,
                                         const std::string& titlePrefix)
{
    const auto feature = mc::CacheManager::Instance()->getFeature(context, id);
    const std::string idText = std::to_string(id.featureID);
    std::string name =
        feature ? ToUtf8(feature->featureAttribute(mc::FeatureAttribute::Name)) : std::string();
    if (name.empty())
        name = titlePrefix + " " + idText;
    return {keyPrefix + idText, {name, id}};
}

NavigationEntry roadNavigationEntry(const mc::IRoadModel& road, const std::string& keyPrefix,
                                    const std::string& titlePrefix)
{
    NavigationEntry entry = structureNavigationEntry(road.context(), road.id(), keyPrefix, titlePrefix);
    std::string name = ToUtf8(road.featureAttribute(mc::FeatureAttribute::Name));
    std::vector<ClassFeatureID> rows;
    const Database* db = mc::CacheManager::DatabaseFromContext(road.context());
    if (name.empty() && db && road.getAssociatedFeatures(rows))
        for (const ClassFeatureID& id : rows) {
            CityFeature row(db, id.classID);
            if (row.isValid() && row.queryID(id.featureID) && !row.isNull(CityObject::_Name()))
                name = ToUtf8(row.get(CityObject::_Name()).AsString());
            if (!name.empty())
                break;
        }
    if (!name.empty())
        entry.second.first = name;
    return entry;
}

std::vector<ClassFeatureID> roadStructures(const mc::IRoadModel& road, mc::FeatureType type)
{
    std::vector<ClassFeatureID> out;
    mc::RoadStructureList structures;
    if (road.getStructures(structures, type == mc::FeatureType_Bridge))
        for (const mc::RoadStructure& s : structures)
            if (s.type == type)
                out.push_back(s.id);
    return out;
}

std::vector<NavigationEntry> roadParentNavigation(const mc::IRoadModel* road, std::string& selectedKey,
                                                  std::string& selectedName, const std::string& keyPrefix,
                                                  const std::string& titlePrefix)
{
    if (!road)
        return {};
    NavigationEntry entry = roadNavigationEntry(*road, keyPrefix, titlePrefix);
    selectedKey = entry.first;
    selectedName = entry.second.first;
    return {entry};
}

std::vector<NavigationEntry> roadSiblingNavigation(const mc::IRoadModel* road, mc::FeatureType type,
                                                   const ClassFeatureID& active, std::string& selectedKey,
                                                   std::string& selectedName, const std::string& keyPrefix,
                                                   const std::string& titlePrefix)
{
    std::vector<NavigationEntry> out;
    if (!road)
        return out;
    for (const ClassFeatureID& id : roadStructures(*road, type)) {
        out.push_back(structureNavigationEntry(road->context(), id, keyPrefix, titlePrefix));
        if (id == active) {
            selectedKey = out.back().first;
            selectedName = out.back().second.first;
        }
    }
    return out;
}

} // namespace BridgeViewModels
} // namespace kvon
