#pragma once

// How the property panels show the columns of a component road's design
// record: what ties it to its asset and its stored design geometry are
// hidden, its design standards are shown but not edited.

#include <Framework/Policies/IPropertyEditPolicy.h>

namespace kvon {

struct ConstrainedDefinitionPropertyEditPolicy : IPropertyEditPolicy {
    // Exact names; any other column as the plain policy answers.
    PropertyEditMode getPropertyEditMode(const std::wstring& columnName) const override;
};

} // namespace kvon
