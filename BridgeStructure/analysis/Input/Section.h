#pragma once

// One named cross-section of the superstructure: a slab over a girder.

#include <BridgeStructure/analysis/Input/SectionGirder.h>
#include <BridgeStructure/analysis/Input/SectionSlab.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <memory>
#include <string>

namespace kvon::BridgeAnalysis::Input {

class Section {
public:
    const std::wstring& referenceID() const { return m_referenceID; }
    void setReferenceID(const std::wstring& id) { m_referenceID = id; }
    // Created when absent.
    std::shared_ptr<SectionSlab>& slab();
    std::shared_ptr<SectionGirder>& girder();

    // From the girder's section id when it has one ("2…" post-tensioned,
    // "3…" steel composite), else from the shape of `dimensions`.
    ModelCore::BridgeModel::GirderDesignType determineGirderType(const SectionGirderDimensions& dimensions);
    ModelCore::BridgeModel::GirderDesignType determineGirderType();

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

    // The reference is not compared.
    bool operator==(const Section& other) const;
    bool operator!=(const Section& other) const { return !(*this == other); }

private:
    std::wstring m_referenceID;
    std::shared_ptr<SectionSlab> m_slab;
    std::shared_ptr<SectionGirder> m_girder;
};

} // namespace kvon::BridgeAnalysis::Input
