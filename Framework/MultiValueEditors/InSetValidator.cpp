#include "InSetValidator.h"

namespace kvon {

InSetValidator::InSetValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State InSetValidator::validate(QString& input, int&) const
{
    if (input.isEmpty() || m_set.contains(input))
        return Acceptable;
    for (const QString& member : m_set) {
        if (member.startsWith(input, Qt::CaseInsensitive))
            return Intermediate;
    }
    return Invalid;
}

void InSetValidator::fixup(QString& input) const
{
    if (input.isEmpty() && m_set.contains(input))
        return;
    for (const QString& member : m_set) {
        if (member.startsWith(input, Qt::CaseInsensitive)) {
            input = member;
            return;
        }
    }
}

} // namespace kvon
