#include "FlangeStiffenerGroup.h"

#include <BridgeStructure/analysis/RecordJson.h>
#include <BridgeStructure/analysis/Tolerance.h>

namespace kvon::BridgeAnalysis::Input {

bool FlangeStiffenerGroup::fromDom(const Dom& value)
{
    *this = FlangeStiffenerGroup();
    if (value.has("proStart"))
        m_startProportion = value["proStart"].asDouble(0.0);
    if (value.has("proEnd"))
        m_endProportion = value["proEnd"].asDouble(0.0);
    if (value.has("stiffener"))
        m_flangeStiffener.fromDom(value["stiffener"]);
    if (value.has("width"))
        m_width = value["width"].asDouble(0.0);
    if (value.has("groupNum"))
        m_groupNum = Json::readUnsigned(value["groupNum"]);
    return true;
}

Dom& FlangeStiffenerGroup::toDom(Dom& value) const
{
    Json::putNumber(value, "proStart", m_startProportion);
    Json::putNumber(value, "proEnd", m_endProportion);
    m_flangeStiffener.toDom(value["stiffener"].toObject());
    Json::putNumber(value, "width", m_width);
    value["groupNum"] = m_groupNum;
    return value;
}

bool FlangeStiffenerGroup::operator==(const FlangeStiffenerGroup& other) const
{
    return m_groupNum == other.m_groupNum
        && Tolerance::agrees(m_startProportion, other.m_startProportion, 1.0000000000000002e-10)
        && Tolerance::agrees(m_endProportion, other.m_endProportion, 1.0000000000000002e-10)
        && Tolerance::agrees(m_width, other.m_width, 1e-6) && m_flangeStiffener == other.m_flangeStiffener;
}

} // namespace kvon::BridgeAnalysis::Input
