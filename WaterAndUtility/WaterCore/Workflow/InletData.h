#pragma once

// An inlet's kind and dimensions as the inlet analyses take them: lengths in
// feet, except the structure width in metres.

#include <cstdint>

namespace kvon {

struct InletData {
    enum Type : int32_t { CurbOpening = 4, Grate = 5, Combination = 6 };

    int32_t inletType = 0; // 4 curb opening, 5 grate, 6 combination; 0 unset
    double grateLength = 0.0;        // "CGLength"
    double grateWidth = 0.0;         // "CGWidth"
    double curbHeight = 0.0;         // "CurbHeight"
    double curbWidth = 0.0;          // "CurbWidth"
    double curbOpeningLength = 0.0;  // "InletOpenWidth": the throat along the curb
    double curbOpeningHeight = 0.0;  // "InletOpenHeight"
    double structureLength = 0.0;    // the larger of "InletOpenWidth" and "SSLength"
    double structureWidth = 0.0;     // "SSWidth"
    double offsetValue = 0.0;        // from the insertion point to the gutter point, across the road
    double structureWidthMeters = 0.0;
    int32_t grateType = 1;           // the grate's code ("CGType"); 1 the P-50 bar grate

    // The dimensions its type needs are finite and above 0.
    bool isValid() const;
};

} // namespace kvon
