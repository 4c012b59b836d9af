#include "FlangeStiffener.h"

#include <BridgeStructure/analysis/RecordJson.h>
#include <BridgeStructure/analysis/Tolerance.h>

namespace kvon::BridgeAnalysis::Input {

bool FlangeStiffener::fromDom(const Dom& value)
{
    *this = FlangeStiffener();
    if (value.has("type"))
        Json::readWord(value["type"], Json::FlangeStiffenerWords, m_type);
    if (value.has("shape"))
        Json::readWord(value["shape"], Json::ParametricShapeWords, m_shape);
    if (value.has("id"))
        m_sectionID = Json::readText(value["id"]);
    Json::readNumbers(value["dims"], m_dims);
    if (value.has("inertiaMoment"))
        m_inertiaMoment = value["inertiaMoment"].asDouble(0.0);
    return true;
}

Dom& FlangeStiffener::toDom(Dom& value) const
{
    Json::putWord(value, "type", Json::FlangeStiffenerWords, m_type);
    Json::putWord(value, "shape", Json::ParametricShapeWords, m_shape);
    Json::putNumbers(value, "dims", m_dims);
    Json::putText(value, "id", m_sectionID);
    Json::putPositive(value, "inertiaMoment", m_inertiaMoment);
    return value;
}

bool FlangeStiffener::operator==(const FlangeStiffener& other) const
{
    if (m_type != other.m_type || m_shape != other.m_shape || m_sectionID != other.m_sectionID
        || !Tolerance::agrees(m_inertiaMoment, other.m_inertiaMoment, 1.0000000000000002e-10)
        || m_dims.size() != other.m_dims.size())
        return false;
    for (size_t i = 0; i < m_dims.size(); ++i)
        if (!Tolerance::agrees(m_dims[i], other.m_dims[i], 1e-8))
            return false;
    return true;
}

} // namespace kvon::BridgeAnalysis::Input
