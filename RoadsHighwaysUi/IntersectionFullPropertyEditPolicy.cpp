#include "IntersectionFullPropertyEditPolicy.h"

namespace kvon {

std::string IntersectionFullPropertyEditPolicy::PolicyType() const
{
    return "FullEdit";
}

IPropertyEditPolicy::PropertyEditMode
IntersectionFullPropertyEditPolicy::getPropertyEditMode(const std::wstring& columnName) const
{
    return IPropertyEditPolicy::getPropertyEditMode(columnName);
}

} // namespace kvon
