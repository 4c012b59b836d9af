/*
 * Backs the attributes panel of one bridge part or tunnel segment: its catalogue size, descriptive
 * texts, and the materials and volume types of its render parts. Panel rows are properties whose
 * change hooks lead to the handlers here. Texts wait in a pending map until a save, while a new
 * size, style or volume type is saved at once. A save writes pending values, commits the feature
 * and, for a new size, lays the bridge out again and follows the part to its new row. The shared
 * m_updating flag tells the handlers that a row is being written by the view model and not edited.
 */
#include "ComponentAttributesViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgePartPlace.h"
#include "ComponentDimensionsViewModel.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IStructureComponentRenderMaterial.h>
#include <Oriv_ModelCore/IStructureComponentRenderPart.h>
#include <Oriv_ModelCore/IStructureConstraintOwned.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Styles/parametric/PartDefinition.h>

#include <utility>
#include <vector>

namespace kvon {
namespace BridgeViewModels {

namespace {

namespace mc = ModelCore;
namespace ppc = ParametricPartCatalog;
using Platform::Properties::Property;
using Platform::Properties::PropertyList;
using ComponentVM = ComponentAttributesViewModel;

// The descriptive texts, in the order the panel lists them.
const std::pair<const char*, mc::FeatureAttribute> kComponentVmTexts[] = {
    {"CreationDate", mc::FeatureAttribute::CreationDate},
    {"TerminationDate", mc::FeatureAttribute::TerminationDate},
    {"Description", mc::FeatureAttribute::Description},
    {"Tag", mc::FeatureAttribute::Tag},
    {"UserData", mc::FeatureAttribute::UserData},
    {"Tooltip", mc::FeatureAttribute::Tooltip},
    {"Link", mc::FeatureAttribute::Link}};

std::wstring componentVmText(const Dom& value) { return Utf8ToW(value.asString(std::string())); }

// Used both when comparing and when writing textures, so the two agree on the mapped name. Without
// the service the name passes through unchanged.
std::wstring componentVmTexture(const std::wstring& texture)
{
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    return services ? services->textureMapping(texture) : texture;
}

// The definition gets one material with an empty render style.
ComponentPartDefinition componentVmDefault(const wchar_t* name, int32_t volumeType, const wchar_t* material,
                                           const wchar_t* texture)
{
    ComponentPartDefinition definition;
    definition.name = name;
    definition.volumeType = volumeType;
    definition.textures.materials.push_back({material, texture, std::wstring()});
    return definition;
}

} // namespace

// These are the property keys. Those from CreationDate to Link are spelled again in
// kComponentVmTexts, which creates the rows and matches pending values by string, so a changed key
// has to change in both places.
const char* const ComponentVM::Name = "name";
const char* const ComponentVM::CreationDateName = "CreationDate";
const char* const ComponentVM::TerminationDateName = "TerminationDate";
const char* const ComponentVM::DescriptionName = "Description";
const char* const ComponentVM::TagName = "Tag";
const char* const ComponentVM::UserDataName = "UserData";
const char* const ComponentVM::TooltipName = "Tooltip";
const char* const ComponentVM::LinkName = "Link";
const char* const ComponentVM::RegExExtension = ":regex";
const char* const ComponentVM::PartCatalogIdName = "PartCatalogID";
const char* const ComponentVM::PartVolumeTypesName = "PartVolumeTypes";
const char* const ComponentVM::RefreshName = "Refresh";
const char* const ComponentVM::ScreenName = "Screen";
const char* const ComponentVM::ScreenWithSelectName = "ScreenWithSelect";
const char* const ComponentVM::UndoPointOnlyName = "UndoPointOnly";
const char* const ComponentVM::EditStateName = "EditState";
const char* const ComponentVM::PartActiveName = "PartActive";
const char* const ComponentVM::PartActiveMaterialName = "PartActiveMaterial";
const char* const ComponentVM::PartActiveMaterialTextureName = "PartActiveMaterialTexture";
const char* const ComponentVM::PartActiveMaterialStyleName = "PartActiveMaterialStyle";
const char* const ComponentVM::PartActiveVolumeTypeName = "PartActiveVolumeType";
const char* const ComponentVM::ComponentPartTypesName = "ComponentPartTypes";
const char* const ComponentVM::SubcomponentPartTypesName = "SubcomponentPartType";
const char* const ComponentVM::PartModifiedTagName = "PartModifiedTag";

// Creates the rows with their start values and binds a hook to each row that can be edited into
// the model. The base is told to leave out its common rows.
ComponentVM::ComponentAttributesViewModel(int64_t modelContext, const ClassFeatureID& feature,
                                          ppc::CatalogType catalogType, const std::string& namePrefix,
                                          std::shared_ptr<ComponentDimensionsViewModel> dimensions)
    : StructureAttributesViewModelBase(modelContext, feature, WithoutCommonRows())
    , m_catalogType(catalogType)
    , m_dimensionAttributes(std::move(dimensions))
    , m_markerProperties(std::make_unique<PropertyList>())
    , m_namePrefix(namePrefix)
{
    // A caller may share its own dimensions view model; otherwise this one makes its own for the
    // same feature.
    if (!m_dimensionAttributes)
        m_dimensionAttributes = std::make_shared<ComponentDimensionsViewModel>(modelContext, feature);
    // Must be set before usableSize() is called below, because catalog() asks for its manager by
    // this domain.
    m_contentDomain = catalogType == ppc::TunnelSegment ? ppc::CatalogManager::S_TUNNEL_CONTENT_DOMAIN
                                                        : ppc::CatalogManager::S_BRIDGE_CONTENT_DOMAIN;
    const auto component = part();
    // Without a structure part behind the feature no row is added, which is why later writes go
    // through writeIfPresent().
    if (!component)
        return;
    m_partId = component->partSizeId();
    // A size that the catalogue does not know leaves the family and previews empty, but the rows
    // are still created.
    if (const ppc::PartSizeDefinition* size = usableSize(m_partId)) {
        m_partGeometryName = size->GetProperty("GeometryParamTemplate");
        m_familyId = Utf8ToW(size->FamilyId());
        readPreviews(*size);
    }
    // Rows without a change hook here: writing them does not lead to a save.
    const std::pair<const char*, Dom> plain[] = {{PartActiveMaterialTextureName, Dom(std::string())},
                                                 {PartVolumeTypesName, Dom(std::string())},
                                                 {ComponentPartTypesName, Dom(std::string())},
                                                 {SubcomponentPartTypesName, Dom(std::string())},
                                                 {PartModifiedTagName, Dom(" (Custom)")},
                                                 {RefreshName, Dom(std::string())}};
    for (const auto& [name, value] : plain)
        addProperty(name, value, Property::ReadWrite);
    getProperty(RefreshName)->setAlwaysNotify(true); // a repeated request still asks again
    // The hook is bound after the row has its start value, so filling in the current size does not
    // count as choosing one.
    addProperty(PartCatalogIdName, Dom(ToUtf8(m_partId)), Property::ReadWrite)
        ->bindChanged(this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
    addProperty(PartActiveName, Dom(std::string()), Property::ReadWrite)
        ->bindChanged(this, [this](const Property* p, const Dom& v) { onActivePartChanged(p, v); });
    addProperty(PartActiveVolumeTypeName, Dom(std::string()), Property::ReadWrite)
        ->bindChanged(this, [this](const Property* p, const Dom& v) { onActivePartVolumeTypeChanged(p, v); });
    addProperty(PartActiveMaterialName, Dom(std::string()), Property::ReadWrite)
        ->bindChanged(this, [this](const Property* p, const Dom& v) { onActiveMaterialChanged(p, v); });
    addProperty(PartActiveMaterialStyleName, Dom(std::string()), Property::ReadWrite)
        ->bindChanged(this, [this](const Property* p, const Dom& v) { onActiveMaterialStyleChanged(p, v); });
    // The text rows share their handler with the size row, which tells them apart by name. Each
    // also gets a marker, starting at 0, that records whether it was edited.
    for (const auto& [name, which] : kComponentVmTexts) {
        addProperty(name, Dom(ToUtf8(component->featureAttribute(which))), Property::ReadWrite)
            ->bindChanged(this, [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); });
        m_markerProperties->addProperty(name, Dom(0), Property::ReadWrite);
    }
}

// The base lets go of every hook this view model bound.
ComponentVM::~ComponentAttributesViewModel() = default;

ppc::CatalogType ComponentVM::CatalogTypeOf(const mc::IStructurePart& part)
{
    switch (part.classType()) {
    case ClassType_Girder: {
        const auto* girder = dynamic_cast<const mc::IBridgeGirder*>(&part);
        // Type number 1 selects the steel plate girder catalogue; other numbers, and a part that
        // does not cast to a girder, use the plain girder one.
        return girder && girder->girderTypeNumber() == 1 ? ppc::SteelPlateGirder : ppc::Girder;
    }
    case ClassType_Abutment: return ppc::Abutment;
    case ClassType_Pier: return ppc::Pier;
    case ClassType_PierFoundation: return ppc::Foundation;
    case ClassType_Deck: return ppc::Deck;
    case ClassType_TunnelComponent: return ppc::TunnelSegment;
    // Parts without a catalogue are also left out of the new layout in layOutSized().
    default: return ppc::NoCatalogType;
    }
}

// Reads the render parts stored with the part and falls back to a default set for its kind only
// when there are none. A part of an unlisted kind with nothing stored gives an empty list.
ComponentPartDefinitions ComponentVM::DefinitionsOf(mc::IStructurePart& part)
{
    ComponentPartDefinitions out;
    for (const auto& renderPart : part.renderParts().inOrder()) {
        ComponentPartDefinition definition;
        definition.name = renderPart->name();
        definition.volumeType = renderPart->volumeType();
        // By name, the order the styles are matched in.
        for (const auto& [name, material] : renderPart->materials())
            definition.textures.materials.push_back({name, material->texture(), material->renderStyle()});
        out.definitions.push_back(std::move(definition));
    }
    // A single stored render part is enough to skip the defaults; the two sets are not mixed.
    if (!out.definitions.empty())
        return out;
    // What the layout draws each kind with: concrete cast in place (1),
    // precast girders (0), steel plate girders of structural steel (2).
    switch (CatalogTypeOf(part)) {
    case ppc::Girder: out.definitions = {componentVmDefault(L"Girder", 0, L"Concrete", L"concrete.png")}; break;
    case ppc::SteelPlateGirder:
        out.definitions = {componentVmDefault(L"Girder", 2, L"Steel", L"steel.png")};
        break;
    case ppc::Pier:
        // Piers are the one kind with two defaults, so cap and column can be styled apart.
        out.definitions = {componentVmDefault(L"Cap", 1, L"Concrete", L"concrete.png"),
                           componentVmDefault(L"Column", 1, L"Concrete", L"concrete.png")};
        break;
    case ppc::Foundation: out.definitions = {componentVmDefault(L"Footing", 1, L"Concrete", L"concrete.png")}; break;
    case ppc::Abutment: out.definitions = {componentVmDefault(L"Abutment", 1, L"Concrete", L"concrete.png")}; break;
    case ppc::Deck: out.definitions = {componentVmDefault(L"Slab", 1, L"Concrete", L"concrete.png")}; break;
    case ppc::TunnelSegment:
        out.definitions = {componentVmDefault(L"Segment", 1, L"Concrete", L"concrete.png")};
        break;
    default: break;
    }
    return out;
}

std::shared_ptr<mc::IFeature> ComponentVM::feature() const
{
    // Looked up by id on each call instead of being held, so when layOutSized() changes
    // m_activeFeature the other methods follow to the new row.
    return mc::CacheManager::Instance()->getFeature(m_modelContext, m_activeFeature);
}

std::shared_ptr<mc::IStructurePart> ComponentVM::part() const
{
    // Null when the feature is gone and also when it is not a structure part; callers check for
    // both with one test.
    return std::dynamic_pointer_cast<mc::IStructurePart>(feature());
}

std::shared_ptr<ppc::CatalogManager> ComponentVM::catalog() const
{
    const auto services = DynamicServiceManager::getService<mc::IModelCoreServices>();
    return services ? services->catalogManager(m_contentDomain) : nullptr;
}

// Returns a size only if it is valid and has both an id and a family with an id, so callers may
// use its family without checking. The pointer is to the object the catalogue hands out by
// reference; the caller does not own it.
const ppc::PartSizeDefinition* ComponentVM::usableSize(const std::wstring& id)
{
    const auto manager = catalog();
    if (!manager || id.empty())
        return nullptr;
    const ppc::PartSizeDefinition& size = manager->FindPartSizeById(m_catalogType, ToUtf8(id));
    if (!size.IsValid() || size.Id().empty() || !size.Family() || size.FamilyId().empty())
        return nullptr;
    return &size;
}

// The size must come from usableSize(), since its family is used here without a null check.
void ComponentVM::readPreviews(const ppc::PartSizeDefinition& size)
{
    // The family's one preview shows both the part and its dimensions.
    if (const auto details = size.Family()->partDimensionDetails()) {
        m_partPreviewImage = details->partPreviewImage();
        m_partDimensionsPreviewImage = details->partPreviewImage();
        return;
    }
    // Without family details the size's own bitmap serves as both previews.
    m_partPreviewImage = Utf8ToW(size.BitMapFileName());
    m_partDimensionsPreviewImage = m_partPreviewImage;
}

std::string ComponentVM::partName()
{
    const auto component = part();
    // Reads the size the part itself holds, which can differ from m_partId while a newly chosen
    // size is being saved.
    const ppc::PartSizeDefinition* size = component ? usableSize(component->partSizeId()) : nullptr;
    return size ? getPartName(component.get(), size->Name()) : std::string();
}

std::string ComponentVM::getPartName(const mc::IFeature*, const std::string& sizeName)
{
    return sizeName;
}

std::string ComponentVM::getContentBrowserIdFromPartId(const std::string& partId)
{
    const auto manager = catalog();
    return manager ? manager->GetContentBrowserID(m_catalogType, partId) : std::string();
}

std::string ComponentVM::getPartIdFromContentBrowserId(const std::string& contentBrowserId)
{
    const auto manager = catalog();
    if (!manager)
        return std::string();
    // Filled in by the lookup. An id that belongs to another kind of part is answered with an
    // empty string, so a pier, for example, cannot be given a deck's size.
    ppc::CatalogType type = ppc::NoCatalogType;
    const std::string id = manager->GetPartSizeFromContentBrowserID(contentBrowserId, type);
    return type == m_catalogType ? id : std::string();
}

Dom ComponentVM::partSizeChoices()
{
    // A missing catalogue gives an empty list, and the renaming below then has nothing to do.
    Dom items = PartSizeChoices(catalog().get(), m_catalogType);
    // The part's own size reads as its part name (a girder's tagged custom).
    const std::string current = ToUtf8(m_partId);
    const std::string shown = current.empty() ? std::string() : partName();
    // The test on the shown name keeps the loop from running at all when the part has no usable
    // size, so no entry is given an empty text.
    for (size_t i = 0; !shown.empty() && i < items.size(); ++i)
        if (items[i]["key"].asString() == current)
            items[i]["text"] = shown;
    return items;
}

std::shared_ptr<ppc::CatalogManager> ComponentVM::BridgeCatalog()
{
    const auto services = DynamicServiceManager::getService<mc::IModelCoreServices>();
    return services ? services->catalogManager(ppc::CatalogManager::S_BRIDGE_CONTENT_DOMAIN) : nullptr;
}

// Builds the entries of a choice list, with the size's id as key and its name as text. A null
// manager or a failed query gives an empty array, not a null value.
Dom ComponentVM::PartSizeChoices(ppc::CatalogManager* manager, ppc::CatalogType type)
{
    Dom items = Dom::Array();
    std::vector<const ppc::PartSizeDefinition*> sizes;
    if (!manager || !manager->GetCatalogPartSizes(type, sizes, nullptr))
        return items;
    for (const ppc::PartSizeDefinition* size : sizes) {
        // The key is what comes back when an entry is chosen, so a size without an id could not be
        // selected.
        if (!size || size->Id().empty())
            continue;
        Dom item = Dom::Object();
        // A size without a name is listed under its id, so that the entry is not blank.
        item["text"] = size->Name().empty() ? size->Id() : size->Name();
        item["key"] = size->Id();
        items.append(std::move(item));
    }
    return items;
}

void ComponentVM::setComponentPartDefinition(const ComponentPartDefinitions& definitions)
{
    // Kept even when the feature cannot be found; only the rows and the values read from the model
    // need it.
    m_componentPartDefinitions = definitions;
    if (!feature())
        return;
    setPropertyValue(ComponentPartTypesName, partDefinitionChoices(definitions));
    const auto component = part();
    if (!component)
        return;
    const auto renderParts = component->renderParts().renderParts();
    // What the model stores wins over the definitions passed in: volume type and styles are
    // overwritten in the member's copy. A definition with no render part of its name keeps its own
    // values.
    for (ComponentPartDefinition& definition : m_componentPartDefinitions.definitions) {
        const auto found = renderParts.find(definition.name);
        if (found == renderParts.end())
            continue;
        definition.volumeType = found->second->volumeType();
        copyMaterialStyle(found->second.get(), definition.textures);
        setPropertyValue(SubcomponentPartTypesName, partMaterialChoices(definition.textures));
    }
}

// Copies styles material by material and stops at the first one that finds no entry, so entries
// for later materials keep the style they had.
void ComponentVM::copyMaterialStyle(mc::IStructureComponentRenderPart* renderPart, ComponentPartTextures& textures)
{
    if (!renderPart)
        return;
    for (const auto& [name, material] : renderPart->materials())
        if (!copyTextureRenderStyle(material.get(), textures.materials))
            break;
}

bool ComponentVM::copyTextureRenderStyle(mc::IStructureComponentRenderMaterial* material,
                                         std::vector<ComponentPartMaterialTexture>& entries)
{
    if (!material)
        return false;
    const std::wstring name = material->name();
    const std::wstring texture = componentVmTexture(material->texture());
    // Both material name and texture must match. The textures are compared after mapping, so an
    // entry holding the unmapped name still finds its material.
    for (ComponentPartMaterialTexture& entry : entries)
        if (entry.material == name && componentVmTexture(entry.texture) == texture) {
            entry.style = material->renderStyle();
            return true;
        }
    return false;
}

// Asks the feature itself: a text still waiting in m_pendingValues does not count until
// saveComponentValues() has written it.
bool ComponentVM::isDirty() const
{
    const auto found = feature();
    return found && found->isModified();
}

// Handles the size row and the text rows. A new size goes to the part and is saved at once; a text
// is only noted for the next save. The result is false when nothing was handled: during the view
// model's own writes, or when the feature or part is gone.
bool ComponentVM::onPropertyChanged(const Property* property, const Dom& value)
{
    if (m_updating || !property)
        return false;
    // The marker is set first, before it is known whether the feature can still be found.
    onPropertyValueChanged(property, value);
    if (!feature())
        return false;
    const std::string& name = property->getName();
    if (name == PartCatalogIdName) {
        const auto component = part();
        if (!component)
            return false;
        const std::wstring id = componentVmText(value);
        const ppc::PartSizeDefinition* size = usableSize(id);
        // A size the catalogue cannot give, or the part refuses, leaves the
        // part's size shown: row and previews go back to it.
        if (!size || !component->setPartSizeId(id) || !keepSizeValues(*component, *size)) {
            // The size may have been refused after other previews were read, so those of the size
            // still in force are read again.
            if (const ppc::PartSizeDefinition* current = usableSize(m_partId))
                readPreviews(*current);
            // Writing the old id back would otherwise run this same handler as if the user had
            // chosen it.
            m_updating = true;
            setPropertyValue(PartCatalogIdName, Dom(ToUtf8(m_partId)));
            m_updating = false;
            return true;
        }
        readPreviews(*size);
        // Saved before m_partId takes the new id: during the save the part's size differs from
        // m_partId, and saveChosenSize() recognises a newly chosen size by that difference.
        saveModel(true);
        m_partId = id;
        return true;
    }
    // A later edit of the same row replaces the waiting value, so only the last text is written.
    m_pendingValues[name] = value;
    if (name != Name)
        refreshEditStates();
    return true;
}

// Sets a row's marker to 2, the edited state. Only the text rows have markers, so a change of size
// or material passes through without effect.
void ComponentVM::onPropertyValueChanged(const Property* property, const Dom&)
{
    const auto marker = property ? m_markerProperties->getProperty(property->getName()) : nullptr;
    if (marker && marker->getValue().asInt(0) != 2)
        marker->setValue(Dom(2));
}

// Writes the waiting texts and the pending dimensions to the feature without committing it;
// saveModel() does that next. The markers of edited rows are then put back to 0.
void ComponentVM::saveComponentValues()
{
    const auto found = feature();
    if (!found)
        return;
    // A waiting value whose name is not one of the descriptive texts matches no row and is not
    // written here.
    for (const auto& [key, value] : m_pendingValues)
        for (const auto& [name, which] : kComponentVmTexts)
            if (key == name)
                found->setFeatureAttribute(which, componentVmText(value));
    if (m_dimensionAttributes && m_dimensionAttributes->hasPendingChanges())
        m_dimensionAttributes->saveModel();
    for (const auto& [name, marker] : m_markerProperties->getProperties()) {
        const int64_t state = marker ? marker->getValue().asInt(0) : 0;
        // A marker in state 4 is left as it is; any other state, such as the 2 of an edited row,
        // goes back to 0.
        if (marker && state != 0 && state != 4)
            marker->setValue(Dom(0));
    }
}

// Writes the waiting values, commits them and ends in either a redraw with reselection or a bare
// undo point. The flag is true for a new size and false for styles and volume types.
void ComponentVM::saveModel(bool reselect)
{
    const auto found = feature();
    if (!found)
        return;
    // Has to come before the test below, since writing the texts may be what modifies the feature.
    // If it is still unmodified there is no commit and no undo point.
    saveComponentValues();
    if (!found->isModified())
        return;
    if (mc::IFeatureUpdate* update = found->getFeatureUpdate())
        update->commit();
    // A new size is drawn anew; styling and texts are an undo point alone.
    if (reselect)
        layOutSized();
    // Runs after layOutSized(), which may have moved m_activeFeature to the part's new row.
    reselect ? refreshScreenAndReselect() : createUndoPointOnly();
}

// Saves only while a newly chosen size is on its way, which is when the part's own size differs
// from m_partId. The result tells the caller whether that save was done here.
bool ComponentVM::saveChosenSize(bool reselect)
{
    const auto component = part();
    if (!component || component->partSizeId() == m_partId)
        return false;
    // Named with its class so that this version runs even where a derived class overrides
    // saveModel().
    ComponentVM::saveModel(reselect);
    return true;
}

// The second flag has no effect; the call is the same as the one with a single argument.
void ComponentVM::saveModel(bool reselect, bool)
{
    saveModel(reselect);
}

std::shared_ptr<mc::IFeature> ComponentVM::featureModel() const
{
    return part();
}

// No parents are offered here, and the two strings passed by reference stay as the caller set
// them.
std::vector<NavigationEntry> ComponentVM::getParentsNaviagtion(std::string&, std::string&, const std::string&,
                                                               const std::string&)
{
    return {};
}

std::vector<NavigationEntry> ComponentVM::getSiblingsNaviagtion(std::string&, std::string&, const std::string&,
                                                                const std::string&)
{
    return {};
}

// Stores a tunnel segment's size values with the part and answers true at once for other kinds. A
// false result makes onPropertyChanged() put the old size back in its row.
bool ComponentVM::keepSizeValues(mc::IStructurePart& component, const ppc::PartSizeDefinition& size)
{
    // A bridge part takes its size's values from a new layout; a tunnel's
    // segment, laid out from no catalogue, keeps them to be drawn with.
    if (m_catalogType != ppc::TunnelSegment)
        return true;
    Dom values = Dom::Object();
    // Only numbers are kept; a text or flag among the size's parameters is left out of the stored
    // set.
    for (const auto& [name, value] : size.GeometryParameters())
        if (value.isNumber())
            values[ToUtf8(name)] = value;
    return component.setDefinitionValue("parametricValues", values);
}

// Lays the whole bridge out again after a change of size and moves the view model to the part that
// now stands in the same place. Parts of no bridge, or of a kind without a catalogue, are left
// alone.
void ComponentVM::layOutSized()
{
    const auto component = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(part());
    const auto bridge = component ? component->bridgeModel() : nullptr;
    if (!bridge || CatalogTypeOf(*component) == ppc::NoCatalogType)
        return;
    // The size's dimensions come with a new layout of the bridge; its parts
    // are new rows and the card follows its part to its place.
    const BridgePartPlace place = BridgePartPlace::of(*component);
    // The place above has to be taken before this call, while the component still stands in the
    // old layout.
    const auto laid = layOutBridgeAgain(m_modelContext, bridge->id());
    if (!laid)
        return;
    // For the second pier the place is kind Pier with index 1, so the second pier of the new
    // layout is picked. If nothing stands there, m_activeFeature keeps its old id.
    const ClassFeatureID now = place.in(*laid);
    if (now.isValid())
        m_activeFeature = now;
}

// Brings the rows back in line with the model, for instance after its values changed outside the
// panel. Nothing is saved from here.
void ComponentVM::refreshFromModel()
{
    const auto found = feature();
    if (!found)
        return;
    // Held for the whole refresh: each row written below would otherwise run its hook, and texts
    // just read from the model would be queued as edits.
    m_updating = true;
    for (const auto& [name, which] : kComponentVmTexts)
        writeIfPresent(name, Dom(ToUtf8(found->featureAttribute(which))));
    const auto component = part();
    if (component) {
        const std::wstring id = component->partSizeId();
        // If the stored size is not usable, the family and previews of the last usable one remain.
        if (const ppc::PartSizeDefinition* size = usableSize(id)) {
            m_familyId = Utf8ToW(size->FamilyId());
            readPreviews(*size);
        }
        // The size row is rewritten only when the id differs, but the previews above are read
        // again in any case.
        if (id != m_partId) {
            m_partId = id;
            writeIfPresent(PartCatalogIdName, Dom(ToUtf8(id)));
        }
        // Without definitions, as before setComponentPartDefinition() has been called, the
        // material rows are left as they are.
        if (!m_componentPartDefinitions.definitions.empty()) {
            const ComponentPartDefinition& first = m_componentPartDefinitions.definitions.front();
            writeIfPresent(PartActiveName, Dom(ToUtf8(first.name)));
            writeIfPresent(SubcomponentPartTypesName, partMaterialChoices(first.textures));
            if (!first.textures.materials.empty()) {
                const ComponentPartMaterialTexture& material = first.textures.materials.front();
                writeIfPresent(PartActiveMaterialName, Dom(ToUtf8(material.material)));
                writeIfPresent(PartActiveMaterialTextureName, Dom(ToUtf8(material.texture)));
                writeIfPresent(PartActiveMaterialStyleName, Dom(ToUtf8(material.style)));
            }
            writeIfPresent(PartActiveVolumeTypeName, Dom(int64_t(first.volumeType)));
        }
    }
    m_updating = false;
}

// Finds the definition named by activePart, or null when none has that name, as before a part is
// chosen. The pointer goes into the definitions vector and must not be kept once that vector
// changes.
ComponentPartDefinition* ComponentVM::activeDefinition()
{
    for (ComponentPartDefinition& definition : m_componentPartDefinitions.definitions)
        if (definition.name == m_componentPartDefinitions.activePart)
            return &definition;
    return nullptr;
}

// Makes the named render part the active one and fills the material rows from its first material.
// Choosing a part only changes what is shown; the model is not written.
void ComponentVM::onActivePartChanged(const Property*, const Dom& value)
{
    if (m_updating || m_componentPartDefinitions.definitions.empty())
        return;
    const std::wstring name = componentVmText(value);
    if (name == m_componentPartDefinitions.activePart)
        return;
    ComponentPartDefinition* found = nullptr;
    for (ComponentPartDefinition& definition : m_componentPartDefinitions.definitions)
        if (definition.name == name) {
            found = &definition;
            break;
        }
    // An unknown name leaves the former active part in place.
    if (!found)
        return;
    // The rows written below have hooks of their own. The one for the volume type saves without
    // comparing, so without this flag merely choosing a part would write to the model.
    m_updating = true;
    m_componentPartDefinitions.activePart = found->name;
    if (!found->textures.materials.empty()) {
        const ComponentPartMaterialTexture& first = found->textures.materials.front();
        // Choosing a part starts again at its first material, whichever of its materials was
        // active before.
        found->textures.activeMaterial = first.material;
        writeIfPresent(SubcomponentPartTypesName, partMaterialChoices(found->textures));
        writeIfPresent(PartActiveVolumeTypeName, Dom(int64_t(found->volumeType)));
        writeIfPresent(PartActiveMaterialName, Dom(ToUtf8(first.material)));
        writeIfPresent(PartActiveMaterialTextureName, Dom(ToUtf8(first.texture)));
        writeIfPresent(PartActiveMaterialStyleName, Dom(ToUtf8(first.style)));
    }
    m_updating = false;
}

// Chooses which material of the active part the texture and style rows describe. A later style
// change applies to this material.
void ComponentVM::onActiveMaterialChanged(const Property*, const Dom& value)
{
    if (m_updating || m_componentPartDefinitions.definitions.empty())
        return;
    ComponentPartDefinition* active = activeDefinition();
    const std::wstring material = componentVmText(value);
    // Nothing happens until a part is active, or when the same material is named again.
    if (!active || active->textures.activeMaterial == material)
        return;
    active->textures.activeMaterial = material;
    for (const ComponentPartMaterialTexture& entry : active->textures.materials)
        if (entry.material == material) {
            // The two writes only show the entry's stored values; the flag keeps the style hook
            // from taking them as an edit.
            m_updating = true;
            writeIfPresent(PartActiveMaterialTextureName, Dom(ToUtf8(entry.texture)));
            writeIfPresent(PartActiveMaterialStyleName, Dom(ToUtf8(entry.style)));
            m_updating = false;
            return;
        }
}

// Stores a new style in the active material's entry and saves all definitions. It needs both an
// active part and an active material, which the two handlers above set.
void ComponentVM::onActiveMaterialStyleChanged(const Property*, const Dom& value)
{
    if (m_updating || m_componentPartDefinitions.definitions.empty())
        return;
    ComponentPartDefinition* active = activeDefinition();
    if (!active)
        return;
    const std::wstring style = componentVmText(value);
    for (ComponentPartMaterialTexture& entry : active->textures.materials)
        if (entry.material == active->textures.activeMaterial) {
            // Choosing the style already set causes no save and so no further undo point.
            if (entry.style != style) {
                entry.style = style;
                savePartDefinitionsToModel(false);
            }
            // The first entry with the active material's name is the one that counts; the search
            // ends there.
            return;
        }
}

void ComponentVM::onActivePartVolumeTypeChanged(const Property*, const Dom& value)
{
    if (m_updating || m_componentPartDefinitions.definitions.empty())
        return;
    ComponentPartDefinition* active = activeDefinition();
    if (!active)
        return;
    // A value that cannot be read as a number falls back to 0. Unlike the style, the type is not
    // compared with the former one, so each call leads to a save.
    active->volumeType = int32_t(value.asInt(0));
    savePartDefinitionsToModel(false);
}

// Rebuilds the render parts from the definitions and saves the part. All definitions are written,
// not just the one that was edited.
void ComponentVM::savePartDefinitionsToModel(bool)
{
    const auto component = part();
    if (!component)
        return;
    mc::StructureRenderParts renderParts = component->renderParts();
    // The set is emptied first, so a render part that is no longer among the definitions is not
    // carried over.
    renderParts.removeAll();
    for (const ComponentPartDefinition& definition : m_componentPartDefinitions.definitions) {
        const auto renderPart = renderParts.create(definition.name);
        renderPart->setVolumeType(definition.volumeType);
        for (const ComponentPartMaterialTexture& entry : definition.textures.materials)
            renderPart->createMaterial(entry.material, componentVmTexture(entry.texture))->setRenderStyle(entry.style);
    }
    // Styles and volume types need no new layout, so the save ends in an undo point alone.
    saveModel(false);
}

// The flag is not used; both forms give the same answer.
bool ComponentVM::getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool)
{
    return getAffectedAreaAndAssets(area, assets);
}

// Reports the extent and asset classes touched by the structure that owns this part, not by the
// part itself. On false neither output has been changed.
bool ComponentVM::getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets)
{
    const auto component = part();
    const auto owner = component ? component->ownerFeature() : nullptr;
    const auto constrained = std::dynamic_pointer_cast<mc::IStructureConstraintOwned>(owner);
    // A missing part, a missing owner and an owner of another type all end here, because casting a
    // null pointer gives null again.
    if (!constrained)
        return false;
    // A structure without drawn geometry yet: the extent its row keeps.
    GeometryBuffer geometry;
    const BBox2d box = owner->geometryBuffer(geometry) ? geometry.GetBBox2d() : owner->extent();
    // An empty extent gives no area to report, so the asset classes are not added either.
    if (box.isEmpty())
        return false;
    area = box;
    constrained->addAffectedClassIDs(assets);
    return true;
}

// Skips rows that were never created, as when the constructor found no structure part, so a
// refresh can write its rows without testing each one.
void ComponentVM::writeIfPresent(const char* name, const Dom& value)
{
    if (getProperty(name))
        setPropertyValue(name, value);
}

} // namespace BridgeViewModels
} // namespace kvon
