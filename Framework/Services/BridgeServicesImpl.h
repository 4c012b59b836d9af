#pragma once

#include <Oriv_ModelCore/IBridgeServices.h>

namespace kvon {

// The framework's bridge service. Stateless: every call reads what it needs
// from the application and the design standards, and returns.
class BridgeServicesImpl : public ModelCore::IBridgeServices {
public:
    std::wstring girderLineAnalysisName() const override;

    // Each reads the design-standards file of the current unit system anew;
    // the record keeps its defaults when the file cannot be read.
    BridgeGirderGroupSettings girderSegmentGroupSettings() const override;
    ClearanceEnvelopeSettings clearanceEnvelopeSettings() const override;
    GirderStyleSettings girderStyleSettings() const override;
    GirderFamilyIconSettings girderFamilyIconSettings() const override;
    AutoBridgeSettings splitterSettings() const override;
    BridgeConcreteMaterialSettings concreteMaterialSettings() const override;
    PartSizeCatalogFeatureSettings partSizeFeatureSettings() const override;
    const BridgeStyle* bridgeStyle(const std::wstring& styleId, bool fallback) const override;
};

} // namespace kvon
