#pragma once

// Rows of a junction stack whose properties follow values of the bound view
// model: bound one way each time the row is bound, and recorded with the
// helper so that the next show releases them. A number row limited this way
// refuses a typed value outside the model's range whole, with that range
// in words.

#include <memory>

namespace kvon {

class IViewModelHelper;
class RowConfig;

namespace Platform::Properties {
class Property;
class IPropertyBindingHandler;
} // namespace Platform::Properties

class JunctionRowLimits {
public:
    JunctionRowLimits() = delete;

    // The view model's value `source` into `target`, through `handler` when given.
    static void BindRecorded(IViewModelHelper& helper, const char* source,
                             const std::shared_ptr<Platform::Properties::Property>& target,
                             std::shared_ptr<Platform::Properties::IPropertyBindingHandler> handler = nullptr);
    // The row's "minimum" and "maximum" from the view model's values;
    // `length`: kept in metres there, shown in the length display unit.
    static void Bind(IViewModelHelper& helper, const RowConfig& row, const char* minimum, const char* maximum,
                     bool length);
};

} // namespace kvon
