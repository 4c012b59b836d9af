#pragma once

// One performance ratio of a girder from a girder-line analysis: what was
// checked (analysis type, limit state, sense of the live load) and in which
// load combination. The analysis results implement it; the analysis cards
// read it.

#include <cstdint>

namespace kvon::BridgeAnalysis {

// 0 is "not set" in each.
enum class PerformanceRatioAnalysisType : int32_t {
    NotSet = 0,
    TRANSFER = 1,
    ERECTION = 2,
    CONSTRUCTION = 3,
    LIVE_SHEAR = 4,
    LIVE_BENDING = 5,
    LONGITUDINAL_SHEAR = 6,
};

enum class PerformanceRatioLimitStateType : int32_t {
    NotSet = 0,
    SLS = 1,
    ULS = 2,
    FATIGUE = 3,
};

// The governing live-load effect: maximum positive (sagging) or negative (hogging).
enum class PerformanceRatioLoadOriginType : int32_t {
    NotSet = 0,
    MAX_POS = 1,
    MAX_NEG = 2,
};

class IGirderBeamPerformanceRatio {
public:
    virtual ~IGirderBeamPerformanceRatio();

    virtual PerformanceRatioAnalysisType analysisType() const = 0;
    virtual PerformanceRatioLimitStateType limitStateType() const = 0;
    virtual PerformanceRatioLoadOriginType loadOriginType() const = 0;
    // 1 for the first combination or load group, 2 and above for the second.
    virtual uint32_t groupCombination() const = 0;
    // The checked effect over its capacity, and where along the girder it
    // governs (metres from its start).
    virtual double ratio() const = 0;
    virtual double criticalPosition() const = 0;
};

} // namespace kvon::BridgeAnalysis
