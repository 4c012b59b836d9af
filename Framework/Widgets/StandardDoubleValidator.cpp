#include "StandardDoubleValidator.h"

#include <QLocale>

QValidator::State StandardDoubleValidator::validate(QString& input, int& position) const
{
    if (input.isEmpty() || input == QLocale().decimalPoint())
        return Intermediate;
    if (input.startsWith(QLatin1Char('-')) && position == 1 && bottom() < 0.0)
        return Intermediate;
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (!ok)
        return Invalid;
    if (value < bottom() || value > top())
        return Intermediate;
    return Acceptable;
}
