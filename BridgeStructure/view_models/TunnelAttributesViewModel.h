#pragma once

// The panel's view models of a tunnel: the base writes a tunnel's changes
// back and names what an edit of it touches; the view model shows its name
// (renamed as one undo point), its length and its stations along its road.

#include "StructureAttributesViewModelBase.h"

#include <string>

namespace kvon::ModelCore {
class ITunnelModel;
}

namespace kvon {
namespace BridgeViewModels {

class TunnelAttributesViewModelBase : public StructureAttributesViewModelBase {
public:
    TunnelAttributesViewModelBase(const TunnelAttributesViewModelBase& other) = default;
    TunnelAttributesViewModelBase& operator=(const TunnelAttributesViewModelBase& other) = default;
    ~TunnelAttributesViewModelBase() override;

    void saveModel(bool generateLengths, bool updateRoad) override;
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assetClasses, bool wholeRoad) override;
    virtual std::shared_ptr<ModelCore::ITunnelModel> tunnelModel() const = 0;

protected:
    TunnelAttributesViewModelBase(int64_t modelContext, const ClassFeatureID& feature);
};

class TunnelAttributesViewModel : public TunnelAttributesViewModelBase {
public:
    static const char* const LengthName;
    static const char* const StartStationName;
    static const char* const EndStationName;

    // `label`: titles an unnamed tunnel ("Tunnel 42"); empty: its own name.
    TunnelAttributesViewModel(int64_t modelContext, const ClassFeatureID& feature, const std::string& label);
    TunnelAttributesViewModel(const TunnelAttributesViewModel& other);
    TunnelAttributesViewModel& operator=(const TunnelAttributesViewModel& other);
    ~TunnelAttributesViewModel() override;

    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    std::shared_ptr<ModelCore::ITunnelModel> tunnelModel() const override;
    void refreshFromModel() override;
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedTitle,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedTitle,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

protected:
    std::string featureName() const;
    // "AssetName" and "name", then the read-only "Length", "StartStation"
    // and "EndStation"; nothing without the tunnel.
    void initAttributeProperties();
    void initGeometryProperties();

private:
    std::string displayName() const;
    void bindHandlers();
    // A new name from either name row: the tunnel renamed, one undo point.
    void onTunnelPropertyChanged(const Platform::Properties::Property* property, const Dom& value);

    std::string m_label;
};

} // namespace BridgeViewModels
} // namespace kvon
