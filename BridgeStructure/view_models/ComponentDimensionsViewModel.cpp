/*
 * Builds and keeps up to date the dimension rows of one bridge part or tunnel segment, looked up
 * in the cache by context and feature id whenever it is needed. The constructor makes the rows
 * once; a refresh then lays values over them in order: own parameters, overrides, generated or
 * slice values, deck slopes. Generated values come from the extension database, and when the
 * bridge has none a background generation is requested and the pending state set. Typed values
 * pass acceptsValue; saveValues writes them to the chosen slice or the part, or to the segment,
 * and commits the row.
 */
#include "ComponentDimensionsViewModel.h"

#include "DeckAttributesViewModel.h"

#include "BridgeRecord.h"
#include "BridgeValueRules.h"
#include "SliceViewModel.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureIdentifier.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <cctype>
#include <cmath>

namespace kvon {
namespace BridgeViewModels {

namespace mc = ModelCore;

const char* const ComponentDimensionsViewModel::GroupName = "ComponentDimensions";

namespace {

// "CapWidth" reads "Cap width".
std::string cdvmCaption(const std::string& name)
{
    // The catalogue's short names.
    if (name == "WallTh")
        return "Wall thickness";
    // A space and a lower-case letter replace each capital after the first character, so
    // "HasCapBeam" gives "Has cap beam". Neighbouring capitals are split too: "TopCL" gives "Top c
    // l".
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The cast to unsigned char is needed because std::isupper and std::tolower are undefined
        // for negative values, which a byte of a non-ASCII name can be where char is signed.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
            out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

ComponentDimensionsViewModel::ComponentDimensionsViewModel(
    int64_t modelContext, const ClassFeatureID& feature,
    const std::map<std::string, Platform::Properties::Property::Access>& accessStates)
    : extensionDatabase(std::make_unique<ExtensionDatabaseManager>()), m_modelContext(modelContext),
      m_feature(feature)
{
    // Needs m_modelContext and m_feature, both set in the initialiser list, because it looks the
    // feature up through them.
    findParent();
    const auto shown = part();
    const auto tube = segment();
    // A feature that is neither a bridge part nor a tunnel segment ends here with no group and no
    // rows.
    if (!shown && !tube)
        return;
    const int group = addGroup(GroupName, "Dimensions");
    for (const auto& [wideName, value] : shown ? shown->parameters() : tube->parameters()) {
        if (!isRow(wideName))
            continue;
        // The wide names are remembered so that rowsCurrent can later tell whether the feature
        // still has the same set of parameters. The slope rows below are not entered, as they are
        // not among the parameters.
        m_rows.insert(wideName);
        DimensionPropertyInfo info;
        info.groupIndex = group;
        info.name = QString::fromStdWString(wideName).toStdString();
        info.displayName = cdvmCaption(info.name);
        // A switch is stored as a number but shown as a boolean without a unit: a "HasCap" of 1.0
        // becomes true here, and saveValues turns true back into 1.0.
        const bool yesNo = isYesNo(info.name);
        info.kind = yesNo ? DimensionPropertyInfo::YesNo : DimensionPropertyInfo::Measured;
        info.unitType = yesNo ? UT_Dimensionless : UT_Length;
        // A length along the bridge is its layout's: shown, not typed.
        addDimension(info, yesNo ? Dom(value != 0.0) : Dom(value), wideName != L"Length");
    }
    // Only a bridge part can have slopes; a segment's rows are complete at this point.
    if (!shown)
        return;
    for (const auto& [name, percent] : deckSlopes(*shown)) {
        DimensionPropertyInfo info;
        info.groupIndex = group;
        info.name = name;
        info.displayName = name == DeckAttributesViewModel::LeftDeckSlopeSlicePropertyName ? "Left deck slope (%)"
                                                                                           : "Right deck slope (%)";
        info.kind = DimensionPropertyInfo::Measured;
        info.unitType = UT_Dimensionless;
        // The access states passed in affect only the slope rows. A slope that has no entry there
        // is read-only.
        const auto access = accessStates.find(name);
        addDimension(info, Dom(percent),
                     access != accessStates.end() && access->second == Platform::Properties::Property::ReadWrite);
    }
}

std::map<std::string, double> ComponentDimensionsViewModel::deckSlopes(const mc::IBridgeModelComponent& deck)
{
    std::map<std::string, double> out;
    if (deck.classType() != ClassType_Deck)
        return out;
    const Dom definition = deck.definition();
    const std::pair<const char*, const char*> sides[] = {
        {DeckAttributesViewModel::LeftDeckSlopeSlicePropertyName, "crossSlopeLeft"},
        {DeckAttributesViewModel::RightDeckSlopeSlicePropertyName, "crossSlopeRight"}};
    for (const auto& [name, stored] : sides)
        if (definition[stored].isNumber() && std::isfinite(definition[stored].asDouble(NAN)))
            out[name] = 100.0 * definition[stored].asDouble(0.0);
    return out;
}

ComponentDimensionsViewModel::~ComponentDimensionsViewModel()
{
    // The database is opened on first need by processRenderedDimensions and stays open between
    // refreshes, so it may or may not be open here.
    if (extensionDatabase->isOpened())
        extensionDatabase->close();
}

void ComponentDimensionsViewModel::findParent()
{
    // Reset first, so that a feature without a bridge or tunnel does not keep the id of the
    // previous one, which onDimensionsAvailable would go on matching.
    parentId = ClassFeatureID();
    if (const auto shown = part()) {
        if (const auto bridge = shown->bridgeModel())
            parentId = bridge->id();
    } else if (const auto tube = segment()) {
        if (const auto tunnel = tube->ownerFeature())
            parentId = tunnel->id();
    }
}

std::shared_ptr<mc::IStructureComponentPart> ComponentDimensionsViewModel::segment() const
{
    // The cast alone is not enough, since the class type decides as well: a component part of
    // another class gives null here.
    const auto tube = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m_modelContext, m_feature);
    return tube && tube->classType() == ClassType_TunnelComponent ? tube : nullptr;
}

// Null when the feature is not in the cache as a bridge component. Callers test the result and use
// null as the sign to try segment() instead.
std::shared_ptr<mc::IBridgeModelComponent> ComponentDimensionsViewModel::part() const
{
    return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModelComponent>(m_modelContext, m_feature);
}

// The constructor and rowsCurrent both filter with this test, and they must keep doing so, or the
// two name sets would differ without any change in the part. "Haunch" is matched anywhere in the
// name, the turn only as a whole.
bool ComponentDimensionsViewModel::isRow(const std::wstring& name)
{
    // The turn is where the part stands, not a size; the haunches are the
    // deck panel's, which lays the girders out on them.
    return name != L"ModelRotateZ" && name.find(L"Haunch") == std::wstring::npos;
}

// Compares names only: a changed value leaves the rows current, while a parameter gained or lost
// makes this false.
bool ComponentDimensionsViewModel::rowsCurrent() const
{
    std::set<std::wstring> now;
    for (const auto& [name, value] : dimensions())
        if (isRow(name))
            now.insert(name);
    return now == m_rows;
}

bool ComponentDimensionsViewModel::isYesNo(const std::string& name)
{
    // The catalogue's switches are named "Has…" and hold 0 or 1.
    return name.rfind("Has", 0) == 0;
}

// The feature's own parameters, unfiltered, so names that have no row are included. Empty when the
// feature is neither a part nor a segment.
std::map<std::wstring, Dom> ComponentDimensionsViewModel::dimensions() const
{
    std::map<std::wstring, Dom> out;
    if (const auto shown = part())
        for (const auto& [name, value] : shown->parameters())
            out[name] = Dom(value);
    else if (const auto tube = segment())
        for (const auto& [name, value] : tube->parameters())
            out[name] = Dom(value);
    return out;
}

void ComponentDimensionsViewModel::applyDimensions(const std::map<std::wstring, Dom>& values)
{
    for (const auto& [wideName, value] : values) {
        // Property names are UTF-8 while the parameters use wide names, hence the conversion
        // before the lookup.
        const std::string name = ToUtf8(wideName);
        if (!value.isNumber() || !getProperty(name))
            continue;
        // Values that are not numbers and names without a row were skipped above. Here a switch is
        // turned into a boolean as in the constructor, so any number but 0 reads as true.
        const double number = value.asDouble(0.0);
        setDimensionValue(name, isYesNo(name) ? Dom(number != 0.0) : Dom(number));
    }
}

void ComponentDimensionsViewModel::refreshFromModel(const ClassFeatureID& feature)
{
    // Pending values are dropped before the feature changes, so that none typed for the earlier
    // one is carried over to the new one.
    discardPendingChanges();
    m_feature = feature;
    findParent();
    // A tunnel segment keeps its values in its own row: nothing is stored
    // or generated for it elsewhere.
    if (!part()) {
        if (segment())
            applyDimensions(dimensions());
        return;
    }
    // From here on the order decides which value is shown, because each step overwrites the one
    // before: own parameters, then overrides, then rendered and slice values, then slopes. With a
    // Width of 10 in the parameters and 12 in the overrides, 12 stands unless a later step also
    // supplies Width.
    applyDimensions(dimensions());
    applyDimensions(overrideDimensions());
    bool needsGeneration = false;
    processRenderedDimensions(needsGeneration, [this](const std::map<std::wstring, Dom>& values, bool) {
        if (!supportsMultipleDimensions())
            applyDimensions(values);
    });
    // The slopes are the deck's layout's, never a stored or slice value.
    if (const auto shown = part())
        for (const auto& [name, percent] : deckSlopes(*shown))
            if (getProperty(name))
                setDimensionValue(name, Dom(percent));
    // The pending state is cleared only when no generation is needed; otherwise
    // asyncGenerateDimensions sets it.
    if (needsGeneration)
        asyncGenerateDimensions();
    else
        setPropertyValue(PendingStateName, Dom(false));
}

// Hands the consumer the stored values first and the chosen slice's after them, so that the slice
// wins where both have a name. The flag is true for stored values or the part's own columns and
// false for slice values. needsGeneration is not written on every path, so the caller must set it
// to false beforehand.
void ComponentDimensionsViewModel::processRenderedDimensions(bool& needsGeneration, DimensionsConsumer consumer)
{
    const auto shown = part();
    if (!shown)
        return;
    if (mc::CacheManager::IsTessalyMode(m_modelContext)) {
        // Nothing is generated in this mode: the part's own columns stand.
        std::map<std::wstring, Dom> rendered;
        // NAN is the fallback for a column without a value, and the finite test then drops it, so
        // a missing column never shows as 0.
        for (const wchar_t* column : {L"Length", L"Width", L"Thickness", L"Depth", L"Height", L"Diameter", L"CapWidth"})
            if (const double value = shown->dimension(column, NAN); std::isfinite(value))
                rendered[column] = Dom(value);
        if (!rendered.empty())
            consumer(rendered, true);
        processAdditionalDimmensions(consumer);
        needsGeneration = false;
        return;
    }
    // A chosen slice shows its own values until its stored ones come.
    const auto bridge = shown->bridgeModel();
    const Database* db = bridge ? mc::CacheManager::DatabaseFromContext(m_modelContext) : nullptr;
    // Without a bridge, a database or a record GUID there is nothing to look stored values up by.
    // Only slice values are given and no generation is asked for.
    if (!bridge || !db || bridge->recordGuid().empty()) {
        processAdditionalDimmensions(consumer);
        return;
    }
    if (!extensionDatabase->isOpened())
        extensionDatabase->open(db, true, false);
    // Not made yet (a model never generated): a generation makes it.
    if (!extensionDatabase->isOpened()) {
        processAdditionalDimmensions(consumer);
        needsGeneration = true;
        return;
    }
    const auto core = DynamicServiceManager::getService<mc::IModelCoreServices>();
    const std::wstring proposal = core ? core->activeProposal() : std::wstring();
    // The question is asked for the whole bridge under the active proposal, not for this part. If
    // the bridge has dimensions but this part's are empty, no new generation is requested, so a
    // part without stored values does not ask again at every refresh.
    if (extensionDatabase->hasDimensions(mc::FeatureType_Bridge, bridge->guid(), proposal, bridge->recordGuid())) {
        ExtensionDatabaseManager::Dimensions stored;
        extensionDatabase->getDimensions(shown->guid(), mc::StructureFeatureType(shown->classType()), bridge->guid(),
                                         proposal, bridge->recordGuid(), stored);
        if (!stored.empty())
            consumer(stored, true);
        processAdditionalDimmensions(consumer);
        return;
    }
    processAdditionalDimmensions(consumer);
    needsGeneration = true;
}

void ComponentDimensionsViewModel::processAdditionalDimmensions(DimensionsConsumer consumer)
{
    // A negative m_slice means that no slice is chosen, and the consumer is then not called at
    // all. The same holds when no slice carries the chosen number.
    const auto shown = m_slice < 0 ? nullptr : part();
    if (!shown)
        return;
    for (const mc::BridgeSlice& slice : mc::ReadBridgeSlices(shown->definition()))
        if (slice.number == m_slice) {
            std::map<std::wstring, Dom> values;
            for (const auto& [name, value] : SliceViewModel::SliceDimensions(m_modelContext, *shown, slice))
                values[Utf8ToW(name)] = Dom(value);
            consumer(values, false);
        }
}

void ComponentDimensionsViewModel::asyncGenerateDimensions()
{
    // Tested before the pending state is set, so that the panel is not marked as waiting when
    // there is no service to do the work.
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    if (!services)
        return;
    setPropertyValue(PendingStateName, Dom(true));
    const auto shown = part();
    if (const auto bridge = shown ? shown->bridgeModel() : nullptr)
        services->generateDimensionsInBackground(
            m_modelContext, mc::FeatureIdentifier(bridge->id(), bridge->guid(), m_modelContext, std::wstring()),
            nullptr);
}

void ComponentDimensionsViewModel::onDimensionsAvailable(const ClassFeatureID& structure)
{
    // Results for other structures are ignored; both class and feature id must match the parent
    // found by findParent.
    if (structure.classID == parentId.classID && structure.featureID == parentId.featureID)
        refreshFromModel();
}

bool ComponentDimensionsViewModel::acceptsValue(const std::string& name, const Dom& value, std::wstring& why) const
{
    if (isYesNo(name) && value.isBool()) {
        // Clears the message of an earlier refusal, which would otherwise outlive this accepted
        // value.
        m_lastRefusal.clear();
        return true;
    }
    // A value that is not a number becomes NAN and is left to checkNonNegative, also for
    // CenterOffset, whose exemption below asks for a finite number.
    const double number = value.isNumber() ? value.asDouble(NAN) : NAN;
    const bool tube = segment() != nullptr;
    std::map<std::wstring, Dom> section = tube ? dimensions() : std::map<std::wstring, Dom>();
    const bool round = section.count(L"Radius") > 0;
    // A round tube's centre may lie under the road.
    BridgeValueCheck check = round && name == "CenterOffset" && std::isfinite(number) ? BridgeValueCheck()
                                                                                       : checkNonNegative(number);
    // A segment's box keeps room inside its walls, a round one its deck.
    if (check && round && (name == "Radius" || name == "WallTh" || name == "CenterOffset")) {
        // The new value replaces the stored one in a local copy, so the section is judged as a
        // whole. With a stored Radius of 5 and CenterOffset of -1, typing a WallTh of 0.6 checks
        // (5, 0.6, -1).
        section[Utf8ToW(name)] = Dom(number);
        check = checkRoundTunnelSection(section[L"Radius"].asDouble(NAN), section[L"WallTh"].asDouble(NAN),
                                        section[L"CenterOffset"].asDouble(NAN));
    } else if (check && tube && (name == "Width" || name == "Height" || name == "WallTh")) {
        // Reached only for a segment without a Radius, or for a name the round case does not
        // cover; the box is checked with its other two stored measures.
        section[Utf8ToW(name)] = Dom(number);
        check = checkTunnelSection(section[L"Width"].asDouble(NAN), section[L"Height"].asDouble(NAN),
                                   section[L"WallTh"].asDouble(NAN));
    }
    m_lastRefusal = check.message;
    why = QString::fromStdString(check.message).toStdWString();
    return check.accepted;
}

bool ComponentDimensionsViewModel::saveValues(const std::vector<std::pair<std::string, Dom>>& values)
{
    const auto shown = part();
    if (!shown)
        return saveSegmentValues(values);
    // With a slice chosen, every value is that slice's own (a deck's slices
    // start with its haunches alone); else the part's.
    std::vector<mc::BridgeSlice> slices = mc::ReadBridgeSlices(shown->definition());
    // Points into the local slices vector, which must therefore not grow or shrink until the
    // values are written.
    mc::BridgeSlice* chosen = nullptr;
    for (mc::BridgeSlice& slice : slices)
        if (m_slice >= 0 && slice.number == m_slice)
            chosen = &slice;
    bool sliced = false;
    for (const auto& [name, value] : values) {
        const double number = value.isBool() ? (value.asBool(false) ? 1.0 : 0.0) : value.asDouble(NAN);
        if (chosen) {
            chosen->parametricValues[name] = number;
            sliced = true;
        } else if (!shown->setParameter(QString::fromStdString(name).toStdWString(), number)) {
            return false;
        }
    }
    // The slices are written back once, after the loop, and before the commit so that the commit
    // includes them.
    if (sliced && !mc::WriteBridgeSlices(*shown, slices))
        return false;
    mc::IFeatureUpdate* update = shown->isModified() ? shown->getFeatureUpdate() : nullptr;
    if (!update || !update->commit())
        return false;
    // Runs only after a successful commit, so a failed save leaves the bridge record as it was.
    renewBridgeRecord(*shown);
    return true;
}

void ComponentDimensionsViewModel::onAfterSave()
{
    const auto shown = part();
    const auto bridge = shown ? shown->bridgeModel() : nullptr;
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    if (!bridge || !services)
        return;
    const mc::FeatureIdentifier identifier(bridge->id(), bridge->guid(), m_modelContext, std::wstring());
    // The service is asked first, so the pending state is not set for a bridge it cannot generate.
    if (!services->canGenerateDimensions(m_modelContext, identifier))
        return;
    setPropertyValue(PendingStateName, Dom(true));
    services->generateDimensionsInBackground(m_modelContext, identifier, nullptr);
}

bool ComponentDimensionsViewModel::saveSegmentValues(const std::vector<std::pair<std::string, Dom>>& values)
{
    const auto tube = segment();
    if (!tube)
        return false;
    // A refused value ends the save before any commit.
    for (const auto& [name, value] : values)
        if (!tube->setParameter(QString::fromStdString(name).toStdWString(), value.asDouble(NAN)))
            return false;
    mc::IFeatureUpdate* update = tube->isModified() ? tube->getFeatureUpdate() : nullptr;
    return update && update->commit();
}

} // namespace BridgeViewModels
} // namespace kvon
