#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Properties/NumberFormatter.h>
#include <Oriv_Platform/Units/LocaleSettings.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <QChar>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <locale>
#include <string>

namespace kvon {
namespace {

using uiplatform::service::UIPlatform;

// Taken on first use and kept: a locale change is seen after a restart.
const std::locale& pfsAppLocale()
{
    static const std::locale locale = LocaleSettings::AppLocale();
    return locale;
}

// The decimal separator the number formatter writes for the cached locale.
const QString& pfsDecimalSeparator()
{
    static const QString separator = QString::fromStdWString(
        std::wstring(1, std::use_facet<std::numpunct<wchar_t>>(pfsAppLocale()).decimal_point()));
    return separator;
}

bool pfsIsWhole(double x)
{
    const double r = std::floor(x + 0.5);
    return (r - x) * (r - x) <= 1e-8;
}

} // namespace

// --- Suffixes ---------------------------------------------------------------

QString PropertyFormatStringUtils::getSuffix(Unit unit)
{
    switch (unit) {
    case UOM_Foot:
        return QStringLiteral("'");
    case UOM_Inch:
        return QStringLiteral("\"");
    case UOM_Percent:
        return QStringLiteral("%");
    case UOM_Degree:
        return QString(QChar(0x00B0));
    case UOM_Dimensionless:
    case UOM_None:
        return QString();
    default:
        return QString::fromStdString(UIPlatform::GetTrUnitString(unit, true));
    }
}

QString PropertyFormatStringUtils::getSuffix(UnitType type)
{
    return getSuffix(UIPlatform::GetUnit(type));
}

QString PropertyFormatStringUtils::getUnitSuffix()
{
    return getSuffix(UT_Length);
}

QString PropertyFormatStringUtils::getStationUnitSuffix()
{
    return getSuffix(UT_Stationing);
}

QString PropertyFormatStringUtils::getStressUnitSuffix()
{
    return getSuffix(UT_Stress);
}

QString PropertyFormatStringUtils::getMomentUnitSuffix()
{
    return getSuffix(UT_Moment);
}

QString PropertyFormatStringUtils::getAngleUnitSuffix()
{
    return getSuffix(UT_Angle);
}

QString PropertyFormatStringUtils::getPercentUnitSuffix()
{
    return getSuffix(UOM_Percent);
}

QString PropertyFormatStringUtils::getRestrictorUnitSuffix()
{
    const Unit unit = UIPlatform::GetUnit(UT_Length);
    if (unit == UOM_Foot)
        return QStringLiteral("'");
    if (unit == UOM_Inch)
        return QStringLiteral("\\\"");
    return QString::fromStdString(UIPlatform::GetTrUnitString(unit, true));
}

// --- Quantities -------------------------------------------------------------

// The unit type of each quantity and whether it always shows a decimal.
struct PropertyFormatStringUtils::QuantityRow {
    UnitType type;
    bool atLeastOneDecimal;
};

const PropertyFormatStringUtils::QuantityRow& PropertyFormatStringUtils::quantityRow(Quantity quantity)
{
    static const QuantityRow rows[] = {
        {UT_Length, false},     // Distance
        {UT_Length, false},     // Elevation
        {UT_Moment, true},      // Moment
        {UT_Speed, true},       // Speed
        {UT_Stress, true},      // Stress
        {UT_Weight, true},      // Weight
        {UT_Stationing, false}, // Station
    };
    return rows[static_cast<int>(quantity)];
}

QString PropertyFormatStringUtils::formattedQuantity(Quantity quantity, const double& value, bool withSuffix,
                                                     bool minimumPrecision, Unit unit)
{
    if (quantity == Quantity::Station)
        return formattedStation(value, unit, withSuffix, minimumPrecision, -1);
    const QuantityRow& row = quantityRow(quantity);
    int decimals = UnitsManager::getPrecision(row.type);
    if (minimumPrecision)
        decimals = getMinimumPrecision(value, decimals);
    if (row.atLeastOneDecimal && decimals == 0)
        decimals = 1;
    QString text = formatLocaleDouble(value, decimals);
    if (withSuffix)
        text += getSuffix(unit);
    return text;
}

QString PropertyFormatStringUtils::formattedQuantity(Quantity quantity, const double& value, bool withSuffix,
                                                     bool minimumPrecision)
{
    return formattedQuantity(quantity, value, withSuffix, minimumPrecision,
                             UIPlatform::GetUnit(quantityRow(quantity).type));
}

QString PropertyFormatStringUtils::convertedQuantity(Quantity quantity, double value, std::optional<Unit> from,
                                                     Unit to, bool withSuffix, bool minimumPrecision)
{
    if (!UnitConverter::IsValidUnit(quantityRow(quantity).type, to))
        return QString();
    double converted = value;
    if (!from.has_value())
        converted = UnitConverter::MetersToUnit(to, value);
    else if (*from != to)
        converted = UnitConverter::UnitToUnit(*from, to, value);
    return formattedQuantity(quantity, converted, withSuffix, minimumPrecision, to);
}

QString PropertyFormatStringUtils::convertedQuantity(Quantity quantity, double value, bool withSuffix,
                                                     bool minimumPrecision)
{
    const Unit display = UIPlatform::GetUnit(quantityRow(quantity).type);
    return convertedQuantity(quantity, value, std::nullopt, display, withSuffix, minimumPrecision);
}

// The named entry points callers use: thin forwards, one set per quantity.
// A converted value is labelled with the unit it was converted into, not the
// display unit: "3280.84" in feet must not read as metres.
#define PFS_CONVERTED_FORWARDS(Name)                                                                               \
    QString PropertyFormatStringUtils::getConvertedAndFormatted##Name(double value, Unit from, Unit to,          \
                                                                      bool withSuffix, bool minimumPrecision)    \
    {                                                                                                              \
        return convertedQuantity(Quantity::Name, value, from, to, withSuffix, minimumPrecision);                 \
    }                                                                                                              \
    QString PropertyFormatStringUtils::getConvertedAndFormatted##Name(double value, Unit to, bool withSuffix,    \
                                                                      bool minimumPrecision)                     \
    {                                                                                                              \
        return convertedQuantity(Quantity::Name, value, std::nullopt, to, withSuffix, minimumPrecision);         \
    }                                                                                                              \
    QString PropertyFormatStringUtils::getConvertedAndFormatted##Name(double value, bool withSuffix,             \
                                                                      bool minimumPrecision)                     \
    {                                                                                                              \
        return convertedQuantity(Quantity::Name, value, withSuffix, minimumPrecision);                           \
    }

#define PFS_QUANTITY_FORWARDS(Name)                                                                                \
    QString PropertyFormatStringUtils::formatted##Name(const double& value, bool withSuffix,                     \
                                                       bool minimumPrecision)                                    \
    {                                                                                                              \
        return formattedQuantity(Quantity::Name, value, withSuffix, minimumPrecision);                           \
    }                                                                                                              \
    QString PropertyFormatStringUtils::getFormatted##Name(const double& value, bool withSuffix,                  \
                                                          bool minimumPrecision)                                 \
    {                                                                                                              \
        return formatted##Name(value, withSuffix, minimumPrecision);                                             \
    }                                                                                                              \
    PFS_CONVERTED_FORWARDS(Name)

PFS_QUANTITY_FORWARDS(Distance)
PFS_QUANTITY_FORWARDS(Elevation)
PFS_QUANTITY_FORWARDS(Moment)
PFS_QUANTITY_FORWARDS(Speed)
PFS_QUANTITY_FORWARDS(Stress)
PFS_QUANTITY_FORWARDS(Weight)
PFS_CONVERTED_FORWARDS(Station) // stations have getFormattedStation with a unit of their own

#undef PFS_QUANTITY_FORWARDS
#undef PFS_CONVERTED_FORWARDS

// --- Values of any unit -----------------------------------------------------

QString PropertyFormatStringUtils::formattedValue(const double& value, Unit unit, bool withSuffix,
                                                  bool minimumPrecision, int precision)
{
    int decimals = precision < 0 ? UnitsManager::getPrecision(UnitConverter::GetType(unit)) : precision;
    if (minimumPrecision)
        decimals = std::max(getMinimumPrecision(value, decimals), 1);
    QString text = formatLocaleDouble(value, decimals);
    if (withSuffix)
        text += getSuffix(unit);
    return text;
}

QString PropertyFormatStringUtils::getFormattedValue(const double& value, UnitType type, bool withSuffix,
                                                     bool minimumPrecision, int precision)
{
    if (type == UT_Stationing)
        return formattedStation(value, UIPlatform::GetUnit(UT_Stationing), withSuffix, minimumPrecision, precision);
    // The precision of the type asked for: width shares the length units but
    // has a display precision of its own.
    if (precision < 0)
        precision = UnitsManager::getPrecision(type);
    return formattedValue(value, UIPlatform::GetUnit(type), withSuffix, minimumPrecision, precision);
}

QString PropertyFormatStringUtils::getFormatedUnitTypeValue(UnitType type, const double& value, bool withSuffix,
                                                            bool minimumPrecision)
{
    return getFormattedValue(value, type, withSuffix, minimumPrecision, UnitsManager::getPrecision(type));
}

QString PropertyFormatStringUtils::getFormattedValue(const double& value, const QString& suffix,
                                                     bool minimumPrecision, int precision)
{
    return formattedValue(value, UOM_Dimensionless, false, minimumPrecision, precision) + suffix;
}

QString PropertyFormatStringUtils::getConvertedAndFormattedValue(double value, Unit from, Unit to,
                                                                 bool withSuffix, bool minimumPrecision)
{
    if (from < UOM_Dimensionless && from != to && UnitConverter::GetType(from) == UnitConverter::GetType(to))
        return formattedValue(UnitConverter::UnitToUnit(from, to, value), to, withSuffix, minimumPrecision, -1);
    return formattedValue(value, from, withSuffix, minimumPrecision, -1);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedValue(double value, Unit unit, bool withSuffix,
                                                                 bool minimumPrecision)
{
    return formattedValue(UnitConverter::MetersToUnit(unit, value), unit, withSuffix, minimumPrecision, -1);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedValue(double value, UnitType type, bool withSuffix,
                                                                 bool minimumPrecision)
{
    const Unit unit = UIPlatform::GetUnit(type);
    return formattedValue(UnitConverter::MetersToUnit(unit, value), unit, withSuffix, minimumPrecision,
                          UnitsManager::getPrecision(type));
}

QString PropertyFormatStringUtils::getConvertedAndFormattedValue(UnitType type, const double& value,
                                                                 bool withSuffix, bool minimumPrecision)
{
    return getFormatedUnitTypeValue(type, UnitConverter::MetersToUnit(UIPlatform::GetUnit(type), value),
                                    withSuffix, minimumPrecision);
}

// --- Stations ---------------------------------------------------------------

QString PropertyFormatStringUtils::formattedStation(const double& value, Unit unit, bool withSuffix,
                                                    bool minimumPrecision, int precision)
{
    int decimals = precision < 0 ? UnitsManager::getPrecision(UT_Stationing) : precision;
    if (minimumPrecision)
        decimals = getMinimumPrecision(value, decimals);
    const QString suffix = withSuffix ? getSuffix(unit) : QString();

    QString number = formatLocaleDouble(value, decimals);
    if (!std::isfinite(value))
        return number + suffix; // no digits to put a plus between

    const bool negative = number.startsWith(QLatin1Char('-'));
    if (negative)
        number.remove(0, 1);

    // The formatter writes no digit grouping, so everything before the
    // locale's own decimal separator is integer digits. Looking for "." or ","
    // instead would misread locales with another separator.
    int digits = number.indexOf(pfsDecimalSeparator());
    if (digits < 0)
        digits = number.size();

    const int group = unit == UOM_Meter ? 3 : 2;
    const int plus = digits - group;
    if (plus > 0)
        number.insert(plus, QLatin1Char('+'));
    else
        number.prepend(QStringLiteral("0+") + QString(-plus, QLatin1Char('0')));

    if (negative)
        number.prepend(QLatin1Char('-'));
    return number + suffix;
}

QString PropertyFormatStringUtils::getFormattedStation(const double& value, Unit unit, bool withSuffix,
                                                       bool minimumPrecision, int precision)
{
    return formattedStation(value, unit, withSuffix, minimumPrecision, precision);
}

QString PropertyFormatStringUtils::getFormattedMTBStation(const double& value, bool withSuffix,
                                                          bool minimumPrecision)
{
    return formattedStation(value, UnitsManager::getUnit(UT_Stationing), withSuffix, minimumPrecision, -1);
}

// --- Grades and angles ------------------------------------------------------

QString PropertyFormatStringUtils::getFormattedGrade(const double& ratio, bool withSuffix, bool)
{
    // The decimals follow the ratio, not the percentage: 0.025 is "2.50".
    const int decimals = pfsIsWhole(ratio) ? 0 : pfsIsWhole(ratio * 10) ? 1 : 2;
    QString text;
    text.setNum(ratio * 100, 'f', std::max(decimals, 1));
    if (withSuffix)
        text += QCoreApplication::translate("QObject", " %");
    return text;
}

QString PropertyFormatStringUtils::getFormattedAngle(const double& value, bool withSuffix, bool)
{
    const int decimals = std::max(getMinimumPrecision(value, UnitsManager::getPrecision(UT_Angle)), 1);
    QString text;
    text.setNum(value, 'f', decimals);
    if (withSuffix)
        text += getAngleUnitSuffix();
    return text;
}

QString PropertyFormatStringUtils::getConvertedAndFormattedAngle(double radians, bool withSuffix,
                                                                 bool minimumPrecision)
{
    const Unit unit = UIPlatform::GetUnit(UT_Angle);
    if (!UnitConverter::IsValidUnit(UT_Angle, unit))
        return QString();
    return getFormattedAngle(UnitConverter::UnitToUnit(UOM_Radian, unit, radians), withSuffix, minimumPrecision);
}

// --- Numbers ----------------------------------------------------------------

QString PropertyFormatStringUtils::formatLocaleDouble(const double& value, int decimals)
{
    const Platform::Properties::NumberFormatter formatter(pfsAppLocale());
    return QString::fromStdString(formatter.format(value, decimals, true));
}

int PropertyFormatStringUtils::getMinimumPrecision(const double& value, int maximum)
{
    double x = value;
    for (int i = 0; i < maximum; ++i) {
        if (pfsIsWhole(x))
            return i;
        x *= 10;
    }
    return std::max(maximum, 0);
}

} // namespace kvon
