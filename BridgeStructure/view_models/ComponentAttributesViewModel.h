#pragma once

// The view model of one bridge part (deck, girder, pier, foundation,
// abutment) or tunnel segment: its catalogue size, the styling of its
// sub-parts (render parts and their materials, kept in the part's
// "Definition") and its descriptive texts held as pending values with a
// marker each until saved. A part's own view model (the abutment's) derives
// from it; the other parts' panels show it as their component card. It
// holds only the part's identity and looks the part up in the cache at
// every operation. Its requests to the panel's owner go through "Refresh",
// one word each.

#include <BridgeStructure/view_models/ComponentPartDefinitions.h>
#include <BridgeStructure/view_models/StructureAttributesViewModelBase.h>

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Styles/parametric/CatalogManager.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace kvon::ModelCore {
class IFeature;
class IStructurePart;
class IStructureComponentRenderMaterial;
class IStructureComponentRenderPart;
} // namespace kvon::ModelCore

namespace kvon {
namespace BridgeViewModels {

class ComponentDimensionsViewModel;

class ComponentAttributesViewModel : public StructureAttributesViewModelBase {
public:
    static const char* const Name;
    static const char* const CreationDateName;
    static const char* const TerminationDateName;
    static const char* const DescriptionName;
    static const char* const TagName;
    static const char* const UserDataName;
    static const char* const TooltipName;
    static const char* const LinkName;
    static const char* const RegExExtension;
    static const char* const PartCatalogIdName;
    static const char* const PartVolumeTypesName;
    static const char* const RefreshName;
    static const char* const ScreenName;
    static const char* const ScreenWithSelectName;
    static const char* const UndoPointOnlyName;
    static const char* const EditStateName;
    static const char* const PartActiveName;
    static const char* const PartActiveMaterialName;
    static const char* const PartActiveMaterialTextureName;
    static const char* const PartActiveMaterialStyleName;
    static const char* const PartActiveVolumeTypeName;
    static const char* const ComponentPartTypesName;
    static const char* const SubcomponentPartTypesName;
    static const char* const PartModifiedTagName;

    // A missing feature, or one that is no bridge part, gets no properties.
    // Null `dimensions`: the view model makes the part's own.
    ComponentAttributesViewModel(int64_t modelContext, const ClassFeatureID& feature,
                                 ParametricPartCatalog::CatalogType catalogType, const std::string& namePrefix,
                                 std::shared_ptr<ComponentDimensionsViewModel> dimensions = nullptr);
    ~ComponentAttributesViewModel() override;
    ComponentAttributesViewModel(const ComponentAttributesViewModel&) = delete;
    ComponentAttributesViewModel& operator=(const ComponentAttributesViewModel&) = delete;

    // The catalogue type of a bridge part (girders by their kind); none for
    // a feature that is no catalogue part.
    static ParametricPartCatalog::CatalogType CatalogTypeOf(const ModelCore::IStructurePart& part);
    // A part's sub-parts as its render parts keep them, else the one or two
    // its kind is drawn with, each with its default material.
    static ComponentPartDefinitions DefinitionsOf(ModelCore::IStructurePart& part);

    // The part laid out anew in the same place is shown from now on.
    void setActiveFeature(const ClassFeatureID& feature) { m_activeFeature = feature; }
    const ComponentPartDefinitions& componentPartDefinitions() const { return m_componentPartDefinitions; }
    ComponentDimensionsViewModel* dimensionAttributes() const { return m_dimensionAttributes.get(); }
    // The same, for the panel's dimensions card to share.
    const std::shared_ptr<ComponentDimensionsViewModel>& sharedDimensionAttributes() const
    {
        return m_dimensionAttributes;
    }
    const std::wstring& familyId() const { return m_familyId; }
    const PropertyList* markerProperties() const { return m_markerProperties.get(); }
    const std::wstring& partDimensionsPreviewImage() const { return m_partDimensionsPreviewImage; }
    const std::wstring& partPreviewImage() const { return m_partPreviewImage; }
    const std::wstring& partId() const { return m_partId; }
    const std::string& partGeometryName() const { return m_partGeometryName; }
    const std::wstring& contentDomain() const { return m_contentDomain; }
    ParametricPartCatalog::CatalogType catalogType() const { return m_catalogType; }
    // The display name of the part's size; empty when it is not usable.
    std::string partName();
    std::string getContentBrowserIdFromPartId(const std::string& partId);
    std::string getPartIdFromContentBrowserId(const std::string& contentBrowserId);
    // The catalogue's sizes of the part's type: [{"text": name, "key": id}].
    Dom partSizeChoices();
    // The same for any catalogue and type; empty without a catalogue.
    static Dom PartSizeChoices(ParametricPartCatalog::CatalogManager* catalog, ParametricPartCatalog::CatalogType type);
    // The bridge parts' catalogue of the model core's services; null without them.
    static std::shared_ptr<ParametricPartCatalog::CatalogManager> BridgeCatalog();

    void setComponentPartDefinition(const ComponentPartDefinitions& definitions);

    // Whether the part holds changes not yet committed (pending values are
    // hasPendingChanges).
    bool isDirty() const override;
    // Writes the pending texts and the dimensions' pending values and marks
    // the changed markers saved; a card alone (no view model of the part's
    // own) also commits the part's row and asks for its redraw.
    virtual void saveModel(bool reselect);
    void saveModel(bool reselect, bool commitRoad) override;
    void refreshFromModel() override;
    std::shared_ptr<ModelCore::IFeature> featureModel() const override;
    // The area of the structure the part belongs to and the classes a
    // change of it touches; false without a structure fitted to its road.
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets);
    bool getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool roadGeometry) override;
    // A card alone has no navigation; a part's own view model lists its
    // parents and siblings.
    std::vector<NavigationEntry> getParentsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                      const std::string& keyPrefix,
                                                      const std::string& titlePrefix) override;
    std::vector<NavigationEntry> getSiblingsNaviagtion(std::string& selectedKey, std::string& selectedName,
                                                       const std::string& keyPrefix,
                                                       const std::string& titlePrefix) override;

protected:
    virtual std::string getPartName(const ModelCore::IFeature* feature, const std::string& sizeName);
    bool onPropertyChanged(const Platform::Properties::Property* property, const Dom& value);
    void onPropertyValueChanged(const Platform::Properties::Property* property, const Dom& value);
    void onActivePartChanged(const Platform::Properties::Property* property, const Dom& value);
    void onActivePartVolumeTypeChanged(const Platform::Properties::Property* property, const Dom& value);
    void onActiveMaterialChanged(const Platform::Properties::Property* property, const Dom& value);
    void onActiveMaterialStyleChanged(const Platform::Properties::Property* property, const Dom& value);
    // The render materials' styles, in name order, into the entries of the
    // same material and texture, up to the first material that has none.
    void copyMaterialStyle(ModelCore::IStructureComponentRenderPart* renderPart, ComponentPartTextures& textures);
    // The material's style into the first entry of its name and texture;
    // false when no entry has them.
    bool copyTextureRenderStyle(ModelCore::IStructureComponentRenderMaterial* material,
                                std::vector<ComponentPartMaterialTexture>& entries);
    void savePartDefinitionsToModel(bool unused);
    // The steps of saveModel that every part's view model runs first.
    void saveComponentValues();
    // A size chosen on the card, not yet laid out: the part's row is
    // written and the bridge laid out again with it, the view model
    // following the part; false when no new size waits.
    bool saveChosenSize(bool reselect);
    const std::string& namePrefix() const { return m_namePrefix; }
    // Where a part's own view model adds the markers of its rows.
    PropertyList* markers() { return m_markerProperties.get(); }
    std::shared_ptr<ModelCore::IStructurePart> part() const;

private:
    std::shared_ptr<ModelCore::IFeature> feature() const;
    std::shared_ptr<ParametricPartCatalog::CatalogManager> catalog() const;
    // The usable size of an id (valid, with an id and a family); null otherwise.
    const ParametricPartCatalog::PartSizeDefinition* usableSize(const std::wstring& id);
    void readPreviews(const ParametricPartCatalog::PartSizeDefinition& size);
    ComponentPartDefinition* activeDefinition();
    void writeIfPresent(const char* name, const Dom& value);
    // The size's values a part keeps itself; false when it refuses them.
    bool keepSizeValues(ModelCore::IStructurePart& component, const ParametricPartCatalog::PartSizeDefinition& size);
    // A part of a new size: the bridge laid out again with it.
    void layOutSized();

    std::string m_partGeometryName;
    std::wstring m_partPreviewImage;
    std::wstring m_partDimensionsPreviewImage;
    std::wstring m_partId;
    std::wstring m_familyId;
    std::wstring m_contentDomain;
    ParametricPartCatalog::CatalogType m_catalogType = ParametricPartCatalog::NoCatalogType;
    std::shared_ptr<ComponentDimensionsViewModel> m_dimensionAttributes;
    std::unique_ptr<PropertyList> m_markerProperties;
    ComponentPartDefinitions m_componentPartDefinitions;
    std::string m_namePrefix;
};

} // namespace BridgeViewModels
} // namespace kvon
