#pragma once

// One performance ratio of a girder: the checked effect over its capacity,
// where along the girder it governs, and what was checked.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>

namespace kvon::BridgeAnalysis::Output {

class LongitudinalBeamPerformanceRatio {
public:
    uint32_t groupCombination() const { return m_groupCombination; }
    void setGroupCombination(uint32_t value) { m_groupCombination = value; }
    double ratio() const { return m_ratio; }
    void setRatio(double value) { m_ratio = value; }
    double criticalPosition() const { return m_criticalPosition; }
    void setCriticalPosition(double value) { m_criticalPosition = value; }
    PerformanceRatioAnalysisType analysisType() const { return m_analysisType; }
    void setAnalysisType(PerformanceRatioAnalysisType type) { m_analysisType = type; }
    PerformanceRatioLoadOriginType loadOriginType() const { return m_loadOriginType; }
    void setLoadOriginType(PerformanceRatioLoadOriginType type) { m_loadOriginType = type; }
    PerformanceRatioLimitStateType limitStateType() const { return m_limitStateType; }
    void setLimitStateType(PerformanceRatioLimitStateType type) { m_limitStateType = type; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    uint32_t m_groupCombination = 0;
    double m_ratio = 0;
    double m_criticalPosition = 0;
    PerformanceRatioLoadOriginType m_loadOriginType = PerformanceRatioLoadOriginType::NotSet;
    PerformanceRatioLimitStateType m_limitStateType = PerformanceRatioLimitStateType::NotSet;
    PerformanceRatioAnalysisType m_analysisType = PerformanceRatioAnalysisType::NotSet;
};

} // namespace kvon::BridgeAnalysis::Output
