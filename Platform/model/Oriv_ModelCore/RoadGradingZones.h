#pragma once

// The grading zones beside a design road, as its zone reader keeps them:
// each side's zones under its own property, the first zone keyed "0" and
// the others by their transitions. A grading zone is picked and selected by
// a feature part id made from its key.

#include <Oriv_ModelCore/IZoneReader.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon::ModelCore {

// The zone property of the grading on side 0 or 1; empty for others.
const std::wstring& roadGradingSideProperty(int sideIndex);
// A side's zone keys in station order; empty when the side has no zones.
std::vector<IZoneReader::TransitionKey> roadGradingZoneKeys(const IZoneReader* reader, int sideIndex);
// The feature part id of a side's grading zone; 0 for no side.
int64_t roadGradingPartOfKey(int sideIndex, const IZoneReader::TransitionKey& key);

// The grading zone a feature part id names: its side, property and index
// under that property; false when no zone of either side has that id.
struct RoadGradingZone {
    int sideIndex = -1;
    std::wstring property;
    int64_t index = -1;
};
bool findRoadGradingZone(const IZoneReader* reader, int64_t partId, RoadGradingZone& zone);

} // namespace kvon::ModelCore
