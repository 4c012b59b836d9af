/*
 * Shows one abutment as editable rows and writes the edits back to its bridge. The constructor
 * fills the rows from the model and binds their handlers; a typed offset, overhang or skew first
 * passes onPropertyChanging, which can refuse it, and edits then wait in m_pendingValues until
 * saveModel writes them. saveModel decides whether the bridge must be laid out again or an undo
 * point is enough, and after a layout it moves m_activeFeature to the new abutment.
 * refreshFromModel goes the other way, from the model to the rows.
 */
#include "AbutmentAttributesViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgeValueRules.h"
#include "ComponentDimensionsViewModel.h"
#include "StructureNavigation.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Properties/Property.h>

#include <QString>

#include <cmath>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;
namespace ppc = ParametricPartCatalog;
using AbutmentVM = AbutmentAttributesViewModel;

// One string names a row, its marker and its entry in the pending values, so the constructor, the
// checks, saveModel and refreshFromModel have to use the same constants.
const char* const AbutmentVM::OffsetName = "Offset";
const char* const AbutmentVM::LeftOverhangName = "LeftOverhang";
const char* const AbutmentVM::RightOverhangName = "RightOverhang";
const char* const AbutmentVM::SkewName = "Skew";
const char* const AbutmentVM::MaterialName = "Material";

namespace {

// The panel's keys and where the abutment's "Definition" keeps them.
const std::pair<const char*, const char*> kAbutmentVmShape[] = {{AbutmentVM::LeftOverhangName, "leftOverhang"},
                                                                {AbutmentVM::RightOverhangName, "rightOverhang"},
                                                                {AbutmentVM::SkewName, "skew"}};

} // namespace

AbutmentAttributesViewModel::AbutmentAttributesViewModel(int64_t modelContext, const ClassFeatureID& abutment,
                                                         const std::string& namePrefix)
    : ComponentAttributesViewModel(modelContext, abutment, ppc::Abutment, namePrefix)
{
    const auto model = abutmentModel();
    if (!model || !model->bridgeModel())
        return; // only the component's rows
    const auto changed = [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); };
    // The name gets no changing handler here: its text is taken as typed, while the offset and
    // shape rows can be refused.
    addProperty(Name, Dom(featureName()), Property::ReadWrite)->bindChanged(this, changed);
    // How far in from its end of the bridge it stands.
    const auto offset = addProperty(OffsetName, Dom(model->offset()), Property::ReadWrite);
    offset->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) { onPropertyChanging(p, v, cancel); });
    offset->bindChanged(this, changed);
    markers()->addProperty(OffsetName, Dom(0), Property::ReadWrite);
    const Dom definition = model->definition();
    // A value the definition lacks shows as 0. The table drives the rows, the saving and the
    // refresh alike, so a pair added to it appears in all three; it also falls under the
    // non-negative check unless onPropertyChanging picks another one for its key.
    for (const auto& [key, stored] : kAbutmentVmShape) {
        const auto property = addProperty(key, Dom(definition[stored].asDouble(0.0)), Property::ReadWrite);
        property->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
            onPropertyChanging(p, v, cancel);
        });
        property->bindChanged(this, changed);
        markers()->addProperty(key, Dom(0), Property::ReadWrite);
    }
}

AbutmentAttributesViewModel::~AbutmentAttributesViewModel() = default;

// Null when the part is missing or is a component of another class, since the cast alone would
// also let a pier through. The other methods build on this and have to test the result.
std::shared_ptr<mc::IBridgeModelComponent> AbutmentAttributesViewModel::abutmentModel() const
{
    const auto found = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(part());
    return found && found->classType() == ClassType_Abutment ? found : nullptr;
}

std::shared_ptr<mc::IFeature> AbutmentAttributesViewModel::featureModel() const
{
    return abutmentModel();
}

// Empty without a bridge. With a prefix the name comes from the abutment's place among the
// bridge's abutments, so it can change when the bridge does; without one it is the stored name.
std::string AbutmentAttributesViewModel::featureName() const
{
    const auto abutment = abutmentModel();
    const auto bridge = abutment ? abutment->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    if (namePrefix().empty())
        return ToUtf8(abutment->name());
    return placedPartName(bridge->abutments(), m_activeFeature, namePrefix());
}

// A skew the layout cannot turn the abutment by, an overhang below 0 or an
// offset that leaves no room before the nearest support is refused before
// it is held.
void AbutmentAttributesViewModel::onPropertyChanging(const Property* property, const Dom& value, bool* cancel)
{
    if (!property)
        return;
    if (property->getName() == OffsetName) {
        refuseUnless(value, cancel, [this](double offset) { return checkOffset(offset); });
        return;
    }
    // Of the rows bound to this handler, the two overhangs are what is left for the non-negative
    // check.
    refuseUnless(value, cancel, property->getName() == SkewName ? checkAbutmentSkew : checkNonNegative);
}

// Gathers what the offset is checked against, with all distances measured from this abutment's own
// end. Without a bridge there is nothing to check against and the value is accepted.
BridgeValueCheck AbutmentAttributesViewModel::checkOffset(double offset) const
{
    const auto abutment = abutmentModel();
    const auto bridge = abutment ? abutment->bridgeModel() : nullptr;
    if (!bridge)
        return {};
    const bool start = abutment->isStartAbutment();
    // Stays 0 when the bridge has no abutment at the opposite end.
    double other = 0.0;
    for (const auto& each : bridge->abutments())
        if (each->isStartAbutment() != start)
            other = each->offset();
    std::vector<double> piers;
    // Pier offsets run from the start of the bridge, so the end abutment needs them mirrored: on a
    // bridge of length 100 with piers at 30 and 70, the start abutment sees 30 and 70, the end
    // abutment 70 and 30.
    for (const auto& pier : bridge->piers())
        piers.push_back(start ? pier->offset() : bridge->length() - pier->offset());
    return checkAbutmentOffset(offset, bridge->length(), other, piers);
}

void AbutmentAttributesViewModel::saveModel(bool reselect)
{
    // Runs before the pending values are read and cleared below, and also when the abutment has no
    // bridge.
    saveComponentValues();
    const auto abutment = abutmentModel();
    const auto bridge = abutment ? abutment->bridgeModel() : nullptr;
    if (!bridge) {
        m_pendingValues.clear();
        return;
    }
    // A new catalogue size is pending in the part until its layout.
    bool shape = abutment->partSizeId() != partId();
    for (const auto& [key, value] : m_pendingValues) {
        if (key == Name) {
            abutment->setFeatureAttribute(mc::FeatureAttribute::Name,
                                          QString::fromStdString(value.asString()).toStdWString());
            continue;
        }
        if (key == OffsetName) {
            // The setter stands before `|| shape` on purpose. With the offset and the skew both
            // pending, the first sets shape to true; written as `shape || set...`, the second
            // setter would be skipped and its value lost.
            shape = abutment->setOffset(value.asDouble(0.0)) || shape;
            continue;
        }
        for (const auto& [panelKey, stored] : kAbutmentVmShape)
            if (key == panelKey)
                shape = abutment->setDefinitionValue(stored, Dom(value.asDouble(0.0))) || shape;
    }
    m_pendingValues.clear();
    if (!abutment->isModified())
        return;
    // Read before the layout, because afterwards the end is what identifies the abutment among the
    // new parts.
    const bool start = abutment->isStartAbutment();
    if (mc::IFeatureUpdate* update = abutment->getFeatureUpdate())
        update->commit();
    // Names and texts are the row's alone: the bridge is not laid out for them.
    if (!shape) {
        createUndoPointOnly();
        return;
    }
    // The bridge is laid out again with the abutment's new shape; its parts
    // are new rows, and the view model follows the abutment at its end.
    if (const auto laid = LogicLayer::UpdateManager::updateBridges(bridge.get(), abutment.get())) {
        for (const auto& other : laid->abutments())
            if (other->isStartAbutment() == start)
                m_activeFeature = other->id();
        // Comes after m_activeFeature has moved, so the dimensions are dealt with once the view
        // model stands on the new abutment.
        if (dimensionAttributes())
            dimensionAttributes()->onAfterSave();
        generateComponentLengths(laid);
    }
    reselect ? refreshScreenAndReselect() : refreshScreen();
}

void AbutmentAttributesViewModel::refreshFromModel()
{
    ComponentAttributesViewModel::refreshFromModel();
    const auto abutment = abutmentModel();
    if (!abutment)
        return;
    // Marks the writes below as coming from the model, not from the user.
    m_updating = true;
    setPropertyValue(Name, Dom(featureName()));
    setPropertyValueIgnoreReadOnly(OffsetName, Dom(abutment->offset()));
    const Dom definition = abutment->definition();
    for (const auto& [key, stored] : kAbutmentVmShape)
        setPropertyValue(key, Dom(definition[stored].asDouble(0.0)));
    m_updating = false;
}

std::vector<NavigationEntry> AbutmentAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                              std::string& selectedName,
                                                                              const std::string& keyPrefix,
                                                                              const std::string& titlePrefix)
{
    const auto abutment = abutmentModel();
    const auto bridge = abutment ? abutment->bridgeModel() : nullptr;
    return bridgeParentNavigation(bridge.get(), selectedKey, selectedName, keyPrefix, titlePrefix);
}

std::vector<NavigationEntry> AbutmentAttributesViewModel::getSiblingsNaviagtion(std::string& selectedKey,
                                                                               std::string& selectedName,
                                                                               const std::string& keyPrefix,
                                                                               const std::string& titlePrefix)
{
    const auto abutment = abutmentModel();
    const auto bridge = abutment ? abutment->bridgeModel() : nullptr;
    // Siblings are the abutments of the same bridge, so without a bridge the list is empty.
    if (!bridge)
        return {};
    return placedPartNavigation(bridge->abutments(), m_activeFeature, selectedKey, selectedName, keyPrefix,
                                titlePrefix);
}

} // namespace BridgeViewModels
} // namespace kvon
