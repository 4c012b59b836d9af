#pragma once

// The panel's view model of one abutment: its name, its place (read only:
// the layout puts abutments at the bridge's ends), how far it reaches past
// the deck's edges and its skew. A changed shape lays the bridge out again
// with the abutment kept at its end.

#include "StructureAttributesViewModelBase.h"

#include <string>

namespace kvon::ModelCore {
class IBridgeModelComponent;
}

namespace kvon {
namespace BridgeViewModels {

class AbutmentAttributesViewModel : public StructureAttributesViewModelBase {
public:
    static const char* const OffsetName;
    static const char* const LeftOverhangName;
    static const char* const RightOverhangName;
    static const char* const SkewName;

    // `typeName`: put before its place in its bridge when it has no name
    // ("Abutment 2"); empty: its own name as it is.
    AbutmentAttributesViewModel(int64_t modelContext, const ClassFeatureID& abutment, const std::string& typeName);
    ~AbutmentAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::IBridgeModelComponent> abutmentModel() const;
    void refreshFromModel() override;
    void saveModel(bool reselect, bool commitRoad) override;
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool roadGeometry) override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

private:
    std::string featureName() const;
    void onPropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    void onPropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);

    std::string m_typeName;
};

} // namespace BridgeViewModels
} // namespace kvon
