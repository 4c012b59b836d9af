#include "SliceViewModel.h"

#include "BridgeRecord.h"
#include "BridgeValueRules.h"
#include "SliceGeometry.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QString>

#include <cmath>
#include <functional>

namespace kvon {
namespace BridgeViewModels {

using Platform::Properties::Property;
namespace mc = ModelCore;

const char* const SliceViewModel::OffsetTypeName = "OffsetType";
const char* const SliceViewModel::RelativeOffsetName = "RelativeOffset";
const char* const SliceViewModel::SliceOffsetEnableName = "SliceOffsetEnable";
const char* const SliceViewModel::SliceTypeEnableName = "SliceTypeEnable";
const char* const SliceViewModel::SliceTypeNames = "SliceTypeNames";
const char* const SliceViewModel::UndoPointOnlyName = "UndoPointOnly";

namespace {

const mc::BridgeSlice* sliceVmFind(const std::vector<mc::BridgeSlice>& slices, int64_t number)
{
    for (const mc::BridgeSlice& slice : slices)
        if (slice.number == number)
            return &slice;
    return nullptr;
}

bool sliceVmCommit(mc::IBridgeModelComponent& part)
{
    mc::IFeatureUpdate* update = part.getFeatureUpdate();
    return update && update->commit();
}

} // namespace

SliceViewModel::SliceViewModel(int64_t modelContext, const ClassFeatureID& component,
                               const std::map<std::string, Property::Access>& accessStates)
    : ComponentDimensionsViewModel(modelContext, component, accessStates)
{
    initalize();
}

void SliceViewModel::initalize()
{
    if (!componentModel())
        return; // only the dimension rows
    const auto changed = [this](const Property* p, const Dom& v) { onSlicePropertyChanged(p, v); };
    addProperty(OffsetTypeName, Dom(), Property::ReadWrite)->bindChanged(this, changed);
    const auto offset = addProperty(RelativeOffsetName, Dom(), Property::ReadWrite);
    offset->bindChanged(this, changed);
    offset->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
        onOffsetPropertyChanging(p, v, cancel);
    });
    markerProperties().addProperty(RelativeOffsetName, Dom(int64_t(MarkerShown)), Property::ReadWrite);
    addProperty(SliceTypeNames, Dom(std::string()), Property::ReadWrite);
    addProperty(SliceOffsetEnableName, Dom(true), Property::ReadWrite);
    addProperty(SliceTypeEnableName, Dom(true), Property::ReadWrite);
}

SliceViewModel::~SliceViewModel() = default;

std::shared_ptr<mc::IBridgeModelComponent> SliceViewModel::componentModel() const
{
    auto shown = part();
    if (!shown)
        return nullptr;
    const mc::FeatureType type = mc::StructureFeatureType(shown->classType());
    return type == mc::FeatureType_Deck || type == mc::FeatureType_Girder ? shown : nullptr;
}

mc::FeatureType SliceViewModel::componentType() const
{
    const auto part = componentModel();
    return part ? mc::StructureFeatureType(part->classType()) : mc::FeatureType_None;
}

std::vector<mc::BridgeSlice> SliceViewModel::slices() const
{
    const auto part = componentModel();
    return part ? mc::ReadBridgeSlices(part->definition()) : std::vector<mc::BridgeSlice>();
}

bool SliceViewModel::onSliceDimensionsAvailable(const ClassFeatureID& slice)
{
    if (!componentModel())
        return false;
    const bool none = slice.classID == -1 || slice.featureID == -1;
    if (!none && !sliceVmFind(slices(), slice.featureID))
        return false;
    m_slicePending.clear();
    resetMarkers();
    m_selectedSlice = none ? -1 : slice.featureID;
    refreshFromModel();
    return true;
}

std::map<std::string, double> SliceViewModel::SliceDimensions(int64_t modelContext,
                                                              const mc::IBridgeModelComponent& part,
                                                              const mc::BridgeSlice& slice)
{
    const auto bridge = part.bridgeModel();
    const Database* db = mc::CacheManager::DatabaseFromContext(modelContext);
    if (!bridge || !db || slice.guid.empty() || mc::CacheManager::IsTessalyMode(modelContext))
        return slice.parametricValues;
    ExtensionDatabaseManager manager;
    if (!manager.open(db, true, false))
        return slice.parametricValues;
    const auto core = DynamicServiceManager::getService<mc::IModelCoreServices>();
    ExtensionDatabaseManager::Dimensions stored;
    manager.getDimensions(Utf8ToW(slice.guid), mc::FeatureType_SliceDefinition, bridge->guid(),
                          core ? core->activeProposal() : std::wstring(), bridge->recordGuid(), stored);
    std::map<std::string, double> out;
    for (const auto& [name, value] : stored)
        if (value.isNumber())
            out[ToUtf8(name)] = value.asDouble(0.0);
    return out.empty() ? slice.parametricValues : out;
}

namespace {

std::map<std::wstring, Dom> sliceVmValues(const std::map<std::string, double>& values)
{
    std::map<std::wstring, Dom> out;
    for (const auto& [name, value] : values)
        out[Utf8ToW(name)] = Dom(value);
    return out;
}

} // namespace

void SliceViewModel::setSlice(int64_t number)
{
    ComponentDimensionsViewModel::setSlice(number);
    if (number == m_selectedSlice)
        return;
    const bool none = number < 0 || !sliceVmFind(slices(), number);
    m_slicePending.clear();
    resetMarkers();
    m_selectedSlice = none ? -1 : number;
}

std::map<std::wstring, Dom> SliceViewModel::overrideDimensions() const
{
    const auto all = slices();
    const auto part = componentModel();
    if (const mc::BridgeSlice* slice = sliceVmFind(all, m_selectedSlice); slice && part)
        return sliceVmValues(slice->parametricValues);
    return ComponentDimensionsViewModel::overrideDimensions();
}

void SliceViewModel::processAdditionalDimmensions(DimensionsConsumer consumer)
{
    const auto part = componentModel();
    if (!part)
        return;
    for (const mc::BridgeSlice& slice : slices())
        if (m_selectedSlice < 0 || slice.number == m_selectedSlice)
            consumer(sliceVmValues(SliceDimensions(modelContext(), *part, slice)), false);
}

int SliceViewModel::marker(const std::string& name) const
{
    return int(markerProperties().getPropertyValue(name).asInt(MarkerShown));
}

void SliceViewModel::setMarker(const std::string& name, int state)
{
    if (const auto row = markerProperties().getProperty(name))
        row->setValue(Dom(int64_t(state)));
}

void SliceViewModel::resetMarkers()
{
    for (const auto& [name, row] : markerProperties().getProperties()) {
        const int64_t state = row->getValue().asInt(0);
        if (state != MarkerShown && state != MarkerKept)
            row->setValue(Dom(int64_t(MarkerShown)));
    }
}

double SliceViewModel::getParentLength() const
{
    const auto part = componentModel();
    return part && m_selectedSlice >= 0 ? slicedPartLength(*part) : 0.0;
}

double SliceViewModel::sliceOffsetPercent(double parentLength, const mc::BridgeSlice& slice) const
{
    // A slice that keeps no offset stands at the far end, whatever its kind.
    if (std::isnan(slice.offset))
        return 100.0;
    const double value = slice.offset;
    if (mc::BridgeSliceKindIsRelative(slice.kind) || slice.fixed)
        return value;
    const bool fromEnd = mc::BridgeSliceKindIsFromEnd(slice.kind);
    const bool fromStart = slice.kind == 0 || slice.kind == 1 || slice.kind == 256;
    if (!fromEnd && !fromStart)
        return value;
    if (!std::isfinite(parentLength) || parentLength == 0.0)
        return 0.0;
    return (fromEnd ? parentLength - value : value) * 100.0 / parentLength;
}

bool SliceViewModel::validateSliceOffsetChange(double parentLength, double percent, double* adjustedPercent)
{
    const auto all = slices();
    if (!sliceVmFind(all, m_selectedSlice))
        return false;
    std::vector<double> others;
    for (const mc::BridgeSlice& slice : all)
        if (slice.number != m_selectedSlice)
            others.push_back(sliceOffsetPercent(parentLength, slice));
    const BridgeValueCheck check = checkSliceOffset(parentLength, percent, others, adjustedPercent);
    if (!check)
        m_lastRefusal = check.message;
    return bool(check);
}

void SliceViewModel::onOffsetPropertyChanging(const Property*, const Dom& value, bool* cancel)
{
    if (m_refreshing || !cancel || m_selectedSlice < 0)
        return;
    m_lastRefusal.clear();
    const double percent = value.isNumber() ? value.asDouble(NAN) : NAN;
    // The rule gives the message, also for a part without a length.
    *cancel = !validateSliceOffsetChange(getParentLength(), percent, nullptr);
}

void SliceViewModel::onSlicePropertyChanged(const Property* property, const Dom& value)
{
    if (m_refreshing || !property)
        return;
    const std::string name = property->getName();
    if (name == OffsetTypeName) {
        m_slicePending[name] = value;
        // The waiting dimension edits are saved with it.
        if (saveModelInternal(true))
            setPropertyValue(RefreshName, Dom(UndoPointOnlyName));
    } else if (name == RelativeOffsetName) {
        m_slicePending[name] = value;
        onSlicePropertyValueChanged(property, value);
        setPropertyValue(RefreshName, Dom(EditStateName));
    }
}

void SliceViewModel::onSlicePropertyValueChanged(const Property* property, const Dom&)
{
    if (property)
        setMarker(property->getName(), MarkerEdited);
}

void SliceViewModel::refreshFromModel()
{
    ComponentDimensionsViewModel::refreshFromModel();
    const auto all = slices();
    const mc::BridgeSlice* slice = sliceVmFind(all, m_selectedSlice);
    if (!slice)
        return;
    m_refreshing = true;
    const bool relative = mc::BridgeSliceKindIsRelative(slice->kind);
    setPropertyValueIgnoreReadOnly(OffsetTypeName, Dom(relative ? 1 : 0));
    setPropertyValueIgnoreReadOnly(RelativeOffsetName, Dom(sliceOffsetPercent(getParentLength(), *slice)));
    setPropertyValue(SliceTypeEnableName, Dom(!slice->fixed));
    setPropertyValue(SliceOffsetEnableName, Dom(relative && !slice->fixed));
    m_refreshing = false;
}

// The chosen slice's kind and offset from the pending (or shown) values,
// committed when asked; false when nothing changed: nothing pending, no
// length to measure along, a fixed slice.
bool SliceViewModel::saveModelSlices(bool commit)
{
    const auto part = componentModel();
    if (!part || m_selectedSlice < 0 || m_slicePending.empty())
        return false;
    std::vector<mc::BridgeSlice> all = slices();
    mc::BridgeSlice* slice = nullptr;
    for (mc::BridgeSlice& s : all)
        if (s.number == m_selectedSlice)
            slice = &s;
    const double parentLength = getParentLength();
    // Without a length a save would store ±inf or NaN: the slice keeps its place.
    if (!slice || slice->fixed || !std::isfinite(parentLength) || parentLength <= 0.0)
        return false;
    const auto pending = [this](const char* key) {
        const auto it = m_slicePending.find(key);
        return it != m_slicePending.end() ? it->second : getPropertyValue(key);
    };
    double percent = pending(RelativeOffsetName).asDouble(0.0);
    validateSliceOffsetChange(parentLength, percent, &percent);
    const mc::FeatureType type = componentType();
    if (pending(OffsetTypeName).asInt(0) != 0) {
        slice->kind = mc::BridgeSliceKind(type, true, false);
        slice->offset = percent;
    } else {
        const double distance = percent * parentLength * 0.01;
        const bool fromEnd = percent > 50.0;
        slice->kind = mc::BridgeSliceKind(type, false, fromEnd);
        slice->offset = fromEnd ? parentLength - distance : distance;
    }
    const bool fixed = slice->fixed;
    const bool relative = mc::BridgeSliceKindIsRelative(slice->kind);
    if (!mc::WriteBridgeSlices(*part, all) || (commit && !commitSlices(*part)))
        return false;
    m_refreshing = true;
    setPropertyValue(SliceTypeEnableName, Dom(!fixed));
    setPropertyValue(SliceOffsetEnableName, Dom(relative && !fixed));
    m_refreshing = false;
    return true;
}

bool SliceViewModel::commitSlices(mc::IBridgeModelComponent& part)
{
    if (!sliceVmCommit(part))
        return false;
    renewAndStoreBridgeRecord(modelContext(), part);
    return true;
}

bool SliceViewModel::saveModelInternal(bool commit)
{
    const auto part = componentModel();
    if (!part)
        return false;
    bool written = false; // and not committed yet
    bool saved = false;   // the offset, committed with what was written before it
    std::vector<mc::BridgeSlice> all = slices();
    // The rows' edits, as numbers (a switch as 0 or 1).
    std::map<std::string, double> pending;
    for (const auto& [name, value] : pendingChanges())
        pending[name] = value.isBool() ? (value.asBool(false) ? 1.0 : 0.0) : value.asDouble(0.0);
    if (m_selectedSlice < 0) {
        // The part's own values go to it and to every slice alike.
        bool slicesChanged = false;
        for (const auto& [name, value] : pending) {
            for (mc::BridgeSlice& slice : all)
                if (!slice.parametricValues.empty()) {
                    slice.parametricValues[name] = value;
                    slicesChanged = true;
                }
            written = part->setParameter(QString::fromStdString(name).toStdWString(), value) || written;
        }
        if (slicesChanged)
            written = mc::WriteBridgeSlices(*part, all) || written;
    } else {
        bool slicesChanged = false;
        for (mc::BridgeSlice& slice : all)
            if (slice.number == m_selectedSlice)
                for (const auto& [name, value] : pending) {
                    slice.parametricValues[name] = value;
                    slicesChanged = true;
                }
        if (slicesChanged)
            written = mc::WriteBridgeSlices(*part, all);
        clearPendingChanges();
        saved = saveModelSlices(commit);
    }
    clearPendingChanges();
    m_slicePending.clear();
    resetMarkers();
    if (written && !saved && commit)
        written = commitSlices(*part);
    return written || saved;
}

bool SliceViewModel::saveModel()
{
    const bool saved = saveModelInternal(true);
    refreshFromModel();
    if (saved)
        setPropertyValue(RefreshName, Dom(UndoPointOnlyName));
    return saved;
}

bool SliceViewModel::setOnEverySlice(mc::IBridgeModelComponent& part, const std::string& name, double value)
{
    std::vector<mc::BridgeSlice> all = mc::ReadBridgeSlices(part.definition());
    bool changed = false;
    for (mc::BridgeSlice& slice : all)
        if (!slice.parametricValues.empty()) {
            slice.parametricValues[name] = value;
            changed = true;
        }
    return changed && mc::WriteBridgeSlices(part, all);
}

} // namespace BridgeViewModels
} // namespace kvon
