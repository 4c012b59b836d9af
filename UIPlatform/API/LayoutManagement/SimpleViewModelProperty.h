/*
 * Adds a separately supplied "editable" property to the value property handed to the base class;
 * copies share that same property object.
 */
#pragma once

#include "IViewModelProperty.h"

namespace kvon {

class SimpleViewModelProperty : public IViewModelProperty {
public:
    SimpleViewModelProperty(std::shared_ptr<Platform::Properties::Property> value,
                            std::shared_ptr<Platform::Properties::Property> editable)
        : IViewModelProperty(std::move(value)), m_editable(std::move(editable))
    {
    }
    SimpleViewModelProperty(const SimpleViewModelProperty&) = default;
    SimpleViewModelProperty& operator=(const SimpleViewModelProperty&) = default;

    // Null when the constructor was given null.
    std::shared_ptr<Platform::Properties::Property> editable() const override { return m_editable; }

protected:
    std::shared_ptr<Platform::Properties::Property> m_editable;
};

} // namespace kvon
