/*
 * Writes a unit's text to a widget property and needs no view model. The one-property bind()
 * stores the widget and calls onUnitsChanged(), the same path a later unit change takes, so the
 * first text and later ones both come from UnitText().
 */
#include "UnitBinder.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/service/UIPlatform.h>

namespace kvon {

UnitBinder::UnitBinder(UnitType unitType) : PropertyBinderWithUnitType(unitType) {}

UnitBinder::~UnitBinder() = default;

void UnitBinder::bind(Property* widgetProperty)
{
    unbind();
    m_widget = widgetProperty;
    onUnitsChanged();
}

void UnitBinder::onUnitsChanged()
{
    // The base version needs both properties and would write nothing after the one-property
    // bind(), which leaves m_viewModel null.
    if (m_widget)
        writeWidget(formatValueForDisplay());
}

Dom UnitBinder::formatValueForDisplay() const
{
    return m_widget ? Dom(UnitText(m_unitType)) : Dom();
}

std::string UnitBinder::UnitText(UnitType unitType)
{
    switch (unitType) {
    case UT_Length:
    case UT_Width:
        return PropertyFormatStringUtils::getUnitSuffix().toStdString();
    case UT_Stationing:
        return PropertyFormatStringUtils::getStationUnitSuffix().toStdString();
    case UT_Stress:
        return PropertyFormatStringUtils::getStressUnitSuffix().toStdString();
    case UT_Moment:
        return PropertyFormatStringUtils::getMomentUnitSuffix().toStdString();
    case UT_Angle:
        return PropertyFormatStringUtils::getAngleUnitSuffix().toStdString();
    default: {
        const Unit unit = uiplatform::service::UIPlatform::GetUnit(unitType);
        // A unit not valid for the type gives an empty text, which replaces whatever the widget
        // showed for the previous unit.
        return UnitConverter::IsValidUnit(unitType, unit) ? uiplatform::service::UIPlatform::GetTrUnitString(unit, true)
                                                          : std::string();
    }
    }
}

} // namespace kvon
