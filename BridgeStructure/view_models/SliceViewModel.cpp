#include "SliceViewModel.h"

#include "BridgeAttributesViewModelBase.h"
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

SliceViewModel::SliceViewModel(int64_t modelContext, const ClassFeatureID& component)
    : StructureAttributesViewModelBase(modelContext, component)
{
    if (!componentModel())
        return; // only the common rows
    const auto changed = [this](const Property* p, const Dom& v) { onSlicePropertyChanged(p, v); };
    addProperty(OffsetTypeName, Dom(), Property::ReadWrite)->bindChanged(this, changed);
    const auto offset = addProperty(RelativeOffsetName, Dom(), Property::ReadWrite);
    offset->bindChanged(this, changed);
    offset->bindChanging(this, [this](const Property* p, const Dom& v, bool* cancel) {
        onOffsetPropertyChanging(p, v, cancel);
    });
    m_markers[RelativeOffsetName] = MarkerShown;
    addProperty(SliceTypeNames, Dom(std::string()), Property::ReadWrite);
    addProperty(SliceOffsetEnableName, Dom(true), Property::ReadWrite);
    addProperty(SliceTypeEnableName, Dom(true), Property::ReadWrite);
}

SliceViewModel::~SliceViewModel() = default;

std::shared_ptr<mc::IBridgeModelComponent> SliceViewModel::componentModel() const
{
    auto part = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(cachedFeature());
    if (!part)
        return nullptr;
    const mc::FeatureType type = mc::StructureFeatureType(part->classType());
    return type == mc::FeatureType_Deck || type == mc::FeatureType_Girder ? part : nullptr;
}

std::shared_ptr<mc::IFeature> SliceViewModel::featureModel() const
{
    return componentModel();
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

std::map<std::string, double> SliceViewModel::overrideDimensions() const
{
    const auto all = slices();
    const auto part = componentModel();
    if (const mc::BridgeSlice* slice = sliceVmFind(all, m_selectedSlice); slice && part)
        return SliceDimensions(modelContext(), *part, *slice);
    std::map<std::string, double> own;
    if (const auto part = componentModel())
        for (const auto& [name, value] : part->parameters())
            own[QString::fromStdWString(name).toStdString()] = value;
    return own;
}

void SliceViewModel::processAdditionalDimmensions(
    const std::function<void(const std::map<std::string, double>&, bool)>& consumer) const
{
    const auto part = componentModel();
    if (!part)
        return;
    for (const mc::BridgeSlice& slice : slices())
        if (m_selectedSlice < 0 || slice.number == m_selectedSlice)
            consumer(SliceDimensions(modelContext(), *part, slice), false);
}

bool SliceViewModel::setDimension(const std::string& name, double value)
{
    if (name.empty() || !std::isfinite(value))
        return false;
    m_pendingDimensions[name] = value;
    setMarker(name, MarkerEdited);
    refreshEditStates();
    return true;
}

int SliceViewModel::marker(const std::string& name) const
{
    const auto it = m_markers.find(name);
    return it == m_markers.end() ? MarkerShown : it->second;
}

void SliceViewModel::setMarker(const std::string& name, int state)
{
    m_markers[name] = state;
}

void SliceViewModel::resetMarkers()
{
    for (auto& [name, state] : m_markers)
        if (state != MarkerShown && state != MarkerKept)
            state = MarkerShown;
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
    if (m_updating || !cancel || m_selectedSlice < 0)
        return;
    m_lastRefusal.clear();
    const double percent = value.isNumber() ? value.asDouble(NAN) : NAN;
    // The rule gives the message, also for a part without a length.
    *cancel = !validateSliceOffsetChange(getParentLength(), percent, nullptr);
}

void SliceViewModel::onSlicePropertyChanged(const Property* property, const Dom& value)
{
    if (m_updating || !property)
        return;
    const std::string name = property->getName();
    if (name == OffsetTypeName) {
        m_slicePending[name] = value;
        if (saveModelInternal(true))
            createUndoPointOnly();
    } else if (name == RelativeOffsetName) {
        m_slicePending[name] = value;
        onSlicePropertyValueChanged(property, value);
        refreshEditStates();
    }
}

void SliceViewModel::onSlicePropertyValueChanged(const Property* property, const Dom&)
{
    if (property)
        setMarker(property->getName(), MarkerEdited);
}

void SliceViewModel::refreshFromModel()
{
    StructureAttributesViewModelBase::refreshFromModel();
    const auto all = slices();
    const mc::BridgeSlice* slice = sliceVmFind(all, m_selectedSlice);
    if (!slice)
        return;
    m_updating = true;
    const bool relative = mc::BridgeSliceKindIsRelative(slice->kind);
    setPropertyValueIgnoreReadOnly(OffsetTypeName, Dom(relative ? 1 : 0));
    setPropertyValueIgnoreReadOnly(RelativeOffsetName, Dom(sliceOffsetPercent(getParentLength(), *slice)));
    setPropertyValue(SliceTypeEnableName, Dom(!slice->fixed));
    setPropertyValue(SliceOffsetEnableName, Dom(relative && !slice->fixed));
    m_updating = false;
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
    m_updating = true;
    setPropertyValue(SliceTypeEnableName, Dom(!fixed));
    setPropertyValue(SliceOffsetEnableName, Dom(relative && !fixed));
    m_updating = false;
    return true;
}

bool SliceViewModel::commitSlices(mc::IBridgeModelComponent& part)
{
    if (!sliceVmCommit(part))
        return false;
    renewAndStoreBridgeRecord(m_modelContext, part);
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
    if (m_selectedSlice < 0) {
        // The part's own values go to it and to every slice alike.
        bool slicesChanged = false;
        for (const auto& [name, value] : m_pendingDimensions) {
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
                for (const auto& [name, value] : m_pendingDimensions) {
                    slice.parametricValues[name] = value;
                    slicesChanged = true;
                }
        if (slicesChanged)
            written = mc::WriteBridgeSlices(*part, all);
        m_pendingDimensions.clear();
        saved = saveModelSlices(commit);
    }
    m_pendingDimensions.clear();
    m_slicePending.clear();
    resetMarkers();
    if (written && !saved && commit)
        written = commitSlices(*part);
    return written || saved;
}

void SliceViewModel::saveModel(bool /*regenerateLengths*/, bool /*commitRoad*/)
{
    if (saveModelInternal(true))
        createUndoPointOnly();
    refreshFromModel();
}

bool SliceViewModel::getAffectedAreaAndAssets(BBox2d& area, std::set<short>& assets, bool)
{
    const auto part = componentModel();
    const auto bridge = part ? part->bridgeModel() : nullptr;
    return bridge && wholeBridgeAffected(*bridge, area, assets);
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
