#pragma once

// The roundabout design standards of one named set: "<name>.clp.metadata"
// ("domain-sub-type": "Roundabout") and "<name>.clp" in the "Standards"
// folder of the resource data folder. The rule file holds:
//   "name":         the set's display name
//   "unit-culture": 0 metric (lengths in metres), 1 imperial (feet)
//   "roundel":      {"inscribed-diameter", "apron-width", "island-diameter"}
//   "arms":         {"vertical-transition-radius"}
// A set is made only when every length is a positive number and the island
// and both aprons fit inside the inscribed circle with room for the
// circulatory roadway. The values answered are in metres.

#include <optional>
#include <string>
#include <vector>

namespace kvon {

struct RoundaboutDesignStandard {
    std::wstring key;  // the set's file name without ".clp"
    std::wstring name; // its display name
    int unitCulture = 0;
    double inscribedDiameterM = 0.0;
    double apronWidthM = 0.0;
    double islandDiameterM = 0.0;
    double verticalTransitionRadiusM = 0.0;
};

class RoundaboutDesignStandards {
public:
    // The set `name` (a plain file name); none, logged, when a file is
    // missing or unreadable or a value is missing or does not fit.
    static std::optional<RoundaboutDesignStandard> Read(const std::wstring& name,
                                                        const std::wstring& resourceDataFolder);
    // The roundabout sets of the folder in file-name order; other domains'
    // sets are passed over, broken ones left out with a log line.
    static std::vector<RoundaboutDesignStandard> List(const std::wstring& resourceDataFolder);
};

} // namespace kvon
