#include "DeckAttributesViewModel.h"

#include "BridgeAttributesViewModelBase.h"
#include "BridgeValueRules.h"
#include "ComponentDimensionsViewModel.h"
#include "SliceChooser.h"
#include "SliceViewModel.h"
#include "StructureNavigation.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;
using DeckVM = DeckAttributesViewModel;
namespace ppc = ParametricPartCatalog;

const char* const DeckVM::LengthName = "Length";
const char* const DeckVM::StartWidthName = "StartWidth";
const char* const DeckVM::EndWidthName = "EndWidth";
const char* const DeckVM::ConcreteStrengthName = "ConcreteStrength";
const char* const DeckVM::SuperimposedDeadloadName = "SuperimposedDeadload";
const char* const DeckVM::WearingSurfaceThicknessName = "WearingSurfaceThickness";
const char* const DeckVM::LeftBarrierWidthName = "LeftBarrierWidth";
const char* const DeckVM::RightBarrierWidthName = "RightBarrierWidth";
const char* const DeckVM::GirderContinuityName = "GirderContinuity";
const char* const DeckVM::GirderContinuitiesName = "GirderContinuities";
const char* const DeckVM::HasHaunchesName = "HasDeckHaunches";
const char* const DeckVM::DeckSliceName = "DeckSlice";
const char* const DeckVM::DeckSliceOffsetName = "DeckSliceOffset";
const char* const DeckVM::DeckSliceNamesName = "DeckSliceNames";
const char* const DeckVM::DeckNominalHaunchHeightName = "DeckNominalHaunchHeight";
const char* const DeckVM::LeftDeckSlopeSlicePropertyName = "LeftDeckSlopeInPercentage";
const char* const DeckVM::RightDeckSlopeSlicePropertyName = "RightDeckSlopeInPercentage";
const wchar_t* const DeckVM::HasHaunchesPropertyName = L"HasHaunches";
const wchar_t* const DeckVM::NominalHaunchHeightPropertyName = L"NominalHaunchHeight";
const wchar_t* const DeckVM::LeftInnerGirder1HaunchHeightName = L"LeftInnerGirder1HaunchHeight";
const wchar_t* const DeckVM::LeftInnerGirder2HaunchHeightName = L"LeftInnerGirder2HaunchHeight";
const wchar_t* const DeckVM::LeftInnerGirder3HaunchHeightName = L"LeftInnerGirder3HaunchHeight";
const wchar_t* const DeckVM::RightInnerGirder1HaunchHeightName = L"RightInnerGirder1HaunchHeight";
const wchar_t* const DeckVM::RightInnerGirder2HaunchHeightName = L"RightInnerGirder2HaunchHeight";
const wchar_t* const DeckVM::RightInnerGirder3HaunchHeightName = L"RightInnerGirder3HaunchHeight";
const wchar_t* const DeckVM::LeftmostGirderHaunchHeightName = L"LeftmostGirderHaunchHeight";
const wchar_t* const DeckVM::RightmostGirderHaunchHeightName = L"RightmostGirderHaunchHeight";
const wchar_t* const DeckVM::MidGirderHaunchHeightName = L"MidGirderHaunchHeight";

namespace {

QString deckVmTr(const char* text)
{
    return QCoreApplication::translate("DeckAttributesViewModel", text);
}

// Every haunch height the deck keeps; the panel shows the nominal one and
// gives each the same value.
const wchar_t* const kDeckVmHaunchHeights[] = {
    DeckVM::NominalHaunchHeightPropertyName,   DeckVM::LeftInnerGirder1HaunchHeightName,
    DeckVM::LeftInnerGirder2HaunchHeightName,  DeckVM::LeftInnerGirder3HaunchHeightName,
    DeckVM::RightInnerGirder1HaunchHeightName, DeckVM::RightInnerGirder2HaunchHeightName,
    DeckVM::RightInnerGirder3HaunchHeightName, DeckVM::LeftmostGirderHaunchHeightName,
    DeckVM::RightmostGirderHaunchHeightName,   DeckVM::MidGirderHaunchHeightName};

double* deckVmValue(mc::BridgeDeckSection& s, const std::string& key)
{
    if (key == DeckVM::ConcreteStrengthName)
        return &s.concreteStrength;
    if (key == DeckVM::SuperimposedDeadloadName)
        return &s.superimposedDeadLoad;
    if (key == DeckVM::WearingSurfaceThicknessName)
        return &s.wearingSurfaceThickness;
    if (key == DeckVM::LeftBarrierWidthName)
        return &s.leftBarrierWidth;
    if (key == DeckVM::RightBarrierWidthName)
        return &s.rightBarrierWidth;
    return nullptr;
}

const char* const kDeckVmSectionKeys[] = {DeckVM::ConcreteStrengthName, DeckVM::SuperimposedDeadloadName,
                                          DeckVM::WearingSurfaceThicknessName, DeckVM::LeftBarrierWidthName,
                                          DeckVM::RightBarrierWidthName};


int64_t deckVmContinuity(const mc::IBridgeModel& bridge)
{
    const auto piers = bridge.piers();
    return piers.empty() ? int64_t(mc::BridgeModel::SimplySupported) : int64_t(piers.front()->girderContinuity());
}

} // namespace

namespace {

// The deck's dimensions card (its slices'), its slope rows' access set by its road.
std::shared_ptr<ComponentDimensionsViewModel> deckVmDimensions(int64_t modelContext, const ClassFeatureID& deck)
{
    std::map<std::string, Property::Access> access;
    DeckAttributesViewModel::getOverrideAccessStates(modelContext, deck, access);
    return std::make_shared<SliceViewModel>(modelContext, deck, access);
}

} // namespace

DeckAttributesViewModel::DeckAttributesViewModel(int64_t modelContext, const ClassFeatureID& deck,
                                                 const std::string& typeName)
    : ComponentAttributesViewModel(modelContext, deck, ppc::Deck, typeName, deckVmDimensions(modelContext, deck))
{
    const auto model = deckModel();
    if (!model || !model->bridgeModel())
        return; // only the component's rows
    initAdditionalProperties();
    initAttributeProperties();
    initGeometryProperties();
}

// The name, and on a concrete girder bridge the analysis values, the
// continuity and the haunches.
void DeckAttributesViewModel::initAttributeProperties()
{
    const auto model = deckModel();
    const auto bridge = model ? model->bridgeModel() : nullptr;
    if (!bridge)
        return;
    const auto changed = [this](const Property* p, const Dom& v) { onPropertyChanged(p, v); };
    addProperty(Name, Dom(featureName()), Property::ReadWrite)->bindChanged(this, changed);
    const auto marked = [this](const char* key) { markers()->addProperty(key, Dom(0), Property::ReadWrite); };
    const mc::BridgeModelSettings settings = bridge->settings();
    if (settings.girderType != mc::BridgeModel::GirderParametric)
        return;
    mc::BridgeDeckSection section = settings.deckSection;
    for (const char* key : kDeckVmSectionKeys) {
        const auto property = addProperty(key, Dom(*deckVmValue(section, key)), Property::ReadWrite);
        property->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
            onDeckValueChanging(p, v, cancel);
        });
        property->bindChanged(this, changed);
        marked(key);
    }
    addProperty(GirderContinuityName, Dom(deckVmContinuity(*bridge)), Property::ReadWrite)
        ->bindChanged(this, [this](const Property* p, const Dom& v) { onContinuityPropertyChanged(p, v); });
    addProperty(GirderContinuitiesName, Dom(std::string()), Property::ReadWrite);
    if (!m_haunches.count(HasHaunchesPropertyName))
        return;
    addProperty(HasHaunchesName, Dom(m_haunches[HasHaunchesPropertyName] != 0.0), Property::ReadWrite)
        ->bindChanged(this, changed);
    marked(HasHaunchesName);
    const auto height =
        addProperty(DeckNominalHaunchHeightName, Dom(m_haunches[NominalHaunchHeightPropertyName]), Property::ReadWrite);
    height->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
        onHaunchHeightChanging(p, v, cancel);
    });
    height->bindChanged(this, changed);
    marked(DeckNominalHaunchHeightName);
}

// Its length and widths (read only) and, for a sliced deck, the slice rows.
void DeckAttributesViewModel::initGeometryProperties()
{
    const auto model = deckModel();
    const auto bridge = model ? model->bridgeModel() : nullptr;
    if (!bridge)
        return;
    const double length = model->dimension(L"Length");
    const double width = model->dimension(L"Width");
    addProperty(LengthName, Dom(length > 0.0 ? length : bridge->length()), Property::Read);
    addProperty(StartWidthName, Dom(width > 0.0 ? width : bridge->width()), Property::Read);
    addProperty(EndWidthName, Dom(width > 0.0 ? width : bridge->width()), Property::Read);
    addSliceRows();
}

DeckAttributesViewModel::~DeckAttributesViewModel() = default;

// Only a sliced deck has the chooser.
void DeckAttributesViewModel::addSliceRows()
{
    m_slices = std::make_unique<SliceChooser>(*this, "Deck", deckVmTr("Whole deck").toStdString());
    if (!m_slices->addRows())
        m_slices.reset();
}

void DeckAttributesViewModel::showChosenSlice()
{
    if (m_slices)
        m_slices->show();
}

int64_t DeckAttributesViewModel::chosenSlice() const
{
    return m_slices ? m_slices->chosenSlice() : -1;
}

std::shared_ptr<mc::IBridgeModelComponent> DeckAttributesViewModel::deckModel() const
{
    const auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(cachedFeature());
    return part && part->classType() == ClassType_Deck ? part : nullptr;
}

std::shared_ptr<mc::IFeature> DeckAttributesViewModel::featureModel() const
{
    return deckModel();
}

// Both values or neither: a deck with only one offers no haunches.
void DeckAttributesViewModel::initAdditionalProperties()
{
    m_haunches.clear();
    const auto deck = deckModel();
    if (!deck || !deck->bridgeModel())
        return;
    const std::map<std::wstring, double> values = deck->parameters();
    for (const wchar_t* key : {HasHaunchesPropertyName, NominalHaunchHeightPropertyName}) {
        const auto found = values.find(key);
        if (found != values.end())
            m_haunches[key] = found->second;
    }
    // A deck that keeps neither (written before the layout kept them) takes
    // what its catalogue size says.
    const auto catalog = m_haunches.size() < 2 ? ComponentAttributesViewModel::BridgeCatalog() : nullptr;
    if (catalog) {
        const ppc::PartSizeDefinition& size = catalog->FindPartSizeById(ppc::Deck, ToUtf8(deck->partSizeId()));
        if (size.IsValid() && !size.Id().empty())
            for (const auto& [name, value] : size.GeometryParameters()) {
                const std::wstring& key = name;
                if ((key == HasHaunchesPropertyName || key == NominalHaunchHeightPropertyName) && !m_haunches.count(key))
                    m_haunches[key] = value.isNull() ? 0.0 : value.asDouble(0.0);
                if (m_haunches.size() == 2)
                    break;
            }
    }
    if (m_haunches.size() < 2)
        m_haunches.clear();
}

void DeckAttributesViewModel::getOverrideAccessStates(int64_t modelContext, const ClassFeatureID& deck,
                                                      std::map<std::string, Property::Access>& accessStates)
{
    const auto part = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModelComponent>(modelContext, deck);
    const auto bridge = part && part->classType() == ClassType_Deck ? part->bridgeModel() : nullptr;
    const auto road = bridge ? bridge->hostRoadModel() : nullptr;
    if (!road)
        return;
    const Property::Access access = road->deckSlopeLocked() ? Property::Read : Property::ReadWrite;
    accessStates[LeftDeckSlopeSlicePropertyName] = access;
    accessStates[RightDeckSlopeSlicePropertyName] = access;
}

std::string DeckAttributesViewModel::featureName() const
{
    const auto deck = deckModel();
    if (!deck)
        return {};
    const std::string own = ToUtf8(deck->name());
    if (namePrefix().empty() || !own.empty())
        return own;
    return namePrefix() + " 1";
}

void DeckAttributesViewModel::onDeckValueChanging(const Property*, const Dom& value, bool* cancel)
{
    refuseUnlessNonNegative(value, cancel);
}

// A height the layout cannot stack (below 0, no number) is refused.
void DeckAttributesViewModel::onHaunchHeightChanging(const Property* property, const Dom& value, bool* cancel)
{
    onDeckValueChanging(property, value, cancel);
}

void DeckAttributesViewModel::onContinuityPropertyChanged(const Property* property, const Dom& value)
{
    if (m_updating || !property || property->getName() != GirderContinuityName)
        return;
    const auto deck = deckModel();
    const auto bridge = deck ? deck->bridgeModel() : nullptr;
    if (!bridge)
        return;
    const auto continuity = static_cast<mc::BridgeModel::GirderContinuityType>(value.asInt(0));
    bool changed = false;
    for (const auto& pier : bridge->piers())
        if (pier->setGirderContinuity(continuity)) {
            if (mc::IFeatureUpdate* update = pier->getFeatureUpdate())
                changed = update->commit() || changed;
        }
    if (!changed) {
        refreshFromModel();
        return;
    }
    bridge->update(false);
    bridge->updateSettings();
    refreshScreen();
}

bool DeckAttributesViewModel::setHaunched(bool on)
{
    const auto deck = deckModel();
    if (!deck || !deck->setParameter(HasHaunchesPropertyName, on ? 1.0 : 0.0))
        return false;
    // Its slices are haunched alike.
    SliceViewModel::setOnEverySlice(*deck, QString::fromWCharArray(HasHaunchesPropertyName).toStdString(),
                                    on ? 1.0 : 0.0);
    return true;
}

bool DeckAttributesViewModel::setNominalHaunchedHeight(double height)
{
    const auto deck = deckModel();
    if (!deck)
        return false;
    bool all = true;
    for (const wchar_t* key : kDeckVmHaunchHeights) {
        all = deck->setParameter(key, height) && all;
        // Its slices keep the same heights.
        SliceViewModel::setOnEverySlice(*deck, QString::fromWCharArray(key).toStdString(), height);
    }
    return all;
}

void DeckAttributesViewModel::saveModel(bool reselect)
{
    saveComponentValues();
    const auto deck = deckModel();
    const auto bridge = deck ? deck->bridgeModel() : nullptr;
    if (!bridge) {
        m_pendingValues.clear();
        return;
    }
    mc::BridgeModelSettings settings = bridge->settings();
    // A new catalogue size is pending in the deck until its layout.
    const bool sized = deck->partSizeId() != partId();
    bool section = false, haunches = false;
    for (const auto& [key, value] : m_pendingValues) {
        if (key == Name) {
            deck->setFeatureAttribute(mc::FeatureAttribute::Name, QString::fromStdString(value.asString()).toStdWString());
        } else if (double* target = deckVmValue(settings.deckSection, key)) {
            *target = value.asDouble(0.0);
            section = true;
        } else if (key == DeckNominalHaunchHeightName) {
            haunches = setNominalHaunchedHeight(value.asDouble(0.0)) || haunches;
        } else if (key == HasHaunchesName) {
            haunches = setHaunched(value.asBool(false)) || haunches;
        }
    }
    m_pendingValues.clear();
    if (section && bridge->setSettings(settings)) {
        bridge->update(false);
        bridge->updateSettings();
        if (mc::IFeatureUpdate* update = bridge->getFeatureUpdate())
            update->commit();
    }
    const bool deckChanged = deck->isModified();
    if (deckChanged) {
        if (mc::IFeatureUpdate* update = deck->getFeatureUpdate())
            update->commit();
    }
    if ((haunches || sized) && deckChanged) {
        // The girders, bearings and piers stand on the new haunches or size: the
        // bridge is laid out again where its piers are, and its parts are
        // new rows.
        const auto laid = layOutBridgeAgain(m_modelContext, bridge->id());
        if (const auto newDeck = laid ? laid->deck() : nullptr)
            m_activeFeature = newDeck->id();
        if (dimensionAttributes())
            dimensionAttributes()->onAfterSave();
        generateComponentLengths(laid);
        reselect ? refreshScreenAndReselect() : refreshScreen();
        return;
    }
    if (section) {
        reselect ? refreshScreenAndReselect() : refreshScreen();
        return;
    }
    // A name, texts or styling alone: the deck's row is an undo point.
    if (deckChanged)
        createUndoPointOnly();
}

void DeckAttributesViewModel::refreshFromModel()
{
    ComponentAttributesViewModel::refreshFromModel();
    onModelAttributesChanged();
}

void DeckAttributesViewModel::onModelAttributesChanged()
{
    const auto deck = deckModel();
    const auto bridge = deck ? deck->bridgeModel() : nullptr;
    if (!bridge)
        return;
    m_updating = true;
    initAdditionalProperties();
    setPropertyValue(Name, Dom(featureName()));
    mc::BridgeDeckSection section = bridge->settings().deckSection;
    for (const char* key : kDeckVmSectionKeys)
        if (getProperty(key))
            setPropertyValue(key, Dom(*deckVmValue(section, key)));
    if (getProperty(GirderContinuityName))
        setPropertyValue(GirderContinuityName, Dom(deckVmContinuity(*bridge)));
    if (getProperty(HasHaunchesName)) {
        const auto has = m_haunches.find(HasHaunchesPropertyName);
        setPropertyValue(HasHaunchesName, Dom(has != m_haunches.end() && has->second != 0.0));
    }
    if (getProperty(DeckNominalHaunchHeightName)) {
        const auto height = m_haunches.find(NominalHaunchHeightPropertyName);
        setPropertyValue(DeckNominalHaunchHeightName, Dom(height != m_haunches.end() ? height->second : 0.0));
    }
    const double length = deck->dimension(L"Length");
    const double width = deck->dimension(L"Width");
    setPropertyValueIgnoreReadOnly(LengthName, Dom(length > 0.0 ? length : bridge->length()));
    setPropertyValueIgnoreReadOnly(StartWidthName, Dom(width > 0.0 ? width : bridge->width()));
    setPropertyValueIgnoreReadOnly(EndWidthName, Dom(width > 0.0 ? width : bridge->width()));
    showChosenSlice();
    m_updating = false;
}

std::vector<NavigationEntry> DeckAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                          std::string& selectedName,
                                                                          const std::string& keyPrefix,
                                                                          const std::string& titlePrefix)
{
    const auto deck = deckModel();
    const auto bridge = deck ? deck->bridgeModel() : nullptr;
    return bridgeParentNavigation(bridge.get(), selectedKey, selectedName, keyPrefix, titlePrefix);
}

std::vector<NavigationEntry> DeckAttributesViewModel::getSiblingsNaviagtion(std::string& selectedKey,
                                                                           std::string& selectedName,
                                                                           const std::string& keyPrefix,
                                                                           const std::string& titlePrefix)
{
    const auto deck = deckModel();
    if (!deck)
        return {};
    std::string name = ToUtf8(deck->name());
    if (name.empty())
        name = titlePrefix + " 1";
    const NavigationEntry entry{keyPrefix + "1", {name, deck->id()}};
    if (deck->id() == m_activeFeature) {
        selectedKey = entry.first;
        selectedName = name;
    }
    return {entry};
}

} // namespace BridgeViewModels
} // namespace kvon
