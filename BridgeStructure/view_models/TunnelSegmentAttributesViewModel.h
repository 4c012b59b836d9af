#pragma once

// The panel's view model of one tunnel segment: its name, and its length and
// offsets along its tunnel (read only: the tunnel's stations place it). Its
// navigate bar leads to the tunnels of its road.

#include "StructureAttributesViewModelBase.h"

#include <Oriv_Platform/Properties/Property.h>

#include <map>

#include <string>

namespace kvon::ModelCore {
class IStructureComponentPart;
class ITunnelModel;
} // namespace kvon::ModelCore

namespace kvon {
namespace BridgeViewModels {

class TunnelSegmentAttributesViewModel : public StructureAttributesViewModelBase {
public:
    static const char* const LengthName;
    static const char* const StartOffsetName;
    static const char* const EndOffsetName;

    // `label`: with a digit 1 the name of an unnamed segment ("Segment 1").
    TunnelSegmentAttributesViewModel(int64_t modelContext, const ClassFeatureID& segment, const std::string& label);
    ~TunnelSegmentAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::IStructureComponentPart> segmentModel() const;
    std::shared_ptr<ModelCore::ITunnelModel> tunnelModel() const;
    void refreshFromModel() override;
    void saveModel(bool reselect, bool commitRoad) override;
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool roadGeometry) override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

    // A segment overrides no row's access: `accessStates` is left as it is.
    static void getOverrideAccessStates(int64_t context, const ClassFeatureID& feature,
                                        std::map<std::string, Platform::Properties::Property::Access>& accessStates);

protected:
    // "name" (with its tunnel), then the read-only "Length", "StartOffset"
    // and "EndOffset"; nothing without the segment.
    void initAttributeProperties();
    void initGeometryProperties();

private:
    std::string featureName() const;
    void onPropertyChanged(const Platform::Properties::Property* property, const Dom& value);

    std::string m_label;
};

} // namespace BridgeViewModels
} // namespace kvon
