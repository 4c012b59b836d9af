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

using PfsQuantityFormatter = QString (*)(const double&, bool, bool, Unit);

QString pfsConvertedFromTo(UnitType type, PfsQuantityFormatter format, double value, Unit from, Unit to,
                           bool withSuffix, bool minimumPrecision)
{
    if (!UnitConverter::IsValidUnit(type, to))
        return QString();
    const double converted = from == to ? value : UnitConverter::UnitToUnit(from, to, value);
    return format(converted, withSuffix, minimumPrecision, to);
}

QString pfsConvertedFromBase(UnitType type, PfsQuantityFormatter format, double value, Unit to, bool withSuffix,
                             bool minimumPrecision)
{
    if (!UnitConverter::IsValidUnit(type, to))
        return QString();
    return format(UnitConverter::MetersToUnit(to, value), withSuffix, minimumPrecision, to);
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

// --- Quantities in display units --------------------------------------------

QString PropertyFormatStringUtils::formattedQuantity(const double& value, UnitType type, bool atLeastOneDecimal,
                                                     bool withSuffix, bool minimumPrecision, Unit unit)
{
    int decimals = UnitsManager::getPrecision(type);
    if (minimumPrecision)
        decimals = getMinimumPrecision(value, decimals);
    if (atLeastOneDecimal && decimals == 0)
        decimals = 1;
    QString text = formatLocaleDouble(value, decimals);
    if (withSuffix)
        text += getSuffix(unit);
    return text;
}

QString PropertyFormatStringUtils::formattedDistance(const double& value, bool withSuffix, bool minimumPrecision,
                                                     Unit unit)
{
    return formattedQuantity(value, UT_Length, false, withSuffix, minimumPrecision, unit);
}

QString PropertyFormatStringUtils::formattedElevation(const double& value, bool withSuffix, bool minimumPrecision,
                                                      Unit unit)
{
    return formattedQuantity(value, UT_Length, false, withSuffix, minimumPrecision, unit);
}

QString PropertyFormatStringUtils::formattedMoment(const double& value, bool withSuffix, bool minimumPrecision,
                                                   Unit unit)
{
    return formattedQuantity(value, UT_Moment, true, withSuffix, minimumPrecision, unit);
}

QString PropertyFormatStringUtils::formattedSpeed(const double& value, bool withSuffix, bool minimumPrecision,
                                                  Unit unit)
{
    return formattedQuantity(value, UT_Speed, true, withSuffix, minimumPrecision, unit);
}

QString PropertyFormatStringUtils::formattedStress(const double& value, bool withSuffix, bool minimumPrecision,
                                                   Unit unit)
{
    return formattedQuantity(value, UT_Stress, true, withSuffix, minimumPrecision, unit);
}

QString PropertyFormatStringUtils::formattedWeight(const double& value, bool withSuffix, bool minimumPrecision,
                                                   Unit unit)
{
    return formattedQuantity(value, UT_Weight, true, withSuffix, minimumPrecision, unit);
}

QString PropertyFormatStringUtils::getFormattedDistance(const double& value, bool withSuffix, bool minimumPrecision)
{
    return formattedDistance(value, withSuffix, minimumPrecision, UIPlatform::GetUnit(UT_Length));
}

QString PropertyFormatStringUtils::getFormattedElevation(const double& value, bool withSuffix,
                                                         bool minimumPrecision)
{
    return formattedElevation(value, withSuffix, minimumPrecision, UIPlatform::GetUnit(UT_Length));
}

QString PropertyFormatStringUtils::getFormattedMoment(const double& value, bool withSuffix, bool minimumPrecision)
{
    return formattedMoment(value, withSuffix, minimumPrecision, UIPlatform::GetUnit(UT_Moment));
}

QString PropertyFormatStringUtils::getFormattedSpeed(const double& value, bool withSuffix, bool minimumPrecision)
{
    return formattedSpeed(value, withSuffix, minimumPrecision, UIPlatform::GetUnit(UT_Speed));
}

QString PropertyFormatStringUtils::getFormattedStress(const double& value, bool withSuffix, bool minimumPrecision)
{
    return formattedStress(value, withSuffix, minimumPrecision, UIPlatform::GetUnit(UT_Stress));
}

QString PropertyFormatStringUtils::getFormattedWeight(const double& value, bool withSuffix, bool minimumPrecision)
{
    return formattedWeight(value, withSuffix, minimumPrecision, UIPlatform::GetUnit(UT_Weight));
}

// --- Quantities with conversion ---------------------------------------------

QString PropertyFormatStringUtils::getConvertedAndFormattedDistance(double value, Unit from, Unit to,
                                                                    bool withSuffix, bool minimumPrecision)
{
    return pfsConvertedFromTo(UT_Length, &formattedDistance, value, from, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedDistance(double value, Unit to, bool withSuffix,
                                                                    bool minimumPrecision)
{
    return pfsConvertedFromBase(UT_Length, &formattedDistance, value, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedDistance(double value, bool withSuffix,
                                                                    bool minimumPrecision)
{
    return getConvertedAndFormattedDistance(value, UIPlatform::GetUnit(UT_Length), withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedElevation(double value, Unit from, Unit to,
                                                                     bool withSuffix, bool minimumPrecision)
{
    return pfsConvertedFromTo(UT_Length, &formattedElevation, value, from, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedElevation(double value, Unit to, bool withSuffix,
                                                                     bool minimumPrecision)
{
    return pfsConvertedFromBase(UT_Length, &formattedElevation, value, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedElevation(double value, bool withSuffix,
                                                                     bool minimumPrecision)
{
    return getConvertedAndFormattedElevation(value, UIPlatform::GetUnit(UT_Length), withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedMoment(double value, Unit from, Unit to,
                                                                  bool withSuffix, bool minimumPrecision)
{
    return pfsConvertedFromTo(UT_Moment, &formattedMoment, value, from, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedMoment(double value, Unit to, bool withSuffix,
                                                                  bool minimumPrecision)
{
    return pfsConvertedFromBase(UT_Moment, &formattedMoment, value, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedMoment(double value, bool withSuffix,
                                                                  bool minimumPrecision)
{
    return getConvertedAndFormattedMoment(value, UIPlatform::GetUnit(UT_Moment), withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedSpeed(double value, Unit from, Unit to,
                                                                 bool withSuffix, bool minimumPrecision)
{
    return pfsConvertedFromTo(UT_Speed, &formattedSpeed, value, from, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedSpeed(double value, Unit to, bool withSuffix,
                                                                 bool minimumPrecision)
{
    return pfsConvertedFromBase(UT_Speed, &formattedSpeed, value, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedSpeed(double value, bool withSuffix,
                                                                 bool minimumPrecision)
{
    return getConvertedAndFormattedSpeed(value, UIPlatform::GetUnit(UT_Speed), withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedStress(double value, Unit from, Unit to,
                                                                  bool withSuffix, bool minimumPrecision)
{
    return pfsConvertedFromTo(UT_Stress, &formattedStress, value, from, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedStress(double value, Unit to, bool withSuffix,
                                                                  bool minimumPrecision)
{
    return pfsConvertedFromBase(UT_Stress, &formattedStress, value, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedStress(double value, bool withSuffix,
                                                                  bool minimumPrecision)
{
    return getConvertedAndFormattedStress(value, UIPlatform::GetUnit(UT_Stress), withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedWeight(double value, Unit from, Unit to,
                                                                  bool withSuffix, bool minimumPrecision)
{
    return pfsConvertedFromTo(UT_Weight, &formattedWeight, value, from, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedWeight(double value, Unit to, bool withSuffix,
                                                                  bool minimumPrecision)
{
    return pfsConvertedFromBase(UT_Weight, &formattedWeight, value, to, withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedWeight(double value, bool withSuffix,
                                                                  bool minimumPrecision)
{
    return getConvertedAndFormattedWeight(value, UIPlatform::GetUnit(UT_Weight), withSuffix, minimumPrecision);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedStation(double value, Unit from, Unit to,
                                                                   bool withSuffix, bool minimumPrecision)
{
    if (!UnitConverter::IsValidUnit(UT_Stationing, to))
        return QString();
    const double converted = from == to ? value : UnitConverter::UnitToUnit(from, to, value);
    return formattedStation(converted, to, withSuffix, minimumPrecision, -1);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedStation(double value, Unit to, bool withSuffix,
                                                                   bool minimumPrecision)
{
    if (!UnitConverter::IsValidUnit(UT_Stationing, to))
        return QString();
    return formattedStation(UnitConverter::MetersToUnit(to, value), to, withSuffix, minimumPrecision, -1);
}

QString PropertyFormatStringUtils::getConvertedAndFormattedStation(double value, bool withSuffix,
                                                                   bool minimumPrecision)
{
    return getConvertedAndFormattedStation(value, UIPlatform::GetUnit(UT_Stationing), withSuffix,
                                           minimumPrecision);
}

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
