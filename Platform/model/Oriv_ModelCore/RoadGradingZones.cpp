#include <Oriv_ModelCore/RoadGradingZones.h>

#include <Oriv_Platform/RoadComponentFeaturePartID.h>

namespace kvon::ModelCore {

const std::wstring& roadGradingSideProperty(int sideIndex)
{
    static const std::wstring sides[] = {L"GradingSideA", L"GradingSideB"};
    static const std::wstring none;
    return sideIndex == 0 || sideIndex == 1 ? sides[sideIndex] : none;
}

std::vector<IZoneReader::TransitionKey> roadGradingZoneKeys(const IZoneReader* reader, int sideIndex)
{
    std::vector<IZoneReader::TransitionKey> keys;
    const std::wstring& property = roadGradingSideProperty(sideIndex);
    if (!reader || property.empty() || reader->zoneCount(property) <= 0)
        return keys;
    keys.emplace_back(property, L"0");
    for (const IZoneReader::TransitionKey& k : reader->transitionKeys(property))
        keys.push_back(k);
    return keys;
}

int64_t roadGradingPartOfKey(int sideIndex, const IZoneReader::TransitionKey& key)
{
    if (sideIndex != 0 && sideIndex != 1)
        return 0;
    return roadSideGradingFeaturePartID(sideIndex + 1, key.first + L"/" + key.second, 0);
}

bool findRoadGradingZone(const IZoneReader* reader, int64_t partId, RoadGradingZone& zone)
{
    // Picks carry the component flag; the stored ids do not.
    const int64_t part = removeFlagOnRoadComponentFeaturePartID(partId);
    if (!reader || part <= 0)
        return false;
    for (int side = 0; side < 2; ++side) {
        const auto keys = roadGradingZoneKeys(reader, side);
        for (size_t i = 0; i < keys.size(); ++i)
            if (removeFlagOnRoadComponentFeaturePartID(roadGradingPartOfKey(side, keys[i])) == part) {
                zone.sideIndex = side;
                zone.property = roadGradingSideProperty(side);
                zone.index = int64_t(i);
                return true;
            }
    }
    return false;
}

} // namespace kvon::ModelCore
