#include <Oriv_VerticalUtils/DimensionsViewModelBase.h>

namespace kvon {

using Platform::Properties::Property;

const char* const DimensionsViewModelBase::EnumerationName = "_EnumerationList";

DimensionsViewModelBase::DimensionsViewModelBase() = default;

DimensionsViewModelBase::~DimensionsViewModelBase() = default;

int DimensionsViewModelBase::addGroup(const std::string& name, const std::string& displayName)
{
    m_groups.push_back(std::make_shared<DimensionGroupInfo>(DimensionGroupInfo{name, displayName}));
    return static_cast<int>(m_groups.size()) - 1;
}

std::shared_ptr<Property> DimensionsViewModelBase::addDimension(const DimensionPropertyInfo& info, const Dom& value,
                                                                bool editable)
{
    if (info.groupIndex < 0 || info.groupIndex >= static_cast<int>(m_groups.size()) || getProperty(info.name))
        return nullptr;
    auto property = addProperty(info.name, value, editable ? Property::ReadWrite : Property::Read);
    if (!property)
        return nullptr;
    m_markers.addProperty(info.name, Dom(0), Property::ReadWrite);
    if (info.kind == DimensionPropertyInfo::Choice && !info.enumeration.empty())
        addProperty(info.name + EnumerationName, Dom(), Property::ReadWrite);
    m_infos.push_back(std::make_shared<DimensionPropertyInfo>(info));
    return property;
}

} // namespace kvon
