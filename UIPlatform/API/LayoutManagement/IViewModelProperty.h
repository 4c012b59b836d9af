#pragma once

#include <Oriv_Platform/Properties/Property.h>

#include <memory>

namespace kvon {

// One property of a view model as the panels see it: its value and, where the
// model has one, its editable state.
class IViewModelProperty {
public:
    explicit IViewModelProperty(std::shared_ptr<Platform::Properties::Property> value)
        : m_value(std::move(value))
    {
    }
    IViewModelProperty(const IViewModelProperty&) = default;
    IViewModelProperty& operator=(const IViewModelProperty&) = default;
    virtual ~IViewModelProperty() = default;

    virtual std::shared_ptr<Platform::Properties::Property> value() const { return m_value; }
    virtual std::shared_ptr<Platform::Properties::Property> editable() const { return {}; }

protected:
    std::shared_ptr<Platform::Properties::Property> m_value;
};

} // namespace kvon
