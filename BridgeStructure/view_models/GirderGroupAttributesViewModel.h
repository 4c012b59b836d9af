#pragma once

// The panel's view model of one girder group (the girders of a span): its
// stations (read only), its own name and the name shown, its end gaps, its
// lateral spacings at start and end (0 or more; the span is laid out again
// with its girders that far apart), its number of girders (1 to 100; laid
// out again spread evenly across the deck), its nominal length, the sizes of
// its external and internal girders, its plan shape and, for concrete
// girders, their concrete and tendon materials (the Eurocode set when the
// bridge's design standard is one of them). Read only as well: its length
// and girder spacing.

#include "StructureAttributesViewModelBase.h"

#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <string>

namespace kvon::ModelCore {
class IBridgeGirderGroup;
class IBridgeModel;
struct BridgeGirderMaterial;
} // namespace kvon::ModelCore

namespace kvon {
namespace BridgeViewModels {

class GirderGroupAttributesViewModel : public StructureAttributesViewModelBase {
public:
    static const char* const StartStationName;
    static const char* const EndStationName;
    static const char* const StartGapName;
    static const char* const EndGapName;
    static const char* const StartLateralSpacingName;
    static const char* const EndLateralSpacingName;
    static const char* const GirdersInPlanName;
    static const char* const GirdersInPlanTypesName;
    static const char* const NominalLengthName;
    static const char* const NumberGirdersName;
    static const char* const ExternalPartCatalogIdName;
    static const char* const InternalPartCatalogIdName;
    static const char* const ConcreteStrengthName;
    static const char* const ConcreteStrengthAtTransferName;
    static const char* const TendonStrengthName;
    static const char* const TendonProofStrengthName;
    static const char* const InitialPrestressName;
    static const char* const InitialPrestressK7Name;
    static const char* const InitialPrestressK8Name;
    static const char* const LengthName;
    static const char* const GirderSpacingName;

    // `typeName`: put before its place in its bridge when it has no name
    // ("Girder Group 3"); empty: its own name as it is. `girdersInPlan`: the
    // plan shape is offered (always for steel plate girders).
    GirderGroupAttributesViewModel(int64_t modelContext, const ClassFeatureID& group, const std::string& typeName,
                                   bool girdersInPlan = true);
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

    // 0: concrete girders (the girder catalogue), 1: steel plate girders.
    int type() const { return m_catalogType; }
    bool supportsGirdersInPlan() const { return m_girdersInPlanSupported; }
    int getGirdersInPlanName() const { return m_girderPlanType; }
    const std::wstring& activeExternalPart() const { return m_externalPartId; }
    const std::wstring& activeInternalPart() const { return m_internalPartId; }
    // What the catalogue says of the two sizes: their names and previews
    // (empty for a size it lacks).
    const std::string& externalPartName() const { return m_externalPartName; }
    const std::string& internalPartName() const { return m_internalPartName; }
    const std::wstring& externalPartPreviewImage() const { return m_externalPartPreviewImage; }
    const std::wstring& externalPartDimensionsPreviewImage() const { return m_externalPartDimensionsPreviewImage; }
    const std::wstring& internalPartPreviewImage() const { return m_internalPartPreviewImage; }
    const std::wstring& internalPartDimensionsPreviewImage() const { return m_internalPartDimensionsPreviewImage; }
    // The owning bridge's design standard (AASHTO LRFD without a bridge).
    ModelCore::BridgeModel::BridgeDesignStandardType getDesignStandard() const;
    std::string getContentBrowserIdFromPartId(const std::string& partId);
    std::string getPartIdFromContentBrowserId(const std::string& contentBrowserId);
    // The catalogue's sizes of the group's kind, for the two size rows' lists.
    Dom partSizeChoices();

private:
    std::string featureName() const;
    void initMaterialsProperties(const ModelCore::IBridgeGirderGroup& group);
    void refreshMaterials(const ModelCore::IBridgeGirderGroup& group);
    void collectPartsInfo(const ModelCore::IBridgeGirderGroup& group);
    void onGroupPropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    void onGroupPropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    void onMaterialPropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    void onMaterialPropertyChanging(const Platform::Properties::Property* property, const Dom& value, bool* cancel);
    void saveMaterial(const std::string& key, double value);

    bool m_eurocodeMaterials = false;
    bool m_girdersInPlanSupported = true;
    int m_catalogType = 1;
    int m_girderPlanType = 0;
    std::string m_typeName;
    std::wstring m_externalPartId;
    std::string m_externalPartName;
    std::wstring m_externalPartPreviewImage;
    std::wstring m_externalPartDimensionsPreviewImage;
    std::wstring m_internalPartId;
    std::string m_internalPartName;
    std::wstring m_internalPartPreviewImage;
    std::wstring m_internalPartDimensionsPreviewImage;
};

} // namespace BridgeViewModels
} // namespace kvon
