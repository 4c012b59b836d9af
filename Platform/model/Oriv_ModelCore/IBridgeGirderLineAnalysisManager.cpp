#include "IBridgeGirderLineAnalysisManager.h"

namespace kvon::BridgeAnalysis {

IErrorStates::~IErrorStates() = default;
IGirderPerformanceResults::~IGirderPerformanceResults() = default;
IBridgeGirderLineAnalysisResults::~IBridgeGirderLineAnalysisResults() = default;
IBridgeGirderLineAnalysisManager::~IBridgeGirderLineAnalysisManager() = default;

} // namespace kvon::BridgeAnalysis
