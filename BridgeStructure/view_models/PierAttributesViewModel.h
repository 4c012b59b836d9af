#pragma once

// The panel's view model of one pier: the part's own rows (catalogue size,
// sub-part styling, descriptive texts) with its name, its place along the
// bridge ("Offset", checked against the abutments and the other piers and
// written at once: the bridge is laid out again around it), its two
// orientation angles ("Skew" from the road's normal and "Azimuth", the
// bearing of its line, each following the other) and the diaphragm width
// over it. All but the offset wait in the pending values, each with its
// marker where it has one, until saved.

#include "BridgeValueRules.h"
#include "ComponentAttributesViewModel.h"

#include <string>

namespace kvon::ModelCore {
class IBridgeModel;
class IBridgeModelComponent;
} // namespace kvon::ModelCore

namespace kvon {
namespace BridgeViewModels {

class PierAttributesViewModel : public ComponentAttributesViewModel {
public:
    static const char* const OffsetName;
    static const char* const SkewName;
    static const char* const AzimuthName;
    static const char* const DiaphragmWidthName;
    static const char* const PierHeight;

    // `typeName`: put before its number in its bridge when it has no name
    // ("Pier 2"); empty: its own name as it is.
    PierAttributesViewModel(int64_t modelContext, const ClassFeatureID& pier, const std::string& typeName);
    ~PierAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    void refreshFromModel() override;
    // Writes the pending values: a new name, the diaphragm width (0 ends
    // the girders' continuity over every pier of the bridge), a skew or
    // azimuth (the bridge laid out again with the pier turned).
    void saveModel(bool reselect) override;
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool roadGeometry) override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

    std::shared_ptr<ModelCore::IBridgeModelComponent> pierModel() const;

    // The pier rule for moving the pier `pier` of `bridge` to `offset`,
    // against the bridge's abutments and its other piers.
    static BridgeValueCheck checkOffsetOnBridge(const ModelCore::IBridgeModel& bridge, const ClassFeatureID& pier,
                                                double offset);

private:
    std::string featureName() const;
    void onOffsetPropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    void onOffsetPropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    void onAnglePropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    // Sets the other angle to the one that matches `value` of `property`.
    void coupleAngles(const Platform::Properties::Property* property, const Dom& value);
    // The road's bearing at the pier (degrees clockwise from north).
    double roadBearing() const;
    double pierSkew() const;
    static bool resetGapsAtPier(const ModelCore::IBridgeModel& bridge, const ModelCore::IBridgeModelComponent& pier);
    void onContinuityPropertyChanging(const Platform::Properties::Property* property, const Dom& value,
                                      bool* cancel);
    // After the bridge was laid out again its parts are new rows: the view
    // model follows the pier standing at the offset.
    void followPier(const ModelCore::IBridgeModel& bridge, double offset);
};

} // namespace BridgeViewModels
} // namespace kvon
