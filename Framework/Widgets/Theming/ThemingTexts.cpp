/*
 * Turns a range value into display text, with one shared placeholder for empty values.
 */
#include "ThemingTexts.h"

#include <QObject>

namespace kvon {
namespace ThemingTexts {

const QString EmptyValue = QObject::tr("<empty>");

QString RangeValueText(const QString& value)
{
    return value.isEmpty() ? EmptyValue : value;
}

} // namespace ThemingTexts
} // namespace kvon
