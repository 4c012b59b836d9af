#include "GirderMaterials.h"

#include <BridgeStructure/analysis/RecordJson.h>

namespace kvon::BridgeAnalysis::Input {

bool GirderMaterials::fromDom(const Dom& value)
{
    *this = GirderMaterials();
    if (value.has("precastTransferMaterialRef"))
        m_precastTransfer = Json::readText(value["precastTransferMaterialRef"]);
    if (value.has("precastFinalMaterialRef"))
        m_precastFinal = Json::readText(value["precastFinalMaterialRef"]);
    if (value.has("slabMaterialRef"))
        m_slab = Json::readText(value["slabMaterialRef"]);
    if (value.has("tendonMaterialRef"))
        m_tendon = Json::readText(value["tendonMaterialRef"]);
    return true;
}

Dom& GirderMaterials::toDom(Dom& value) const
{
    Json::putText(value, "precastTransferMaterialRef", m_precastTransfer);
    Json::putText(value, "precastFinalMaterialRef", m_precastFinal);
    Json::putText(value, "slabMaterialRef", m_slab);
    // Replaces the value in place, so the key keeps its third place.
    Json::putText(value, "slabMaterialRef", m_slabForSteel);
    Json::putText(value, "tendonMaterialRef", m_tendon);
    return value;
}

} // namespace kvon::BridgeAnalysis::Input
