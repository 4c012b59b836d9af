#include "StationMiniToolBarEdit.h"

#include <Oriv_Platform/Units/UnitConverter.h>

#include <cmath>
#include <limits>

namespace kvon {

StationMiniToolBarEdit::StationMiniToolBarEdit(const QString& name, UnitType unitType, bool first, QWidget* parent)
    : MiniToolBarEdit(name, unitType, first, false, parent)
{
}

StationMiniToolBarEdit::~StationMiniToolBarEdit() = default;

double StationMiniToolBarEdit::getValue() const
{
    // The digits after the plus are zero-padded, so dropping it leaves the
    // station's number.
    QString number = text().trimmed();
    const bool negative = number.startsWith(QLatin1Char('-'));
    if (negative)
        number.remove(0, 1);
    if (number.count(QLatin1Char('+')) > 1 || number.startsWith(QLatin1Char('+')))
        return std::numeric_limits<double>::quiet_NaN();
    number.remove(QLatin1Char('+'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    const double shown = negative ? -value : value;
    return inDisplayUnit() ? UnitConverter::UnitToMeters(unit(), shown) : shown;
}

bool StationMiniToolBarEdit::inDisplayUnit() const
{
    return unit() != UOM_None && UnitConverter::IsValidUnit(UT_Stationing, unit());
}

void StationMiniToolBarEdit::setValue(double station)
{
    const double shown = inDisplayUnit() && std::isfinite(station) ? UnitConverter::MetersToUnit(unit(), station) : station;
    MiniToolBarEdit::setValue(shown);
    if (!std::isfinite(shown))
        return;
    // Metres in stations of 1000, other units in stations of 100, as the
    // program writes stations everywhere else.
    const int group = inDisplayUnit() && unit() != UOM_Meter ? 2 : 3;
    QString number = QString::number(std::abs(shown), 'f', 3);
    const int digits = number.indexOf(QLatin1Char('.'));
    if (digits > group)
        number.insert(digits - group, QLatin1Char('+'));
    else
        number.prepend(QStringLiteral("0+") + QString(group - digits, QLatin1Char('0')));
    setText(shown < 0 ? QStringLiteral("-") + number : number);
}

} // namespace kvon
