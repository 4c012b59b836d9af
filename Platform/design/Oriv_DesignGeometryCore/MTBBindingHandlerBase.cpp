/*
 * Keeps the label given at construction and returns that same text for whatever property is asked
 * about; a subclass may override the lookup.
 */
#include "MTBBindingHandlerBase.h"

namespace kvon::DesignGeometry {

MTBBindingHandlerBase::MTBBindingHandlerBase(UnitType unitType, std::string label)
    : InputWidgetBindingHandlerBase(unitType), m_label(std::move(label))
{
}

MTBBindingHandlerBase::~MTBBindingHandlerBase() = default;

std::string MTBBindingHandlerBase::getLabelText(const Platform::Properties::Property&) const
{
    return m_label;
}

} // namespace kvon::DesignGeometry
