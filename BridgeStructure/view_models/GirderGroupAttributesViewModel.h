#pragma once

// The panel's view model of one girder group (the girders of a span): its
// name, its number of girders (1 to 100; the span is laid out again with
// them spread evenly across the deck), its lateral spacings at start and end
// (0 or more; the span is laid out again with its girders that far apart)
// and its read-only length and girder spacing.

#include "StructureAttributesViewModelBase.h"

#include <string>

namespace kvon::ModelCore {
class IBridgeGirderGroup;
}

namespace kvon {
namespace BridgeViewModels {

class GirderGroupAttributesViewModel : public StructureAttributesViewModelBase {
public:
    static const char* const NumberGirdersName;
    static const char* const LengthName;
    static const char* const GirderSpacingName;
    static const char* const StartLateralSpacingName;
    static const char* const EndLateralSpacingName;

    // `typeName`: put before its place in its bridge when it has no name
    // ("Girder Group 3"); empty: its own name as it is.
    GirderGroupAttributesViewModel(int64_t modelContext, const ClassFeatureID& group, const std::string& typeName);
    ~GirderGroupAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::IBridgeGirderGroup> groupModel() const;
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

    std::string m_typeName;
};

} // namespace BridgeViewModels
} // namespace kvon
