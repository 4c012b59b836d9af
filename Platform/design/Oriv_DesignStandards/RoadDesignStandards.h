#pragma once

// The road design standards of one named set: "<name>.clp.metadata" and
// "<name>.clp" in the "Standards" folder of the resource data folder.
//
// The metadata file says which domain the set is for ("domain-sub-type":
// "Road"); the rule file holds our JSON tables:
//   "unit-culture":               0 metric, 1 imperial
//   "functions":                  [{"name": text, "default-speed": number}]
//   "default-function-by-lanes":  [{"lanes": int, "function": text}]
//   "design-speeds":              [{"speed", "default-radius", "minimum-radius",
//                                   "spiral-in", "spiral-out",
//                                   "max-superelevation", "runoff-length",
//                                   "maximum-grade" (optional)}]
//   "sight-distance" (optional):  {"eye-height", "object-height",
//                                  "passing-object-height", "headlight-height",
//                                  "headlight-beam-angle"}
// Lengths are in the set's unit culture (metres or feet), speeds in km/h or
// mph, the superelevation and grade as fractions, the beam angle in degrees.
//
// Shipped files are application data: read through the side-file layer, but
// an unreadable one is only logged and left where it is.

#include <memory>
#include <string>
#include <vector>

namespace kvon {

struct RoadFunctionStandard {
    std::wstring name;
    double defaultSpeed = 0.0;
};

struct RoadSpeedStandard {
    double speed = 0.0;
    double defaultRadius = 0.0;
    double minimumRadius = 0.0;
    double spiralIn = 0.0;
    double spiralOut = 0.0;
    double maxSuperelevation = 0.0;
    double runoffLength = 0.0;
    double maximumGrade = 0.0; // fraction; 0 when the set gives none
};

// The heights a vertical curve's sight distances are measured between
// (VerticalSightDistance.h), in metres whatever the set's unit culture.
struct RoadSightStandard {
    double eyeHeight = 0.0;
    double objectHeight = 0.0;
    double passingObjectHeight = 0.0;
    double headlightHeight = 0.0;
    double headlightBeamAngle = 0.0; // degrees
};

class RoadDesignStandards {
public:
    struct Listed {
        std::wstring name;
        int unitCulture = 0;
    };

    // The set `name` of `resourceDataFolder`; `ok` tells whether both files
    // were read with every table whole. Null when not. A name that is not a
    // plain file name is not read.
    static std::shared_ptr<RoadDesignStandards> CreateRoadDesignStandards(const std::wstring& name,
                                                                          const std::wstring& resourceDataFolder,
                                                                          bool& ok);

    // The road sets of the folder in file-name order; one that cannot be
    // read, or is of another domain, is left out with a log line.
    static std::vector<Listed> ListRoadDesignStandards(const std::wstring& resourceDataFolder);

    const std::wstring& name() const { return m_name; }
    // False when the set names no culture (never for a set that was made).
    bool getUnitCulture(int& culture) const;
    const std::vector<RoadFunctionStandard>& roadFunctions() const { return m_functions; }
    // The function of the entry with the most lanes not above the total;
    // the first function when every entry has more.
    std::wstring defaultRoadFunction(int lanesForward, int lanesBackward) const;
    // The speed a road of `function` is designed for when none is given:
    // the function's default speed (an empty or unlisted function takes the
    // default function for the lanes) times `factor`; 0 when it has none.
    double defaultDesignSpeed(const std::wstring& function, int lanesForward, int lanesBackward,
                              double factor = 1.0) const;
    // Ascending by speed.
    const std::vector<RoadSpeedStandard>& designSpeeds() const { return m_speeds; }
    // The row of the lowest tabled speed at or above `speed` (the safer
    // curve), the highest row above the table; null for an empty table.
    const RoadSpeedStandard* speedStandard(double speed) const;
    // Null when the set has no sight-distance table.
    const RoadSightStandard* sightStandard() const { return m_hasSight ? &m_sight : nullptr; }

private:
    RoadDesignStandards() = default;

    std::wstring m_name;
    int m_unitCulture = -1;
    std::vector<RoadFunctionStandard> m_functions;
    std::vector<std::pair<int, std::wstring>> m_defaultByLanes; // ascending lanes
    std::vector<RoadSpeedStandard> m_speeds;
    RoadSightStandard m_sight;
    bool m_hasSight = false;
};

} // namespace kvon
