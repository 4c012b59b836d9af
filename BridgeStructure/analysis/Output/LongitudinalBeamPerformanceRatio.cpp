#include "LongitudinalBeamPerformanceRatio.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Output {

bool LongitudinalBeamPerformanceRatio::fromDom(const Dom& value)
{
    *this = LongitudinalBeamPerformanceRatio();
    if (value.has("groupCombination"))
        m_groupCombination = Json::readUnsigned(value["groupCombination"]);
    if (value.has("ratio"))
        m_ratio = value["ratio"].asDouble(0.0);
    if (value.has("criticalPos"))
        m_criticalPosition = value["criticalPos"].asDouble(0.0);
    if (value.has("loadOriginType"))
        Json::readWord(value["loadOriginType"], Json::RatioLoadOriginWords, m_loadOriginType);
    if (value.has("limitState"))
        Json::readWord(value["limitState"], Json::RatioLimitStateWords, m_limitStateType);
    if (value.has("analysisType"))
        Json::readWord(value["analysisType"], Json::RatioAnalysisWords, m_analysisType);
    return true;
}

Dom& LongitudinalBeamPerformanceRatio::toDom(Dom& value) const
{
    if (m_groupCombination != 0)
        value["groupCombination"] = m_groupCombination;
    Json::putPositive(value, "ratio", m_ratio);
    Json::putWord(value, "analysisType", Json::RatioAnalysisWords, m_analysisType);
    Json::putWord(value, "loadOriginType", Json::RatioLoadOriginWords, m_loadOriginType);
    // The first word of a value is the one written.
    Json::putWord(value, "limitState", Json::RatioLimitStateWords, m_limitStateType);
    Json::putPositive(value, "criticalPos", m_criticalPosition);
    return value;
}

} // namespace kvon::BridgeAnalysis::Output
