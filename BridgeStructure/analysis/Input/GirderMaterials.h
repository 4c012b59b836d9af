#pragma once

// The materials of a girder, by their "materialRef". The slab of a steel
// composite girder has no key of its own: it is written as "slabMaterialRef"
// too.

#include <Oriv_Json/Dom.h>

#include <string>

namespace kvon::BridgeAnalysis::Input {

class GirderMaterials {
public:
    const std::wstring& precastTransferMaterialReferenceID() const { return m_precastTransfer; }
    void setPrecastTransferMaterialReferenceID(const std::wstring& id) { m_precastTransfer = id; }
    const std::wstring& precastFinalMaterialReferenceID() const { return m_precastFinal; }
    void setPrecastFinalMaterialReferenceID(const std::wstring& id) { m_precastFinal = id; }
    const std::wstring& slabMaterialReferenceID() const { return m_slab; }
    void setSlabMaterialReferenceID(const std::wstring& id) { m_slab = id; }
    const std::wstring& slabForSteelMaterialReferenceID() const { return m_slabForSteel; }
    void setSlabForSteelMaterialReferenceID(const std::wstring& id) { m_slabForSteel = id; }
    const std::wstring& tendonMaterialReferenceID() const { return m_tendon; }
    void setTendonMaterialReferenceID(const std::wstring& id) { m_tendon = id; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    std::wstring m_precastTransfer;
    std::wstring m_precastFinal;
    std::wstring m_slab;
    std::wstring m_slabForSteel;
    std::wstring m_tendon;
};

} // namespace kvon::BridgeAnalysis::Input
