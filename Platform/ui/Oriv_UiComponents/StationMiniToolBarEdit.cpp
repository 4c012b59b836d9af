#include "StationMiniToolBarEdit.h"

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
    return negative ? -value : value;
}

void StationMiniToolBarEdit::setValue(double station)
{
    MiniToolBarEdit::setValue(station);
    if (!std::isfinite(station))
        return;
    QString number = QString::number(std::abs(station), 'f', 3);
    const int digits = number.indexOf(QLatin1Char('.'));
    if (digits > 3)
        number.insert(digits - 3, QLatin1Char('+'));
    else
        number.prepend(QStringLiteral("0+") + QString(3 - digits, QLatin1Char('0')));
    setText(station < 0 ? QStringLiteral("-") + number : number);
}

} // namespace kvon
