#pragma once

// The result of one girder's analysis: its status and performance ratios.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>
#include <BridgeStructure/analysis/Output/LongitudinalBeamPerformanceRatio.h>

#include <Oriv_Json/Dom.h>

#include <memory>
#include <vector>

namespace kvon::BridgeAnalysis::Output {

class LongitudinalBeamResults {
public:
    AnalysisResultType status() const { return m_status; }
    void setStatus(AnalysisResultType status) { m_status = status; }
    std::vector<std::shared_ptr<LongitudinalBeamPerformanceRatio>>& performanceRatios() { return m_performanceRatios; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    AnalysisResultType m_status = AnalysisResultType::NotSet;
    std::vector<std::shared_ptr<LongitudinalBeamPerformanceRatio>> m_performanceRatios;
};

} // namespace kvon::BridgeAnalysis::Output
