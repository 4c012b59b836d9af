#pragma once

#include <Oriv_DesignStandards/BridgeSettings.h>
#include <Oriv_Platform/Services/IDynamicServiceObject.h>

#include <string>

namespace kvon {
struct BridgeStyle;
}

namespace kvon::ModelCore {

// What the model core and the bridge library ask of the running application
// about bridges and tunnels. Registered under this interface's type.
class IBridgeServices : public IDynamicServiceObject {
public:
    ~IBridgeServices() override;

    // The display name of the girder-line analysis.
    virtual std::wstring girderLineAnalysisName() const = 0;

    // The design-standard tables of the current unit system; each record
    // keeps the service's defaults where the standards cannot be read.
    virtual BridgeGirderGroupSettings girderSegmentGroupSettings() const = 0;
    virtual ClearanceEnvelopeSettings clearanceEnvelopeSettings() const = 0;
    virtual GirderStyleSettings girderStyleSettings() const = 0;
    virtual GirderFamilyIconSettings girderFamilyIconSettings() const = 0;
    virtual AutoBridgeSettings splitterSettings() const = 0;
    virtual BridgeConcreteMaterialSettings concreteMaterialSettings() const = 0;
    virtual PartSizeCatalogFeatureSettings partSizeFeatureSettings() const = 0;

    // The bridge style of that id in the active model's style cache (its
    // default when `fallback` is set and there is none); null without a
    // model or when the style is no bridge style.
    virtual const BridgeStyle* bridgeStyle(const std::wstring& styleId, bool fallback) const = 0;
};

} // namespace kvon::ModelCore
