/*
 * Converts between metres in the view model and the display unit in the widget, asking for the
 * unit on each call so that a changed setting counts from the next write. formatValueForDisplay()
 * and parseWidgetValue() are inverses: with international feet, 3.048 shows as 10, and 10 is
 * stored as 3.048.
 */
#include "PropertyBinderWithUnitType.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon {

PropertyBinderWithUnitType::PropertyBinderWithUnitType(UnitType unitType) : m_unitType(unitType) {}

PropertyBinderWithUnitType::~PropertyBinderWithUnitType() = default;

bool PropertyBinderWithUnitType::convertingUnit(Unit& unit) const
{
    unit = uiplatform::service::UIPlatform::GetUnit(m_unitType);
    return unit != UOM_Meter && UnitConverter::IsValidUnit(m_unitType, unit);
}

Dom PropertyBinderWithUnitType::formatValueForDisplay() const
{
    if (!m_viewModel)
        return Dom();
    Unit unit;
    // Without a conversion the value passes through untouched, so it need not be a number.
    if (!convertingUnit(unit))
        return m_viewModel->getValue();
    return UnitConverter::MetersToUnit(unit, m_viewModel->getValue().asDouble(0.0));
}

Dom PropertyBinderWithUnitType::parseWidgetValue() const
{
    if (!m_widget)
        return Dom();
    Unit unit;
    if (!convertingUnit(unit))
        return m_widget->getValue();
    return UnitConverter::UnitToMeters(unit, m_widget->getValue().asDouble(0.0));
}

} // namespace kvon
