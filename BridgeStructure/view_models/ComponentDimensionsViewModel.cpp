#include "ComponentDimensionsViewModel.h"

#include "DeckAttributesViewModel.h"

#include "BridgeRecord.h"
#include "BridgeValueRules.h"
#include "SliceViewModel.h"

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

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
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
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
    : m_modelContext(modelContext), m_feature(feature)
{
    const auto shown = part();
    if (!shown)
        return;
    const int group = addGroup(GroupName, "Dimensions");
    for (const auto& [wideName, value] : shown->parameters()) {
        // The turn is where the part stands, not a size; the haunches are
        // the deck panel's, which lays the girders out on them.
        if (wideName == L"ModelRotateZ" || wideName.find(L"Haunch") != std::wstring::npos)
            continue;
        DimensionPropertyInfo info;
        info.groupIndex = group;
        info.name = QString::fromStdWString(wideName).toStdString();
        info.displayName = cdvmCaption(info.name);
        const bool yesNo = isYesNo(info.name);
        info.kind = yesNo ? DimensionPropertyInfo::YesNo : DimensionPropertyInfo::Measured;
        info.unitType = yesNo ? UT_Dimensionless : UT_Length;
        // A length along the bridge is its layout's: shown, not typed.
        addDimension(info, yesNo ? Dom(value != 0.0) : Dom(value), wideName != L"Length");
    }
    for (const auto& [name, percent] : deckSlopes(*shown)) {
        DimensionPropertyInfo info;
        info.groupIndex = group;
        info.name = name;
        info.displayName = name == DeckAttributesViewModel::LeftDeckSlopeSlicePropertyName ? "Left deck slope (%)"
                                                                                           : "Right deck slope (%)";
        info.kind = DimensionPropertyInfo::Measured;
        info.unitType = UT_Dimensionless;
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

ComponentDimensionsViewModel::~ComponentDimensionsViewModel() = default;

std::shared_ptr<mc::IBridgeModelComponent> ComponentDimensionsViewModel::part() const
{
    return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModelComponent>(m_modelContext, m_feature);
}

bool ComponentDimensionsViewModel::isYesNo(const std::string& name)
{
    // The catalogue's switches are named "Has…" and hold 0 or 1.
    return name.rfind("Has", 0) == 0;
}

std::map<std::string, double> ComponentDimensionsViewModel::sliceValues() const
{
    const auto shown = m_slice < 0 ? nullptr : part();
    if (!shown)
        return {};
    for (const mc::BridgeSlice& slice : mc::ReadBridgeSlices(shown->definition()))
        if (slice.number == m_slice)
            return SliceViewModel::SliceDimensions(m_modelContext, *shown, slice);
    return {};
}

void ComponentDimensionsViewModel::refreshFromModel(const ClassFeatureID& feature)
{
    discardPendingChanges();
    m_feature = feature;
    const auto shown = part();
    if (!shown)
        return;
    const std::map<std::string, double> ofSlice = sliceValues();
    for (const auto& [wideName, own] : shown->parameters()) {
        const std::string name = QString::fromStdWString(wideName).toStdString();
        const auto kept = ofSlice.find(name);
        const double value = kept == ofSlice.end() ? own : kept->second;
        if (getProperty(name))
            setDimensionValue(name, isYesNo(name) ? Dom(value != 0.0) : Dom(value));
    }
    for (const auto& [name, percent] : deckSlopes(*shown))
        if (getProperty(name))
            setDimensionValue(name, Dom(percent));
}

bool ComponentDimensionsViewModel::acceptsValue(const std::string& name, const Dom& value, std::wstring& why) const
{
    if (isYesNo(name) && value.isBool()) {
        m_lastRefusal.clear();
        return true;
    }
    const double number = value.isNumber() ? value.asDouble(NAN) : NAN;
    const BridgeValueCheck check = checkNonNegative(number);
    m_lastRefusal = check.message;
    why = QString::fromStdString(check.message).toStdWString();
    return check.accepted;
}

bool ComponentDimensionsViewModel::saveValues(const std::vector<std::pair<std::string, Dom>>& values)
{
    const auto shown = part();
    if (!shown)
        return false;
    // With a slice chosen, every value is that slice's own (a deck's slices
    // start with its haunches alone); else the part's.
    std::vector<mc::BridgeSlice> slices = mc::ReadBridgeSlices(shown->definition());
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
    if (sliced && !mc::WriteBridgeSlices(*shown, slices))
        return false;
    mc::IFeatureUpdate* update = shown->isModified() ? shown->getFeatureUpdate() : nullptr;
    if (!update || !update->commit())
        return false;
    renewBridgeRecord(*shown);
    return true;
}

void ComponentDimensionsViewModel::onAfterSave()
{
    const auto shown = part();
    if (const auto bridge = shown ? shown->bridgeModel() : nullptr)
        storeBridgeRecord(m_modelContext, *bridge);
}

} // namespace BridgeViewModels
} // namespace kvon
