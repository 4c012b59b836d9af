#pragma once

// The panel's view model of one abutment: the part's own rows (catalogue
// size, sub-part styling, descriptive texts) with its name, its place (how
// far in from its end of the bridge it stands), how far it reaches past the
// deck's edges and its skew. Edits wait in the pending values, each
// with its marker, until saved; a changed shape lays the bridge out again
// with the abutment kept at its end.

#include "BridgeValueRules.h"
#include "ComponentAttributesViewModel.h"

#include <string>

namespace kvon::ModelCore {
class IBridgeModelComponent;
}

namespace kvon {
namespace BridgeViewModels {

class AbutmentAttributesViewModel : public ComponentAttributesViewModel {
public:
    static const char* const OffsetName;
    static const char* const LeftOverhangName;
    static const char* const RightOverhangName;
    static const char* const SkewName;
    static const char* const MaterialName;

    // `namePrefix`: put before its place in its bridge when it has no name
    // ("Abutment 2"); empty: its own name as it is.
    AbutmentAttributesViewModel(int64_t modelContext, const ClassFeatureID& abutment, const std::string& namePrefix);
    ~AbutmentAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::IBridgeModelComponent> abutmentModel() const;
    void refreshFromModel() override;
    // A changed shape or size: the bridge laid out again and the screen
    // refreshed (reselecting when asked); a rename or texts alone: an undo point.
    void saveModel(bool reselect) override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

private:
    std::string featureName() const;
    void onPropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    BridgeValueCheck checkOffset(double offset) const;
};

} // namespace BridgeViewModels
} // namespace kvon
