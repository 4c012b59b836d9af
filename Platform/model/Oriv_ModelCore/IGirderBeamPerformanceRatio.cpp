#include "IGirderBeamPerformanceRatio.h"

namespace kvon::BridgeAnalysis {

IGirderBeamPerformanceRatio::~IGirderBeamPerformanceRatio() = default;

} // namespace kvon::BridgeAnalysis
