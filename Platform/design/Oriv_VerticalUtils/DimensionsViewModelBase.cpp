/*
 * Keeps edited dimensions aside until they are saved or discarded. An edit passes two handlers
 * bound by addDimension: the changing handler may refuse the value and records the one before the
 * first edit in m_original, then the changed handler puts the new one in m_pending. Saving hands
 * m_pending to the owner, while a refusal or a discard writes m_original back. The model's own
 * writes raise m_quiet so that the handlers ignore them, and the refresh property tells panels
 * whether edits are waiting.
 */
#include <Oriv_VerticalUtils/DimensionsViewModelBase.h>

#include <algorithm>
#include <cmath>

namespace kvon {

using Platform::Properties::Property;

namespace {

bool dvmbSame(const Dom& a, const Dom& b)
{
    if (a.isNumber() && b.isNumber())
        return std::abs(a.asDouble() - b.asDouble()) <= 1e-6 * std::max(1.0, std::abs(a.asDouble()));
    return a == b;
}

} // namespace

const char* const DimensionsViewModelBase::EnumerationName = "_EnumerationList";
const char* const DimensionsViewModelBase::RefreshName = "DimensionsRefresh";
const char* const DimensionsViewModelBase::EditStateName = "Edit";
const char* const DimensionsViewModelBase::SavedStateName = "Saved";
const char* const DimensionsViewModelBase::PendingStateName = "DimensionsPending";

DimensionsViewModelBase::DimensionsViewModelBase()
{
    addProperty(RefreshName, Dom(SavedStateName), Property::ReadWrite);
    addProperty(PendingStateName, Dom(false), Property::ReadWrite);
}

DimensionsViewModelBase::~DimensionsViewModelBase()
{
    // The handlers capture this, and a property is shared and may outlive the model, so they are
    // unbound here.
    for (const auto& info : m_infos)
        if (const auto property = getProperty(info->name))
            property->unbind(this);
}

bool DimensionsViewModelBase::saveValues(const std::vector<std::pair<std::string, Dom>>&)
{
    // Without an owner's store the rows are the model.
    return true;
}

bool DimensionsViewModelBase::acceptsValue(const std::string&, const Dom&, std::wstring&) const
{
    return true;
}

// With m_quiet raised both handlers return at once: the value is neither checked by acceptsValue
// nor recorded as an edit.
void DimensionsViewModelBase::setDimensionValue(const std::string& name, const Dom& value)
{
    if (const auto property = getProperty(name)) {
        m_quiet = true;
        property->setValue(value);
        m_quiet = false;
    }
}

void DimensionsViewModelBase::addPendingChange(const std::string& name, const Dom& value)
{
    // A repeated edit replaces the value but keeps its place: editing A, B, then A again saves A
    // with its latest value, then B. No original is recorded here, so an entry without a row has
    // nothing to restore.
    auto pending =
        std::find_if(m_pending.begin(), m_pending.end(), [&](const auto& entry) { return entry.first == name; });
    if (pending == m_pending.end())
        m_pending.emplace_back(name, value);
    else
        pending->second = value;
    setPropertyValue(RefreshName, Dom(EditStateName));
}

void DimensionsViewModelBase::processPropertyChanged(const std::string& name, const Dom& value)
{
    const auto original =
        std::find_if(m_original.begin(), m_original.end(), [&](const auto& entry) { return entry.first == name; });
    // A row built anew gives the value back through its rounding: no edit.
    if (original != m_original.end() && dvmbSame(original->second, value)) {
        // Changing 10 to 12 and back to 10 drops both records, and a later edit records 10 afresh.
        // The state returns to saved only if no other dimension is still waiting.
        m_original.erase(original);
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [&](const auto& entry) { return entry.first == name; }),
                        m_pending.end());
        if (m_pending.empty())
            setPropertyValue(RefreshName, Dom(SavedStateName));
        return;
    }
    addPendingChange(name, value);
}

bool DimensionsViewModelBase::saveModel()
{
    if (m_pending.empty())
        return true;
    // The list is taken out before the owner is called, so saveValues already sees no pending
    // changes. The edits are not kept for another try if it refuses them.
    const auto values = std::move(m_pending);
    m_pending.clear();
    const bool saved = saveValues(values);
    if (!saved)
        for (const auto& [name, value] : m_original)
            setDimensionValue(name, value);
    m_original.clear();
    setPropertyValue(RefreshName, Dom(SavedStateName));
    return saved;
}

void DimensionsViewModelBase::clearPendingChanges()
{
    // With the originals forgotten too, the current row values become the baseline for the next
    // edit.
    m_pending.clear();
    m_original.clear();
    setPropertyValue(RefreshName, Dom(SavedStateName));
}

void DimensionsViewModelBase::discardPendingChanges()
{
    m_pending.clear();
    // Restoring goes through setDimensionValue, so that the old values do not come back as new
    // edits.
    for (const auto& [name, value] : m_original)
        setDimensionValue(name, value);
    m_original.clear();
    setPropertyValue(RefreshName, Dom(SavedStateName));
}

int DimensionsViewModelBase::addGroup(const std::string& name, const std::string& displayName)
{
    m_groups.push_back(std::make_shared<DimensionGroupInfo>(DimensionGroupInfo{name, displayName}));
    // Groups are only appended, so an index stays valid; the first is 0.
    return static_cast<int>(m_groups.size()) - 1;
}

std::shared_ptr<Property> DimensionsViewModelBase::addDimension(const DimensionPropertyInfo& info, const Dom& value,
                                                                bool editable)
{
    // Checked before anything is added, so a refused dimension leaves no property, marker or info
    // behind.
    if (info.groupIndex < 0 || info.groupIndex >= static_cast<int>(m_groups.size()) || getProperty(info.name))
        return nullptr;
    auto property = addProperty(info.name, value, editable ? Property::ReadWrite : Property::Read);
    if (!property)
        return nullptr;
    if (editable) {
        // Copied because the handlers run long after the caller's info may be gone.
        const std::string name = info.name;
        // Runs before the value is taken, so p still holds the old one. A refused value is
        // cancelled before it can leave an original behind.
        property->bindChanging(this, [this, name](const Property* p, const Dom& v, bool* cancel) {
            if (m_quiet)
                return;
            std::wstring why;
            if (!acceptsValue(name, v, why)) {
                if (cancel)
                    *cancel = true;
                valueRefused.emit(true, why);
                return;
            }
            // What Escape brings back: the value before the first edit.
            if (std::none_of(m_original.begin(), m_original.end(),
                             [&](const auto& entry) { return entry.first == name; }))
                m_original.emplace_back(name, p->getValue());
        });
        property->bindChanged(this, [this, name](const Property*, const Dom& v) {
            if (!m_quiet)
                processPropertyChanged(name, v);
        });
    }
    m_markers.addProperty(info.name, Dom(0), Property::ReadWrite);
    // A choice named Shape gets Shape_EnumerationList, which starts empty here.
    if (info.kind == DimensionPropertyInfo::Choice && !info.enumeration.empty())
        addProperty(info.name + EnumerationName, Dom(), Property::ReadWrite);
    m_infos.push_back(std::make_shared<DimensionPropertyInfo>(info));
    return property;
}

} // namespace kvon
