/*
 * Builds records of road-side grading zones from a zone reader, starting from either a zone key or
 * a feature part id. Both routes end in ofKey, which finds the key's place in its side's list and
 * reads stations and grading by that index. Sides, keys and part ids are translated by RoadZones;
 * nothing is cached here, so a lookup lists the side's zones again.
 */
#include "GradingZoneInfo.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_TransportationModel/RoadZones.h>

#include <string>

namespace kvon {

namespace {

// The key of a zone is its side property and the id of the transition that
// begins it ("0" for the side's first zone).
int64_t gradingZoneIndex(const ModelCore::IZoneReader* reader, const GradingZoneInfo::Key& key)
{
    if (!reader)
        return -1;
    const std::vector<GradingZoneInfo::Key> keys = GradingZoneInfo::zonesOfSide(
        reader, key.first == GradingZoneInfo::sideProperty(0) ? 0 : key.first == GradingZoneInfo::sideProperty(1) ? 1 : 2);
    // The index counts within one side, so it means something only together with key.first.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return int64_t(i);
    return -1;
}

} // namespace

bool GradingZoneInfo::hasEditableGrading() const
{
    return gradingData && gradingData->isValid() && !gradingData->isTransition();
}

bool GradingZoneInfo::hasRetainingWall() const
{
    return gradingData && gradingData->isValid() && gradingData->hasComponent(GradingComponent::RetainingWallType);
}

bool GradingZoneInfo::isCarried() const
{
    return gradingData && gradingData->isValid() && gradingData->getAlgorithm() == GradingData::FixedWidth;
}

const std::wstring& GradingZoneInfo::sideProperty(int sideIndex)
{
    return RoadZones::gradingSideProperty(sideIndex);
}

int64_t GradingZoneInfo::partOfKey(int sideIndex, const Key& key)
{
    return RoadZones::gradingPartOfKey(sideIndex, key);
}

std::vector<GradingZoneInfo::Key> GradingZoneInfo::zonesOfSide(const ModelCore::IZoneReader* reader, int sideIndex)
{
    return RoadZones::gradingZoneKeys(reader, sideIndex);
}

bool GradingZoneInfo::neighbour(const ModelCore::IZoneReader* reader, const Key& key, bool next, Key& out)
{
    const int64_t i = gradingZoneIndex(reader, key);
    if (i < 0)
        return false;
    const std::vector<Key> keys = zonesOfSide(reader, key.first == sideProperty(0) ? 0 : 1);
    const int64_t j = next ? i + 1 : i - 1;
    // out is written only on success. With three zones, the one after index 2 would be 3 and the
    // one before index 0 would be -1; both return false.
    if (j < 0 || j >= int64_t(keys.size()))
        return false;
    out = keys[std::size_t(j)];
    return true;
}

GradingZoneInfo GradingZoneInfo::ofKey(const ModelCore::IZoneReader* reader, const Key& key)
{
    GradingZoneInfo zone;
    const int64_t index = gradingZoneIndex(reader, key);
    if (index < 0)
        return zone;
    zone.sideIndex = key.first == sideProperty(0) ? 0 : 1;
    zone.side = zone.sideIndex == 0 ? RoadSideGrading_SideA : RoadSideGrading_SideB;
    zone.key = key;
    zone.partId = partOfKey(zone.sideIndex, key);
    double start = 0.0, end = 0.0;
    // Failure here leaves side, key and part id filled but both stations at -1 and gradingData
    // null, so a filled key does not prove that the rest was read.
    if (!reader->zoneStationRange(key.first, index, start, end))
        return zone;
    zone.startStation = start;
    zone.endStation = end;
    Dom value;
    // A value that from() rejects is replaced by the default too, so gradingData is never null
    // past this point.
    auto data = std::make_shared<GradingData>();
    // A side without grading of its own has the road's default grading.
    if (!reader->zoneValue(key.first, index, value) || value.isNull() || !data->from(value))
        *data = GradingData::defaultGradingData();
    zone.gradingData = data;
    return zone;
}

GradingZoneInfo GradingZoneInfo::ofPart(const ModelCore::IZoneReader* reader, int64_t partId)
{
    const RoadSideGradingType side = partId > 0 ? GradingData::getTypeByFeaturePartID(partId) : RoadSideGrading_None;
    if (side != RoadSideGrading_SideA && side != RoadSideGrading_SideB)
        return GradingZoneInfo();
    const int sideIndex = side == RoadSideGrading_SideA ? 0 : 1;
    for (const Key& key : zonesOfSide(reader, sideIndex))
        if (partOfKey(sideIndex, key) == partId)
            return ofKey(reader, key);
    // The part id belongs to a side but matches none of its zones: side and id are kept, while
    // key, stations and grading stay at their defaults.
    GradingZoneInfo zone;
    zone.side = side;
    zone.sideIndex = sideIndex;
    zone.partId = partId;
    return zone;
}

} // namespace kvon
