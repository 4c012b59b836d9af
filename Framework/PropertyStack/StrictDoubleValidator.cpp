/*
 * Narrows Qt's number check to accept or refuse, leaving only the start of a number pending.
 */
#include "StrictDoubleValidator.h"

namespace kvon {

StrictDoubleValidator::StrictDoubleValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    // Qt's default scientific notation would also let an exponent such as 1e3 be typed.
    setNotation(QDoubleValidator::StandardNotation);
}

QValidator::State StrictDoubleValidator::validate(QString& input, int& pos) const
{
    if (input.isEmpty() || input == QLatin1String("."))
        return Intermediate;
    if (bottom() < 0 && (input == QLatin1String("-") || input == QLatin1String("-.")))
        return Intermediate;
    return QDoubleValidator::validate(input, pos) == Acceptable ? Acceptable : Invalid;
}

} // namespace kvon
