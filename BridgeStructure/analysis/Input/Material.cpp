#include "Material.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

bool Material::fromDom(const Dom& value)
{
    *this = Material();
    if (value.has("strength"))
        m_strength = value["strength"].asDouble(0.0);
    if (value.has("proofStrength"))
        m_proofStrength = value["proofStrength"].asDouble(0.0);
    if (value.has("initialPrestress"))
        m_initialPrestress = value["initialPrestress"].asDouble(0.0);
    if (value.has("maxStressForceFactorK1"))
        m_initialPrestressK7 = value["maxStressForceFactorK1"].asDouble(0.0);
    if (value.has("maxStressForceFactorK2"))
        m_initialPrestressK8 = value["maxStressForceFactorK2"].asDouble(0.0);
    if (value.has("materialType"))
        Json::readWord(value["materialType"], Json::MaterialWords, m_materialType);
    if (value.has("materialRef"))
        m_referenceID = Json::readText(value["materialRef"]);
    if (value.has("forSteelCompositeDeck"))
        m_forSteelCompositeDeck = value["forSteelCompositeDeck"].asBool(false);
    return true;
}

Dom& Material::toDom(Dom& value) const
{
    Json::putText(value, "materialRef", m_referenceID);
    Json::putWord(value, "materialType", Json::MaterialWords, m_materialType);
    Json::putPositive(value, "strength", m_strength);
    Json::putPositive(value, "proofStrength", m_proofStrength);
    Json::putPositive(value, "initialPrestress", m_initialPrestress);
    Json::putPositive(value, "maxStressForceFactorK1", m_initialPrestressK7);
    Json::putPositive(value, "maxStressForceFactorK2", m_initialPrestressK8);
    if (m_forSteelCompositeDeck)
        value["forSteelCompositeDeck"] = true;
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
