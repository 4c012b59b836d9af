#pragma once

// The property policy of intersections while the roads plug-in is loaded:
// every column may be edited.

#include <Framework/Policies/IPropertyEditPolicy.h>

#include <string>

namespace kvon {

struct IntersectionFullPropertyEditPolicy : IPropertyEditPolicy {
    // "FullEdit".
    virtual std::string PolicyType() const;
    PropertyEditMode getPropertyEditMode(const std::wstring& columnName) const override;
};

} // namespace kvon
