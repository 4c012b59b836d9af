#pragma once

// The cross-section dimensions of a parametric part as a view model: named
// properties grouped for display, with a marker and, for choices, a display
// list beside each.

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Properties/PropertyList.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <signals.h>

namespace kvon {

struct DimensionGroupInfo {
    std::string name;
    std::string displayName;
};

struct DimensionPropertyInfo {
    enum Kind : int { Measured = 0, WholeNumber = 1, YesNo = 2, Choice = 3 };
    using Enumeration = std::vector<std::pair<int64_t, std::string>>;

    int groupIndex = 0;
    std::string name;
    std::string displayName;
    std::string tooltip;
    UnitType unitType = static_cast<UnitType>(0);
    int kind = Measured;
    Enumeration enumeration;
};

class DimensionsViewModelBase : public Platform::Properties::PropertyList {
public:
    using Groups = std::vector<std::shared_ptr<DimensionGroupInfo>>;
    using Infos = std::vector<std::shared_ptr<DimensionPropertyInfo>>;

    // Suffix of the property that holds a choice's display list.
    static const char* const EnumerationName;
    // The property that tells the owner's panels what the dimensions are
    // doing; EditStateName while edits wait to be saved.
    static const char* const RefreshName;
    static const char* const EditStateName;
    static const char* const SavedStateName;
    // True while the owner waits for the dimensions to be generated.
    static const char* const PendingStateName;

    DimensionsViewModelBase();
    ~DimensionsViewModelBase() override;

    DimensionsViewModelBase(const DimensionsViewModelBase&) = delete;
    DimensionsViewModelBase& operator=(const DimensionsViewModelBase&) = delete;

    // A value acceptsValue refused, with the reason.
    signals::signal<void(const std::wstring&)> valueRefused;

    const Groups& groups() const { return m_groups; }
    const Infos& properties() const { return m_infos; }
    // Markers by dimension name (0 none ... 4 errors); always present.
    Platform::Properties::PropertyList& markerProperties() { return m_markers; }
    const Platform::Properties::PropertyList& markerProperties() const { return m_markers; }

    // The group's index.
    int addGroup(const std::string& name, const std::string& displayName);
    // Adds the dimension's property (read-only unless editable) and its
    // marker; a choice with an enumeration also gets its display-list
    // property. Null, and nothing added, when the name is taken or the group
    // index is not one of the groups.
    std::shared_ptr<Platform::Properties::Property> addDimension(const DimensionPropertyInfo& info, const Dom& value,
                                                                 bool editable);

    // Edited dimensions are kept aside until saveModel; a changed value
    // marks the refresh property with EditStateName.
    bool hasPendingChanges() const { return !m_pending.empty(); }
    // Hands the pending values to saveValues, then forgets them; false when
    // the owner refused them (the old values come back into the rows).
    bool saveModel();
    // Puts the values of before the edits back into the rows.
    void discardPendingChanges();

protected:
    // The owner's store of the edited values, in edit order; the base keeps
    // them in its rows only.
    virtual bool saveValues(const std::vector<std::pair<std::string, Dom>>& values);
    // The dimension's value refused before it is taken (reason in `why`).
    virtual bool acceptsValue(const std::string& name, const Dom& value, std::wstring& why) const;
    // A dimension row took a value from the panel: kept as an edit, unless
    // it is the value before the edits again.
    virtual void processPropertyChanged(const std::string& name, const Dom& value);
    // The edits waiting for saveModel, in edit order; clearPendingChanges
    // forgets them, leaving the rows as they are.
    const std::vector<std::pair<std::string, Dom>>& pendingChanges() const { return m_pending; }
    void clearPendingChanges();
    // Sets a dimension's shown value without counting it as an edit.
    void setDimensionValue(const std::string& name, const Dom& value);
    // An edit of the owner's that has no row of its own (a part picked elsewhere).
    void addPendingChange(const std::string& name, const Dom& value);

private:
    std::vector<std::pair<std::string, Dom>> m_pending;
    std::vector<std::pair<std::string, Dom>> m_original;
    bool m_quiet = false;
    Groups m_groups;
    Infos m_infos;
    Platform::Properties::PropertyList m_markers;
};

} // namespace kvon
