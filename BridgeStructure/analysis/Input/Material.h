#pragma once

// One material of the superstructure: concrete, steel, tendons.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon::BridgeAnalysis::Input {

class Material {
public:
    double strength() const { return m_strength; }
    void setStrength(double value) { m_strength = value; }
    double proofStrength() const { return m_proofStrength; }
    void setProofStrength(double value) { m_proofStrength = value; }
    double initialPrestress() const { return m_initialPrestress; }
    void setInitialPrestress(double value) { m_initialPrestress = value; }
    // Written as the maximum stress force factors K1 and K2.
    double initialPrestressK7() const { return m_initialPrestressK7; }
    void setInitialPrestressK7(double value) { m_initialPrestressK7 = value; }
    double initialPrestressK8() const { return m_initialPrestressK8; }
    void setInitialPrestressK8(double value) { m_initialPrestressK8 = value; }
    MaterialType materialType() const { return m_materialType; }
    void setMaterialType(MaterialType type) { m_materialType = type; }
    const std::wstring& referenceID() const { return m_referenceID; }
    void setReferenceID(const std::wstring& id) { m_referenceID = id; }
    bool forSteelCompositeDeck() const { return m_forSteelCompositeDeck; }
    void setForSteelCompositeDeck(bool value) { m_forSteelCompositeDeck = value; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    double m_strength = 0;
    double m_proofStrength = 0;
    double m_initialPrestress = 0;
    double m_initialPrestressK7 = 0;
    double m_initialPrestressK8 = 0;
    MaterialType m_materialType = MaterialType::NotSet;
    std::wstring m_referenceID;
    bool m_forSteelCompositeDeck = false;
};

} // namespace kvon::BridgeAnalysis::Input
