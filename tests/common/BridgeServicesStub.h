#pragma once

// A bridge service for tests: every answer empty, but for what a test sets
// or overrides. Register it with the dynamic service manager under
// IBridgeServices' type. (For suites that link Oriv_ModelCore.)

#include <Oriv_ModelCore/IBridgeServices.h>

#include <string>

namespace oriv::test {

class BridgeServicesStub : public kvon::ModelCore::IBridgeServices {
public:
    std::wstring analysisName;

    std::wstring girderLineAnalysisName() const override { return analysisName; }
    kvon::BridgeGirderGroupSettings girderSegmentGroupSettings() const override { return {}; }
    kvon::ClearanceEnvelopeSettings clearanceEnvelopeSettings() const override { return {}; }
    kvon::GirderStyleSettings girderStyleSettings() const override { return {}; }
    kvon::GirderFamilyIconSettings girderFamilyIconSettings() const override { return {}; }
    kvon::AutoBridgeSettings splitterSettings() const override { return {}; }
    kvon::BridgeConcreteMaterialSettings concreteMaterialSettings() const override { return {}; }
    kvon::PartSizeCatalogFeatureSettings partSizeFeatureSettings() const override { return {}; }
    const kvon::BridgeStyle* bridgeStyle(const std::wstring&, bool) const override { return nullptr; }
};

} // namespace oriv::test
