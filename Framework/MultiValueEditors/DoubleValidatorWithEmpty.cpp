#include "DoubleValidatorWithEmpty.h"

namespace kvon {

DoubleValidatorWithEmpty::DoubleValidatorWithEmpty(QObject* parent)
    : QDoubleValidator(parent)
{
}

DoubleValidatorWithEmpty::DoubleValidatorWithEmpty(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
}

QValidator::State DoubleValidatorWithEmpty::validate(QString& input, int& pos) const
{
    if (input.isEmpty())
        return Acceptable;
    return QDoubleValidator::validate(input, pos);
}

} // namespace kvon
