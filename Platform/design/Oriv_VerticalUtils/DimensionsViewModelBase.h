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

    DimensionsViewModelBase();
    ~DimensionsViewModelBase() override;

    DimensionsViewModelBase(const DimensionsViewModelBase&) = delete;
    DimensionsViewModelBase& operator=(const DimensionsViewModelBase&) = delete;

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

private:
    Groups m_groups;
    Infos m_infos;
    Platform::Properties::PropertyList m_markers;
};

} // namespace kvon
