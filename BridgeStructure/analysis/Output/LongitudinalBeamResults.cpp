#include "LongitudinalBeamResults.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Output {

bool LongitudinalBeamResults::fromDom(const Dom& value)
{
    m_status = AnalysisResultType::NotSet;
    m_performanceRatios.clear();
    if (value.has("status"))
        Json::readWord(value["status"], Json::AnalysisResultWords, m_status);
    Json::readRecords(value["performance"], m_performanceRatios);
    return true;
}

Dom& LongitudinalBeamResults::toDom(Dom& value) const
{
    Json::putWord(value, "status", Json::AnalysisResultWords, m_status);
    Json::putRecords(value, "performance", m_performanceRatios);
    return value;
}

} // namespace kvon::BridgeAnalysis::Output
