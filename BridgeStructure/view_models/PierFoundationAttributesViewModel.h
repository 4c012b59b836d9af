#pragma once

// The panel's view model of one pier's foundation: its name, the height of
// its top above the ground, its offsets from its pier and its skew. A
// changed placement lays the bridge out again with the footing kept under
// its pier; foundations are numbered by their pier's place ("Foundation 2").
// Edits wait in the pending values, each with its marker, until saved.

#include "ComponentAttributesViewModel.h"

#include <string>

namespace kvon::ModelCore {
class IBridgeModelComponent;
}

namespace kvon {
namespace BridgeViewModels {

class PierFoundationAttributesViewModel : public ComponentAttributesViewModel {
public:
    static const char* const SkewName;
    static const char* const HeightAboveGround;
    static const char* const LateralOffsetFromPier;
    static const char* const LongitudinalOffsetFromPier;

    // `typeName`: put before its pier's place when it has no name; empty: its
    // own name as it is.
    PierFoundationAttributesViewModel(int64_t modelContext, const ClassFeatureID& foundation,
                                      const std::string& typeName);
    ~PierFoundationAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::IBridgeModelComponent> foundationModel() const;
    // The pier it stands under (its place in the bridge, 1 first, through
    // `place`); null when the bridge has no pier there.
    std::shared_ptr<ModelCore::IBridgeModelComponent> pierModel(int* place = nullptr) const;
    void refreshFromModel() override;
    void saveModel(bool reselect) override;
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool roadGeometry) override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

private:
    std::string featureName() const;
    void onPropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
};

} // namespace BridgeViewModels
} // namespace kvon
