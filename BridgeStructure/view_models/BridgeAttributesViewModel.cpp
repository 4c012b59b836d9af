/*
 * Shows a whole bridge as editable rows and, unlike a panel that collects edits, writes each
 * accepted change to the model at once. The constructor adds the rows that suit the bridge, then
 * bindHandlers attaches handlers by the key table: a changing handler may refuse a value and leave
 * a message in m_lastRefusal, a changed handler writes it through the bridge card's controllers or
 * the settings, saves, and refreshes or adds an undo point. The onModel... methods carry values
 * back from the model to the rows. They hold m_updating meanwhile, which makes the handlers ignore
 * those writes.
 */
#include "BridgeAttributesViewModel.h"

#include <BridgeStructure/object_cards/BridgeObjectCardAttributesController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardClearanceController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardDeckController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardPiersController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardSummaryController.h>

#include "BridgeValueRules.h"
#include "StructureNavigation.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <QString>

#include <cmath>
#include <cstring>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;
namespace bm = ModelCore::BridgeModel;

// Spells each key once for both the member and its text: BRIDGE_VM_NAME(BridgeType) defines
// BridgeTypeName as "BridgeType". Renaming an entry therefore also changes the key under which the
// property is found.
#define BRIDGE_VM_NAME(key) const char* const BridgeAttributesViewModel::key##Name = #key;
BRIDGE_VM_NAME(BridgeDesignStandard)
BRIDGE_VM_NAME(BridgeTemplate)
BRIDGE_VM_NAME(BridgeType)
BRIDGE_VM_NAME(BridgeWidth)
BRIDGE_VM_NAME(BridgeLength)
BRIDGE_VM_NAME(DeckThickness)
BRIDGE_VM_NAME(BridgeDeckStyle)
BRIDGE_VM_NAME(PiersNumber)
BRIDGE_VM_NAME(BridgeTypes)
BRIDGE_VM_NAME(BridgeDesignStandards)
BRIDGE_VM_NAME(BridgePierGirderContinuities)
BRIDGE_VM_NAME(PiersGirderContinuity)
BRIDGE_VM_NAME(PiersDiaphragmWidth)
BRIDGE_VM_NAME(DeckConcreteStrength)
BRIDGE_VM_NAME(DeckWearingSurfaceThickness)
BRIDGE_VM_NAME(DeckSuperimposedDeadload)
BRIDGE_VM_NAME(DeckLeftBarrierWidth)
BRIDGE_VM_NAME(DeckRightBarrierWidth)
BRIDGE_VM_NAME(ClearanceShow)
BRIDGE_VM_NAME(ClearanceStartOffset)
BRIDGE_VM_NAME(ClearanceEndOffset)
BRIDGE_VM_NAME(ClearanceHeight)
BRIDGE_VM_NAME(ClearanceBaseElevation)
BRIDGE_VM_NAME(ClearanceSkew)
BRIDGE_VM_NAME(BearingHeight)
BRIDGE_VM_NAME(BearingWidth)
BRIDGE_VM_NAME(BearingDepth)
BRIDGE_VM_NAME(BearingLeftOffset)
BRIDGE_VM_NAME(BearingRightOffset)
BRIDGE_VM_NAME(BearingSpacing)
BRIDGE_VM_NAME(BearingRound)
BRIDGE_VM_NAME(BearingSolePlateHeight)
BRIDGE_VM_NAME(BearingSolePlateWidth)
BRIDGE_VM_NAME(BearingSolePlateDepth1)
BRIDGE_VM_NAME(BearingSolePlateDepth2)
BRIDGE_VM_NAME(BearingMasonryPlateHeight)
BRIDGE_VM_NAME(BearingMasonryPlateWidth)
BRIDGE_VM_NAME(BearingMasonryPlateDepth1)
BRIDGE_VM_NAME(BearingMasonryPlateDepth2)
#undef BRIDGE_VM_NAME

namespace {

using VM = BridgeAttributesViewModel;

// Which handlers a key's property gets.
enum class BridgeVmGroup { None, Bridge, Deck, Piers, Clearance, Bearing };

// One row's binding rule, read by bindHandlers.
struct BridgeVmKey {
    const char* key;
    // Picks the changed handler, and for piers and clearance the changing handler too.
    BridgeVmGroup group;
    // Takes precedence over the group when the changing handler is picked: a row marked true gets
    // the plain non-negative check and not its group's own check.
    bool nonNegative;
};

// A key missing here gets no handlers, so an edit of its row would reach nothing. That suits the
// bridge's width and length, which are read-only, and the three list rows BridgeTypes,
// BridgeDesignStandards and BridgePierGirderContinuities. A key whose property was not added for
// this bridge may stay in the table, as bindHandlers skips it.
const BridgeVmKey kBridgeVmKeys[] = {
    {VM::AssetName, BridgeVmGroup::Bridge, false},
    {VM::Name, BridgeVmGroup::Bridge, false},
    {VM::BridgeDesignStandardName, BridgeVmGroup::Bridge, false},
    {VM::BridgeTemplateName, BridgeVmGroup::Bridge, false},
    {VM::BridgeTypeName, BridgeVmGroup::Bridge, false},
    {VM::DeckThicknessName, BridgeVmGroup::Deck, true},
    {VM::BridgeDeckStyleName, BridgeVmGroup::Bridge, false},
    {VM::PiersNumberName, BridgeVmGroup::Piers, false},
    {VM::PiersGirderContinuityName, BridgeVmGroup::Piers, false},
    {VM::PiersDiaphragmWidthName, BridgeVmGroup::Piers, false},
    {VM::DeckConcreteStrengthName, BridgeVmGroup::Deck, true},
    {VM::DeckWearingSurfaceThicknessName, BridgeVmGroup::Deck, true},
    {VM::DeckSuperimposedDeadloadName, BridgeVmGroup::Deck, true},
    {VM::DeckLeftBarrierWidthName, BridgeVmGroup::Deck, true},
    {VM::DeckRightBarrierWidthName, BridgeVmGroup::Deck, true},
    {VM::ClearanceShowName, BridgeVmGroup::Clearance, false},
    {VM::ClearanceStartOffsetName, BridgeVmGroup::Clearance, false},
    {VM::ClearanceEndOffsetName, BridgeVmGroup::Clearance, false},
    {VM::ClearanceHeightName, BridgeVmGroup::Clearance, false},
    {VM::ClearanceBaseElevationName, BridgeVmGroup::Clearance, false},
    {VM::ClearanceSkewName, BridgeVmGroup::Clearance, false},
    {VM::BearingHeightName, BridgeVmGroup::Bearing, true},
    {VM::BearingWidthName, BridgeVmGroup::Bearing, true},
    {VM::BearingDepthName, BridgeVmGroup::Bearing, true},
    {VM::BearingLeftOffsetName, BridgeVmGroup::Bearing, true},
    {VM::BearingRightOffsetName, BridgeVmGroup::Bearing, true},
    {VM::BearingSpacingName, BridgeVmGroup::Bearing, true},
    {VM::BearingRoundName, BridgeVmGroup::Bearing, false},
    {VM::BearingSolePlateHeightName, BridgeVmGroup::Bearing, true},
    {VM::BearingSolePlateWidthName, BridgeVmGroup::Bearing, true},
    {VM::BearingSolePlateDepth1Name, BridgeVmGroup::Bearing, true},
    {VM::BearingSolePlateDepth2Name, BridgeVmGroup::Bearing, true},
    {VM::BearingMasonryPlateHeightName, BridgeVmGroup::Bearing, true},
    {VM::BearingMasonryPlateWidthName, BridgeVmGroup::Bearing, true},
    {VM::BearingMasonryPlateDepth1Name, BridgeVmGroup::Bearing, true},
    {VM::BearingMasonryPlateDepth2Name, BridgeVmGroup::Bearing, true},
};

// Compares the text of the name, not the pointers; a null property matches no key.
bool bridgeVmIs(const Property* property, const char* key)
{
    return property && property->getName() == key;
}


// Goes through QString because the value is UTF-8 and wchar_t differs in width between platforms;
// widening byte by byte would break names with letters outside ASCII.
std::wstring bridgeVmWide(const Dom& value)
{
    return QString::fromStdString(value.asString()).toStdWString();
}

// The deck section's values by key, for reading and writing alike.
double* bridgeVmDeckValue(mc::BridgeDeckSection& s, const std::string& key)
{
    if (key == VM::DeckThicknessName)
        return &s.thickness;
    if (key == VM::DeckConcreteStrengthName)
        return &s.concreteStrength;
    if (key == VM::DeckWearingSurfaceThicknessName)
        return &s.wearingSurfaceThickness;
    if (key == VM::DeckSuperimposedDeadloadName)
        return &s.superimposedDeadLoad;
    if (key == VM::DeckLeftBarrierWidthName)
        return &s.leftBarrierWidth;
    if (key == VM::DeckRightBarrierWidthName)
        return &s.rightBarrierWidth;
    // Callers that walk kBridgeVmDeckKeys dereference the result without a test, so each key in
    // that list needs its branch above. The pointer leads into the caller's section and is good
    // for as long as that section lives.
    return nullptr;
}

// Works like bridgeVmDeckValue, for the bearing and its two plates. The round flag is not a
// double, so it has no entry here and callers handle it on their own. The pointers lead into `b`,
// so writing through one changes the caller's copy and not the bridge.
double* bridgeVmBearingValue(mc::BridgeBearingDefinition& b, const std::string& key)
{
    const std::pair<const char*, double*> values[] = {
        {VM::BearingHeightName, &b.height},
        {VM::BearingWidthName, &b.width},
        {VM::BearingDepthName, &b.depth},
        {VM::BearingLeftOffsetName, &b.leftOffset},
        {VM::BearingRightOffsetName, &b.rightOffset},
        {VM::BearingSpacingName, &b.spacing},
        {VM::BearingSolePlateHeightName, &b.solePlate.height},
        {VM::BearingSolePlateWidthName, &b.solePlate.width},
        {VM::BearingSolePlateDepth1Name, &b.solePlate.depth1},
        {VM::BearingSolePlateDepth2Name, &b.solePlate.depth2},
        {VM::BearingMasonryPlateHeightName, &b.masonryPlate.height},
        {VM::BearingMasonryPlateWidthName, &b.masonryPlate.width},
        {VM::BearingMasonryPlateDepth1Name, &b.masonryPlate.depth1},
        {VM::BearingMasonryPlateDepth2Name, &b.masonryPlate.depth2},
    };
    for (const auto& [name, value] : values)
        if (key == name)
            return value;
    // onBearingPropertyChanged relies on this null to leave unknown keys alone, while the loops
    // over kBridgeVmBearingKeys expect a match for each of their keys.
    return nullptr;
}

// The order is the order in which initDeckProperties adds the rows. The thickness is listed for
// the refresh, but its row is added earlier, by initAttributeProperties.
const char* const kBridgeVmDeckKeys[] = {VM::DeckThicknessName,
                                         VM::DeckConcreteStrengthName,
                                         VM::DeckWearingSurfaceThicknessName,
                                         VM::DeckSuperimposedDeadloadName,
                                         VM::DeckLeftBarrierWidthName,
                                         VM::DeckRightBarrierWidthName};

// The order is the order of the rows, and initBearingProperties uses the sole plate's height as
// the place to put the round flag: moving that key moves the flag with it.
const char* const kBridgeVmBearingKeys[] = {
    VM::BearingHeightName,          VM::BearingWidthName,           VM::BearingDepthName,
    VM::BearingLeftOffsetName,      VM::BearingRightOffsetName,     VM::BearingSpacingName,
    VM::BearingSolePlateHeightName, VM::BearingSolePlateWidthName,  VM::BearingSolePlateDepth1Name,
    VM::BearingSolePlateDepth2Name, VM::BearingMasonryPlateHeightName, VM::BearingMasonryPlateWidthName,
    VM::BearingMasonryPlateDepth1Name, VM::BearingMasonryPlateDepth2Name};

} // namespace

BridgeAttributesViewModel::BridgeAttributesViewModel(int64_t modelContext, const ClassFeatureID& feature,
                                                     const std::string& namePrefix)
    : BridgeAttributesViewModelBase(modelContext, feature), m_namePrefix(namePrefix)
{
    // The rows come first and bindHandlers last, because it looks properties up by key and skips
    // those that do not exist yet. Bound the other way round, the rows would show values but no
    // edit would reach the bridge.
    initAttributeProperties();
    // A bridge of another girder type gets neither the deck section rows nor the pier continuity
    // and diaphragm rows, which initDeckProperties adds as well.
    if (getBridgeType() == bm::GirderParametric)
        initDeckProperties();
    initClearanceProperties();
    initBearingProperties();
    bindHandlers();
}

BridgeAttributesViewModel::BridgeAttributesViewModel(const BridgeAttributesViewModel& other)
    : BridgeAttributesViewModelBase(other)
    , m_clearanceReference(other.m_clearanceReference)
    , m_namePrefix(other.m_namePrefix)
{
    // The handlers capture `this`, so the copy needs its own; they must not act on the object it
    // was copied from.
    bindHandlers();
}

BridgeAttributesViewModel& BridgeAttributesViewModel::operator=(const BridgeAttributesViewModel& other)
{
    // Self-assignment stops here, before the base's list is replaced and bound again.
    if (this == &other)
        return *this;
    BridgeAttributesViewModelBase::operator=(other);
    m_clearanceReference = other.m_clearanceReference;
    m_namePrefix = other.m_namePrefix;
    bindHandlers();
    return *this;
}

BridgeAttributesViewModel::~BridgeAttributesViewModel() = default;

// Null when the feature is gone from the cache or is not a bridge. It is looked up anew at each
// call, so the handlers see the bridge as it is now and test for null first.
std::shared_ptr<mc::IBridgeModel> BridgeAttributesViewModel::bridgeModel() const
{
    return std::dynamic_pointer_cast<mc::IBridgeModel>(cachedFeature());
}

std::shared_ptr<mc::IFeature> BridgeAttributesViewModel::featureModel() const
{
    return bridgeModel();
}

// The changed handlers choose the flags. Lengths are regenerated after a change of girder type,
// template, deck style, deck thickness, pier count or continuity; names, design standard,
// bearings, clearance, diaphragm width and the other deck values leave them alone. The road is
// committed just for the deck style.
void BridgeAttributesViewModel::saveModel(bool regenerateLengths, bool commitRoad)
{
    BridgeAttributesViewModelBase::saveModel(regenerateLengths, commitRoad);
}

mc::BridgeModel::GirderType BridgeAttributesViewModel::getBridgeType() const
{
    const auto bridge = bridgeModel();
    // The fallback also steers the constructor: without a bridge it takes the parametric path, and
    // initDeckProperties then adds the continuity and diaphragm rows with their defaults and
    // stops.
    return bridge ? bridge->girderType() : bm::GirderParametric;
}

mc::BridgeModel::BridgeDesignStandardType BridgeAttributesViewModel::getDesignStandard() const
{
    const auto bridge = bridgeModel();
    return bridge ? bridge->settings().designStandard : bm::AASHTO_LRFD;
}

mc::BridgeModel::GirderContinuityType BridgeAttributesViewModel::getGirderContinuityType() const
{
    const auto bridge = bridgeModel();
    const auto piers = bridge ? bridge->piers() : std::vector<std::shared_ptr<mc::IBridgeModelComponent>>();
    // The first pier speaks for the whole bridge, as it does for the diaphragm width. With no
    // piers there is nothing to be continuous over, hence simply supported.
    return piers.empty() ? bm::SimplySupported : piers.front()->girderContinuity();
}

std::wstring BridgeAttributesViewModel::getBridgeTemplateStyle() const
{
    const auto bridge = bridgeModel();
    return bridge ? bridge->settings().templateStyle : std::wstring();
}

std::wstring BridgeAttributesViewModel::getRoadDeckStyle() const
{
    const auto bridge = bridgeModel();
    // Empty stands both for no bridge and for a bridge that offers no deck style.
    return bridge && bridge->offersDeckStyle() ? bridge->streetStyle() : std::wstring();
}

bool BridgeAttributesViewModel::updateBridgeRoadDeckStyle(const std::wstring& style)
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return false;
    // Writes the style but does not save it: onBridgePropertyChanged does so when this returns
    // true, committing the road as well.
    return BridgeObjectCardController(m_modelContext, bridge->id(), nullptr)
        .attributesController()
        ->updateBridgeRoadDeckStyle(style);
}

// Returns true when the bridge has the wanted style at the end, false when there is no bridge or
// the settings were not taken. The settings are a copy, so a change has no effect until
// setSettings hands it back.
bool BridgeAttributesViewModel::updateBridgeTemplateStyle(const std::wstring& style)
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return false;
    mc::BridgeModelSettings settings = bridge->settings();
    // Already in use: success, without the cost of a new layout.
    if (settings.templateStyle == style)
        return true;
    settings.templateStyle = style;
    // updateSettings runs only if setSettings succeeded, and the layout below only if both did.
    if (!bridge->setSettings(settings) || !bridge->updateSettings())
        return false;
    // The bridge's parts take the template's sizes.
    layOutBridgeAgain(m_modelContext, bridge->id());
    return true;
}

std::string BridgeAttributesViewModel::featureName() const
{
    const auto bridge = bridgeModel();
    const auto road = bridge ? bridge->hostRoadModel() : nullptr;
    if (!road)
        return {};
    // The bridge's name in navigation depends on its place among the road's bridges, so the road's
    // list is walked until this bridge's id turns up. The entry made for it is the same kind the
    // navigation uses, which keeps the two names alike. Without a road, or when the id is not in
    // its list, the name is empty.
    for (const ClassFeatureID& id : roadStructures(*road, mc::FeatureType_Bridge))
        if (id == m_activeFeature)
            return structureNavigationEntry(m_modelContext, id, std::string(), m_namePrefix).second.first;
    return {};
}

std::string BridgeAttributesViewModel::assetName() const
{
    // A prefix asks for the navigation name; without one the bridge's own Name attribute is shown,
    // and it may be empty.
    if (!m_namePrefix.empty())
        return featureName();
    const auto bridge = bridgeModel();
    return bridge ? ToUtf8(bridge->featureAttribute(mc::FeatureAttribute::Name)) : std::string();
}

void BridgeAttributesViewModel::initAttributeProperties()
{
    const auto bridge = bridgeModel();
    // Without a bridge the rows are still built, from default settings, so later code finds its
    // properties.
    const mc::BridgeModelSettings settings = bridge ? bridge->settings() : mc::BridgeModelSettings();
    const bool parametric = settings.girderType == bm::GirderParametric;
    const std::string name = assetName();
    addProperty(AssetName, Dom(name), Property::ReadWrite);
    addProperty(Name, Dom(name), Property::ReadWrite);
    // Design standard and template rows exist for parametric bridges only.
    if (parametric) {
        addProperty(BridgeDesignStandardName, Dom(int64_t(settings.designStandard)), Property::ReadWrite);
        addProperty(BridgeTemplateName, Dom(ToUtf8(settings.templateStyle)), Property::ReadWrite);
    }
    addProperty(BridgeTypeName, Dom(int64_t(settings.girderType)), Property::ReadWrite);
    // Width and length follow from the layout and cannot be typed. onModelAttributesChanged
    // therefore has to write them with setPropertyValueIgnoreReadOnly.
    addProperty(BridgeWidthName, Dom(bridge ? bridge->width() : 0.0), Property::Read);
    addProperty(BridgeLengthName, Dom(bridge ? bridge->length() : 0.0), Property::Read);
    // The thickness is added here, outside initDeckProperties, so a bridge with a deck has this
    // row whatever its girder type.
    if (bridge && bridge->deck())
        addProperty(DeckThicknessName, Dom(settings.deckSection.thickness), Property::ReadWrite);
    // Needs a road as well as the bridge's offer, since the style belongs to the road's deck.
    if (bridge && bridge->hostRoadModel() && bridge->offersDeckStyle())
        addProperty(BridgeDeckStyleName, Dom(ToUtf8(getRoadDeckStyle())), Property::ReadWrite);
    addProperty(PiersNumberName, Dom(int64_t(bridge ? bridge->piers().size() : 0)), Property::ReadWrite);
    // These three start empty and have no handlers in this class.
    addProperty(BridgeTypesName, Dom(std::string()), Property::ReadWrite);
    addProperty(BridgeDesignStandardsName, Dom(std::string()), Property::ReadWrite);
    addProperty(BridgePierGirderContinuitiesName, Dom(std::string()), Property::ReadWrite);
}

void BridgeAttributesViewModel::initDeckProperties()
{
    const auto bridge = bridgeModel();
    const auto piers = bridge ? bridge->piers() : std::vector<std::shared_ptr<mc::IBridgeModelComponent>>();
    // Added before the deck is tested, so a parametric bridge without a deck still has both pier
    // rows.
    addProperty(PiersGirderContinuityName, Dom(int64_t(getGirderContinuityType())), Property::ReadWrite);
    addProperty(PiersDiaphragmWidthName, Dom(piers.empty() ? 0.0 : piers.front()->diaphragmWidth()),
                Property::ReadWrite);
    if (!bridge || !bridge->deck())
        return;
    // A local copy, because bridgeVmDeckValue hands out a writable pointer; the rows take the
    // values and the copy is dropped.
    mc::BridgeDeckSection section = bridge->settings().deckSection;
    for (const char* key : kBridgeVmDeckKeys)
        if (std::strcmp(key, DeckThicknessName) != 0)
            addProperty(key, Dom(*bridgeVmDeckValue(section, key)), Property::ReadWrite);
}

void BridgeAttributesViewModel::initClearanceProperties()
{
    const auto bridge = bridgeModel();
    const mc::BridgeModelSettings settings = bridge ? bridge->settings() : mc::BridgeModelSettings();
    // The panel edits one clearance, the first of the bridge. With none, the rows show the
    // defaults of an empty clearance, and onClearancePropertyChanging refuses new offsets and
    // heights.
    const mc::BridgeClearance first = settings.clearances.empty() ? mc::BridgeClearance() : settings.clearances.front();
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    // Falls back to 5.0 when the service is not there. The value is kept with the view model and
    // goes along when it is copied.
    m_clearanceReference = services ? services->clearanceValue() : 5.0;
    addProperty(ClearanceShowName, Dom(settings.showClearance), Property::ReadWrite);
    addProperty(ClearanceStartOffsetName, Dom(first.startOffset), Property::ReadWrite);
    addProperty(ClearanceEndOffsetName, Dom(first.endOffset), Property::ReadWrite);
    addProperty(ClearanceHeightName, Dom(first.height), Property::ReadWrite);
    addProperty(ClearanceBaseElevationName, Dom(first.baseElevation), Property::ReadWrite);
    addProperty(ClearanceSkewName, Dom(first.skew), Property::ReadWrite);
}

void BridgeAttributesViewModel::initBearingProperties()
{
    const auto bridge = bridgeModel();
    // Bearing rows are added for any girder type, and from default values when there is no bridge.
    // The copy is not const because bridgeVmBearingValue needs a writable one.
    mc::BridgeBearingDefinition bearing = bridge ? bridge->settings().bearing : mc::BridgeBearingDefinition();
    for (const char* key : kBridgeVmBearingKeys) {
        // The round flag stands between the spacing and the plates.
        if (std::strcmp(key, BearingSolePlateHeightName) == 0)
            addProperty(BearingRoundName, Dom(bearing.round), Property::ReadWrite);
        addProperty(key, Dom(*bridgeVmBearingValue(bearing, key)), Property::ReadWrite);
    }
}

// Copies of a list hold new properties: each binds its own handlers.
void BridgeAttributesViewModel::bindHandlers()
{
    for (const BridgeVmKey& entry : kBridgeVmKeys) {
        // Which rows exist depends on the bridge, so a key without a property is normal and is
        // passed over.
        const auto property = getProperty(entry.key);
        if (!property)
            continue;
        using Changed = void (BridgeAttributesViewModel::*)(const Property*, const Dom&);
        // The group becomes a pointer to a member function, so one lambda serves all groups.
        // DeckThickness, for example, is in the Deck group and marked non-negative: its edits pass
        // onNonNegativeChanging first and, if not refused, reach onDeckPropertyChanged.
        Changed changed = nullptr;
        switch (entry.group) {
        case BridgeVmGroup::Bridge: changed = &BridgeAttributesViewModel::onBridgePropertyChanged; break;
        case BridgeVmGroup::Deck: changed = &BridgeAttributesViewModel::onDeckPropertyChanged; break;
        case BridgeVmGroup::Piers: changed = &BridgeAttributesViewModel::onPierPropertyChanged; break;
        case BridgeVmGroup::Clearance: changed = &BridgeAttributesViewModel::onClearancePropertyChanged; break;
        case BridgeVmGroup::Bearing: changed = &BridgeAttributesViewModel::onBearingPropertyChanged; break;
        case BridgeVmGroup::None: break;
        }
        if (changed)
            property->bindChanged(this, [this, changed](const Property* p, const Dom& v) { (this->*changed)(p, v); });
        // A row gets at most one changing handler here, the first that fits. Marking a pier or
        // clearance row non-negative would therefore switch off that group's own check for it.
        if (entry.nonNegative)
            property->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
                onNonNegativeChanging(p, v, cancel);
            });
        else if (entry.group == BridgeVmGroup::Piers)
            property->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
                onPierPropertyChanging(p, v, cancel);
            });
        else if (entry.group == BridgeVmGroup::Clearance)
            property->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
                onClearancePropertyChanging(p, v, cancel);
            });
        else if (bridgeVmIs(property.get(), BridgeTemplateName))
            property->bindChanging(this, [this](const Property*, const Dom& v, bool* cancel) {
                if (m_updating || !cancel)
                    return;
                // Cleared at the start of each check, so an accepted value does not leave the last
                // refusal's message behind.
                m_lastRefusal.clear();
                const BridgeValueCheck check = checkBridgeTemplate(bridgeVmWide(v));
                if (!check)
                    refuse(cancel, check.message);
            });
    }
}

// Finds out whether a template exists by applying it to a layout that is thrown away, so the
// bridge itself is untouched. An empty style means no template and is accepted; a named one is
// refused when it cannot be applied or when the service is not there to try it.
BridgeValueCheck BridgeAttributesViewModel::checkBridgeTemplate(const std::wstring& style)
{
    if (style.empty())
        return {};
    mc::BridgeLayout probe;
    const auto services = DynamicServiceManager::getService<mc::IBridgeServices>();
    if (services && services->applyBridgeTemplate(probe, style))
        return {};
    return {false, "No bridge template is named \"" + ToUtf8(style)
                       + "\": enter the name of a bridge template of the model's styles, or leave it empty."};
}

// Writes through `cancel` without testing it, so callers return early when it is null. An empty
// message refuses without giving a reason.
void BridgeAttributesViewModel::refuse(bool* cancel, const std::string& message)
{
    *cancel = true;
    m_lastRefusal = message;
}

void BridgeAttributesViewModel::onNonNegativeChanging(const Property*, const Dom& value, bool* cancel)
{
    if (m_updating || !cancel)
        return;
    m_lastRefusal.clear();
    // Input that is not a number becomes NaN instead of 0. With 0 as the fallback, the text "abc"
    // would look like a valid zero to the check.
    const BridgeValueCheck check = checkNonNegative(value.isNumber() ? value.asDouble(NAN) : NAN);
    if (!check)
        refuse(cancel, check.message);
}

void BridgeAttributesViewModel::onPierPropertyChanging(const Property* property, const Dom& value, bool* cancel)
{
    if (m_updating || !cancel)
        return;
    m_lastRefusal.clear();
    // The count and the diaphragm width are checked here. Continuity passes through and has its
    // range tested in onPierPropertyChanged, which puts the old value back if it does not fit.
    if (bridgeVmIs(property, PiersNumberName)) {
        const BridgeValueCheck check = checkNonNegative(value.isNumber() ? value.asDouble(NAN) : NAN);
        if (!check)
            refuse(cancel, check.message);
    } else if (bridgeVmIs(property, PiersDiaphragmWidthName)) {
        const BridgeValueCheck check = checkDiaphragmWidth(value.isNumber() ? value.asDouble(NAN) : NAN);
        if (!check)
            refuse(cancel, check.message);
    }
}

void BridgeAttributesViewModel::onClearancePropertyChanging(const Property* property, const Dom& value,
                                                            bool* cancel)
{
    if (m_updating || !cancel)
        return;
    m_lastRefusal.clear();
    const auto bridge = bridgeModel();
    if (!bridge)
        return;
    const mc::BridgeModelSettings settings = bridge->settings();
    const bool has = !settings.clearances.empty();
    const bool start = bridgeVmIs(property, ClearanceStartOffsetName);
    if (start || bridgeVmIs(property, ClearanceEndOffsetName) || bridgeVmIs(property, ClearanceHeightName)) {
        // Offsets and height describe an existing clearance, so without one they are refused, with
        // no message. This also keeps the `front()` further down from being called on an empty
        // list.
        if (!has) {
            refuse(cancel, std::string());
            return;
        }
    }
    const double number = value.isNumber() ? value.asDouble(NAN) : NAN;
    if (start || bridgeVmIs(property, ClearanceEndOffsetName)) {
        const mc::BridgeClearance& first = settings.clearances.front();
        // `start` tells the check which of the two offsets the new number replaces; the stored
        // pair and the bridge's length give it the limits. The show flag, base elevation and skew
        // have no check here.
        const BridgeValueCheck check =
            checkClearanceOffset(start, number, first.startOffset, first.endOffset, bridge->length(), has);
        if (!check)
            refuse(cancel, check.message);
    } else if (bridgeVmIs(property, ClearanceHeightName)) {
        const BridgeValueCheck check = checkNonNegative(number);
        if (!check)
            refuse(cancel, check.message);
    }
}

void BridgeAttributesViewModel::onBridgePropertyChanged(const Property* property, const Dom& value)
{
    // Taking no bridge while m_updating is set ends the handler at once. Otherwise each value a
    // refresh writes would come back as an edit, be saved and start another refresh.
    const auto bridge = m_updating ? nullptr : bridgeModel();
    if (!bridge || !property)
        return;
    const std::string& key = property->getName();
    // The bridge card's controllers write the bridge.
    BridgeObjectCardController card(m_modelContext, bridge->id(), nullptr);
    // Both rows show the same name, and an edit of either ends in the bridge's one name. Nothing
    // is laid out for a rename, so an undo point is enough.
    if (key == AssetName || key == Name) {
        card.summaryController()->updateName(bridgeVmWide(value));
        card.commit();
        saveModel(false, false);
        createUndoPointOnlyAndReselect();
    } else if (key == BridgeTypeName) {
        const int64_t type = value.asInt(0);
        // Choosing the type in use does nothing, and numbers other than the two known types are
        // dropped before the cast to the enumeration.
        if (type == bridge->girderType() || (type != bm::GirderParametric && type != bm::GirderSteelPlate))
            return;
        if (!card.attributesController()->updateBridgeType(static_cast<bm::GirderType>(type), true))
            return;
        // Stored first, so the new type is part of the undo step.
        saveModel(true, false);
        refreshScreenAndReselect();
    } else if (key == BridgeDesignStandardName) {
        const int64_t standard = value.asInt(0);
        // The value arrives as a plain number, so it must lie between the first and last standard
        // accepted here before it is cast; choosing the current one makes no undo point.
        if (standard == bridge->settings().designStandard || standard < bm::AASHTO_LRFD || standard > bm::Eurocode_UK)
            return;
        // Also the user's default: the next bridge and analysis start from it.
        card.attributesController()->updateBridgeDesignStandardType(
            static_cast<bm::BridgeDesignStandardType>(standard));
        saveModel(false, false);
        createUndoPointOnlyAndReselect();
    } else if (key == BridgeDeckStyleName) {
        // Both sides are compared as UTF-8 text. An unchanged style stops here, before the road is
        // written and an undo step made.
        if (value.asString() == ToUtf8(getRoadDeckStyle()))
            return;
        if (updateBridgeRoadDeckStyle(bridgeVmWide(value))) {
            // The one edit in this class that also commits the road, because the style is kept
            // with the road's deck.
            saveModel(true, true);
            refreshScreen();
        }
    } else if (key == BridgeTemplateName) {
        if (value.asString() == ToUtf8(getBridgeTemplateStyle()))
            return;
        // The bridge has been laid out again by the time this returns true, so the save that
        // follows regenerates the lengths from the new parts.
        if (updateBridgeTemplateStyle(bridgeVmWide(value))) {
            saveModel(true, false);
            refreshScreenAndReselect();
        }
    }
}

void BridgeAttributesViewModel::onDeckPropertyChanged(const Property* property, const Dom& value)
{
    const auto bridge = m_updating ? nullptr : bridgeModel();
    // Without a deck there is no section for the controller to write.
    if (!bridge || !property || !bridge->deck())
        return;
    BridgeObjectCardController card(m_modelContext, bridge->id(), nullptr);
    BridgeObjectCardDeckController& deck = *card.deckController();
    const std::string& key = property->getName();
    const double number = value.asDouble(0.0);
    // The conditions are tried in turn and just the matching setter runs, its result telling
    // whether the value was taken. A key that matches none gives false, and nothing is saved.
    const bool taken = key == DeckThicknessName                ? deck.updateDeckThickness(number)
                       : key == DeckConcreteStrengthName       ? deck.updateConcreteStrength(number)
                       : key == DeckWearingSurfaceThicknessName ? deck.updateWearingSurfaceThickness(number)
                       : key == DeckSuperimposedDeadloadName   ? deck.updateSuperimposedDeadload(number)
                       : key == DeckRightBarrierWidthName      ? deck.updateRightBarrierWidth(number)
                       : key == DeckLeftBarrierWidthName       ? deck.updateLeftBarrierWidth(number)
                                                               : false;
    if (!taken)
        return;
    // The thickness changes what is drawn, so the lengths are regenerated and the screen
    // refreshed. Strength, wearing surface, dead load and barrier widths get an undo point without
    // a redraw.
    if (bridgeVmIs(property, DeckThicknessName)) {
        saveModel(true, false);
        refreshScreen();
    } else {
        saveModel(false, false);
        createUndoPointOnly();
    }
}

void BridgeAttributesViewModel::onPierPropertyChanged(const Property* property, const Dom& value)
{
    const auto bridge = m_updating ? nullptr : bridgeModel();
    if (!bridge || !property)
        return;
    // Each branch reports through these two: `accepted` decides between saving and putting the
    // rows back, `regenerate` whether the save also renews the lengths.
    bool accepted = false;
    bool regenerate = true;
    BridgeObjectCardController card(m_modelContext, bridge->id(), nullptr);
    BridgeObjectCardPiersController& piers = *card.piersController();
    if (bridgeVmIs(property, PiersNumberName)) {
        const int64_t count = value.asInt(0);
        // The negative test has to come before the cast: -1 as a 32-bit unsigned int would ask for
        // 4294967295 piers. The current count is left alone, so typing 3 on a bridge with three
        // piers does not rebuild them.
        if (count < 0 || count == int64_t(bridge->piers().size()))
            return;
        accepted = piers.updateNumberPiers(static_cast<unsigned int>(count));
    } else if (bridgeVmIs(property, PiersGirderContinuityName)) {
        const int64_t continuity = value.asInt(0);
        // The range is tested first, so the controller is not called with a number outside
        // DeckOnly to DeckAndGirders.
        accepted = continuity >= bm::DeckOnly && continuity <= bm::DeckAndGirders
                   && piers.updateGirderContinuityType(static_cast<bm::GirderContinuityType>(continuity));
    } else if (bridgeVmIs(property, PiersDiaphragmWidthName)) {
        const double width = value.asDouble(NAN);
        // NaN is the fallback for a value that cannot be read, and isfinite stops it, and
        // infinity, before the controller is asked.
        accepted = std::isfinite(width) && piers.updateGirderDiaphragmWidth(width);
        // No diaphragm: the girders are no longer continuous over the piers.
        if (accepted && width == 0.0)
            bridge->setGirderContinuity(bridge->piers().empty() ? bm::SimplySupported : bm::DeckOnly);
        regenerate = false;
    } else {
        return;
    }
    if (!accepted) {
        // The rows already hold the value that was turned down, so they are filled again from the
        // model. m_updating is set during that, so it does not start this handler again.
        onModelPiersChanged();
        return;
    }
    saveModel(regenerate, false);
    refreshScreen();
}

void BridgeAttributesViewModel::onClearancePropertyChanged(const Property* property, const Dom& value)
{
    const auto bridge = m_updating ? nullptr : bridgeModel();
    if (!bridge || !property)
        return;
    BridgeObjectCardController card(m_modelContext, bridge->id(), nullptr);
    BridgeObjectCardClearanceController& clearance = *card.clearanceController();
    const std::string& key = property->getName();
    const double number = value.asDouble(0.0);
    // The show flag belongs to the bridge's settings and can be switched without a clearance; the
    // other rows need one to write to.
    if (key != ClearanceShowName && bridge->settings().clearances.empty())
        return;
    if (key == ClearanceShowName) {
        if (value.asBool(false) != bridge->settings().showClearance)
            clearance.updateShowClearance(value.asBool(false));
    } else if (key == ClearanceStartOffsetName) {
        clearance.updateStartOffset(number);
    } else if (key == ClearanceEndOffsetName) {
        clearance.updateEndOffset(number);
    } else if (key == ClearanceHeightName) {
        clearance.updateHeight(number);
    } else if (key == ClearanceBaseElevationName) {
        clearance.updateBaseElevation(number);
    } else if (key == ClearanceSkewName) {
        clearance.updateSkew(number);
    } else {
        return;
    }
    // Saved before the undo point is made, so the step includes the change. The envelope is then
    // drawn anew on its own, without a refresh of the whole screen.
    saveModel(false, false);
    createUndoPointOnly();
    refreshClearanceEnvelope();
}

void BridgeAttributesViewModel::onBearingPropertyChanged(const Property* property, const Dom& value)
{
    const auto bridge = m_updating ? nullptr : bridgeModel();
    if (!bridge || !property)
        return;
    // There is no card controller for bearings: the settings are copied, one field is changed and
    // the whole set is written back. The copy is taken fresh for each edit, so it does not bring
    // back older values of other fields.
    mc::BridgeModelSettings settings = bridge->settings();
    if (bridgeVmIs(property, BearingRoundName)) {
        // The flag is a bool and has no entry in bridgeVmBearingValue, so it is handled before the
        // lookup; left to the lookup, it would end in the return below.
        settings.bearing.round = value.asBool(false);
    } else if (double* target = bridgeVmBearingValue(settings.bearing, property->getName())) {
        *target = value.asDouble(0.0);
    } else {
        return;
    }
    bridge->setSettings(settings);
    saveModel(false, false);
    refreshScreen();
}

void BridgeAttributesViewModel::refreshFromModel()
{
    // The base goes first, then each group reads the bridge for itself. The groups set and clear
    // m_updating on their own, so one can also be called alone, as onPierPropertyChanged does with
    // the piers.
    BridgeAttributesViewModelBase::refreshFromModel();
    onModelAttributesChanged();
    onModelClearanceChanged();
    onModelPiersChanged();
    onModelDeckChanged();
    onModelBearingsChanged();
}

void BridgeAttributesViewModel::onModelAttributesChanged()
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return;
    const mc::BridgeModelSettings settings = bridge->settings();
    // The flag is a plain switch and does not nest: it is false after this method even if a caller
    // had set it before. Code that needs it held for longer must set it again after calling one of
    // these methods.
    m_updating = true;
    const std::string name = assetName();
    setPropertyValue(Name, Dom(name));
    setPropertyValue(AssetName, Dom(name));
    // The read-only rows need this setter; a layout can change both values.
    setPropertyValueIgnoreReadOnly(BridgeWidthName, Dom(bridge->width()));
    setPropertyValueIgnoreReadOnly(BridgeLengthName, Dom(bridge->length()));
    setPropertyValue(BridgeTemplateName, Dom(ToUtf8(settings.templateStyle)));
    setPropertyValue(BridgeDeckStyleName, Dom(ToUtf8(getRoadDeckStyle())));
    setPropertyValue(BridgeTypeName, Dom(int64_t(settings.girderType)));
    // The same condition under which initAttributeProperties adds the row.
    if (settings.girderType == bm::GirderParametric)
        setPropertyValue(BridgeDesignStandardName, Dom(int64_t(settings.designStandard)));
    m_updating = false;
}

void BridgeAttributesViewModel::onModelClearanceChanged()
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return;
    const mc::BridgeModelSettings settings = bridge->settings();
    // The same default as in initClearanceProperties, so when the last clearance goes, the rows
    // fall back to its values and do not keep the old ones.
    const mc::BridgeClearance first = settings.clearances.empty() ? mc::BridgeClearance() : settings.clearances.front();
    m_updating = true;
    setPropertyValue(ClearanceShowName, Dom(settings.showClearance));
    setPropertyValue(ClearanceStartOffsetName, Dom(first.startOffset));
    setPropertyValue(ClearanceEndOffsetName, Dom(first.endOffset));
    setPropertyValue(ClearanceHeightName, Dom(first.height));
    setPropertyValue(ClearanceBaseElevationName, Dom(first.baseElevation));
    setPropertyValue(ClearanceSkewName, Dom(first.skew));
    m_updating = false;
}

void BridgeAttributesViewModel::onModelPiersChanged()
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return;
    const auto piers = bridge->piers();
    m_updating = true;
    setPropertyValue(PiersNumberName, Dom(int64_t(piers.size())));
    setPropertyValue(PiersGirderContinuityName, Dom(int64_t(getGirderContinuityType())));
    // Shows 0 without piers, as the row did when it was first added.
    setPropertyValue(PiersDiaphragmWidthName, Dom(piers.empty() ? 0.0 : piers.front()->diaphragmWidth()));
    m_updating = false;
}

void BridgeAttributesViewModel::onModelDeckChanged()
{
    const auto bridge = bridgeModel();
    // The same conditions under which the constructor adds the full set of deck rows. For other
    // girder types this method leaves the thickness row as it is.
    if (!bridge || bridge->girderType() != bm::GirderParametric || !bridge->deck())
        return;
    mc::BridgeDeckSection section = bridge->settings().deckSection;
    m_updating = true;
    for (const char* key : kBridgeVmDeckKeys)
        setPropertyValue(key, Dom(*bridgeVmDeckValue(section, key)));
    m_updating = false;
}

void BridgeAttributesViewModel::onModelBearingsChanged()
{
    const auto bridge = bridgeModel();
    if (!bridge)
        return;
    // As in initBearingProperties, a copy is read through the writable pointers, and the round
    // flag is set apart from the loop.
    mc::BridgeBearingDefinition bearing = bridge->settings().bearing;
    m_updating = true;
    for (const char* key : kBridgeVmBearingKeys)
        setPropertyValue(key, Dom(*bridgeVmBearingValue(bearing, key)));
    setPropertyValue(BearingRoundName, Dom(bearing.round));
    m_updating = false;
}

std::vector<NavigationEntry> BridgeAttributesViewModel::getParentsNaviagtion(std::string& selectedKey,
                                                                             std::string& selectedName,
                                                                             const std::string& keyPrefix,
                                                                             const std::string& titlePrefix)
{
    const auto bridge = bridgeModel();
    // The parent of a bridge is its road; without a bridge a null road is passed on. The raw
    // pointer holds for the call, since a temporary shared pointer lives until the end of the full
    // return expression.
    return roadParentNavigation(bridge ? bridge->hostRoadModel().get() : nullptr, selectedKey, selectedName, keyPrefix,
                                titlePrefix);
}

std::vector<NavigationEntry> BridgeAttributesViewModel::getSiblingsNaviagtion(std::string& selectedKey,
                                                                              std::string& selectedName,
                                                                              const std::string& keyPrefix,
                                                                              const std::string& titlePrefix)
{
    const auto bridge = bridgeModel();
    // Siblings are the bridges on the same road, and m_activeFeature tells which of them is this
    // one.
    return roadSiblingNavigation(bridge ? bridge->hostRoadModel().get() : nullptr, mc::FeatureType_Bridge, m_activeFeature, selectedKey,
                                 selectedName, keyPrefix, titlePrefix);
}

} // namespace BridgeViewModels
} // namespace kvon
