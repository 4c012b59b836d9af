#include "HAlignmentElement.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

bool HAlignmentElement::fromDom(const Dom& value)
{
    *this = HAlignmentElement();
    if (value.has("type"))
        Json::readWord(value["type"], Json::RoadAlignmentWords, m_type);
    Json::readNumbers(value["points"], m_points);
    return true;
}

Dom& HAlignmentElement::toDom(Dom& value) const
{
    if (m_type == RoadAlignmentType::NotSet)
        return value;
    Json::putWord(value, "type", Json::RoadAlignmentWords, m_type);
    Json::putNumbers(value, "points", m_points);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
