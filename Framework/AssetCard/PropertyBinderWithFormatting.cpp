/*
 * Turns a model number into display text and typed text back into a model number. Formatting picks
 * a formatter by unit type; parsing strips the unit text, reads the locale's separators and
 * converts to metres. An unreadable entry becomes the null value, on which PropertyBinder writes
 * nothing; after a successful read it formats the stored value again, so the typed text is
 * replaced by the standard form.
 */
#include "PropertyBinderWithFormatting.h"

#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Platform/Units/LocaleSettings.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QLocale>
#include <QString>

#include <cmath>

namespace kvon {

PropertyBinderWithFormatting::PropertyBinderWithFormatting(UnitType unitType, bool hideUnitText)
    : PropertyBinderWithUnitType(unitType), m_hideUnitText(hideUnitText)
{
}

PropertyBinderWithFormatting::PropertyBinderWithFormatting(const std::string& unitText)
    : PropertyBinderWithUnitType(UT_Dimensionless), m_unitText(unitText)
{
}

PropertyBinderWithFormatting::~PropertyBinderWithFormatting() = default;

std::optional<double> PropertyBinderWithFormatting::ReadNumber(QString text, const std::locale& locale)
{
    const auto& punct = std::use_facet<std::numpunct<wchar_t>>(locale);
    const QChar decimal(ushort(punct.decimal_point()));
    const QChar group(ushort(punct.thousands_sep()));
    text = text.trimmed();
    // Group signs go before the decimal sign is replaced: with "." as group and "," as decimal,
    // "1.234,5" becomes "1234,5" and then "1234.5". In the other order both would be "." and the
    // removal would give "12345". If the two signs are the same, nothing is removed, as that would
    // delete the decimal sign.
    if (group != decimal && !group.isNull())
        text.remove(group);
    if (decimal != QLatin1Char('.'))
        text.replace(decimal, QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string PropertyBinderWithFormatting::getFormattedPropertyValue(double value, UnitType unitType,
                                                                    bool hideUnitText, const std::string& unitText)
{
    using F = PropertyFormatStringUtils;
    if (!std::isfinite(value))
        return "--";
    const bool suffix = !hideUnitText;
    QString text;
    switch (unitType) {
    case UT_Dimensionless:
        // The caller's text follows the number whatever hideUnitText says; that flag only governs
        // the formatter's own suffix.
        text = F::getFormattedValue(value, UT_Dimensionless, suffix, false, -1) + QString::fromStdString(unitText);
        break;
    case UT_Length:
    case UT_Width:
        text = F::getConvertedAndFormattedDistance(value, suffix, false);
        break;
    case UT_Stationing:
        text = F::getConvertedAndFormattedStation(value, suffix, false);
        break;
    case UT_Weight:
        text = F::getConvertedAndFormattedWeight(value, suffix, false);
        break;
    case UT_Stress:
        text = F::getConvertedAndFormattedStress(value, suffix, false);
        break;
    case UT_Moment:
        text = F::getConvertedAndFormattedMoment(value, suffix, false);
        break;
    case UT_Slope:
        text = F::getFormattedValue(value, UT_Slope, suffix, false, -1);
        break;
    case UT_Angle:
        text = F::getFormattedAngle(value, suffix, false);
        break;
    default:
        text = F::getConvertedAndFormattedValue(value, unitType, suffix, false);
        break;
    }
    return text.toStdString();
}

Dom PropertyBinderWithFormatting::formatValueForDisplay() const
{
    if (!m_viewModel)
        return Dom();
    // The widget receives a string here, whereas PropertyBinderWithUnitType gives it a converted
    // number or the value unchanged.
    return getFormattedPropertyValue(m_viewModel->getValue().asDouble(0.0), m_unitType, m_hideUnitText, m_unitText);
}

std::string PropertyBinderWithFormatting::DisplayedUnitText(UnitType unitType, const std::string& unitText)
{
    using F = PropertyFormatStringUtils;
    switch (unitType) {
    case UT_Dimensionless:
        return unitText;
    case UT_Length:
    case UT_Width:
        return F::getUnitSuffix().toStdString();
    case UT_Stationing:
        return F::getStationUnitSuffix().toStdString();
    case UT_Stress:
        return F::getStressUnitSuffix().toStdString();
    case UT_Moment:
        return F::getMomentUnitSuffix().toStdString();
    case UT_Slope:
        return F::getPercentUnitSuffix().toStdString();
    case UT_Angle:
        return F::getAngleUnitSuffix().toStdString();
    default:
        return F::getSuffix(uiplatform::service::UIPlatform::GetUnit(unitType)).toStdString();
    }
}

Dom PropertyBinderWithFormatting::parseWidgetValue() const
{
    if (!m_widget)
        return Dom();
    const Dom& entered = m_widget->getValue();
    double number = 0.0;
    // A number from the widget has no text to strip but is still in the display unit, so it joins
    // the conversion below.
    if (entered.isNumber()) {
        number = entered.asDouble(0.0);
    } else {
        // The text as the binder wrote it, or as the user typed it.
        QString text = QString::fromStdString(entered.asString()).trimmed();
        const QString unit = QString::fromStdString(DisplayedUnitText(m_unitType, m_unitText));
        // A blank left between number and unit is trimmed by ReadNumber(): with the unit text "m",
        // "3.5 m" becomes "3.5 " and reads as 3.5.
        if (!unit.isEmpty() && text.endsWith(unit))
            text.chop(unit.size());
        if (m_unitType == UT_Stationing) {
            const int plus = text.indexOf(QLatin1Char('+'));
            // Only the first "+" is dropped: "12+34.5" reads as 1234.5 where the point is the
            // decimal sign, while "1+2+3" keeps one and is rejected.
            if (plus >= 0)
                text.remove(plus, 1);
        }
        const std::optional<double> read = ReadNumber(text, LocaleSettings::AppLocale());
        if (!read)
            return Dom();
        number = *read;
    }
    const Unit unit = uiplatform::service::UIPlatform::GetUnit(m_unitType);
    if (unit == UOM_Meter)
        return number;
    // A unit that is not valid for the type gives null, so the entry is not written.
    if (!UnitConverter::IsValidUnit(m_unitType, unit))
        return Dom();
    return UnitConverter::UnitToMeters(unit, number);
}

} // namespace kvon
